// The image library FreeImage.dll, loaded at run time: LOADFREEIMAGE, UNLOADFREEIMAGE,
// FILOADIMG, FILOADFROMMEMORY, FITYPEFROMMEMORY, FISAVEIMG and the wrappers of its entry
// points (FILOAD, FIGETINFOHEADER, ...). Every step is checked before the next: an unknown
// format or a failed load gives nil, 0 or false and nothing else is called. A library that
// cannot be loaded is reported once per run; later attempts are silent.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/program.h"
#include "runtime/runtime.h"
#include "source/graphics/bitmaps.h"
#include "source/base/dllcall.h"
#include "source/base/msgbox.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Images in the formats FreeImage knows are loaded, identified and saved through a DLL fetched on
// first need and kept in one shared ImageLibrary. The loaders follow one path: get the library,
// ask for the format, stop at -1 (FreeImage's unknown format), load into a holder that unloads
// itself, then copy the pixels into a device bitmap. The single-entry wrappers use the same module
// but do not load it, so LOADFREEIMAGE or one of the loaders must have run first. Unloading clears
// the shared state, after which the next loader starts afresh.
constexpr int kUnknownFormat = -1;

// The entry points the loaders use, undecorated as the x64 library exports them.
struct ImageLibrary {
    // Stays set only when every pointer below was found, so code that gets a library from loaded()
    // can call them without testing each one.
    HMODULE module = nullptr;
    bool tried = false;
    // Keeps the alert to one per run. Unloading carries it over while the other fields are reset.
    bool alerted = false;
    int(WINAPI* getFileType)(const char*, int) = nullptr;
    void*(WINAPI* load)(int, const char*, int) = nullptr;
    void(WINAPI* unload)(void*) = nullptr;
    BITMAPINFOHEADER*(WINAPI* infoHeader)(void*) = nullptr;
    BITMAPINFO*(WINAPI* info)(void*) = nullptr;
    BYTE*(WINAPI* bits)(void*) = nullptr;
    void*(WINAPI* openMemory)(BYTE*, DWORD) = nullptr;
    void(WINAPI* closeMemory)(void*) = nullptr;
    int(WINAPI* fileTypeFromMemory)(void*, int) = nullptr;
    void*(WINAPI* loadFromMemory)(int, void*, int) = nullptr;
    void*(WINAPI* to24Bits)(void*) = nullptr;
    BOOL(WINAPI* save)(int, void*, const char*, int) = nullptr;
};

// The one instance shared by the loaders, the wrappers and the unload function, built on first
// call.
ImageLibrary& library() {
    static ImageLibrary l;
    return l;
}

// The pointer type is taken from the field being filled. GetProcAddress knows nothing of
// signatures, so the field's declaration must match the DLL's function exactly or calls through it
// will corrupt their arguments.
template <class Fn>
bool bind(HMODULE m, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name)));
    return fn != nullptr;
}

// The chain stops at the first name the DLL lacks, and a single missing entry refuses the whole
// library. An entry point added to ImageLibrary has to be added here too, or its pointer stays
// null.
bool bindAll(ImageLibrary& l) {
    HMODULE m = l.module;
    return bind(m, l.getFileType, "FreeImage_GetFileType") && bind(m, l.load, "FreeImage_Load") &&
           bind(m, l.unload, "FreeImage_Unload") && bind(m, l.infoHeader, "FreeImage_GetInfoHeader") &&
           bind(m, l.info, "FreeImage_GetInfo") && bind(m, l.bits, "FreeImage_GetBits") &&
           bind(m, l.openMemory, "FreeImage_OpenMemory") && bind(m, l.closeMemory, "FreeImage_CloseMemory") &&
           bind(m, l.fileTypeFromMemory, "FreeImage_GetFileTypeFromMemory") &&
           bind(m, l.loadFromMemory, "FreeImage_LoadFromMemory") && bind(m, l.to24Bits, "FreeImage_ConvertTo24Bits") &&
           bind(m, l.save, "FreeImage_Save");
}

