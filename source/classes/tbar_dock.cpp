// TBar's docking: the Go methods move the bar between its parent's sides (one side slot holds
// a docked bar); Float moves the buttons into a small tool window; its system menu, its
// right-click menu and closing it move them back and dock the bar again, so no button goes
// with the tool window. The docking menus are the library's menus (popupchoice.h).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>

#include "source/classes/dispatch.h"
#include "source/classes/popupchoice.h"
#include "source/classes/prelude.h"
#include "source/classes/tbar.h"
#include "source/classes/windowtable.h"
#include "source/classes/winstate.h"
#include "source/handles.h"

// Messages this file sends, each resolved once.
namespace win {
namespace {
namespace tbar_dock_local {
const rt::Selector kNew("New");
}  // namespace tbar_dock_local
}  // namespace
}  // namespace win

namespace win {

namespace {
namespace tbar_dock_local {

const rt::Selector kRefresh("Refresh"), kBtnAdjust("BtnAdjust"), kToolWindow("ToolWindow"), kFloatClick("FloatClick"),
    kGoTop("GoTop"), kGoDown("GoDown"), kGoLeft("GoLeft"), kGoRight("GoRight"), kFloat("Float");

// The docked sides in the order of the tool window's menus, with their system-menu commands.
struct Side {
    int mode;
    const char* label;
    UINT command;
};
constexpr std::array<Side, 4> kSides = {
    {{kBarTop, "&Top", 0x0110}, {kBarLeft, "&Left", 0x0120}, {kBarRight, "&Right", 0x0130}, {kBarBottom, "&Bottom", 0x0140}}};

Value parentOf(const Value& s) { return getData(s, WindowData::oWnd); }
bool empty(const Value& parent, WindowData slot) { return !getData(parent, slot).isObject(); }

// Whether a side of the parent is free for the bar.
bool sideFree(const Value& parent, int mode) {
    switch (mode) {
        case kBarTop: return empty(parent, WindowData::oTop) && empty(parent, WindowData::oBar);
        case kBarLeft: return empty(parent, WindowData::oLeft);
        case kBarRight: return empty(parent, WindowData::oRight);
        case kBarBottom: return empty(parent, WindowData::oBottom) && empty(parent, WindowData::oMsgBar);
        default: return false;
    }
}

void clearSlot(const Value& parent, const Value& s, WindowData slot) {
    if (getData(parent, slot).identical(s)) setData(parent, slot, Value());
}

void leaveSide(const Value& parent, const Value& s, int mode) {
    switch (mode) {
        case kBarTop:
            clearSlot(parent, s, WindowData::oBar);
            clearSlot(parent, s, WindowData::oTop);
            break;
        case kBarLeft: clearSlot(parent, s, WindowData::oLeft); break;
        case kBarRight: clearSlot(parent, s, WindowData::oRight); break;
        case kBarBottom: clearSlot(parent, s, WindowData::oBottom); break;
        default: break;
    }
}

void refreshMdiClient(const Value& parent) {
    if (rt::isKindOf(parent, "TMDIFRAME")) kRefresh.sendIf(getData(parent, MdiFrameData::oWndClient));
}

// The bar to a docked side: its slot, its size, the parent's layout, its buttons.
Value dock(const Value& s, int mode) {
    const BarLayout l = layoutOf(s);
    if (l.mode == mode) return Value();
    const Value parent = parentOf(s);
    leaveSide(parent, s, l.mode);
    setData(s, BarData::nMode, num(mode));
    takeSide(parent, s, mode);
    RECT c{};
    GetClientRect(windowOf(parent), &c);
    int width = c.right, height = l.btnHeight + (l.thick ? 2 : 1);
    if (mode == kBarLeft || mode == kBarRight) {
        std::vector<Value> buttons = buttonsOf(s);
        width = l.btnWidth + (l.thick ? 5 : 3) + (std::any_of(buttons.begin(), buttons.end(), hasPopup) ? 12 : 0);
        height = c.bottom;
    }
    SetWindowPos(windowOf(s), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (mode == kBarBottom) refreshMdiClient(parent);
    sel::ReSize(parent);
    refreshMdiClient(parent);
    kBtnAdjust(s);
    if (mode != kBarBottom) kRefresh(s);
    return Value();
}

Value mGoTop(Frame& f) { return dock(f.self(), kBarTop); }
Value mGoDown(Frame& f) { return dock(f.self(), kBarBottom); }
Value mGoLeft(Frame& f) { return dock(f.self(), kBarLeft); }
Value mGoRight(Frame& f) { return dock(f.self(), kBarRight); }

// The buttons back into the bar, the tool window gone, the bar shown and docked at that side.
void dockBack(const Value& s, HWND tool, int mode) {
    HWND bar = windowOf(s);
    for (const Value& b : buttonsOf(s))
        if (HWND h = windowOf(b)) SetParent(h, bar);
    if (IsWindow(tool)) DestroyWindow(tool);
    ShowWindow(bar, SW_SHOW);
    setData(s, WindowData::lVisible, flag(true));
    dock(s, mode);
}

// The side a closed tool window docks the bar to: the one it left when free, else the first
// free one, else the one it left.
int returnSide(const Value& s, int left) {
    const Value parent = parentOf(s);
    if (sideFree(parent, left)) return left;
    for (const Side& side : kSides)
        if (sideFree(parent, side.mode)) return side.mode;
    return left == kBarNone || left == kBarFloat ? kBarTop : left;
}

// The tool window's own messages: its system-menu entries dock the bar; closing it docks the
// bar back instead of destroying the buttons moved into it.
struct FloatHook {
    HWND bar;
    int leftMode;
};

LRESULT CALLBACK floatProc(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data) {
    auto* hook = reinterpret_cast<FloatHook*>(data);
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(h, floatProc, id);
        delete hook;
        return DefSubclassProc(h, msg, w, l);
    }
    int mode = kBarNone;
    if (msg == WM_SYSCOMMAND)
        for (const Side& side : kSides)
            if ((w & 0xFFF0) == side.command) mode = side.mode;
    if (msg != WM_CLOSE && mode == kBarNone) return DefSubclassProc(h, msg, w, l);
    Value bar = objectFromHwnd(hook->bar);
    if (!bar.isObject()) return DefSubclassProc(h, msg, w, l);
    guarded([&] {
        dockBack(bar, h, mode == kBarNone ? returnSide(bar, hook->leftMode) : mode);
        return Value();
    });
    return 0;
}

// The four sides as menu lines, ids 1..4 in the order of kSides.
std::vector<PopupLine> sideLines(const Value& parent) {
    std::vector<PopupLine> lines;
    for (size_t i = 0; i < kSides.size(); ++i)
        lines.push_back({static_cast<UINT>(i + 1), kSides[i].label, sideFree(parent, kSides[i].mode)});
    return lines;
}

// The tool window's size: two columns of buttons (wider for pop-up arrows) under a caption.
SIZE floatSize(const Value& s) {
    const BarLayout l = layoutOf(s);
    std::vector<Value> buttons = buttonsOf(s);
    int k = 0;
    for (size_t i = 0; i < buttons.size() && k < 2; i += 2) {
        k += hasPopup(buttons[i]) ? 1 : 0;
        if (i + 1 < buttons.size()) k += hasPopup(buttons[i + 1]) ? 1 : 0;
    }
    const int rows = static_cast<int>((buttons.size() + 1) / 2);
    return SIZE{2 * l.btnWidth - (l.thick ? 2 : -2) + 14 * k,
                GetSystemMetrics(SM_CYCAPTION) + 1 + (l.btnHeight + (l.thick ? -5 : 1)) * rows + 10};
}

// A TWindow without title nor border, with a caption and a system menu, owned by the parent
// (the MDI client of a frame). The default window stays what it was.
Value newToolWindow(const Value& parent) {
    WinState& st = winState();
    Value keepDefault = st.defaultWindow;
    std::vector<Value> args(21);
    args[4] = Value::string("");
    args[12] = num(0);
    args[13] = num(GetSysColor(COLOR_BTNFACE));
    args[15] = Value::string("NONE");
    args[16] = flag(true);
    args[17] = flag(true);
    args[18] = flag(false);
    args[19] = flag(false);
    args[20] = flag(true);
    Value tool = kNew(rt::runtime().call("TWINDOW"), std::span<const Value>(args));
    st.defaultWindow = keepDefault;
    Value client = rt::isKindOf(parent, "TMDIFRAME") ? getData(parent, MdiFrameData::oWndClient) : Value();
    HWND owner = windowOf(client.isObject() ? client : parent);
    SetWindowLongPtrW(windowOf(tool), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    kToolWindow(tool);
    return tool;
}

Value mFloat(Frame& f) {
    const Value& s = f.self();
    const BarLayout l = layoutOf(s);
    if (l.mode == kBarFloat) return Value();
    const Value parent = parentOf(s);
    leaveSide(parent, s, l.mode);
    setData(s, BarData::nMode, num(kBarFloat));
    Value tool = newToolWindow(parent);
    HWND hTool = windowOf(tool), hBar = windowOf(s);
    HMENU sys = GetSystemMenu(hTool, FALSE);
    AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
    for (const Side& side : kSides) {
        std::wstring text(side.label, side.label + strlen(side.label));
        AppendMenuW(sys, MF_STRING | (sideFree(parent, side.mode) ? MF_ENABLED : MF_GRAYED), side.command, text.c_str());
    }
    SetWindowSubclass(hTool, floatProc, 1, reinterpret_cast<DWORD_PTR>(new FloatHook{hBar, l.mode}));
    for (const Value& b : buttonsOf(s))
        if (HWND h = windowOf(b)) SetParent(h, hTool);
    const SIZE size = floatSize(s);
    POINT at{30, 30};
    ClientToScreen(hBar, &at);
    MoveWindow(hTool, at.x, at.y, size.cx, size.cy, FALSE);
    setData(tool, WindowData::bRClicked, rt::nativeBlock([hBar, hTool](Frame& b) {
                Value bar = objectFromHwnd(hBar), owner = objectFromHwnd(hTool);
                return bar.isObject() ? kFloatClick(bar, {b.arg(1), b.arg(2), owner}) : Value();
            }));
    ShowWindow(hBar, SW_HIDE);
    setData(s, WindowData::lVisible, flag(false));
    sel::ReSize(parent);
    ShowWindow(hTool, SW_SHOW);
    kBtnAdjust(s);
    for (const Value& b : buttonsOf(s)) kRefresh(b);
    SetFocus(hTool);
    refreshMdiClient(parent);
    return Value();
}

// FloatClick(nRow, nCol, oFloatWnd): the docking menu of the tool window.
Value mFloatClick(Frame& f) {
    const Value& s = f.self();
    HWND tool = windowOf(f.arg(3));
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    const UINT chosen = choosePopup(f.arg(3), at, sideLines(parentOf(s)));
    if (chosen < 1 || !IsWindow(tool)) return Value();
    ShowWindow(tool, SW_HIDE);
    dockBack(s, tool, kSides[static_cast<size_t>(chosen - 1)].mode);
    return Value();
}

// RButtonDown(nRow, nCol, nFlags): the user's block, else the menu of the other sides and
// "&Float".
Value mRButtonDown(Frame& f) {
    const Value& s = f.self();
    if (isBlockData(s, WindowData::bRClicked)) return evalIfBlock(s, WindowData::bRClicked, {f.arg(1), f.arg(2), f.arg(3)});
    const Value parent = parentOf(s);
    const int mode = layoutOf(s).mode;
    // Ids 1..4 the sides in the order of kSides, 5 "&Float".
    const rt::Selector* actions[] = {&kGoTop, &kGoLeft, &kGoRight, &kGoDown, &kFloat};
    std::vector<PopupLine> lines;
    for (const PopupLine& side : sideLines(parent))
        if (kSides[side.id - 1].mode != mode) lines.push_back(side);
    lines.push_back({0, "", true});
    lines.push_back({5, "&Float", true});
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    const UINT chosen = choosePopup(s, at, lines);
    if (chosen >= 1 && chosen <= 5) (*actions[chosen - 1])(s);
    return Value();
}

// Destroy(): the parent's side slot let go, and a tool window the buttons float in closed
// with them.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    const BarLayout l = layoutOf(s);
    leaveSide(parentOf(s), s, l.mode);
    std::vector<Value> buttons = buttonsOf(s);
    if (l.mode == kBarFloat && !buttons.empty())
        if (HWND tool = GetParent(windowOf(buttons.front())); tool && tool != windowOf(s)) DestroyWindow(tool);
    return sel::Destroy.sendSuper(s, f.methodClass, {});
}

}  // namespace tbar_dock_local
}  // namespace

void takeSide(const Value& parent, const Value& s, int mode) {
    switch (mode) {
        case kBarTop:
            setData(parent, WindowData::oBar, s);
            setData(parent, WindowData::oTop, s);
            break;
        case kBarLeft: setData(parent, WindowData::oLeft, s); break;
        case kBarRight: setData(parent, WindowData::oRight, s); break;
        case kBarBottom: setData(parent, WindowData::oBottom, s); break;
        default: break;
    }
}

void addBarDockMethods(rt::ClassBuilder& b) {
    using namespace tbar_dock_local;
    b.method("GoTop", mGoTop).method("GoDown", mGoDown).method("GoLeft", mGoLeft).method("GoRight", mGoRight);
    b.method("Float", mFloat).method("FloatClick", mFloatClick).method("RButtonDown", mRButtonDown);
    b.method("Destroy", mDestroy);
}

}  // namespace win
