// IMPERROR's report through the report engine to the preview: a sheet in "Times New Roman" 10
// with the report's title, its header lines, its page footer and its one column of lines.
#include <windows.h>

#include <memory>

#include "app/reports/sheetprint.h"
#include "app/shell/errorlog.h"
#include "app/shell/screens.h"
#include "runtime/runtime.h"

namespace app {

namespace {
namespace errorprint_local {

using rt::Value;

class ErrorReportPrinter : public ErrorPrintScreen {
public:
    bool print(const ErrorPrintReport& report) override {
        reports::Sheet sheet;
        sheet.document = report.name;
        sheet.title = report.title;
        for (const std::string& line : report.header) sheet.header.push_back([line] { return line; });
        sheet.footer = errorPrintFooter;
        sheet.boldTitle = false;
        sheet.face = "Times New Roman";
        sheet.points = 10;
        auto lines = std::make_shared<const std::vector<std::string>>(report.lines);
        const std::shared_ptr<const size_t> at = reports::stepRows(sheet, lines->size());
        reports::SheetColumn text;
        text.heading = report.column;
        text.size = static_cast<int64_t>(report.width);
        text.data = rt::nativeBlock([lines, at](rt::Frame&) {
            return Value::string(*at < lines->size() ? (*lines)[*at] : std::string());
        }, "bLine");
        sheet.columns.push_back(std::move(text));
        return reports::printSheet(sheet);
    }
};

const ui::ScreenMaker kErrorPrint([] { ui::installScreen<ErrorPrintScreen>(std::make_unique<ErrorReportPrinter>()); });

}  // namespace errorprint_local
}  // namespace

}  // namespace app