// The loaded library, or null; the first failure of the run shows the alert.
ImageLibrary* loaded() {
    ImageLibrary& l = library();
    if (l.module) return &l;
    // A failed load is tried again on each later call, so a DLL that becomes reachable during the
    // run is picked up.
    l.module = LoadLibraryA("freeimage.dll");
    // A DLL without all the entry points is let go and treated like one that was not found.
    if (l.module && !bindAll(l)) {
        FreeLibrary(l.module);
        l.module = nullptr;
    }
    if (!l.module && !l.alerted) {
        l.alerted = true;
        showAlert("Cannot load FreeImage.dll");
    }
    return l.module ? &l : nullptr;
}

// A FreeImage bitmap unloaded at scope exit.
class ImageHolder {
public:
    // Accepts null, so the result of a load can be wrapped first and tested through get()
    // afterwards. The library must stay loaded for the holder's lifetime, because the destructor
    // calls into it.
    ImageHolder(ImageLibrary& l, void* dib) : l_(l), dib_(dib) {}
    ~ImageHolder() { if (dib_) l_.unload(dib_); }
    ImageHolder(const ImageHolder&) = delete;
    ImageHolder& operator=(const ImageHolder&) = delete;
    void* get() const { return dib_; }

private:
    ImageLibrary& l_;
    void* dib_;
};

// A device bitmap of a FreeImage bitmap, made on the desktop window's context; null when the
// library gave no header, table or bits.
HBITMAP deviceBitmapOf(ImageLibrary& l, void* dib) {
    // The three pointers lead into the FreeImage bitmap's own memory and are not freed here; dib
    // has to stay loaded until this function returns.
    BITMAPINFOHEADER* header = dib ? l.infoHeader(dib) : nullptr;
    BITMAPINFO* info = dib ? l.info(dib) : nullptr;
    BYTE* bits = dib ? l.bits(dib) : nullptr;
    if (!header || !info || !bits) return nullptr;
    gdi::WindowContext desktop(GetDesktopWindow());
    // CBM_INIT copies the pixels into the new bitmap, converted to the desktop's format. The
    // callers' holders can therefore unload the FreeImage bitmap straight afterwards.
    return CreateDIBitmap(desktop, header, CBM_INIT, bits, info, DIB_RGB_COLORS);
}

// A memory stream over a string, closed at scope exit.
class MemoryStream {
public:
    // FreeImage reads from the given buffer in place, so the string must outlive the stream and
    // stay unchanged. The const_cast only satisfies the parameter type.
    MemoryStream(ImageLibrary& l, const std::string& bytes)
        : l_(l), stream_(l.openMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                      static_cast<DWORD>(bytes.size()))) {}
    ~MemoryStream() { if (stream_) l_.closeMemory(stream_); }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    void* get() const { return stream_; }
    // A stream that could not be opened reports the unknown format, so callers need one test for
    // both failures.
    int format() const { return stream_ ? l_.fileTypeFromMemory(stream_, 0) : kUnknownFormat; }

private:
    ImageLibrary& l_;
    void* stream_;
};

// A dot counts only after the last slash or backslash: "C:\pics.bmp\scan" has no extension. The
// first three characters after the dot are compared without regard to case, so "a.Bmp" matches.
bool hasBmpExtension(const std::string& file) {
    size_t dot = file.find_last_of('.');
    size_t slash = file.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return false;
    std::string ext = file.substr(dot + 1, 3);
    // toupper is undefined for negative values, which plain char can hold for accented letters,
    // hence the cast to unsigned char.
    for (char& c : ext) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return ext == "BMP";
}

Value fnLoadFreeImage(Frame&) {
    ImageLibrary* l = loaded();
    return handleValue(l ? l->module : nullptr);
}

// The function pointers lead into the module being freed, so the whole struct is reset along with
// it. Without a loaded library this does nothing harmful and still returns nil.
Value fnUnloadFreeImage(Frame&) {
    ImageLibrary& l = library();
    if (l.module) FreeLibrary(l.module);
    bool alerted = l.alerted;
    l = ImageLibrary{};
    l.alerted = alerted;
    return Value();
}

