// A TSBar floating in a small tool window: its buttons move into the window, laid out in two
// columns; the window's system menu and right-click pop-up offer the free sides. Closing the
// window docks the bar back (at its former side, else the first free one) with its buttons, so
// that no button goes with the window and the bar is never left hidden.
#include <windows.h>

#include <memory>
#include <vector>

#include "grid/tsbar.h"
#include "source/classes/popupchoice.h"
#include "source/classes/winstate.h"
#include "source/handles.h"

namespace win::sbar {

namespace {
namespace tsbar_float_local {

constexpr wchar_t kFloatClass[] = L"TSBarFloat";
constexpr UINT kSideCommand = 0x100;   // system commands 0x100 (top) .. 0x130 (bottom): low 4 bits are the system's
const rt::Selector kFloatClick("FloatClick");

// What the tool window keeps: its bar and the side the bar had.
struct FloatState {
    Value bar;
    int64_t formerMode;
};

FloatState* floatingOf(HWND h) { return reinterpret_cast<FloatState*>(GetWindowLongPtrW(h, GWLP_USERDATA)); }

// Buttons back into the bar, the tool window ended, the bar shown and docked at `mode`.
void dockBack(HWND tool, int64_t mode) {
    FloatState* fl = floatingOf(tool);
    if (!fl) return;
    Value bar = fl->bar;
    HWND h = windowOf(bar);
    ShowWindow(tool, SW_HIDE);
    for (const Value& b : buttonsOf(bar))
        if (HWND bh = windowOf(b)) SetParent(bh, h);
    DestroyWindow(tool);
    ShowWindow(h, SW_SHOW);
    dockAt(bar, mode);
    layOut(bar);
}

// The side to go back to on closing: the former one while free, else the first free one.
int64_t sideOnClose(const FloatState& fl) {
    if (sideFree(fl.bar, fl.formerMode)) return fl.formerMode;
    for (int64_t m = Top; m <= Bottom; ++m)
        if (sideFree(fl.bar, m)) return m;
    return Top;
}

LRESULT CALLBACK floatProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    FloatState* fl = floatingOf(h);
    switch (msg) {
        case WM_INITMENUPOPUP:
            if (fl && HIWORD(l)) {
                HMENU sys = reinterpret_cast<HMENU>(w);
                for (int64_t m = Top; m <= Bottom; ++m)
                    EnableMenuItem(sys, static_cast<UINT>(kSideCommand + (m - 1) * 16),
                                   MF_BYCOMMAND | (sideFree(fl->bar, m) ? MF_ENABLED : MF_GRAYED));
            }
            break;
        case WM_SYSCOMMAND: {
            UINT cmd = static_cast<UINT>(w & 0xFFF0);
            if (fl && cmd >= kSideCommand && cmd <= kSideCommand + 0x30) {
                int64_t mode = (cmd - kSideCommand) / 16 + 1;
                if (sideFree(fl->bar, mode)) dockBack(h, mode);
                return 0;
            }
            break;
        }
        case WM_RBUTTONDOWN:
            if (fl) {
                Value bar = fl->bar;
                kFloatClick(bar, {num(HIWORD(l)), num(LOWORD(l)), handleValue(h)});
            }
            return 0;
        case WM_CLOSE:
            if (fl) {
                dockBack(h, sideOnClose(*fl));
                return 0;
            }
            break;
        case WM_NCDESTROY:
            delete fl;
            SetWindowLongPtrW(h, GWLP_USERDATA, 0);
            break;
        default: break;
    }
    return DefWindowProcW(h, msg, w, l);
}

void registerFloatClass() {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kFloatClass, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = floatProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFloatClass;
    RegisterClassExW(&wc);
}

// Float(): the bar leaves its side for a tool window; answers the window's handle.
Value mFloat(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    Value parent = getData(s, WindowData::oWnd);
    HWND p = windowOf(parent);
    if (!h || !p || modeOf(s) == Floating) return Value();
    int64_t former = modeOf(s);
    if (former >= Top && former <= Bottom) {
        static constexpr WindowData kSlots[] = {WindowData::oTop, WindowData::oLeft, WindowData::oRight, WindowData::oBottom};
        setData(parent, kSlots[former - 1], Value());
        if (former == Top) setData(parent, WindowData::oBar, Value());
    }
    setData(s, SBarData::nMode, num(Floating));
    registerFloatClass();
    const bool d3 = is3D(s);
    const int64_t bw = getData(s, SBarData::nBtnWidth).asInt64(), bh = getData(s, SBarData::nBtnHeight).asInt64();
    std::vector<Value> buttons = buttonsOf(s);
    int64_t popups = 0;
    for (size_t i = 0; i < buttons.size() && i < 4; ++i)
        if (rt::className(buttons[i]) == "TSBUTTON" && getData(buttons[i], SButtonData::bMenu).deref().isBlock()) ++popups;
    const int64_t rows = (static_cast<int64_t>(buttons.size()) + 1) / 2;
    const int width = static_cast<int>(2 * bw + (d3 ? -2 : 2) + 14 * popups + 2 * GetSystemMetrics(SM_CXFIXEDFRAME));
    const int height = static_cast<int>(GetSystemMetrics(SM_CYSMCAPTION) + 1 + rows * (d3 ? bh - 5 : bh + 1) + 10);
    POINT at{30, 30};
    ClientToScreen(h, &at);
    HWND owner = GetAncestor(p, GA_ROOT);
    HWND tool = CreateWindowExW(WS_EX_TOOLWINDOW, kFloatClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU, at.x, at.y, width,
                                height, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tool) return Value();
    SetWindowLongPtrW(tool, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new FloatState{s, former}));
    HMENU sys = GetSystemMenu(tool, FALSE);
    static const wchar_t* const kNames[] = {L"&Top", L"&Left", L"&Right", L"&Bottom"};
    for (const int64_t m : {Top, Bottom, Left, Right})
        AppendMenuW(sys, MF_STRING, static_cast<UINT_PTR>(kSideCommand + (m - 1) * 16), kNames[m - 1]);
    for (const Value& b : buttons)
        if (HWND bh2 = windowOf(b)) SetParent(bh2, tool);
    ShowWindow(h, SW_HIDE);
    RECT c{};
    GetClientRect(p, &c);
    SendMessageW(p, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    ShowWindow(tool, SW_SHOW);
    SetFocus(tool);
    layOut(s);
    return handleValue(tool);
}

// FloatClick(nRow, nCol, hTool): the free sides on the library's pop-up menu, owned by the
// (hidden) bar at the same screen point; the chosen one docks the bar.
Value mFloatClick(Frame& f) {
    HWND tool = toHwnd(f.arg(3));
    FloatState* fl = floatingOf(tool);
    if (!fl) return Value();
    const Value bar = fl->bar;   // the tool window may go while the menu is up
    static const char* const kNames[] = {"&Top", "&Left", "&Right", "&Bottom"};
    std::vector<PopupLine> lines;
    for (const int64_t m : {Top, Bottom, Left, Right})
        lines.push_back({static_cast<UINT>(m), kNames[m - 1], sideFree(bar, m)});
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    MapWindowPoints(tool, windowOf(bar), &at, 1);
    const int64_t chosen = choosePopup(bar, at, lines);
    if (chosen >= Top && chosen <= Bottom && IsWindow(tool)) dockBack(tool, chosen);
    return Value();
}

}  // namespace tsbar_float_local
}  // namespace

void addFloatMethods(rt::ClassBuilder& b) { b.method("Float", tsbar_float_local::mFloat).method("FloatClick", tsbar_float_local::mFloatClick); }

}  // namespace win::sbar
