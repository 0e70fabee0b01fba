// ABREERROR, _SHOWERROR, IMPERROR, IMPTEXT and FINREP over the error log table.
#include "app/shell/errorlog.h"

#include <cstdio>

#include "app/shell/dialogs.h"
#include "app/shell/errorhandler.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"

namespace app {

namespace {

using rt::Frame;
using rt::Value;

// Used both to open the log and to find it when already open. writeErrorLog looks for the same
// alias with its own literal, so the two must stay equal.
constexpr const char* kLogAlias = "Error";
// Counts report lines only; title, header, column heading and footer come on top of it.
constexpr size_t kLinesPerPage = 56;

using rt::lib::text;

// The log's folder, made when missing; the current folder when it cannot be made.
std::string logFolder() {
    // The folder is kept in its unresolved form for messages and for the result; the resolved form
    // serves only the file calls.
    std::string folder = errorLogFolder();
    std::string native = rt::paths::resolve(folder);
    if (!rt::fileio::isFolder(native) && rt::fileio::makeFolder(native) != 0) {
        std::printf(rt::uiText<u8"NO se pudo crear %s\r\nse usará el directorio %s\r\n">, folder.c_str(),
                    folder.substr(0, folder.size() - 6).c_str());
        // The 6 characters dropped are the backslash and "Error" that errorLogFolder ends with:
        // "C:\APP\Error" becomes "C:\APP". A change to that folder's name must change this number
        // as well.
        folder = folder.substr(0, folder.size() - 6);
    }
    return folder;
}

// FINREP(oBrw): the browse, when given, refreshed and focused.
void finishReport(const Value& browse) {
    static const rt::Selector kRefresh("Refresh"), kSetFocus("SetFocus");
    // IMPERROR and FINREP may be called without a browse; anything that is not an object is then
    // ignored.
    if (!browse.isObject()) return;
    kRefresh.sendIf(browse);
    kSetFocus.sendIf(browse);
}

Value fnAbreError(Frame&) { return Value::logical(openErrorLog()); }

// _SHOWERROR(): the log at today's first entry (else its last), browsed, closed again.
Value fnShowError(Frame&) {
    showErrorLog();
    return Value();
}

Value fnImpText(Frame& f) {
    Value lines = Value::array();
    for (std::string& line : printLines(f.arg(1).isString() ? f.arg(1).str() : std::string()))
        lines.arr()->items.push_back(text(std::move(line)));
    return lines;
}

// The stand-in printer: the report's pages as a text file beside the log, the operator told.
void printToFile(const ErrorPrintReport& report) {
    // The name is fetched once, so the message names the very file that was written. replaceFile
    // reports success as 0.
    const std::string file = errorPrintFile();
    if (rt::fileio::replaceFile(rt::paths::resolve(file), errorPrintout(report)) == 0)
        ui::port().inform(ui::Icon::Info, report.name, "Texto impreso en " + file);
    else
        ui::port().inform(ui::Icon::Stop, report.name, "No se pudo imprimir en " + file);
}

Value fnImpError(Frame& f) {
    printErrorText(f.arg(1), f.arg(2).isString() ? f.arg(2).str() : std::string());
    return Value();
}

Value fnFinRep(Frame& f) {
    finishReport(f.arg(1));
    return Value();
}

}  // namespace

void showErrorLog() {
    AreaKeeper keep;
    // Noted before openErrorLog, which would hide the difference: a log that was already open must
    // stay open for whoever uses it.
    const bool wasOpen = Table::byAlias(kLogAlias).isOpen();
    if (!openErrorLog()) return;
    Table log = Table::current();
    // The order's key is the date followed by the time, so a key of the date alone leads to the
    // earliest entry of the day. When the search ends past the last record, the last entry is
    // shown instead.
    log.seek(text(rt::lib::dateKey(rt::lib::localNow().julian)), true);
    if (log.eof()) log.goBottom();
    try {
        if (ErrorLogScreen* w = ui::screen<ErrorLogScreen>()) w->browse();
    } catch (...) {
        // An exception from the browse must not leave open a log that this call opened, so it is
        // closed before the exception goes on.
        if (!wasOpen) log.close();
        throw;
    }
    if (!wasOpen) log.close();
}

void printErrorText(const Value& browse, const std::string& text) {
    const ErrorPrintReport report = errorPrintReport(oemToAnsiText(text));
    ErrorPrintScreen* printer = ui::screen<ErrorPrintScreen>();
    // The text file is the fallback both when there is no print screen and when its print returns
    // false. The browse is refreshed after either way.
    if (!printer || !printer->print(report)) printToFile(report);
    finishReport(browse);
}

// On true the log is the current area, and showErrorLog and writeErrorLog rely on that by taking
// Table::current() next. A log already open is only selected, without touching its files.
bool openErrorLog() {
    if (Table open = Table::byAlias(kLogAlias); open.isOpen()) {
        open.select();
        return true;
    }
    // Run-time errors raised below leave as a BreakSignal and become a plain false. This matters
    // because the error handler itself writes through this function.
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        const std::string folder = logFolder(), table = folder + "\\Error.Dbf", bag = folder + "\\Error.cdx";
        if (!fileExists(table)) {
            // Each field is name, type, width and decimals. writeErrorLog fills the fields by
            // position, 1 to 4, and cuts the error name to 50 characters to fit ERROR, so order
            // and widths must stay in step with it.
            Value fields = Value::array({Value::array({text("FECHA"), text("D"), Value::integer(8), Value::integer(0)}),
                                         Value::array({text("HORA"), text("C"), Value::integer(8), Value::integer(0)}),
                                         Value::array({text("ERROR"), text("C"), Value::integer(50), Value::integer(0)}),
                                         Value::array({text("TEXTO"), text("M"), Value::integer(10), Value::integer(0)})});
            Table::create(table, fields);
        }
        // The index is checked apart from the table, so a lost index file is rebuilt over the
        // existing rows. The table is opened for that alone, closed, and opened again below.
        if (!fileExists(bag)) {
            if (!Table::open(table, kLogAlias, false, Table::OpenIn::FreeArea)) return false;
            // DtoS gives year, month and day as digits, so adding the time makes the text order
            // the order in time.
            Table::current().createOrder(bag, "Err_DDHH", "( DtoS( Fecha ) + Hora )");
            Table::current().close();
        }
        if (!Table::open(table, kLogAlias, true, Table::OpenIn::FreeArea)) return false;
        Table::current().addOrders(bag);
        return true;
    } catch (rt::BreakSignal&) {
        return false;
    }
}

