// TSBrowse's painting entry points as the movement code calls them, each a stand-in that asks
// Windows for a repaint: the grid's painting methods replace them.
#include "grid/gridbase.h"
#include "grid/tsbrowse.h"

namespace win {

namespace {
namespace tsbrowse_draw_local {

Value invalidate(Frame& f) {
    if (HWND h = windowOf(f.self())) InvalidateRect(h, nullptr, FALSE);
    return num(0);
}

// nRowCount(): the whole rows below the header (and above the footer) of the client area.
Value mNRowCount(Frame& f) {
    using grid::D;
    const Value& s = f.self();
    RECT r{};
    if (HWND h = windowOf(s)) GetClientRect(h, &r);
    int64_t head = grid::isOn(s, D::lDrawHeaders) ? grid::count(s, D::nHeightHead) : 0;
    int64_t foot = grid::isOn(s, D::lFooting) && grid::isOn(s, D::lDrawFooters) ? grid::count(s, D::nHeightFoot) : 0;
    int64_t cell = std::max<int64_t>(grid::count(s, D::nHeightCell), 1);
    return num(std::max<int64_t>((r.bottom - head - foot - grid::count(s, D::nHeightSuper)) / cell, 0));
}

}  // namespace tsbrowse_draw_local
}  // namespace

void addSBrowseDrawMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_draw_local;
    for (const char* n : {"Refresh", "DrawLine", "DrawSelect", "TSBrwScroll", "DrawHeaders"}) b.method(n, invalidate);
    b.method("nRowCount", mNRowCount);
}

}  // namespace win
