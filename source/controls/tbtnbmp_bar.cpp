// TBtnBmp:NewBar: a button of a button bar, placed where the bar says the next one goes (or at
// a position among its buttons), sized by the bar's button size and look, and added to it.
#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "source/base/prelude.h"
#include "source/controls/tbtnbmp.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/base/twindowdata.h"

namespace win {

namespace {
namespace tbtnbmp_bar_local {

const rt::Selector kGetBtnTop("GetBtnTop"), kGetBtnLeft("GetBtnLeft"), kDisable("Disable");
// The bar's look and button size, asked of the bar (the bars stand above the controls).
const rt::Selector kL2007("l2007"), kL3D("l3D"), kBtnHeight("nBtnHeight"), kBtnWidth("nBtnWidth");

constexpr int kPopupWidth = 13;

// New's argument (0-based) from NewBar's (1-based): pictures, action, message, condition,
// adjust, caption, font, border, layout, transparency and tool tip.
constexpr std::pair<size_t, int> kNewArgs[] = {{4, 1},   {5, 2},   {6, 3},   {7, 4},   {8, 6},   {10, 5},
                                               {11, 10}, {12, 9},  {14, 16}, {15, 17}, {16, 18}, {17, 19},
                                               {18, 20}, {19, 22}, {21, 23}, {22, 24}, {23, 25}, {24, 11}};

// NewBar(cResName1, cResName2, cBmpFile1, cBmpFile2, cMsg, bAction, lGroup, oBar, lAdjust, bWhen,
//        cToolTip, lPressed, bDrop, cAction, nPos, cPrompt, oFont, cResName3, cBmpFile3, lBorder,
//        oPopup, cLayout, cResName4, cBmpFile4, lTransparent)
Value mNewBar(Frame& f) {
    const Value& s = f.self();
    const Value& bar = f.arg(8);
    const Value group = flag(f.arg(7).asLogical());
    const int64_t top = kGetBtnTop(bar, {group}).asInt64(), left = kGetBtnLeft(bar, {group, f.arg(15)}).asInt64();
    const bool look2007 = kL2007(bar).asLogical();
    const bool thick = kL3D(bar).asLogical() && !look2007;
    const int64_t bottom = top + kBtnHeight(bar).asInt64() + 1 - (thick ? 7 : 0);
    const int64_t right = left + kBtnWidth(bar).asInt64() - (thick ? 2 : 0) +
                          (f.arg(21).isNil() ? 0 : kPopupWidth);
    std::vector<Value> args(26);
    args[0] = num(top);
    args[1] = num(left);
    args[2] = num(right - left + 1);
    args[3] = num(bottom - top + 1);
    for (const auto& [to, from] : kNewArgs) args[to] = f.arg(from);
    args[9] = bar;
    args[20] = flag(look2007);
    args[25] = flag(false);   // bar buttons are never rounded
    sel::New(s, std::span<const Value>(args));
    // New appended the button to the bar; it goes where nPos says.
    if (rt::ArrayData* a = getData(bar, WindowData::aControls).arr()) {
        std::erase_if(a->items, [&](const Value& b) { return b.identical(s); });
        sel::Add(bar, {s, f.arg(15)});
    }
    setData(s, BtnBmpData::lGroup, group);
    setData(s, BtnBmpData::lPressed, flag(f.arg(12).asLogical()));
    setData(s, BtnBmpData::lBtnDown, flag(f.arg(12).asLogical()));
    setData(s, BtnBmpData::cAction, f.arg(14));
    setData(s, WindowData::bDropOver, f.arg(13));
    setData(s, WindowData::oPopup, f.arg(21));
    setData(s, BtnBmpData::lBarBtn, flag(true));
    setData(s, WindowData::bClrGrad, Value());
    if (isBlockData(s, WindowData::bWhen) && !evalIfBlock(s, WindowData::bWhen).asLogical()) kDisable(s);
    return s;
}

}  // namespace tbtnbmp_bar_local
}  // namespace

void addBtnBmpBarMethods(rt::ClassBuilder& b) { b.method("NewBar", tbtnbmp_bar_local::mNewBar); }

}  // namespace win
