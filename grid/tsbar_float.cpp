// A TSBar floating in a tool window of its own (source/bars/barfloat.h): its buttons move
// into the window, laid out in two columns; the window's system menu and right-click pop-up
// offer the free sides; closing the window docks the bar back with its buttons.
#include <windows.h>

#include <vector>

#include "grid/tsbar.h"
#include "source/bars/barfloat.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"

namespace win::sbar {

namespace {
namespace tsbar_float_local {

static_assert(int{Top} == int{kSideTop} && int{Left} == int{kSideLeft} && int{Right} == int{kSideRight} &&
              int{Bottom} == int{kSideBottom});

bool sideFreeFor(const Value& bar, int side) { return sideFree(bar, side); }
// Both menus list the sides as "&Top", "&Bottom", "&Left", "&Right", without a separator.
const FloatRules kFloatRules{sideFreeFor, false, {Top, Bottom, Left, Right}};

// The tool window's size: two button columns (14 wider for each pop-up button of the first two
// pairs) under the caption, rows being half the buttons rounded up.
SIZE floatSize(const Value& s) {
    const bool d3 = is3D(s);
    const int bw = static_cast<int>(getData(s, SBarData::nBtnWidth).asInt64()),
              bh = static_cast<int>(getData(s, SBarData::nBtnHeight).asInt64());
    std::vector<Value> buttons = buttonsOf(s);
    int popups = 0;
    for (size_t i = 0; i < buttons.size() && i < 4; ++i) popups += hasPopup(buttons[i]) ? 1 : 0;
    const int rows = static_cast<int>((buttons.size() + 1) / 2);
    return SIZE{2 * bw + (d3 ? -2 : 2) + 14 * popups, floatHeight(rows, d3 ? bh - 5 : bh + 1)};
}

// Float(): the bar leaves its side for a tool window; answers the window's handle.
Value mFloat(Frame& f) {
    const Value& s = f.self();
    Value parent = getData(s, WindowData::oWnd);
    if (!windowOf(s) || !windowOf(parent) || modeOf(s) == Floating) return Value();
    const int64_t former = modeOf(s);
    if (former >= Top && former <= Bottom) {
        static constexpr WindowData kSlots[] = {WindowData::oTop, WindowData::oLeft, WindowData::oRight, WindowData::oBottom};
        setData(parent, kSlots[former - 1], Value());
        if (former == Top) setData(parent, WindowData::oBar, Value());
    }
    setData(s, SBarData::nMode, num(Floating));
    const Value tool = floatBar(s, static_cast<int>(former), floatSize(s), kFloatRules);
    return tool.isObject() ? handleValue(windowOf(tool)) : Value();
}

// FloatClick(nRow, nCol, oFloatWnd): the free sides on the library's pop-up menu at the tool
// window's client point; the chosen one docks the bar.
Value mFloatClick(Frame& f) {
    return floatClick(f.self(), POINT{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())}, f.arg(3));
}

// Destroy(): a bar ended while it floats ends its tool window too.
Value mDestroy(Frame& f) {
    if (modeOf(f.self()) == Floating) endFloatWindow(windowOf(f.self()));
    return sel::Destroy.sendSuper(f.self(), f.methodClass, {});
}

}  // namespace tsbar_float_local
}  // namespace

void addFloatMethods(rt::ClassBuilder& b) {
    using namespace tsbar_float_local;
    b.method("Float", mFloat).method("FloatClick", mFloatClick).method("Destroy", mDestroy);
}

}  // namespace win::sbar
