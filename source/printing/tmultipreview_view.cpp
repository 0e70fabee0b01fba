// TMultiPreview's view: the pages' layout in the window (PaintMeta), zoom and its factor, two
// pages side by side, scrolling a zoomed page and the double click that zooms where it points.
#include <windows.h>

#include <algorithm>
#include <string>

#include "source/base/prelude.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/printing/tmultipreview.h"
#include "source/printing/tmultipreviewdata.h"
#include "source/printing/tprinter.h"
#include "source/winapi/printing.h"

namespace win::mpreview {

namespace {
namespace tmultipreview_view_local {

using D = MultiPreviewData;

bool zoomed(const Value& s) { return getData(s, D::lZoom).asLogical(); }
bool twoPages(const Value& s) { return getData(s, D::lTwoPages).asLogical(); }
// Never below 1: nZFactor starts at zero, and the scroll range of 20 * factor would then be empty,
// which means "no bars" to setRanges.
int64_t factor(const Value& s) { return std::max<int64_t>(1, getData(s, D::nZFactor).asInt64()); }

// The array runs top, left, bottom, right, unlike a Windows RECT, which starts with left.
Value rect(int64_t top, int64_t left, int64_t bottom, int64_t right) {
    return Value::array({num(top), num(left), num(bottom), num(right)});
}

// Both bars of the window over 1..max (max 0: an empty range, the bars gone).
void setRanges(const Value& s, int64_t max) {
    for (bool vertical : {true, false}) {
        Value bar = scrollBar(s, vertical);
        if (!bar.isObject()) continue;
        kSetRange(bar, {num(max ? 1 : 0), num(max)});
        if (max) {
            // A page step is a tenth of the range: factor 2 gives max 40 and a page of 4. The
            // position restarts at 1, the page's top left corner.
            kSetPage(bar, {num(std::max<int64_t>(1, max / 10))});
            kSetPos(bar, {num(1)});
        }
    }
}

// The device's resolution in that direction.
int64_t resolution(const Value& s, bool vertical) {
    HDC dc = printer::contextOf(getData(s, D::oDevice));
    // Without a device context the resolution is 0, so scrollTo works out a step of 0 and the
    // origin stays at 0.
    return dc ? printing::deviceCaps(dc, vertical ? VERTRES : HORZRES) : 0;
}

// A button's picture, message and tool tip switched.
void restyle(const Value& button, const char* picture, int message, int caption) {
    if (!button.isObject()) return;
    // Held until the function returns, because the picture and both strings are read from
    // Prev32.dll.
    ResourceSwitch res;
    kLoadBitmaps(button, {Value::string(picture)});
    setData(button, WindowData::cMsg, Value::string(text(message)));
    setData(button, WindowData::cToolTip, Value::string(withoutAmpersand(text(caption))));
    if (HWND h = windowOf(button)) InvalidateRect(h, nullptr, TRUE);
}

// Changes the state but not the layout, so callers finish with relayout. The empty range also
// makes scrollTo return early until the next zoom.
void leaveZoom(const Value& s) {
    setData(s, D::lZoom, flag(false));
    restyle(getData(s, D::oZoom), "ZOOM2", 25, 11);
    setRanges(s, 0);
    Value meta = getData(s, D::oMeta1);
    kZoomOut(meta);
    kSetOrg(meta, {num(0), num(0)});
}

// Zooms only the first page control, so callers leave the two page view beforehand. A factor of 3
// gives both bars the range 1..60.
void enterZoom(const Value& s) {
    setData(s, D::lZoom, flag(true));
    restyle(getData(s, D::oZoom), "UNZOOM2", 26, 12);
    setRanges(s, 20 * factor(s));
    kZoomIn(getData(s, D::oMeta1));
}

void leaveTwoPages(const Value& s) {
    setData(s, D::lTwoPages, flag(false));
    restyle(getData(s, D::oTwoPages), "TWO_PAGES2", 27, 13);
    if (HWND h = windowOf(getData(s, D::oMeta2))) ShowWindow(h, SW_HIDE);
}

// Called once lZoom and lTwoPages have their new values, since the menu states and the layout are
// both worked out from them.
void relayout(const Value& s) {
    showMenuStates(s);
    if (HWND h = windowOf(getData(s, D::oWnd))) InvalidateRect(h, nullptr, TRUE);
    paintMeta(s);
}

// The zoom target of a double click at (x, y) of a page control: the bars there, zoomed in.
void zoomAt(const Value& s, const Value& meta, int64_t x, int64_t y) {
    if (zoomed(s)) {
        zoom(s);
        return;
    }
    // The control is measured before enterZoom and relayout change its size, because the click was
    // made on the old layout.
    RECT r{};
    GetClientRect(windowOf(meta), &r);
    const double w = std::max<LONG>(1, r.right), h = std::max<LONG>(1, r.bottom);
    const int64_t range = 20 * factor(s);
    // The click's share of the width becomes a bar position, less 9 so that the point does not
    // land at the very edge. With factor 2, x = 300 of 600 gives 20 - 9 = 11 in the range 1..40.
    const int64_t col = std::max<int64_t>(static_cast<int64_t>(static_cast<double>(x) / w * static_cast<double>(range)) - 9, 0);
    const int64_t row = std::max<int64_t>(static_cast<int64_t>(static_cast<double>(y) / h * static_cast<double>(range)) - 9, 0);
    if (twoPages(s)) leaveTwoPages(s);
    enterZoom(s);
    relayout(s);
    // Scrolling comes last: enterZoom puts both bars back to 1 and gives them the range these
    // positions are clamped to.
    scrollTo(s, true, 0, false, num(std::max<int64_t>(1, row)));
    scrollTo(s, false, 0, false, num(std::max<int64_t>(1, col)));
}

Value mPaintMeta(Frame& f) {
    paintMeta(f.self());
    return Value();
}

Value mZoom(Frame& f) {
    zoom(f.self());
    return Value();
}

// TwoPages(lFromMenu): refused with a beep for a single page or a landscape device.
Value mTwoPages(Frame& f) {
    const Value& s = f.self();
    if (pageCount(s) <= 1 || landscapeDevice(s)) {
        beep();
        return Value();
    }
    if (twoPages(s)) {
        leaveTwoPages(s);
    } else {
        // Zoom and two pages exclude each other, so the zoom's bars and origin are cleared before
        // the second page appears.
        if (zoomed(s)) leaveZoom(s);
        setData(s, D::lTwoPages, flag(true));
        restyle(getData(s, D::oTwoPages), "ONE_PAGE2", 28, 14);
        const int64_t page = getData(s, D::nPage).asInt64();
        kSetFile(getData(s, D::oMeta2), {Value::string(pageFile(s, page + 1))});
        if (HWND h = windowOf(getData(s, D::oMeta2))) ShowWindow(h, SW_SHOW);
    }
    relayout(s);
    return Value();
}

Value mSetFactor(Frame& f) {
    setFactor(f.self(), f.arg(1), true);
    return Value();
}

Value mVScroll(Frame& f) {
    scrollTo(f.self(), true, f.arg(1).asInt64(), f.arg(2).asLogical(), f.arg(3));
    return Value();
}

Value mHScroll(Frame& f) {
    scrollTo(f.self(), false, f.arg(1).asInt64(), f.arg(2).asLogical(), f.arg(3));
    return Value();
}

Value mSetOrg1(Frame& f) {
    zoomAt(f.self(), getData(f.self(), D::oMeta1), f.arg(1).asInt64(), f.arg(2).asInt64());
    return Value();
}

// SetOrg2: the first control takes the second page (and the second the page after it) first.
Value mSetOrg2(Frame& f) {
    const Value& s = f.self();
    const Value second = getData(s, D::oMeta2);
    // While zoomed the double click only zooms out, so the page stays. Otherwise, with pages 3 and
    // 4 shown, nPage becomes 4 and the controls take pages 4 and 5.
    if (!zoomed(s) && getData(s, D::nPage).asInt64() < pageCount(s)) {
        const int64_t page = getData(s, D::nPage).asInt64() + 1;
        setData(s, D::nPage, num(page));
        kSetFile(getData(s, D::oMeta1), {Value::string(pageFile(s, page))});
        kSetFile(second, {Value::string(pageFile(s, page + 1))});
    }
    // The click is measured against the second control, where it happened, though zoomAt enlarges
    // the first one.
    zoomAt(s, second, f.arg(1).asInt64(), f.arg(2).asInt64());
    return Value();
}

}  // namespace tmultipreview_view_local
}  // namespace

void paintMeta(const Value& s) {
    using namespace tmultipreview_view_local;
    HWND h = windowOf(getData(s, D::oWnd));
    if (!h || IsIconic(h)) return;
    RECT c{};
    GetClientRect(h, &c);
    const bool large = largeFonts();
    const Value first = getData(s, D::oMeta1), second = getData(s, D::oMeta2);
    if (!twoPages(s)) {
        const bool zoom = zoomed(s);
        // Share of the base length on each side of the centre: the base is the width when zoomed
        // (94% filled), otherwise the height. A portrait page in a 1000 by 700 client area, factor
        // 1, small fonts, has hgt 670 and half 630 * 0.4 = 252, so it spans 248 to 752.
        const double part = zoom ? 0.47 : (landscapeDevice(s) ? 0.8 : 0.4);
        const int64_t w = c.right + 1 - (zoom ? 20 : 0);
        const int64_t hgt = c.bottom - (factor(s) > 1 ? 20 : 0) - (large ? 25 : 20) - (zoom ? 0 : 10);
        const int64_t half = static_cast<int64_t>(static_cast<double>(zoom ? w : hgt - 40) * part);
        kSetCoors(first, {rect(30, w / 2 - half, hgt - 30, w / 2 + half)});
        if (HWND h2 = windowOf(second)) ShowWindow(h2, SW_HIDE);
    } else {
        const int64_t w = c.right, hgt = c.bottom;
        // Each page takes 40% of the width, centred on the first and third quarter: at width 1000
        // they span 50 to 450 and 550 to 950.
        const int64_t half = static_cast<int64_t>(static_cast<double>(w) / 2 * 0.4);
        const int64_t bottom = hgt - (large ? 100 : 80);
        kSetCoors(first, {rect(50, w / 4 - half, bottom, w / 4 + half)});
        kSetCoors(second, {rect(50, 3 * w / 4 - half, bottom, 3 * w / 4 + half)});
        if (HWND h2 = windowOf(second)) ShowWindow(h2, SW_SHOW);
    }
    if (HWND m = windowOf(first); m && GetFocus() != m) SetFocus(m);
}

// A toggle: from two pages it first returns to one, then zooms in, as the two states are never on
// together.
void zoom(const Value& s) {
    using namespace tmultipreview_view_local;
    if (twoPages(s)) leaveTwoPages(s);
    if (zoomed(s)) leaveZoom(s);
    else enterZoom(s);
    relayout(s);
}

void setFactor(const Value& s, const Value& given, bool zoomIn) {
    using namespace tmultipreview_view_local;
    // A value that is no number or is below 1 leaves the stored factor as it was; the rest then
    // works with that one.
    if (given.isNumber() && given.asInt64() >= 1) setData(s, D::nZFactor, num(given.asInt64()));
    const double n = static_cast<double>(factor(s));
    // The second number is 1.5 for factor 1 and 95% of any larger factor, for example 3.8 for 4.
    kSetZoomFactor(getData(s, D::oMeta1), {Value::number(n, 2), Value::number(n == 1 ? n * 1.5 : n * 0.95, 2)});
    // Zooming in sets the bars' range from the new factor itself; a page already zoomed needs only
    // the range renewed.
    if (!zoomed(s) && given.isNumber() && zoomIn) {
        zoom(s);
        return;
    }
    if (zoomed(s)) setRanges(s, 20 * factor(s));
}

// The origin of a zoomed page from its bar: a step is Int(resolution / range maximum) device
// units; direction 1 moves up (or left), 2 down (or right), 0 puts the bar at nPos.
void scrollTo(const Value& s, bool vertical, int64_t dir, bool page, const Value& pos) {
    using namespace tmultipreview_view_local;
    const Value bar = scrollBar(s, vertical);
    if (!bar.isObject()) return;
    const rt::ArrayData* r = kGetRange(bar).arr();
    const int64_t max = r && r->size() == 2 ? r->items[1].asInt64() : 0;
    // An empty range means there is nothing to scroll, and the division below needs a maximum
    // above 0.
    if (max <= 0) return;
    // With a resolution of 3000 and a maximum of 40 a step is 75 units, so bar position 11 puts
    // the origin at 750.
    const int64_t res = resolution(s, vertical), step = res / max;
    int64_t at = kGetPos(bar).asInt64();
    if (dir == 0) {
        at = pos.isNumber() ? pos.asInt64() : at;
    } else {
        // A number in pos is the distance here, not the target, and takes precedence over the page
        // flag; without either the bar moves by 1.
        int64_t move = pos.isNumber() ? pos.asInt64() : page ? std::max<int64_t>(1, max / 10) : 1;
        at += dir == 1 ? -move : move;
    }
    at = std::clamp<int64_t>(at, 1, max);
    kSetPos(bar, {num(at)});
    const int64_t origin = std::clamp<int64_t>(step * (at - 1), 0, res);
    const Value meta = getData(s, D::oMeta1);
    // One call moves one direction; the other coordinate is passed as nil.
    if (vertical) kSetOrg(meta, {Value(), num(origin)});
    else kSetOrg(meta, {num(origin), Value()});
}

void addViewMethods(rt::ClassBuilder& b) {
    using namespace tmultipreview_view_local;
    // PaintMeta, Zoom and SetFactor wrap the functions the other files call directly, so a message
    // and a direct call run the same code.
    b.method("PaintMeta", mPaintMeta).method("Zoom", mZoom).method("TwoPages", mTwoPages).method("SetFactor", mSetFactor);
    b.method("VScroll", mVScroll).method("HScroll", mHScroll).method("SetOrg1", mSetOrg1).method("SetOrg2", mSetOrg2);
}

}  // namespace win::mpreview
