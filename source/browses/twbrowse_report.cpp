// Printing a browse's rows through the report engine (reportEngine(): the steps of RPTBEGIN,
// RPTADDCOLUMN and RPTEND, then the report's Activate): every row is printed once, an empty
// browse prints none, and the selection's row is current again afterwards.
#include <windows.h>

#include <memory>
#include <vector>

#include "runtime/lib/dates.h"
#include "runtime/ops.h"
#include "source/browses/twbrowse.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/printing/reportbuild.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win::wbrowse {

namespace {
namespace twbrowse_report_local {

// Turns a browse into a printed or previewed report. Report describes each cell as a column whose
// block reads the source's current row, printRows wraps the browse's movements as callbacks, and
// printReport builds the report and runs it. The order is fixed: begin, columns and groups, end,
// then Activate, with the current row marked before the walk and restored after it. While
// printing, the skip and while blocks share one Progress, which decides when the rows are
// finished.
const rt::Selector kActivate("Activate"), kAssignBSkip("_bSkip"), kNPage("nPage"), kODevice("oDevice"), kSetPrvModal("_lPrvModal"),
    kHDC("hDC"), kRefresh("Refresh");

// Shared by bSkip, which writes it, and bWhile, which reads it: the last skip's result, the rows
// passed so far and the row count taken before printing.
struct Progress {
    int64_t moved = 0, printed = 0, len = 0;
};

// The block owns its copy of the text, so it can be evaluated after the caller's string is gone.
Value textBlockOf(std::string text) {
    return rt::nativeBlock([text = std::move(text)](Frame&) { return Value::string(text); }, "bText");
}

}  // namespace twbrowse_report_local
}  // namespace

// Measured on the screen in the browse's font. The result is at least 1 because Report divides by
// it.
int64_t widthOfB(const Value& s) {
    gdi::WindowContext dc(nullptr);
    gdi::Selection keep(dc, fontOf(s));
    SIZE size{};
    GetTextExtentPoint32W(dc, L"B", 1, &size);
    return std::max<LONG>(size.cx, 1);
}

// Each callback holds its own Value of the browse. An array browse is marked as counted, so its
// end is judged by the row count alone.
bool printRows(const Value& s, const std::string& title, bool preview, const std::vector<ReportColumn>& columns) {
    ReportRows rows;
    rows.mark = [s] { return currentRow(s); };
    rows.back = [s](const Value& row) { backToRow(s, row); };
    rows.count = [s] { return countRows(s); };
    rows.top = [s] { goTopRows(s); };
    rows.next = [s] { return skipRows(s, 1); };
    rows.counted = isArrayBrowse(s);
    return printReport(s, rows, title, preview, columns);
}