std::vector<std::string> printLines(const std::string& text, size_t width) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= lets an empty text give one empty line, and a text ending in a line break a last
    // empty one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Testing after the first piece keeps empty lines. With width 3, "abcdefg" gives "abc",
        // "def" and "g". The width must be above 0, since a width of 0 would erase nothing and
        // never end.
        do {
            out.push_back(line.substr(0, width));
            line.erase(0, std::min(width, line.size()));
        } while (!line.empty());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

ErrorPrintReport errorPrintReport(const std::string& text) {
    const rt::lib::LocalNow now = rt::lib::localNow();
    ErrorPrintReport r;
    r.name = "Registro de Errores";
    r.title = "ERROR DEL PROGRAMA " + rt::process::executablePath();
    r.header = {"Fecha :" + rt::dateText(now.julian), "Hora :" + rt::lib::timeText(now.msOfDay, false)};
    r.column = rt::uiText<u8"Descripción del error">;
    r.lines = printLines(text, r.width);
    return r;
}

std::string errorPrintFooter(int64_t page) {
    char number[24];
    // The number is padded to three places, so page 7 has two blanks before it; longer numbers are
    // not cut.
    std::snprintf(number, sizeof number, "%3lld", static_cast<long long>(page));
    return rt::uiText<u8"Página "> + std::string(number);
}

// Asking for the name has an effect: logFolder may create the folder.
std::string errorPrintFile() { return logFolder() + "\\Registro de Errores.txt"; }

std::string errorPrintout(const ErrorPrintReport& report) {
    std::string out;
    int64_t page = 0;
    // The page == 0 test prints one page, with headings and footer, even for a report without
    // lines. The inner loop advances at, so 60 lines give a page of 56 and one of 4.
    for (size_t at = 0; at < report.lines.size() || page == 0;) {
        ++page;
        out += report.title + "\r\n";
        for (size_t i = 0; i < report.header.size(); ++i) out += (i ? "    " : "") + report.header[i];
        out += "\r\n\r\n" + report.column + "\r\n" + std::string(report.width, '-') + "\r\n";
        for (size_t n = 0; n < kLinesPerPage && at < report.lines.size(); ++n, ++at) out += report.lines[at] + "\r\n";
        // Every page ends with a form feed, the last one included.
        out += "\r\n" + errorPrintFooter(page) + "\r\n\f";
    }
    return out;
}

void registerErrorLogFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ABREERROR", fnAbreError}, {"_SHOWERROR", fnShowError}, {"IMPERROR", fnImpError},
        {"IMPTEXT", fnImpText}, {"FINREP", fnFinRep},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
