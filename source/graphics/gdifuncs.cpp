// GDI wrappers callable by name: fonts, brushes, pens, bitmaps from resources and their
// deletion, device contexts and double buffering. Fonts, brushes and bitmaps are registered
// with the resource tracker.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/gdiargs.h"
#include "source/base/restrack.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/printing.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Scripts reach GDI through thin functions that unpack their arguments and call GDI or the
// functions C++ code shares with them. Brushes, fonts and resource bitmaps pass through this
// helper, which records the handle under a tag as it is handed out; deleteGdiObject removes the
// record again, so tracked objects should be deleted there and not by GDI directly. Double
// buffering is a pair: the array made by beginBufferedPaint carries everything endBufferedPaint
// needs to copy the picture and free what was made.
template <class H>
Value tracked(H h, const char* tag) {
    Value v = handleValue(h);
    trackResource(v.asHandle(), tag);
    return v;
}

}  // namespace

// A number is taken as a resource id, cut to 16 bits, and anything else as a name. text is a
// separate variable because res may point into it until LoadBitmapW returns.
Value loadBitmap(HINSTANCE module, const Value& name) {
    std::wstring text = wideFromAnsi(name.str());
    LPCWSTR res = name.isNumber() ? MAKEINTRESOURCEW(static_cast<WORD>(name.asInt64())) : text.c_str();
    return tracked(LoadBitmapW(module, res), "BMP");
}

// The caller owns the brush, here and in the two functions below, and should free it with
// deleteGdiObject so that its tracker record goes too.
HBRUSH newSolidBrush(COLORREF colour) { return toHandle<HBRUSH>(tracked(CreateSolidBrush(colour), "BRUSH")); }
HBRUSH newHatchBrush(int hatch, COLORREF colour) { return toHandle<HBRUSH>(tracked(CreateHatchBrush(hatch, colour), "BRUSH")); }
// The brush does not take over the bitmap, which remains the caller's to delete.
HBRUSH newPatternBrush(HBITMAP bitmap) { return toHandle<HBRUSH>(tracked(CreatePatternBrush(bitmap), "BRUSH")); }

// Lenient by design of its accessors: a value that is no array, or a position past the end, reads
// as a nil Value. So {-12, 0, 0, 0, 700} is enough for a height of -12 and a weight of 700, with
// an empty face name.
FontSpec fontSpecOf(const Value& list) {
    const rt::ArrayData* a = list.arr();
    auto at = [&](size_t i) { return a && i < a->size() ? a->items[i] : Value(); };
    auto n = [&](size_t i) { return static_cast<int>(at(i).asInt64()); };
    return FontSpec{n(0), n(1), n(2), n(3), n(4), at(5).asLogical(), at(6).asLogical(), at(7).asLogical(), n(8), n(9), n(10),
                    n(11), n(12), at(13).isString() ? at(13).str() : std::string()};
}

// The numbers go to GDI as given. A height of -16 asks for characters 16 units tall, while 16 asks
// for a cell of that height including internal leading. With an empty face name GDI picks a font
// by the other attributes.
HFONT newFont(const FontSpec& s) {
    std::wstring face = wideFromAnsi(s.face);
    auto n = [](int v) { return static_cast<DWORD>(v); };
    HFONT h = CreateFontW(s.height, s.width, s.escapement, s.orientation, s.weight, s.italic ? 1 : 0, s.underline ? 1 : 0,
                          s.strikeOut ? 1 : 0, n(s.charSet), n(s.outPrecision), n(s.clipPrecision), n(s.quality),
                          n(s.pitchAndFamily), face.c_str());
    return toHandle<HFONT>(tracked(h, "FONT"));
}

