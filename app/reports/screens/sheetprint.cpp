// A sheet through the report engine: RPTBEGIN with its title, header and footer lines and its
// fonts, a column per sheet column, RPTEND, then Activate over the sheet's rows.
#include "app/reports/sheetprint.h"

#include <windows.h>

#include <algorithm>

#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/uiport.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/printing/tprinter.h"
#include "source/printing/treportdata.h"
#include "source/printing/trpartsdata.h"
#include "source/graphics/tfont.h"
#include "source/printing/reportbuild.h"

namespace app::reports {

namespace {
namespace sheetprint_local {

using rt::Frame;
using rt::Value;

const rt::Selector kEnd{"End"}, kActivate{"Activate"}, kSetLandscape{"SetLandscape"},
    kSetPortrait{"SetPortrait"};

using rt::lib::text;
Value block(std::function<Value()> fn, const char* name) {
    return rt::nativeBlock([fn = std::move(fn)](Frame&) { return fn(); }, name);
}

Value newFont(const std::string& face, int64_t points, bool bold) {
    std::vector<Value> a(5);
    a[0] = text(face);
    a[1] = Value::integer(0);
    a[2] = Value::integer(-points);
    a[3] = Value::logical(false);
    a[4] = Value::logical(bold);
    return win::font::make(a);
}

// The house header: the date and time, then the company.
std::vector<std::function<std::string()>> houseHeader() {
    return {
        [] { return "Fecha: " + rt::dateText(rt::lib::today()) + ", Hora: " + rt::lib::timeNow(); },
        [] {
            const Value company = rt::runtime().memvars.get("G_EMPRESA");
            return rt::lib::trimmed(company.isString() ? company.str() : std::string());
        },
    };
}

std::string houseFooter(int64_t page) {
    std::string number = std::to_string(page);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    return rt::uiText<u8"Página: "> + number;
}

Value lineBlocks(const std::vector<std::function<std::string()>>& lines) {
    Value blocks = Value::array();
    for (const auto& line : lines) blocks.arr()->items.push_back(block([line] { return text(line()); }, "bLine"));
    return blocks;
}

}  // namespace sheetprint_local
}  // namespace

bool printSheet(const Sheet& sheet) {
    using namespace sheetprint_local;
    struct Working {
        Working() { ui::port().waitOpen("Procesando Informe......"); }
        ~Working() { ui::port().waitClose(); }
    } working;
    Value printer = win::printer::make(sheet.document, false, sheet.preview);
    (sheet.landscape ? kSetLandscape : kSetPortrait).sendIf(printer);
    auto report = std::make_shared<Value>();
    const Value fonts = Value::array({newFont(sheet.face, sheet.points, false), newFont(sheet.face, sheet.points, true)});
    const std::function<std::string(int64_t)> footer = sheet.footer ? sheet.footer : houseFooter;
    std::vector<Value> begin(13);
    begin[0] = Value::array({block([title = sheet.title] { return text(title); }, "bTitle")});
    begin[1] = lineBlocks(sheet.header.empty() ? houseHeader() : sheet.header);
    begin[2] = Value::array({block([report, footer] {
        return text(footer(win::getData(*report, win::ReportData::nPage).asInt64()));
    }, "bPage")});
    begin[3] = fonts;
    begin[8] = Value::logical(!sheet.preview);
    begin[9] = Value::logical(sheet.preview);
    begin[11] = printer;
    begin[12] = text(sheet.document);
    *report = win::beginReport(begin);
    for (const SheetColumn& c : sheet.columns) {
        std::vector<Value> col(13);
        col[0] = Value::array({block([heading = c.heading] { return text(heading); }, "bText")});
        col[2] = Value::array({c.data});
        col[3] = Value::integer(std::max<int64_t>(c.size, 1));
        col[4] = Value::array({c.picture.isNil() ? text("") : c.picture});
        col[8] = text(c.right ? "RIGHT" : "LEFT");
        col[12] = Value::logical(c.memo);
        win::addReportColumn(col);
    }
    *report = win::endReport();
    using R = win::ReportData;
    if (sheet.boldTitle)
        win::setData(win::getData(*report, R::oTitle), win::RLineData::aFont,
                     Value::array({block([] { return Value::integer(2); }, "bFont")}));
    win::setData(*report, R::lSeparator, Value::logical(sheet.separators));
    win::setData(*report, R::bSkip, sheet.bSkip);
    kActivate(*report, {Value(), sheet.bWhile});
    for (const Value& f : fonts.arr()->items) kEnd(f);
    return true;
}

std::shared_ptr<const size_t> stepRows(Sheet& sheet, size_t count) {
    using namespace sheetprint_local;
    auto at = std::make_shared<size_t>(0);
    sheet.bSkip = block([at] {
        ++*at;
        return Value();
    }, "bSkip");
    sheet.bWhile = block([at, count] { return Value::logical(*at < count); }, "bWhile");
    return at;
}

}  // namespace app::reports
