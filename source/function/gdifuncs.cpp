// GDI wrappers callable by name: fonts, brushes, pens, bitmaps from resources and their
// deletion. Fonts, brushes and bitmaps are registered with the resource tracker.
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/function/restrack.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// These wrappers read a script call's arguments from the frame, make a GDI call and hand the
// result back as a run-time value. Creators that go through tracked enter their handle in the
// tracker under a tag; DELETEOBJECT and DESTROYCURSOR take it out before freeing it, so both sides
// must stay paired. Pens and stock objects are returned without an entry.
template <class H>
Value tracked(H h, const char* tag) {
    Value v = handleValue(h);
    trackResource(v.asHandle(), tag);
    return v;
}

// A COLORREF holds red in its lowest byte, then green, then blue: 255 is pure red and 16711680
// (255 * 65536) pure blue.
COLORREF colour(const Value& v) { return static_cast<COLORREF>(v.asInt64()); }

Value fnCreateSolidBrush(Frame& f) { return tracked(CreateSolidBrush(colour(f.arg(1))), "BRUSH"); }
Value fnCreateHatchBrush(Frame& f) {
    return tracked(CreateHatchBrush(static_cast<int>(f.arg(1).asInt64()), colour(f.arg(2))), "BRUSH");
}
// The bitmap stays a separate object: deleting the brush does not delete it.
Value fnCreatePatternBrush(Frame& f) { return tracked(CreatePatternBrush(toHandle<HBITMAP>(f.arg(1))), "BRUSH"); }
Value fnCreatePen(Frame& f) {
    return handleValue(CreatePen(static_cast<int>(f.arg(1).asInt64()), static_cast<int>(f.arg(2).asInt64()), colour(f.arg(3))));
}

// CREATEFONT(aFont): height, width, escapement, orientation, weight, italic, underline,
// strike-out, character set, output precision, clipping precision, quality, pitch and
// family, face name.
Value fnCreateFont(Frame& f) {
    const rt::ArrayData* a = f.arg(1).arr();
    // Positions count from 0 here, so the face name, the 14th element, is at(13). A missing array
    // or one too short gives nil for the absent positions instead of reading past the end.
    auto at = [&](size_t i) { return a && i < a->size() ? a->items[i] : Value(); };
    auto n = [&](size_t i) { return static_cast<int>(at(i).asInt64()); };
    auto b = [&](size_t i) { return static_cast<DWORD>(at(i).asLogical() ? 1 : 0); };
    std::wstring face = wideFromAnsi(at(13).isString() ? at(13).str() : std::string());
    HFONT h = CreateFontW(n(0), n(1), n(2), n(3), n(4), b(5), b(6), b(7), static_cast<DWORD>(n(8)), static_cast<DWORD>(n(9)),
                          static_cast<DWORD>(n(10)), static_cast<DWORD>(n(11)), static_cast<DWORD>(n(12)), face.c_str());
    return tracked(h, "FONT");
}

// GETFONTINFO(hFont): {height, average width, bold, face name}, measured on the active window.
Value fnGetFontInfo(Frame& f) {
    gdi::WindowContext dc(GetActiveWindow());
    // Declared after dc, so it is destroyed first, while the device context still exists.
    gdi::Selection font(dc, toHandle<HFONT>(f.arg(1)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Room for 80 characters and the terminating zero.
    wchar_t face[81] = {};
    GetTextFaceW(dc, 81, face);
    // Bold means a weight of exactly 700; 600 or 800 answers false.
    return Value::array({Value::integer(tm.tmHeight), Value::integer(tm.tmAveCharWidth), Value::logical(tm.tmWeight == 700),
                         Value::string(ansiFromWide(face))});
}

Value fnSetBrushOrgEx(Frame& f) {
    return Value::logical(SetBrushOrgEx(toHandle<HDC>(f.arg(1)), static_cast<int>(f.arg(2).asInt64()),
                                        static_cast<int>(f.arg(3).asInt64()), nullptr) != 0);
}

// LOADBITMAP(hModule, cName | nId)
Value fnLoadBitmap(Frame& f) {
    std::wstring name = wideFromAnsi(f.arg(2).str());
    // A number keeps its low 16 bits as a resource id. For a name, res points into the local
    // string, which must therefore live until LoadBitmapW returns.
    LPCWSTR res = f.arg(2).isNumber() ? MAKEINTRESOURCEW(static_cast<WORD>(f.arg(2).asInt64())) : name.c_str();
    return tracked(LoadBitmapW(toHandle<HINSTANCE>(f.arg(1)), res), "BMP");
}

// DELETEOBJECT(hObject): unregistered first; deleted only when it is a GDI object.
Value fnDeleteObject(Frame& f) {
    uint64_t h = f.arg(1).asHandle();
    if (!h) return Value::logical(false);
    // Once an object is deleted, Windows may give the same handle value to a new one, so the entry
    // has to go before the deletion.
    untrackResource(h);
    HGDIOBJ obj = toHandle<HGDIOBJ>(f.arg(1));
    // GetObjectType answers 0 for a handle that is not a GDI object; the call then returns false,
    // though the tracker entry is already gone.
    if (!GetObjectType(obj)) return Value::logical(false);
    return Value::logical(gdi::deleteObject(obj));
}

Value fnDestroyCursor(Frame& f) {
    uint64_t h = f.arg(1).asHandle();
    if (h) untrackResource(h);
    return Value::logical(DestroyCursor(toHandle<HCURSOR>(f.arg(1))) != 0);
}

// Stock objects belong to the system and need no deletion, hence no tracking.
Value fnGetStockObject(Frame& f) { return handleValue(GetStockObject(static_cast<int>(f.arg(1).asInt64()))); }

}  // namespace

void registerGdiFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CREATESOLIDBRUSH", fnCreateSolidBrush}, {"CREATEHATCHBRUSH", fnCreateHatchBrush},
        {"CREATEPATTERNBRUSH", fnCreatePatternBrush}, {"CREATEPEN", fnCreatePen}, {"CREATEFONT", fnCreateFont},
        {"GETFONTINFO", fnGetFontInfo}, {"SETBRUSHORGEX", fnSetBrushOrgEx}, {"LOADBITMAP", fnLoadBitmap},
        {"DELETEOBJECT", fnDeleteObject}, {"DESTROYCURSOR", fnDestroyCursor}, {"GETSTOCKOBJECT", fnGetStockObject},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