// Reports the font GDI actually realized, so the face name can differ from the one requested when
// a substitute was used.
FontInfo fontInfoOf(HFONT font) {
    gdi::WindowContext dc(GetActiveWindow());
    // Declared after the context, so the font is deselected before the context is released.
    gdi::Selection chosen(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Room for 80 characters and the terminator; a longer name is cut by GetTextFaceW.
    wchar_t face[81] = {};
    GetTextFaceW(dc, 81, face);
    // Bold means a weight of exactly 700; other weights report false.
    return FontInfo{tm.tmHeight, tm.tmAveCharWidth, tm.tmWeight == 700, ansiFromWide(face)};
}

bool deleteGdiObject(const Value& handle) {
    uint64_t h = handle.asHandle();
    if (!h) return false;
    // The record is dropped before the handle is checked, so a handle whose object is already gone
    // still leaves the tracker, although the answer is then false.
    untrackResource(h);
    HGDIOBJ obj = toHandle<HGDIOBJ>(handle);
    if (!GetObjectType(obj)) return false;
    return gdi::deleteObject(obj);
}

namespace {

// A COLORREF keeps red in the lowest byte: 255 is pure red and 16711680 pure blue.
COLORREF colour(const Value& v) { return static_cast<COLORREF>(v.asInt64()); }

Value fnCreateSolidBrush(Frame& f) { return handleValue(newSolidBrush(colour(f.arg(1)))); }
Value fnCreateHatchBrush(Frame& f) { return handleValue(newHatchBrush(static_cast<int>(f.arg(1).asInt64()), colour(f.arg(2)))); }
Value fnCreatePatternBrush(Frame& f) { return handleValue(newPatternBrush(toHandle<HBITMAP>(f.arg(1)))); }
// Pens are handed out without a tracker record, unlike brushes and fonts.
Value fnCreatePen(Frame& f) {
    return handleValue(CreatePen(static_cast<int>(f.arg(1).asInt64()), static_cast<int>(f.arg(2).asInt64()), colour(f.arg(3))));
}

// CREATEFONT(aFont): height, width, escapement, orientation, weight, italic, underline,
// strike-out, character set, output precision, clipping precision, quality, pitch and
// family, face name.
Value fnCreateFont(Frame& f) { return handleValue(newFont(fontSpecOf(f.arg(1)))); }

// GETFONTINFO(hFont): {height, average width, bold, face name}, measured on the active window.
Value fnGetFontInfo(Frame& f) {
    const FontInfo info = fontInfoOf(toHandle<HFONT>(f.arg(1)));
    return Value::array({Value::integer(info.height), Value::integer(info.averageWidth), Value::logical(info.bold),
                         Value::string(info.face)});
}

// The previous origin is not reported; a script that wants to restore it must remember it.
Value fnSetBrushOrgEx(Frame& f) {
    return Value::logical(SetBrushOrgEx(toHandle<HDC>(f.arg(1)), static_cast<int>(f.arg(2).asInt64()),
                                        static_cast<int>(f.arg(3).asInt64()), nullptr) != 0);
}

// LOADBITMAP(hModule, cName | nId)
Value fnLoadBitmap(Frame& f) { return loadBitmap(toHandle<HINSTANCE>(f.arg(1)), f.arg(2)); }

// DELETEOBJECT(hObject)
Value fnDeleteObject(Frame& f) { return Value::logical(deleteGdiObject(f.arg(1))); }

Value fnDestroyCursor(Frame& f) { return Value::logical(destroyCursor(toHandle<HCURSOR>(f.arg(1)))); }

// Stock objects belong to the system, so no tracker record is made for them.
Value fnGetStockObject(Frame& f) { return handleValue(GetStockObject(static_cast<int>(f.arg(1).asInt64()))); }

// WOWHANDLE16(nHandle, nType): handles are whole 64-bit numbers here; there is no 16-bit
// form to make, so the handle comes back unchanged.
Value fnWowHandle16(Frame& f) { return handleValue(toHandle<HANDLE>(f.arg(1))); }

// False for 0 and for a handle whose object has been deleted, since GetObjectType then returns 0.
Value fnIsGdiObject(Frame& f) { return Value::logical(GetObjectType(toHandle<HGDIOBJ>(f.arg(1))) != 0); }

Value fnGetDC(Frame& f) { return handleValue(gdi::getDC(toHwnd(f.arg(1)))); }
// Counterpart of GETDC: the same window must be passed with the context.
Value fnReleaseDC(Frame& f) { return Value::logical(gdi::releaseDC(toHwnd(f.arg(1)), args::dcArg(f, 2))); }

// CREATEDC(cDriver, cDevice, cOutput, cDevMode): the fourth text holds the DEVMODE's bytes; one
// shorter than the sizes its header states would make the system read past it, so it is refused.
Value fnCreateDC(Frame& f) {
    std::string driver = rt::lib::textOr(f, 1), device = rt::lib::textOr(f, 2), output = rt::lib::textOr(f, 3),
                devMode = rt::lib::textOr(f, 4);
    // A vector of DEVMODEA rather than bytes gives the structure its proper alignment. The extra
    // element rounds the size up: 200 bytes over a 156-byte structure gives 1 + 1 = 2 elements,
    // with the unused tail zero.
    std::vector<DEVMODEA> block;
    const DEVMODEA* dm = nullptr;
    if (f.arg(4).isString()) {
        // The header must reach through dmDriverExtra, 40 bytes in all, before either size field
        // can be read.
        constexpr size_t kHeader = offsetof(DEVMODEA, dmDriverExtra) + sizeof(WORD);
        if (devMode.size() < kHeader) return Value::integer(0);
        block.resize(devMode.size() / sizeof(DEVMODEA) + 1);
        memcpy(block.data(), devMode.data(), devMode.size());
        // The driver's private data follows the public part, so both count. With dmSize 156 and
        // dmDriverExtra 100 the string needs at least 256 bytes.
        if (devMode.size() < static_cast<size_t>(block[0].dmSize) + block[0].dmDriverExtra) return Value::integer(0);
        dm = block.data();
    }
    // CreateDCA expects null, not an empty string, for a name that is not given.
    auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    return handleValue(CreateDCA(orNull(driver), orNull(device), orNull(output), dm));
}

Value fnCreateCompatibleDC(Frame& f) { return handleValue(CreateCompatibleDC(args::dcArg(f, 1))); }
Value fnDeleteDC(Frame& f) { return Value::logical(printing::deleteContext(args::dcArg(f, 1))); }
Value fnSaveDC(Frame& f) { return Value::integer(SaveDC(args::dcArg(f, 1))); }
// -1 goes back to the most recently saved state, so calls nest with SAVEDC like a stack.
Value fnRestoreDC(Frame& f) { return Value::logical(RestoreDC(args::dcArg(f, 1), -1) != 0); }

// Answers the previous extents as a pair, which can be passed back to restore them; {0, 0} if the
// call failed. GDI heeds extents only in the isotropic and anisotropic mapping modes.
Value fnSetWindowExt(Frame& f) {
    SIZE old{};
    SetWindowExtEx(args::dcArg(f, 1), args::intArg(f, 2), args::intArg(f, 3), &old);
    return args::pairArray(old.cx, old.cy);
}
Value fnSetViewportExt(Frame& f) {
    SIZE old{};
    SetViewportExtEx(args::dcArg(f, 1), args::intArg(f, 2), args::intArg(f, 3), &old);
    return args::pairArray(old.cx, old.cy);
}
// Moves the origin in device units and answers the previous {x, y}.
Value fnSetViewOrg(Frame& f) {
    POINT old{};
    SetViewportOrgEx(args::dcArg(f, 1), args::intArg(f, 2), args::intArg(f, 3), &old);
    return args::pairArray(old.x, old.y);
}
// The printer layer answers for the contexts of its own printers.
Value fnGetDeviceCaps(Frame& f) { return Value::integer(printing::deviceCaps(args::dcArg(f, 1), args::intArg(f, 2))); }

// LXDISPBEGIN(hWnd, hDC): painting goes to a memory copy of the client area until LXDISPEND.
Value fnDispBegin(Frame& f) { return beginBufferedPaint(f.arg(1), f.arg(2)); }

// LXDISPEND(aDisp): the memory copy onto the window's context, everything made by begin freed.
Value fnDispEnd(Frame& f) { return endBufferedPaint(f.arg(1)); }

}  // namespace

// A null cursor skips the tracker, and DestroyCursor then reports the failure.
bool destroyCursor(HCURSOR cursor) {
    if (cursor) untrackResource(reinterpret_cast<uint64_t>(cursor));
    return DestroyCursor(cursor) != 0;
}

// Returns {window, given context, memory context, bitmap, previously selected bitmap}. The order
// is fixed, because endBufferedPaint reads it by position.
Value beginBufferedPaint(const Value& window, const Value& given) {
    HWND w = toHwnd(window);
    HDC dc = toHandle<HDC>(given);
    RECT r{};
    GetClientRect(w, &r);
    HDC mem = CreateCompatibleDC(dc);
    // Made from the window's context, not from mem: a new memory context holds a one-pixel
    // monochrome bitmap, and a bitmap compatible with that would have no colours. A client
    // rectangle starts at 0, 0, so right and bottom are its width and height.
    HBITMAP bmp = CreateCompatibleBitmap(dc, r.right, r.bottom);
    HGDIOBJ old = gdi::selectObject(mem, bmp);
    return Value::array({window, given, handleValue(mem), handleValue(bmp), handleValue(old)});
}

// Must run once for each begin, with the array unchanged. Anything that is not an array of at
// least five elements gives nil and frees nothing.
Value endBufferedPaint(const Value& disp) {
    const rt::ArrayData* a = disp.arr();
    if (!a || a->size() < 5) return Value();
    HWND w = toHwnd(a->items[0]);
    HDC dc = toHandle<HDC>(a->items[1]), mem = toHandle<HDC>(a->items[2]);
    RECT r{};
    GetClientRect(w, &r);
    BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is selected into a context, so the old one goes back
    // first, then the bitmap is deleted and the memory context last.
    gdi::selectObject(mem, toHandle<HGDIOBJ>(a->items[4]));
    gdi::deleteObject(toHandle<HGDIOBJ>(a->items[3]));
    DeleteDC(mem);
    // The window's own context is handed back, not released; it stays with whoever passed it to
    // begin.
    return a->items[1];
}

void registerGdiFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CREATESOLIDBRUSH", fnCreateSolidBrush}, {"CREATEHATCHBRUSH", fnCreateHatchBrush},
        {"CREATEPATTERNBRUSH", fnCreatePatternBrush}, {"CREATEPEN", fnCreatePen}, {"CREATEFONT", fnCreateFont},
        {"GETFONTINFO", fnGetFontInfo}, {"SETBRUSHORGEX", fnSetBrushOrgEx}, {"LOADBITMAP", fnLoadBitmap},
        {"DELETEOBJECT", fnDeleteObject}, {"DESTROYCURSOR", fnDestroyCursor}, {"GETSTOCKOBJECT", fnGetStockObject},
        {"ISGDIOBJECT", fnIsGdiObject}, {"GETDC", fnGetDC}, {"RELEASEDC", fnReleaseDC}, {"CREATEDC", fnCreateDC},
        {"CREATECOMPATIBLEDC", fnCreateCompatibleDC}, {"DELETEDC", fnDeleteDC}, {"SAVEDC", fnSaveDC},
        {"RESTOREDC", fnRestoreDC}, {"SETWINDOWEXT", fnSetWindowExt}, {"SETVIEWPORTEXT", fnSetViewportExt},
        {"SETVIEWORG", fnSetViewOrg}, {"GETDEVICECAPS", fnGetDeviceCaps}, {"LXDISPBEGIN", fnDispBegin},
        {"LXDISPEND", fnDispEnd}, {"WOWHANDLE16", fnWowHandle16},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
