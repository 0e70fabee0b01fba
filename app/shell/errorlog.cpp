// ABREERROR, _SHOWERROR, IMPERROR, IMPTEXT and FINREP over the error log table.
#include "app/shell/errorlog.h"
#include "runtime/lib/values.h"

#include <cstdio>

#include "app/shell/dialogs.h"
#include "app/shell/errorhandler.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"

namespace app {

namespace {

using rt::Frame;
using rt::Value;

constexpr const char* kLogAlias = "Error";
constexpr size_t kLinesPerPage = 56;
constexpr size_t kPrintWidth = 65;

using rt::lib::text;

// The log's folder, made when missing; the current folder when it cannot be made.
std::string logFolder() {
    std::string folder = errorLogFolder();
    std::string native = rt::paths::resolve(folder);
    if (!rt::fileio::isFolder(native) && rt::fileio::makeFolder(native) != 0) {
        std::printf(rt::uiText<u8"NO se pudo crear %s\r\nse usará el directorio %s\r\n">, folder.c_str(),
                    folder.substr(0, folder.size() - 6).c_str());
        folder = folder.substr(0, folder.size() - 6);
    }
    return folder;
}

// FINREP(oBrw): the browse, when given, refreshed and focused.
void finishReport(const Value& browse) {
    static const rt::Selector kRefresh("Refresh"), kSetFocus("SetFocus");
    if (!browse.isObject()) return;
    kRefresh.sendIf(browse);
    kSetFocus.sendIf(browse);
}

Value fnAbreError(Frame&) { return Value::logical(openErrorLog()); }

// _SHOWERROR(): the log at today's first entry (else its last), browsed, closed again.
Value fnShowError(Frame&) {
    AreaKeeper keep;
    const bool wasOpen = Table::byAlias(kLogAlias).isOpen();
    if (!openErrorLog()) return Value();
    Table log = Table::current();
    log.seek(text(rt::runtime().call("DTOS", {Value::date(rt::lib::localNow().julian)}).str()), true);
    if (log.eof()) log.goBottom();
    try {
        if (ErrorLogScreen* w = ui::screen<ErrorLogScreen>()) w->browse();
    } catch (...) {
        if (!wasOpen) log.close();
        throw;
    }
    if (!wasOpen) log.close();
    return Value();
}

Value fnImpText(Frame& f) {
    Value lines = Value::array();
    for (std::string& line : printLines(f.arg(1).isString() ? f.arg(1).str() : std::string()))
        lines.arr()->items.push_back(text(std::move(line)));
    return lines;
}

// IMPERROR(oBrw, cText): the text printed (the stand-in: a text file), then FINREP.
Value fnImpError(Frame& f) {
    std::string body = oemToAnsiText(f.arg(2).isString() ? f.arg(2).str() : std::string());
    std::string file = errorPrintFile();
    if (rt::fileio::replaceFile(rt::paths::resolve(file), errorPrintout(body)) == 0)
        ui::port().inform(ui::Icon::Info, "Registro de Errores", "Texto impreso en " + file);
    else
        ui::port().inform(ui::Icon::Stop, "Registro de Errores", "No se pudo imprimir en " + file);
    finishReport(f.arg(1));
    return Value();
}

Value fnFinRep(Frame& f) {
    finishReport(f.arg(1));
    return Value();
}

}  // namespace

bool openErrorLog() {
    if (Table open = Table::byAlias(kLogAlias); open.isOpen()) {
        open.select();
        return true;
    }
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        const std::string folder = logFolder(), table = folder + "\\Error.Dbf", bag = folder + "\\Error.cdx";
        if (!fileExists(table)) {
            Value fields = Value::array({Value::array({text("FECHA"), text("D"), Value::integer(8), Value::integer(0)}),
                                         Value::array({text("HORA"), text("C"), Value::integer(8), Value::integer(0)}),
                                         Value::array({text("ERROR"), text("C"), Value::integer(50), Value::integer(0)}),
                                         Value::array({text("TEXTO"), text("M"), Value::integer(10), Value::integer(0)})});
            Table::create(table, fields);
        }
        if (!fileExists(bag)) {
            if (!Table::open(table, kLogAlias, false, Table::OpenIn::FreeArea)) return false;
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
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        do {
            out.push_back(line.substr(0, width));
            line.erase(0, std::min(width, line.size()));
        } while (!line.empty());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::string errorPrintFile() { return logFolder() + "\\Registro de Errores.txt"; }

std::string errorPrintout(const std::string& body) {
    rt::lib::LocalNow now = rt::lib::localNow();
    std::vector<std::string> lines = printLines(body, kPrintWidth);
    std::string out;
    size_t page = 0;
    for (size_t at = 0; at < lines.size() || page == 0;) {
        ++page;
        out += "ERROR DEL PROGRAMA " + rt::process::executablePath() + "\r\n";
        out += "Fecha :" + rt::dateText(now.julian) + "    Hora :" + rt::lib::timeText(now.msOfDay, false) + "\r\n\r\n";
        out += std::string(rt::uiText<u8"Descripción del error">) + "\r\n" + std::string(kPrintWidth, '-') + "\r\n";
        for (size_t n = 0; n < kLinesPerPage && at < lines.size(); ++n, ++at) out += lines[at] + "\r\n";
        char footer[32];
        std::snprintf(footer, sizeof footer, "%3zu", page);
        out += std::string("\r\n") + rt::uiText<u8"Página "> + footer + "\r\n\f";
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
