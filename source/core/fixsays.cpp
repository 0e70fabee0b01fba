// FIXSAYS: the static texts of a window paint themselves without background, so the
// window's brush shows through behind the letters.
#include <windows.h>

#include "runtime/runtime.h"
#include "source/core/tdialog.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// This window property keeps a control's original procedure and also marks the control as already
// changed.
constexpr wchar_t kOldProcProp[] = L"__LXTRANS";

// Null for a control that fixOne has not changed.
WNDPROC oldProc(HWND h) { return reinterpret_cast<WNDPROC>(GetPropW(h, kOldProcProp)); }

UINT textFormat(LONG_PTR style) {
    if (style & SS_CENTER) return DT_CENTER | DT_WORDBREAK;
    if (style & SS_RIGHT) return DT_RIGHT | DT_WORDBREAK;
    if (style & SS_LEFTNOWORDWRAP) return DT_LEFT | DT_SINGLELINE;
    return DT_LEFT | DT_WORDBREAK;
}

void paintTransparent(HWND h) {
    gdi::PaintContext dc(h);
    // Holds 255 characters and the closing zero; a longer text is drawn only that far.
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    RECT r{};
    GetClientRect(h, &r);
    // DrawTextW then leaves the pixels between the letters alone.
    SetBkMode(dc, TRANSPARENT);
    gdi::Selection font(dc, GetStockObject(DEFAULT_GUI_FONT));
    // The parent chooses the text colour, as it does for any static.
    SendMessageW(GetParent(h), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(h));
    // The message passes through transparentStaticProc to the original procedure, which knows the
    // font the control was given.
    font.select(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    if ((style & SS_BLACKFRAME) == SS_BLACKFRAME) paint::frame3D(dc, r.left, r.top, r.right - 1, r.bottom - 1, paint::Look::RaisedDark);
    else DrawTextW(dc, text, -1, &r, textFormat(style));
}

LRESULT CALLBACK transparentStaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Read before the switch, because WM_NCDESTROY removes the property and still needs the
    // procedure afterwards.
    WNDPROC old = oldProc(h);
    switch (msg) {
    case WM_ERASEBKGND:
        // Reports the background as erased without painting, so what lies behind the text stays.
        return 1;
    case WM_UPDATEUISTATE: {
        LRESULT r = CallWindowProcW(old, h, msg, wp, lp);
        // Asked for after the original procedure has run, so that paintTransparent draws last.
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_PAINT:
        paintTransparent(h);
        return 0;
    case WM_NCDESTROY:
        // Puts the original procedure back so the property does not outlive the control.
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(h, kOldProcProp);
        return CallWindowProcW(old, h, msg, wp, lp);
    default:
        return CallWindowProcW(old, h, msg, wp, lp);
    }
}

BOOL CALLBACK fixOne(HWND child, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(child, cls, 16);
    // The last test lets FIXSAYS run twice on a window: a second pass would store
    // transparentStaticProc as its own original, and it would call itself without end. TRUE goes
    // on to the next child.
    if (lstrcmpiW(cls, L"Static") != 0 || (GetWindowLongPtrW(child, GWL_STYLE) & SS_ICON) == SS_ICON || oldProc(child)) return TRUE;
    LONG_PTR old = GetWindowLongPtrW(child, GWLP_WNDPROC);
    // Stored before the procedure is exchanged, since transparentStaticProc needs it from its
    // first message.
    SetPropW(child, kOldProcProp, reinterpret_cast<HANDLE>(old));
    SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&transparentStaticProc));
    return TRUE;
}

Value fnFixSays(Frame& f) {
    fixSays(toHwnd(f.arg(1)));
    return Value();
}

}  // namespace

void fixSays(HWND dialog) {
    // The test matters for a null handle, with which EnumChildWindows would walk the top-level
    // windows instead. Children of children are visited too.
    if (IsWindow(dialog)) EnumChildWindows(dialog, fixOne, 0);
}

void registerFixSays() { rt::runtime().symbols.defineLibrary("FIXSAYS", fnFixSays); }

}  // namespace win
