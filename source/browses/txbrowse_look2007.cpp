// The 2007 look of the header band (l2007): each header cell filled with the gradient its
// bClrGrad block gives for the pressed state, the column's block before the browse's; without
// one, two blue stops, warm ones while pressed.
#include <windows.h>

#include <vector>

#include "source/browses/txbrowse.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_look2007_local {

const rt::Selector kClrGrad("bClrGrad"), kL2007("l2007");

std::vector<paint::GradientStop> ownStops(bool pressed) {
    if (pressed) return {{0.5, RGB(255, 243, 206), RGB(255, 219, 138)}, {0.5, RGB(255, 200, 90), RGB(255, 230, 164)}};
    return {{0.5, RGB(243, 248, 255), RGB(218, 232, 252)}, {0.5, RGB(196, 218, 250), RGB(227, 239, 255)}};
}

std::vector<paint::GradientStop> stopsFor(const Value& s, const Value& col, bool pressed) {
    for (const Value& owner : {col, s}) {
        const Value block = owner.isObject() ? kClrGrad(owner) : Value();
        if (!block.isBlock()) continue;
        std::vector<paint::GradientStop> stops = gradientStopsOf(rt::runtime().evalBlock(block, {flag(pressed)}));
        if (!stops.empty()) return stops;
    }
    return ownStops(pressed);
}

}  // namespace txbrowse_look2007_local
}  // namespace

void fillHeaderCell(HDC dc, const Value& s, const Value& col, const RECT& r, COLORREF back, bool pressed) {
    using namespace txbrowse_look2007_local;
    if (!kL2007(s).asLogical()) {
        paint::fill(dc, r, back);
        return;
    }
    const std::vector<paint::GradientStop> stops = stopsFor(s, col, pressed);
    paint::gradientStops(dc, r, stops, true);
}

}  // namespace win::xbrowse
