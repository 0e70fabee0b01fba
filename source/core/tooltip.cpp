// CREATETOOLTIP: a tool-tip control over a window's whole client area.
#include <windows.h>
#include <commctrl.h>

#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/windowfuncs.h"
#include "source/handles.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {

// Width in pixels; setting a maximum also makes the control break longer text over several lines.
constexpr int kMaxTipWidth = 120;

// CREATETOOLTIP(hWnd, cText, lBalloon)
Value fnCreateToolTip(Frame& f) {
    return handleValue(createToolTip(toHwnd(f.arg(1)), f.arg(2).isString() ? f.arg(2).str() : std::string(), f.arg(3).asLogical()));
}

}  // namespace

// The tip is a popup owned by `owner`, so the system destroys it along with that window; the
// result is null when the control can't be created.
HWND createToolTip(HWND owner, std::string_view shown, bool balloon) {
    DWORD style = WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | (balloon ? TTS_BALLOON : 0);
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, owner, nullptr, programInstance(), nullptr);
    if (!tip) return nullptr;
    // This changes the window class, not just this tip, so the existing bits are read and kept.
    SetClassLongPtrW(tip, GCL_STYLE, GetClassLongPtrW(tip, GCL_STYLE) | CS_DROPSHADOW);
    // ti.lpszText points into this string, so it must live until TTM_ADDTOOLW has returned.
    std::wstring text = wideFromAnsi(shown);
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;   // the native record: 72 bytes on x64 with this header's layout
    // TTF_SUBCLASS lets the control watch the owner's mouse messages itself, so no caller has to
    // relay them.
    ti.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    ti.hwnd = owner;
    ti.uId = 0;
    GetClientRect(owner, &ti.rect);
    ti.hinst = programInstance();
    ti.lpszText = text.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    return tip;
}

void registerToolTipFunctions() { rt::runtime().symbols.defineLibrary("CREATETOOLTIP", fnCreateToolTip); }

}  // namespace win
