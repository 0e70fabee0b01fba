// TXBrowse's Report: its visible columns printed through the report engine, reached by name
// as the record browse's report is (twbrowse_report.cpp): every row once from the top, or the
// selected rows in selection order; the current row is the same afterwards.
#include <windows.h>

#include <memory>

#include "source/browses/twbrowse.h"
#include "source/browses/txbrowse.h"
#include "source/base/twindowdata.h"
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

// Report(cTitle = the parent's title, lPreview = .T.)
Value mReport(Frame& f) {
    const Value& s = f.self();
    if (xsel::KeyCount(s).asInt64() <= 0) return flag(false);
    const std::string title = f.arg(1).isString() ? f.arg(1).str() : windowText(windowOf(getData(s, WindowData::oWnd)));
    const bool preview = rt::lib::boolOr(f, 2, true);
    const int64_t b = std::max<int64_t>(1, textWidth(fontOf(s), "B"));
    std::vector<wbrowse::ReportColumn> columns;
    for (const Value& col : data::xbrw::columns(s).items) {
        if (lOf(xsel::lHide, col)) continue;
        const Value data = rt::nativeBlock([col](Frame&) { return xsel::StrData(col); }, "bData");
        columns.push_back({xsel::cHeader(col).str(), data, std::max<int64_t>(widthOf(col) / b, 1), nOf(xsel::nDataStrAlign, col) == 1});
    }
    if (columns.empty()) return flag(false);
    return flag(wbrowse::printReport(s, browseRows(s), title, preview, columns));
}

}  // namespace txbrowse_report_local
}  // namespace

void addReportMethods(rt::ClassBuilder& b) { b.method("Report", txbrowse_report_local::mReport); }

}  // namespace win::xbrowse