// FILOADIMG(cFile, @nFormat) -> device bitmap, nil on failure.
Value fnFiLoadImg(Frame& f) {
    std::optional<int> format;
    HBITMAP h = loadImageFile(f.arg(1).str(), &format);
    // The script's variable is written only if a format was asked of FreeImage. It gets -1 for an
    // unknown format, and is left alone when the library is missing or the file went through the
    // .bmp reader.
    if (format && f.isRef(2)) f.setRef(2, Value::integer(*format));
    return h ? handleValue(h) : Value();
}

// FILOADFROMMEMORY(cImage, @nFormat) -> device bitmap, 0 on failure.
Value fnFiLoadFromMemory(Frame& f) {
    std::optional<int> format;
    HBITMAP h = loadImageFromMemory(f.arg(1).str(), &format);
    if (format && f.isRef(2)) f.setRef(2, Value::integer(*format));
    return handleValue(h);
}

// An empty string, a missing library and an unrecognised image all answer -1.
Value fnFiTypeFromMemory(Frame& f) {
    ImageLibrary* l = loaded();
    if (!l || f.arg(1).str().empty()) return Value::integer(kUnknownFormat);
    return Value::integer(MemoryStream(*l, f.arg(1).str()).format());
}

// FISAVEIMG(cSource, cTarget, nFormat, nFlags) -> true when saved.
Value fnFiSaveImg(Frame& f) {
    return Value::logical(saveImageFile(f.arg(1).str(), f.arg(2).str(), static_cast<int>(f.arg(3).asInt64()),
                                        static_cast<int>(f.arg(4).asInt64())));
}

// The wrappers of single entry points, called through the kept library (nil when it is not
// loaded). Bitmaps, streams and pointers are pointer-sized (code 13).
struct EntryWrapper {
    // Name the script calls; wrappedCall finds the row by it.
    const char* name;
    // The DLL's exported name, looked up at the time of the call.
    const char* entry;
    // Type code of the result, followed by the codes of the parameters in the DLL's own order.
    int result;
    std::vector<int> params;
};

// The same table drives registration and lookup, so a new row is all that another plain wrapper
// needs.
const std::vector<EntryWrapper>& wrappers() {
    static const std::vector<EntryWrapper> table = {
        {"FIGETFILETYPE", "FreeImage_GetFileType", 7, {9, 7}},
        {"FILOAD", "FreeImage_Load", 13, {7, 9, 7}},
        {"FIGETINFOHEADER", "FreeImage_GetInfoHeader", 13, {13}},
        {"FIGETINFO", "FreeImage_GetInfo", 13, {13}},
        {"FIGETBITS", "FreeImage_GetBits", 13, {13}},
        {"FIUNLOAD", "FreeImage_Unload", 0, {13}},
        {"FI_OPENMEMORY", "FreeImage_OpenMemory", 13, {9, 7}},
        {"FI_GETFILETYPEFROMMEMORY", "FreeImage_GetFileTypeFromMemory", 7, {13, 7}},
        {"FI_LOADFROMMEMORY", "FreeImage_LoadFromMemory", 13, {7, 13, 7}},
        {"FI_CLOSEMEMORY", "FreeImage_CloseMemory", 0, {13}},
        {"FICNV24", "FreeImage_ConvertTo24Bits", 13, {13}},
        {"FICONVTO32", "FreeImage_ConvertTo32Bits", 13, {13}},
        {"FISAVE", "FreeImage_Save", 5, {7, 13, 9, 7}},
        {"FI_SAVETOMEMORY", "FreeImage_SaveToMemory", 5, {7, 13, 13, 7}},
        {"FIGETWIDTH", "FreeImage_GetWidth", 7, {13}},
        {"FISETTRANSPARENT", "FreeImage_SetTransparent", 0, {13, 5}},
        {"FIISTRANSPARENT", "FreeImage_IsTransparent", 5, {13}},
    };
    return table;
}

