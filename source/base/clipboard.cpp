// OPENCLIPBOARD, CLOSECLIPBOARD, EMPTYCLIPBOARD, SETCLIPBOARDDATA and GETCLPDATA: the clipboard
// the caller has opened. Text goes both as the program's code page 1252 bytes and as wide
// characters, converted through the run-time's own tables, so another program reads the same
// letters whatever its code page; it is read back from the wide form when there is one.
// Everything handed out is a copy the caller owns; the clipboard keeps its own.
#include <windows.h>

#include <cstring>

#include "source/base/clipboard.h"

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/restrack.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

Value fnOpenClipboard(Frame& f) { return Value::logical(OpenClipboard(toHwnd(f.arg(1))) != 0); }
Value fnCloseClipboard(Frame&) { return Value::logical(CloseClipboard() != 0); }
Value fnEmptyClipboard(Frame&) { return Value::logical(EmptyClipboard() != 0); }

// A movable, zero-filled block holding `bytes` and a zero terminator of `unit` bytes, handed
// to the clipboard; a block the clipboard refuses is freed.
bool putBlock(UINT format, const void* bytes, size_t size, size_t unit) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + unit);
    if (!h) return false;
    if (void* p = GlobalLock(h)) {
        std::memcpy(p, bytes, size);
        GlobalUnlock(h);
    }
    if (SetClipboardData(format, h)) return true;
    GlobalFree(h);
    return false;
}

template <class Char>
std::basic_string<Char> blockText(HANDLE h) {
    const Char* p = h ? static_cast<const Char*>(GlobalLock(h)) : nullptr;
    if (!p) return {};
    size_t limit = GlobalSize(h) / sizeof(Char), n = 0;
    while (n < limit && p[n]) ++n;
    std::basic_string<Char> text(p, n);
    GlobalUnlock(h);
    return text;
}

bool putBitmap(HBITMAP source) {
    gdi::Bitmap copy(source ? static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, 0)) : nullptr);
    if (!copy || !SetClipboardData(CF_BITMAP, copy.get())) return false;
    copy.release();   // the clipboard's now
    return true;
}

// SETCLIPBOARDDATA(nFormat, uData): 1 text, 2 a bitmap's copy; nil for anything else.
Value fnSetClipboardData(Frame& f) {
    if (f.count() < 2) return Value();
    switch (f.arg(1).asInt64()) {
        case CF_TEXT: return Value::logical(clipboard::putText(f.arg(2).isString() ? f.arg(2).str() : std::string()));
        case CF_BITMAP: return Value::logical(putBitmap(toHandle<HBITMAP>(f.arg(2))));
        default: return Value();
    }
}

Value clipboardBitmap() {
    HANDLE h = GetClipboardData(CF_BITMAP);
    HANDLE copy = h ? CopyImage(h, IMAGE_BITMAP, 0, 0, 0) : nullptr;
    if (copy) trackResource(reinterpret_cast<uintptr_t>(copy), "BMP");
    return handleValue(copy);
}

Value clipboardMetafile() {
    HANDLE h = GetClipboardData(CF_ENHMETAFILE);
    return handleValue(h ? CopyEnhMetaFile(static_cast<HENHMETAFILE>(h), nullptr) : nullptr);
}

// GETCLPDATA(nFormat): 1 text ("" when none), 2 a bitmap's copy, 14 an enhanced metafile's
// copy (0 when none); nil for anything else.
Value fnGetClpData(Frame& f) {
    switch (f.arg(1).asInt64()) {
        case CF_TEXT: return Value::string(clipboard::text());
        case CF_BITMAP: return clipboardBitmap();
        case CF_ENHMETAFILE: return clipboardMetafile();
        default: return Value();
    }
}

}  // namespace

bool clipboard::putText(const std::string& text) {
    std::wstring wide = wideFromAnsi(text);
    return putBlock(CF_TEXT, text.data(), text.size(), 1) &&
           putBlock(CF_UNICODETEXT, wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t));
}

std::string clipboard::text() {
    if (HANDLE wide = GetClipboardData(CF_UNICODETEXT)) return ansiFromWide(blockText<wchar_t>(wide));
    return blockText<char>(GetClipboardData(CF_TEXT));
}

bool clipboard::putBytes(unsigned format, const std::string& bytes) { return putBlock(format, bytes.data(), bytes.size(), 1); }

std::string clipboard::bytes(unsigned format) { return blockText<char>(GetClipboardData(format)); }

void registerClipboardFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"OPENCLIPBOARD", fnOpenClipboard}, {"CLOSECLIPBOARD", fnCloseClipboard}, {"EMPTYCLIPBOARD", fnEmptyClipboard},
        {"SETCLIPBOARDDATA", fnSetClipboardData}, {"GETCLPDATA", fnGetClpData},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
