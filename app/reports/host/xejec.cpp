// xejec: runs a line script the way the program does, for tests and for trying scripts.
//
//   xejec FOLDER SCRIPT [TEXT]
//
// FOLDER becomes the current folder (the program folder: PRUEBA\, nmFuente.*); SCRIPT is run
// through EJECUTAR with TEXT, when given, as its text. The application's error handler is
// installed: an error in a line is written to Error\Error.Dbf and, with no window to ask,
// ends the run with exit code 1. Output goes to the console, printer and alternate file as
// the script sets them.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "app/reports/reports.h"
#include "app/reports/scriptrunner.h"
#include "app/shell/entry.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "runtime/program.h"
#include "runtime/runtime.h"

namespace {

rt::Value fnMain(rt::Frame& f) {
    app::pub::OAPEJEC.set(app::newBag({{"nLinEjec", rt::Value::integer(0)}}));
    app::pub::_FORM.set(rt::Value::array({rt::Value::string("EXT")}));
    std::optional<std::string> text;
    if (f.arg(2).isString()) text = f.arg(2).str();
    app::reports::executeScript(f.arg(1).str(), text);
    return rt::Value();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "uso: xejec CARPETA GUION [TEXTO]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "xejec: no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    app::registerShellFunctions();
    app::payroll::attachPayrollToCompanies();
    app::novelties::attachNoveltyTables();
    app::reports::registerReportFunctions();
    rt::runtime().symbols.defineApplication("XEJEC", fnMain);
    std::vector<std::string> args(argv + 2, argv + argc);
    return rt::runProgram("XEJEC", std::move(args));
}
