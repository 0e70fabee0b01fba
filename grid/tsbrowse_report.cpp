// The grid's Report: its rows printed through the report engine (win::reportEngine(): the steps
// of RPTBEGIN, RPTADDCOLUMN and RPTEND, then the report's Activate), under a title, a line with the date and the
// time and a numbered footer from the grid's message table; the grid's place is kept.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "grid/gridbase.h"
#include "grid/tsbrowse.h"
#include "runtime/lib/dates.h"
#include "runtime/ops.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/printing/reportbuild.h"
#include "source/winapi/wintext.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_report_local {

using namespace grid;

using C = SColumnData;

const rt::Selector kActivate("Activate"), kAssignBSkip("_bSkip"), kNPage("nPage"), kSkip("Skip"), kGoTop("GoTop"),
    kSetPos("SetPos"), kGetPos("GetPos"), kGoToRecord("GoTo"), kRecNo("RecNo");

Value textBlock(std::string text) {
    return rt::nativeBlock([text = std::move(text)](Frame&) { return Value::string(text); }, "bText");
}

std::string shownText(const Value& v) { return v.isString() ? v.str() : std::string(); }

// Where the grid stands, to come back after the report has walked the rows.
struct Place {
    Value record, bar;
    int64_t at = 0, rowPos = 0;
    bool noResetPos = false;
};

Place keepPlace(const Value& s) {
    Place p;
    p.at = count(s, D::nAt);
    p.rowPos = count(s, D::nRowPos);
    p.noResetPos = isOn(s, D::lNoResetPos);
    p.bar = kGetPos.sendIf(getData(s, WindowData::oVScroll));
    if (isTableGrid(s)) {
        if (get(s, D::oDbf).isObject()) {
            p.record = kRecNo(get(s, D::oDbf));
        } else {
            InArea area(s);
            if (area.open()) p.record = Value::integer(db::recNo());
        }
    }
    return p;
}

void backToPlace(const Value& s, const Place& p) {
    if (isTableGrid(s) && p.record.isNumber()) {
        if (get(s, D::oDbf).isObject()) {
            kGoToRecord(get(s, D::oDbf), {p.record});
        } else {
            InArea area(s);
            if (area.open()) db::goTo(p.record.asInt64());
        }
    } else {
        kGoTop(s);
    }
    setNum(s, D::nRowPos, p.rowPos);
    setNum(s, D::nAt, p.at);
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lNoResetPos, p.noResetPos);
    if (p.bar.isNumber()) kSetPos.sendIf(getData(s, WindowData::oVScroll), {p.bar});
}

// A column's value as the grid shows it: read in the grid's work area.
Value cellValue(const Value& s, const Value& data) {
    if (!data.deref().isBlock()) return Value();
    if (!isTableGrid(s)) return rt::runtime().evalBlock(data, {});
    InArea area(s);
    return rt::runtime().evalBlock(data, {});
}

// One report column per grid column that shows no bitmaps.
void addColumns(const Value& s) {
    const rt::ArrayData* cols = get(s, D::aColumns).arr();
    for (size_t i = 0; cols && i < cols->size(); ++i) {
        const Value c = cols->items[i];
        if (!c.isObject() || getData(c, C::lBitMap).asLogical()) continue;
        const Value data = getData(c, C::bData);
        const Value sample = cellValue(s, data);
        std::vector<Value> column(9);
        column[0] = Value::array({textBlock(shownText(getData(c, C::cHeading)))});
        column[2] = Value::array({rt::nativeBlock([s, data](Frame&) {
            Value v = cellValue(s, data);
            return v.isNil() ? Value::string("") : v;
        }, "bData")});
        const Value picture = getData(c, C::cPicture);
        column[4] = Value::array({picture.isString() ? picture : Value::string("")});
        column[6] = flag(!shownText(getData(c, C::cFooting)).empty() && sample.isNumber());
        column[8] = Value::string(sample.isNumber() || sample.isDate() ? "RIGHT" : "LEFT");
        win::reportEngine().addColumn(column);
    }
}

// Report(cTitle, lPreview = true, oFont, , cDocName, lModal)
Value mReport(Frame& f) {
    const Value& s = f.self();
    const std::string parentText = windowText(windowOf(getData(s, WindowData::oWnd)));
    const std::string title = f.arg(1).isString() ? f.arg(1).str() : parentText;
    const std::string document = f.arg(5).isString() ? f.arg(5).str() : parentText;
    const bool preview = f.arg(2).isLogical() ? f.arg(2).asLogical() : true;
    const Value font = f.arg(3).isObject() ? f.arg(3) : getData(s, WindowData::oFont);
    const Place place = keepPlace(s);
    setFlag(s, D::lNoResetPos, true);
    kGoTop(s);
    auto report = std::make_shared<Value>();
    const std::string pageWord = message(s, 21);
    const Value footer = rt::nativeBlock([report, pageWord](Frame&) {
        std::string page = std::to_string(kNPage.sendIf(*report).asInt64());
        if (page.size() < 3) page.insert(0, 3 - page.size(), ' ');
        return Value::string(pageWord + page);
    }, "bFooter");
    const std::string when = message(s, 20) + " " + rt::dateText(rt::lib::today()) + " - " + message(s, 22) + " " +
                             rt::lib::timeNow();
    std::vector<Value> args(14);
    args[0] = Value::array({textBlock(title), textBlock(when)});
    args[2] = Value::array({footer});
    if (font.isObject()) args[3] = Value::array({font});
    args[8] = flag(!preview);
    args[9] = flag(preview);
    args[12] = Value::string(preview ? document + " " + message(s, 23) : document);
    args[13] = Value::string("CENTER");
    *report = win::reportEngine().begin(args);
    addColumns(s);
    *report = win::reportEngine().end();
    if (report->isObject()) {
        // The report's skip is the grid's; it runs while a skip moves one row (an array grid
        // prints each of its rows, counted).
        auto moved = std::make_shared<int64_t>(1);
        auto printed = std::make_shared<int64_t>(0);
        const bool counted = isArrayGrid(s);
        const int64_t total = countRows(s);
        kAssignBSkip.sendIf(*report, {rt::nativeBlock([s, moved, printed](Frame&) {
            *moved = kSkip(s, {num(1)}).asInt64();
            ++*printed;
            return Value();
        }, "bSkip")});
        const Value bWhile = rt::nativeBlock([moved, printed, counted, total](Frame&) {
            if (total == 0) return flag(false);
            return flag(counted ? *printed < total : *moved == 1);
        }, "bWhile");
        kActivate.sendIf(*report, {Value(), bWhile});
    }
    backToPlace(s, place);
    refresh(s);
    setFocus(s);
    return Value();
}

}  // namespace tsbrowse_report_local
}  // namespace

void addSBrowseReportMethods(rt::ClassBuilder& b) { b.method("Report", tsbrowse_report_local::mReport); }

}  // namespace win
