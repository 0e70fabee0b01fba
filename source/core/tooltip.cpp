// CREATETOOLTIP: a tool-tip control over a window's whole client area.
#include <windows.h>
#include <commctrl.h>

#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/handles.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {

constexpr int kMaxTipWidth = 120;

// CREATETOOLTIP(hWnd, cText, lBalloon)
Value fnCreateToolTip(Frame& f) {
    HWND owner = toHwnd(f.arg(1));
    DWORD style = WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | (f.arg(3).asLogical() ? TTS_BALLOON : 0);
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, owner, nullptr, programInstance(), nullptr);
    if (!tip) return Value::integer(0);
    SetClassLongPtrW(tip, GCL_STYLE, GetClassLongPtrW(tip, GCL_STYLE) | CS_DROPSHADOW);
    std::wstring text = wideFromAnsi(f.arg(2).isString() ? f.arg(2).str() : std::string());
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;   // the native record: 72 bytes on x64 with this header's layout
    ti.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    ti.hwnd = owner;
    ti.uId = 0;
    GetClientRect(owner, &ti.rect);
    ti.hinst = programInstance();
    ti.lpszText = text.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    return handleValue(tip);
}

}  // namespace

void registerToolTipFunctions() { rt::runtime().symbols.defineLibrary("CREATETOOLTIP", fnCreateToolTip); }

}  // namespace win
