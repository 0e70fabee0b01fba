// TBar's docking: the Go methods move the bar between its parent's sides (one side slot holds
// a docked bar); Float moves the buttons into a tool window of their own, whose menus and
// closing dock the bar again (barfloat.h). The docking menus are the library's menus
// (popupchoice.h).
#include <windows.h>

#include <algorithm>
#include <array>

#include "source/bars/barfloat.h"
#include "source/bars/popupchoice.h"
#include "source/bars/tbar.h"
#include "source/bars/tbardata.h"
#include "source/base/prelude.h"
#include "source/core/tmdiframedata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"

namespace win {

namespace {
namespace tbar_dock_local {

const rt::Selector kRefresh("Refresh"), kBtnAdjust("BtnAdjust"), kGoTop("GoTop"), kGoDown("GoDown"), kGoLeft("GoLeft"),
    kGoRight("GoRight"), kFloat("Float");

// The docked sides in the order of the right-click menus.
struct Side {
    int mode;
    const char* label;
};
constexpr std::array<Side, 4> kSides = {{{kBarTop, "&Top"}, {kBarLeft, "&Left"}, {kBarRight, "&Right"}, {kBarBottom, "&Bottom"}}};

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
    return SIZE{2 * l.btnWidth - (l.thick ? 2 : -2) + 14 * k, floatHeight(rows, l.btnHeight + (l.thick ? -5 : 1))};
}

// The floating bar's kind: its parent's sides free as for docking, a separator ahead of the
// sides in the tool window's system menu, its pop-up in the order of kSides.
bool sideFreeFor(const Value& bar, int side) { return sideFree(parentOf(bar), side); }
const FloatRules kFloatRules{sideFreeFor, true, {kBarTop, kBarLeft, kBarRight, kBarBottom}};

Value mFloat(Frame& f) {
    const Value& s = f.self();
    const BarLayout l = layoutOf(s);
    if (l.mode == kBarFloat || !windowOf(s) || !windowOf(parentOf(s))) return Value();
    leaveSide(parentOf(s), s, l.mode);
    setData(s, BarData::nMode, num(kBarFloat));
    floatBar(s, l.mode, floatSize(s), kFloatRules);
    return Value();
}

// FloatClick(nRow, nCol, oFloatWnd): the docking menu of the tool window.
Value mFloatClick(Frame& f) {
    return floatClick(f.self(), POINT{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())}, f.arg(3));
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
    if (l.mode == kBarFloat) endFloatWindow(windowOf(s));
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
