// TXBrowse's Report: its visible columns printed through the report engine, reached by name
// as the record browse's report is (twbrowse_report.cpp): every row once from the top, or the
// selected rows in selection order; the current row is the same afterwards, and the browse has
// the focus again. A tree browse prints its leaves, grouped on the branches above them
// (txbrowse_treereport.h).
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "source/browses/twbrowse.h"
#include "source/browses/txbrowse.h"
#include "source/browses/txbrowse_treereport.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfont.h"
#include "source/winapi/wintext.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_report_local {

// The rows of the browse, or its selected rows (by their bookmarks) when there are several.
wbrowse::ReportRows browseRows(const Value& s) {
    wbrowse::ReportRows rows;
    rows.mark = [s] { return xsel::BookMark(s); };
    rows.back = [s](const Value& m) { xsel::BookMark(s, {m}); };
    const Value selected = xsel::aSelected(s);
    if (selected.arr() && selected.arr()->size() > 1) {
        auto at = std::make_shared<size_t>(0);
        rows.count = [selected] { return static_cast<int64_t>(selected.arr()->size()); };
        rows.top = [s, selected, at] {
            *at = 0;
            xsel::BookMark(s, {selected.arr()->items[0]});
        };
        rows.next = [s, selected, at] {
            if (++*at >= selected.arr()->size()) return int64_t{0};
            xsel::BookMark(s, {selected.arr()->items[*at]});
            return int64_t{1};
        };
        rows.counted = true;
        return rows;
    }
    rows.count = [s] { return xsel::KeyCount(s).asInt64(); };
    rows.top = [s] { data::xbrw::evalIf(xsel::bGoTop(s)); };
    rows.next = [s] { return data::xbrw::evalIf(xsel::bSkip(s), {num(1)}).asInt64(); };
    return rows;
}

// The group columns aGroupBy names: a column, a visible column's number, or a list of them.
std::vector<Value> groupColumns(const Value& s, const Value& groupBy) {
    std::vector<Value> visible;
    for (const Value& col : data::xbrw::columns(s).items)
        if (!lOf(xsel::lHide, col)) visible.push_back(col);
    std::vector<Value> out;
    const std::vector<Value> given = groupBy.isArray() ? groupBy.arr()->items : std::vector<Value>{groupBy};
    for (const Value& g : given) {
        if (g.isObject()) out.push_back(g);
        else if (g.isNumber() && g.asInt64() >= 1 && static_cast<size_t>(g.asInt64()) <= visible.size())
            out.push_back(visible[static_cast<size_t>(g.asInt64() - 1)]);
    }
    return out;
}

bool among(const std::vector<Value>& cols, const Value& col) {
    return std::any_of(cols.begin(), cols.end(), [&](const Value& c) { return xsel::SameColAs(c, {col}).asLogical(); });
}

const rt::Selector kAlphaLevel("nAlphaLevel"), kEnd("End"), kSetFocus("SetFocus");

// The report's two fonts: "TAHOMA" of height -8, normal and bold; ended when the report is
// printed.
class ReportFonts {
public:
    ReportFonts() : fonts_(Value::array({makeFont({"TAHOMA", -8, false}), makeFont({"TAHOMA", -8, true})})) {}
    ~ReportFonts() {
        for (const Value& font : fonts_.arr()->items) kEnd.sendIf(font);
    }
    ReportFonts(const ReportFonts&) = delete;
    ReportFonts& operator=(const ReportFonts&) = delete;
    const Value& list() const { return fonts_; }

private:
    Value fonts_;
};

// A report column of a browse column: its value for totals, pictures, memo and image columns,
// else its text.
wbrowse::ReportColumn reportColumn(const Value& col, int64_t widthOfB) {
    const std::string type = xsel::cDataType(col).str();
    const bool total = lOf(xsel::lTotal, col);
    const Value picture = xsel::cEditPicture(col);
    const bool byValue = total || (picture.isString() && !picture.str().empty()) || type == "M" || type == "P";
    const Value data = byValue ? rt::nativeBlock([col](Frame&) { return xsel::Value(col); }, "bData")
                               : rt::nativeBlock([col](Frame&) { return xsel::StrData(col); }, "bData");
    wbrowse::ReportColumn c{xsel::cHeader(col).str(), data, std::max<int64_t>(widthOf(col) / widthOfB, 1)};
    const int64_t align = nOf(xsel::nDataStrAlign, col);
    c.right = align == 1;
    c.centre = align == 2;
    c.total = total;
    if (picture.isString() && !picture.str().empty()) c.picture = picture;
    c.memo = type == "M";
    c.image = type == "P";
    c.alphaLevel = kAlphaLevel.sendIf(col);
    return c;
}

// Report(cTitle = the parent's title, lPreview = .T., lModal = .T., bSetUp, aGroupBy)
Value mReport(Frame& f) {
    const Value& s = f.self();
    if (xsel::KeyCount(s).asInt64() <= 0) return flag(false);
    const std::string title = f.arg(1).isString() ? f.arg(1).str() : windowText(windowOf(getData(s, WindowData::oWnd)));
    const bool preview = rt::lib::boolOr(f, 2, true);
    const int64_t b = std::max<int64_t>(1, textWidth(fontOf(s), "B"));
    const std::vector<Value> groups = groupColumns(s, f.arg(5));
    std::vector<wbrowse::ReportColumn> columns;
    for (const Value& col : data::xbrw::columns(s).items)
        if (!lOf(xsel::lHide, col) && !among(groups, col)) columns.push_back(reportColumn(col, b));
    if (columns.empty() && groups.empty()) return flag(false);
    const ReportFonts fonts;
    // A tree prints its leaves under groups on the texts of the branches above them.
    std::optional<TreeReportWalk> tree;
    if (isTreeBrowse(s)) tree.emplace(s);
    wbrowse::ReportExtras extras;
    extras.fonts = fonts.list();
    extras.setUp = f.arg(4);
    extras.modalPreview = rt::lib::boolOr(f, 3, true);
    for (size_t level = 1; tree && level <= tree->keptLevels(); ++level)
        extras.groups.push_back({tree->keptTextBlock(level), tree->keptTextBlock(level)});
    // Each group on its column's text, headed by its header, a blank and the text.
    for (const Value& g : groups) {
        const Value key = rt::nativeBlock([g](Frame&) { return xsel::StrData(g); }, "bGroup");
        const Value head = rt::nativeBlock([g](Frame&) {
            return Value::string(xsel::cHeader(g).str() + " " + xsel::StrData(g).str());
        }, "bHeader");
        extras.groups.push_back({key, head});
    }
    const bool printed = wbrowse::printReport(s, tree ? tree->rows() : browseRows(s), title, preview, columns, extras);
    // The preview took the focus: the browse gets it back, so the keys move its rows again.
    if (printed) kSetFocus(s);
    return flag(printed);
}

}  // namespace txbrowse_report_local
}  // namespace

void addReportMethods(rt::ClassBuilder& b) { b.method("Report", txbrowse_report_local::mReport); }

}  // namespace win::xbrowse
