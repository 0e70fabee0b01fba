// TXBrowse's bands and scale as scripts read them: the header and footer heights, the first,
// last and footer rows, the data rectangle, the selected display position (nAt), the vertical
// bar's scale (VSetPos, VGetThumbPos, VGetMax), the group headers' runs (CalcHdrHeight) and the
// size kept by the margins (CheckSize).
#include <windows.h>

#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "source/browses/txbrowse.h"
#include "source/base/twindowdata.h"
#include "source/data/browserules.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_measures_local {

const rt::Selector kGrpBmpNo("nGrpBmpNo"), kSetHeaderTop("_aHeaderTop");

Value mHeaderHeight(Frame& f) { return num(std::max<int64_t>(0, nOf(xsel::nHeaderHeight, f.self()))); }
Value mFooterHeight(Frame& f) { return num(std::max<int64_t>(0, nOf(xsel::nFooterHeight, f.self()))); }

// The bands' heights as the rows are counted: both, shown or not.
struct RowBands {
    int64_t header, footer, row, height;
};
RowBands rowBands(const Value& s) {
    if (!xsel::nRowHeight(s).isNumber()) layout(s);
    RECT c{};
    if (HWND h = windowOf(s)) GetClientRect(h, &c);
    return {std::max<int64_t>(0, nOf(xsel::nHeaderHeight, s)), std::max<int64_t>(0, nOf(xsel::nFooterHeight, s)),
            std::max<int64_t>(1, nOf(xsel::nRowHeight, s)), c.bottom};
}

Value mFirstRow(Frame& f) { return num(rowBands(f.self()).header); }
Value mLastRow(Frame& f) {
    const RowBands b = rowBands(f.self());
    return num(b.height - b.footer - b.row + 1);
}
Value mFooterRow(Frame& f) {
    const RowBands b = rowBands(f.self());
    return num(b.height - b.footer + 1);
}

// DataRect: {top, left, bottom, right} of the rows' area.
Value mDataRect(Frame& f) {
    const RECT r = dataRect(f.self());
    return Value::array({num(r.top), num(r.left), num(r.bottom), num(r.right)});
}

Value mAt(Frame& f) { return num(nOf(xsel::nColSel, f.self())); }

// VSetPos(n): the row n kept as the bar's position, the bar set on its scale.
Value mVSetPos(Frame& f) {
    const Value& s = f.self();
    putN(xsel::set_nVScrollPos, s, f.arg(1).asInt64());
    updateBars(s);
    return Value();
}

Value mVGetThumbPos(Frame& f) { return num(data::rowOfBarPos(f.arg(1).asInt64(), nOf(xsel::nLen, f.self()))); }

// VGetMax: the bar's maximum as the row it stands for.
Value mVGetMax(Frame& f) {
    const int64_t len = nOf(xsel::nLen, f.self());
    return num(data::rowOfBarPos(std::max<int64_t>(2, std::min(data::kBarScale, len)), len));
}

// CalcHdrHeight: with a header, the runs of display columns under one group header become
// aHeaderTop's entries {text, last position, first position, last position, height, group
// bitmap}; each column of a run takes the run's height; the header band is measured again.
Value mCalcHdrHeight(Frame& f) {
    const Value& s = f.self();
    if (!lOf(xsel::lHeader, s)) return Value();
    const std::vector<Placed> cols = placedColumns(s);
    Value runs = Value::array();
    const int64_t band = keepGroupHeights(s);
    for (size_t i = 0; i < cols.size();) {
        const std::string group = xsel::cGrpHdr(cols[i].col).str();
        size_t last = i;
        while (last + 1 < cols.size() && xsel::cGrpHdr(cols[last + 1].col).str() == group) ++last;
        if (!group.empty())
            runs.arr()->items.push_back(Value::array({Value::string(group), num(static_cast<int64_t>(last) + 1),
                                                      num(static_cast<int64_t>(i) + 1), num(static_cast<int64_t>(last) + 1),
                                                      num(band), kGrpBmpNo(cols[i].col)}));
        i = last + 1;
    }
    kSetHeaderTop(s, {runs});
    putN(xsel::set_nHeaderHeight, s, headerBandHeight(s, band));
    return num(nOf(xsel::nHeaderHeight, s));
}

// CheckSize: with a right or bottom margin, the width or height follows the parent's client
// area less the margin (not for a browse that is its window's client).
Value mCheckSize(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    HWND parent = h ? GetParent(h) : nullptr;
    const Value right = wsel::nRightMargin(s), bottom = wsel::nBottomMargin(s);
    if (!parent || (!right.isNumber() && !bottom.isNumber())) return Value();
    const Value owner = getData(s, WindowData::oWnd);
    if (owner.isObject() && xsel::oClient.answeredBy(owner) && xsel::oClient(owner).isObject() &&
        windowOf(xsel::oClient(owner)) == h)
        return Value();
    const RECT outer = rectInParent(h);
    RECT room{};
    GetClientRect(parent, &room);
    LONG width = outer.right - outer.left, height = outer.bottom - outer.top;
    if (right.isNumber()) width = std::max<LONG>(1, room.right - outer.left - static_cast<LONG>(right.asInt64()));
    if (bottom.isNumber()) height = std::max<LONG>(1, room.bottom - outer.top - static_cast<LONG>(bottom.asInt64()));
    placeInParent(s, outer.left, outer.top, width, height);
    return Value::array({num(width), num(height)});
}

}  // namespace txbrowse_measures_local
}  // namespace

RECT rectInParent(HWND h) {
    RECT outer{};
    GetWindowRect(h, &outer);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&outer), 2);
    return outer;
}

void placeInParent(const Value& s, int64_t left, int64_t top, int64_t width, int64_t height) {
    if (HWND h = windowOf(s))
        MoveWindow(h, static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height), TRUE);
    setRectData(s, top, left, top + height - 1, left + width - 1);
}

void addMeasureMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_measures_local;
    static constexpr struct {
        const char* name;
        rt::NativeFn fn;
    } kMethods[] = {
        {"HeaderHeight", mHeaderHeight}, {"FooterHeight", mFooterHeight}, {"FirstRow", mFirstRow},
        {"LastRow", mLastRow},           {"FooterRow", mFooterRow},       {"DataRect", mDataRect},
        {"nAt", mAt},                    {"VSetPos", mVSetPos},           {"VGetThumbPos", mVGetThumbPos},
        {"VGetMax", mVGetMax},           {"CalcHdrHeight", mCalcHdrHeight}, {"CheckSize", mCheckSize},
    };
    for (const auto& m : kMethods) b.method(m.name, m.fn);
}

}  // namespace win::xbrowse