// One body serves every name in the table and learns from f.symbol which one was called.
// FIGETWIDTH, for example, finds FreeImage_GetWidth with one pointer-sized parameter.
Value wrappedCall(Frame& f) {
    HMODULE module = library().module;
    if (!module || !f.symbol) return Value();
    for (const EntryWrapper& w : wrappers())
        if (f.symbol->name == w.name) {
            // The address is fetched anew for each call rather than stored, since the library can
            // be unloaded and loaded again at another address in between.
            uint64_t address = reinterpret_cast<uintptr_t>(GetProcAddress(module, w.entry));
            return callDescriptor(makeDescriptor(address, true, w.result, w.params), f, 1);
        }
    return Value();
}

}  // namespace

// Files with a .bmp extension take the library's own reader and need no DLL; format is then left
// untouched. For the rest FreeImage determines the type first, because its loader must be told
// which format to read.
HBITMAP loadImageFile(const std::string& file, std::optional<int>* format) {
    if (hasBmpExtension(file)) return readBitmapFile(nullptr, file);
    ImageLibrary* l = loaded();
    if (!l || file.empty()) return nullptr;
    const int type = l->getFileType(file.c_str(), 0);
    // Stored before the test below, so that a caller also learns of an unknown format.
    if (format) *format = type;
    if (type == kUnknownFormat) return nullptr;
    ImageHolder image(*l, l->load(type, file.c_str(), 0));
    return deviceBitmapOf(*l, image.get());
}

HBITMAP loadImageFromMemory(const std::string& image, std::optional<int>* format) {
    ImageLibrary* l = loaded();
    if (!l || image.empty()) return nullptr;
    MemoryStream stream(*l, image);
    const int type = stream.format();
    if (format) *format = type;
    if (type == kUnknownFormat) return nullptr;
    // Declared after the stream and so destroyed before it: the image is unloaded first, then the
    // stream closed.
    ImageHolder held(*l, l->loadFromMemory(type, stream.get(), 0));
    return deviceBitmapOf(*l, held.get());
}

// The picture is reduced to 24 bits before saving, so transparency in the source is not carried
// over. Only the source's format is detected; the target's is the caller's number, and the
// target's extension is not consulted.
bool saveImageFile(const std::string& source, const std::string& target, int format, int flags) {
    ImageLibrary* l = loaded();
    if (!l || source.empty() || target.empty()) return false;
    const int type = l->getFileType(source.c_str(), 0);
    if (type == kUnknownFormat) return false;
    ImageHolder image(*l, l->load(type, source.c_str(), 0));
    // The conversion makes a second bitmap and leaves the first alone, so each has its own holder.
    // A failed load skips the conversion and ends at the test below.
    ImageHolder converted(*l, image.get() ? l->to24Bits(image.get()) : nullptr);
    if (!converted.get()) return false;
    return l->save(format, converted.get(), target.c_str(), flags) != 0;
}

void registerImageLibraryFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LOADFREEIMAGE", fnLoadFreeImage}, {"UNLOADFREEIMAGE", fnUnloadFreeImage}, {"FILOADIMG", fnFiLoadImg},
        {"FILOADFROMMEMORY", fnFiLoadFromMemory}, {"FITYPEFROMMEMORY", fnFiTypeFromMemory},
        {"FISAVEIMG", fnFiSaveImg},
    };
    rt::defineLibrary(kFunctions);
    for (const EntryWrapper& w : wrappers()) rt::runtime().symbols.defineLibrary(w.name, wrappedCall);
    // The library stays loaded from its first use until the program ends.
    const std::vector<std::string>& atExit = rt::runtime().exitProcedures;
    // The name is looked for first, so registering again does not queue a second unload.
    if (std::find(atExit.begin(), atExit.end(), "UNLOADFREEIMAGE") == atExit.end()) rt::addExitProcedure("UNLOADFREEIMAGE");
}

}  // namespace win