bool printReport(const Value& s, const ReportRows& rows, const std::string& title, bool preview,
                 const std::vector<ReportColumn>& columns, const ReportExtras& extras) {
    using namespace twbrowse_report_local;
    // Shared because the footer block is made before the report exists; it reads the page number
    // through this pointer once begin or end has filled it.
    auto report = std::make_shared<Value>();
    const Value header = rt::nativeBlock([](Frame&) {
        return Value::string("Date: " + rt::dateText(rt::lib::today()) + ", Time: " + rt::lib::timeNow());
    }, "bHeader");
    const Value footer = rt::nativeBlock([report](Frame&) {
        std::string page = std::to_string(kNPage.sendIf(*report).asInt64());
        // Pads the page number to three places, so 7 is printed with two spaces before it.
        if (page.size() < 3) page.insert(0, 3 - page.size(), ' ');
        return Value::string("Page: " + page);
    }, "bFooter");
    std::vector<Value> begin(13);
    begin[0] = Value::array({textBlockOf(title)});
    begin[1] = Value::array({header});
    begin[2] = Value::array({footer});
    begin[3] = extras.fonts;
    begin[8] = flag(!preview);
    begin[9] = flag(preview);
    begin[12] = Value::string(title);   // the print job, and a PDF printer's file, take the title
    const ReportEngine& engine = reportEngine();
    *report = engine.begin(begin);
    // The set-up block runs first with stage 1, before any column is added. Returning false leaves
    // out the columns and groups given here; returning the number 2 asks for a second call, with
    // stage 2, after end.
    const Value setUp = extras.setUp.isBlock() ? rt::runtime().evalBlock(extras.setUp, {*report, s, num(1)}) : Value();
    const bool addColumns = !(setUp.isLogical() && !setUp.asLogical());
    for (const ReportColumn& c : addColumns ? columns : std::vector<ReportColumn>{}) {
        std::vector<Value> column(18);
        column[0] = Value::array({textBlockOf(c.title)});
        column[2] = Value::array({c.data});
        column[3] = num(c.size);
        column[4] = Value::array({c.picture.isString() ? c.picture : Value::string("")});
        column[6] = flag(c.total);
        // Right alignment wins when a column asks for both right and centre.
        column[8] = Value::string(c.right ? "RIGHT" : c.centre ? "CENTER" : "LEFT");
        column[12] = flag(c.memo);
        column[13] = flag(c.image);
        column[17] = c.alphaLevel;
        engine.addColumn(column);
    }
    for (const ReportGroup& g : addColumns ? extras.groups : std::vector<ReportGroup>{})
        addReportGroup({g.key, g.header});
    *report = engine.end();
    if (setUp.isNumber() && setUp.asInt64() == 2) rt::runtime().evalBlock(extras.setUp, {*report, s, num(2)});
    const Value device = kODevice.sendIf(*report);
    if (extras.modalPreview && device.isObject()) kSetPrvModal.sendIf(device, {flag(*extras.modalPreview)});
    // Without a report, or with a device whose hDC is 0, it gives up before the source has been
    // moved, so there is no row to restore.
    if (!report->isObject() || (device.isObject() && kHDC.sendIf(device).asInt64() == 0)) return false;
    // Must be taken before top() moves the source; back() needs it after Activate.
    const Value mark = rows.mark();
    auto progress = std::make_shared<Progress>();
    progress->len = rows.count();
    rows.top();
    const bool counted = rows.counted;
    // The blocks take copies of next and counted, so they do not depend on the caller's
    // ReportRows.
    const auto next = rows.next;
    kAssignBSkip.sendIf(*report, {rt::nativeBlock([next, progress](Frame&) {
        progress->moved = next();
        ++progress->printed;
        return Value();
    }, "bSkip")});
    const Value bWhile = rt::nativeBlock([progress, counted](Frame&) {
        // With 3 rows this holds at printed 0, 1 and 2 and stops at 3; with none it stops at once.
        // An uncounted source also stops early when a skip did not move exactly one row, for
        // example because rows were removed meanwhile.
        if (progress->printed >= progress->len) return flag(false);
        return flag(counted || progress->printed == 0 || progress->moved == 1);
    }, "bWhile");
    kActivate.sendIf(*report, {Value(), bWhile});
    rows.back(mark);
    kRefresh.sendIf(s);
    return true;
}

namespace {
namespace twbrowse_report_local {

// Report(cTitle = the parent's title, lPreview = true)
Value mReport(Frame& f) {
    const Value& s = f.self();
    const std::string title = f.arg(1).isString() ? f.arg(1).str() : windowText(windowOf(getData(s, WindowData::oWnd)));
    const bool preview = f.arg(2).isLogical() ? f.arg(2).asLogical() : true;
    const Value cells = rowCells(s), sizes = columnSizes(s), headers = get(s, W::aHeaders);
    const int64_t b = widthOfB(s);
    std::vector<ReportColumn> columns;
    const size_t n = cells.arr()->size();
    for (size_t i = 0; i < n; ++i) {
        // A column without a stored width is taken as 80 pixels; with a "B" 8 pixels wide that
        // gives a size of 10.
        const int64_t px = i < sizes.arr()->size() ? sizes.arr()->items[i].asInt64() : 80;
        const rt::ArrayData* h = headers.arr();
        std::string head = h && i < h->size() && h->items[i].isString() ? h->items[i].str() : "  ";
        // Reads the cells again at each call, because the report moves the source between rows.
        // Only i is fixed, and a row with fewer cells gives an empty value. A numeric cell prints
        // as three spaces.
        Value data = rt::nativeBlock([s, i](Frame&) {
            const Value row = rowCells(s);
            const Value cell = row.arr()->items.size() > i ? row.arr()->items[i] : Value();
            return Value::string(cell.isNumber() ? "   " : textOf(cell));
        }, "bData");
        const rt::ArrayData* justify = get(s, W::aJustify).arr();
        const bool right = justify && i < justify->size() && justify->items[i].asLogical();
        columns.push_back({head, data, std::max<int64_t>(px / b, 1), right});
    }
    printRows(s, title, preview, columns);
    return Value();
}

}  // namespace twbrowse_report_local
}  // namespace

void addReportMethods(rt::ClassBuilder& b) { b.method("Report", twbrowse_report_local::mReport); }

}  // namespace win::wbrowse
