// The preview's functions callable by name: RPREVIEW, its settings (SETMAXPRVWND, SETMULTIPREVIEW), the
// enhanced-metafile routines it draws pages with (WMF2EMF, PLAYEMF, DELETEEMF and the "32"
// mapping helpers) and GETMSGINFO.
#include <windows.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/gc.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/gdiargs.h"
#include "source/base/msgbox.h"
#include "source/printing/previewpublics.h"
#include "source/printing/previewstate.h"
#include "source/printing/tmultipreview.h"
#include "source/handles.h"
#include "source/winapi/pageplay.h"
#include "source/printing/tmultipreview.h"

namespace win {

using rt::Frame;
using rt::Value;

PreviewSettings& previewSettings() {
    static PreviewSettings settings;
    return settings;
}

void tellPreview(const std::string& text, const std::string& title, bool stop) {
    if (const auto& tell = previewSettings().tell) tell(text, title, stop);
    else messageBox(text, title, (stop ? MB_ICONSTOP : MB_ICONEXCLAMATION) | MB_OK);
}

namespace {

// SETMAXPRVWND(n): the maximum; set when n is positive.
Value fnSetMaxPrvWnd(Frame& f) {
    PreviewSettings& s = previewSettings();
    int64_t old = s.maxOpen;
    if (f.arg(1).isNumber() && f.arg(1).asInt64() > 0) s.maxOpen = f.arg(1).asInt64();
    return Value::integer(old);
}

// SETMULTIPREVIEW(lOn): the setting; set when given.
Value fnSetMultiPreview(Frame& f) {
    PreviewSettings& s = previewSettings();
    bool old = s.asMdiChild;
    if (f.arg(1).isLogical()) s.asMdiChild = f.arg(1).asLogical();
    return Value::logical(old);
}

// WMF2EMF(cFile): the enhanced metafile made from a Windows metafile file's bits; 0 on failure.
Value fnWmf2Emf(Frame& f) { return handleValue(pageplay::enhancedFromWindowsMetafile(rt::lib::textOr(f, 1))); }

// PLAYEMF(hDC, hEmf): played into the rectangle of its own header's bounds.
Value fnPlayEmf(Frame& f) {
    auto emf = toHandle<HENHMETAFILE>(f.arg(2));
    ENHMETAHEADER head{};
    if (!emf || !GetEnhMetaFileHeader(emf, sizeof head, &head)) return Value::logical(false);
    RECT bounds{head.rclBounds.left, head.rclBounds.top, head.rclBounds.right, head.rclBounds.bottom};
    return Value::logical(PlayEnhMetaFile(args::dcArg(f, 1), emf, &bounds) != 0);
}

Value fnDeleteEmf(Frame& f) { return Value::logical(DeleteEnhMetaFile(toHandle<HENHMETAFILE>(f.arg(1))) != 0); }

Value fnSetWOrg32(Frame& f) {
    return Value::logical(SetWindowOrgEx(args::dcArg(f, 1), args::intArg(f, 2), args::intArg(f, 3), nullptr) != 0);
}
Value fnSetMMode32(Frame& f) { return Value::integer(SetMapMode(args::dcArg(f, 1), args::intArg(f, 2))); }
Value fnSetWExt32(Frame& f) {
    return Value::logical(SetWindowExtEx(args::dcArg(f, 1), args::intArg(f, 2), args::intArg(f, 3), nullptr) != 0);
}
Value fnSetVExt32(Frame& f) {
    return Value::logical(SetViewportExtEx(args::dcArg(f, 1), args::intArg(f, 2), args::intArg(f, 3), nullptr) != 0);
}

// RPREVIEW(oDevice): the publics the preview reads (lParmLaser 1 unless a number; lEsFacNor,
// lEsFacPos and lImprimio false unless defined), then a TMultiPreview made and activated.
Value fnRPreview(Frame& f) {
    mpreview::openPreview(f.arg(1));
    return Value();
}

// GETMSGINFO(): the extra information of the last message, through user32 loaded by name.
Value fnGetMsgInfo(Frame&) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32) {
        showAlert("Error code: " + std::to_string(GetLastError()) + " loading " + "User32.dll");
        return Value();
    }
    using Fn = LPARAM(WINAPI*)();
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, "GetMessageExtraInfo")));
    Value info = fn ? Value::integer(static_cast<int64_t>(fn())) : Value();
    FreeLibrary(user32);
    return info;
}

}  // namespace

void mpreview::openPreview(const Value& device) {
    previewpublics::declare();
    rt::gcCollect();
    static const rt::Selector kActivate("Activate");
    Value preview = mpreview::make({device});
    kActivate(preview);
    rt::gcCollect();
}

void registerPreviewFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"RPREVIEW", fnRPreview}, {"SETMAXPRVWND", fnSetMaxPrvWnd}, {"SETMULTIPREVIEW", fnSetMultiPreview}, {"WMF2EMF", fnWmf2Emf},
        {"PLAYEMF", fnPlayEmf}, {"DELETEEMF", fnDeleteEmf}, {"SETWORG32", fnSetWOrg32},
        {"SETMMODE32", fnSetMMode32}, {"SETWEXT32", fnSetWExt32}, {"SETVEXT32", fnSetVExt32},
        {"GETMSGINFO", fnGetMsgInfo},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
