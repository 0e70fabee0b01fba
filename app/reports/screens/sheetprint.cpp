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
#include "source/graphics/tfont.h"
#include "source/printing/reportbuild.h"
#include "source/printing/tprinter.h"

namespace app::reports {

namespace {
namespace sheetprint_local {

using rt::Frame;
using rt::Value;

// Prints or previews a sheet by describing it to the report engine and letting the engine pull the
// rows. Texts and cells are handed over as blocks, evaluated when the engine needs them and not
// when the report is described. printSheet makes the device, declares the columns between begin
// and endReport, then activates the report, which steps with the sheet's bSkip while bWhile holds.
// For rows that are simply counted, stepRows supplies those two blocks and has to be called first.
const rt::Selector kEnd{"End"}, kActivate{"Activate"}, kSetLandscape{"SetLandscape"},
    kSetPortrait{"SetPortrait"};

using rt::lib::text;
Value block(std::function<Value()> fn, const char* name) {
    return rt::nativeBlock([fn = std::move(fn)](Frame&) { return fn(); }, name);
}

// New(cFaceName, nWidth, nHeight, lFromUser, lBold)
Value newFont(const std::string& face, int64_t points, bool bold) {
    // Width 0 leaves the width to Windows; a negative height asks for that character height,
    // without the internal leading.
    return win::font::make({text(face), Value::integer(0), Value::integer(-points), Value::logical(false), Value::logical(bold)});
}

// The house header: the date and time, then the company.
std::vector<std::function<std::string()>> houseHeader() {
    return {
        [] { return "Fecha: " + rt::dateText(rt::lib::today()) + ", Hora: " + rt::lib::timeNow(); },
        [] {
            // A variable that holds no text gives an empty line, so the header keeps its two
            // lines.
            const Value company = rt::runtime().memvars.get("G_EMPRESA");
            return rt::lib::trimmed(company.isString() ? company.str() : std::string());
        },
    };
}

// Pads the number to three places: 7 gets two spaces, 12 gets one, 1234 stays whole. The size test
// also keeps the unsigned subtraction from wrapping on longer numbers.
std::string houseFooter(int64_t page) {
    std::string number = std::to_string(page);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    return rt::uiText<u8"Página: "> + number;
}

// Each block owns a copy of its line function, because the list may be a temporary that is gone
// before the report prints.
std::vector<Value> lineBlocks(const std::vector<std::function<std::string()>>& lines) {
    std::vector<Value> blocks;
    for (const auto& line : lines) blocks.push_back(block([line] { return text(line()); }, "bLine"));
    return blocks;
}

}  // namespace sheetprint_local
}  // namespace

bool printSheet(const Sheet& sheet) {
    using namespace sheetprint_local;
    // The destructor takes the wait message down on every way out, an exception included.
    struct Working {
        Working() { ui::port().waitOpen("Procesando Informe......"); }
        ~Working() { ui::port().waitClose(); }
    } working;
    Value printer = win::printer::make(sheet.document, false, sheet.preview);
    (sheet.landscape ? kSetLandscape : kSetPortrait).sendIf(printer);
    // The footer block is made before begin has returned the report, so it captures this shared
    // holder and finds the report in it at print time.
    auto report = std::make_shared<Value>();
    // The order matters: font 1 is the regular one and font 2 the bold one that the title block
    // below picks by number.
    const Value fonts = Value::array({newFont(sheet.face, sheet.points, false), newFont(sheet.face, sheet.points, true)});
    const std::function<std::string(int64_t)> footer = sheet.footer ? sheet.footer : houseFooter;
    *report = win::report::begin({.title = {block([title = sheet.title] { return text(title); }, "bTitle")},
                                  .header = lineBlocks(sheet.header.empty() ? houseHeader() : sheet.header),
                                  .footer = {block([report, footer] { return text(footer(win::report::pageOf(*report))); }, "bPage")},
                                  .fonts = fonts,
                                  .printer = !sheet.preview,
                                  .screen = sheet.preview,
                                  .device = printer,
                                  .name = sheet.document});
    // addColumn takes no report, so these calls must stay between begin and endReport. A size of 0
    // is raised to 1.
    for (const SheetColumn& c : sheet.columns)
        win::report::addColumn({.title = {block([heading = c.heading] { return text(heading); }, "bText")},
                                .data = {c.data},
                                .size = std::max<int64_t>(c.size, 1),
                                .pictures = {c.picture.isNil() ? text("") : c.picture},
                                .align = c.right ? "RIGHT" : "LEFT",
                                .memo = c.memo});
    *report = win::endReport();
    if (sheet.boldTitle) win::report::setTitleFonts(*report, {block([] { return Value::integer(2); }, "bFont")});
    win::report::setSeparators(*report, sheet.separators);
    win::report::setSkip(*report, sheet.bSkip);
    kActivate(*report, {Value(), sheet.bWhile});
    // The fonts are ended only after Activate has returned, since the report draws with them until
    // then.
    for (const Value& f : fonts.arr()->items) kEnd(f);
    return true;
}

// With a count of 3 the rows are 0, 1 and 2, and the third skip makes the while block false; a
// count of 0 prints no row. The counter is not reset, so call this again before printing the sheet
// a second time.
std::shared_ptr<const size_t> stepRows(Sheet& sheet, size_t count) {
    using namespace sheetprint_local;
    // Shared by both blocks and the caller, whose columns can read the current row through the
    // const pointer but not move it.
    auto at = std::make_shared<size_t>(0);
    sheet.bSkip = block([at] {
        ++*at;
        return Value();
    }, "bSkip");
    sheet.bWhile = block([at, count] { return Value::logical(*at < count); }, "bWhile");
    return at;
}

}  // namespace app::reports
