// Process entry: starts the run-time and runs the application's entry procedure.
#include <string>
#include <vector>

#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "app/reports/reports.h"
#include "app/shell/entry.h"
#include "runtime/program.h"
#include "script/interpreter.h"
#ifdef _WIN32
#include "app/shell/screens.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "grid/gridlib.h"
#include "source/win.h"
#endif

int main(int argc, char** argv) {
    app::registerShellFunctions();
    app::payroll::attachPayrollToCompanies();
    app::reports::registerReportFunctions();
    app::payroll::registerPayrollDateFunctions();
    app::payroll::registerPayrollEngineFunctions();
    app::novelties::registerNoveltyEngineFunctions();
    script::registerScriptFunctions();
    rt::addExitProcedure("FINAL$");
#ifdef _WIN32
    win::registerWindowLibrary();
    win::registerGridLibrary();
    app::ui::installPort(app::winport::makeWindowPort());   // questions and messages as windows
    app::ui::installScreens();                               // the window side of every screen
    script::interpreter().runDefines.push_back("WIN");   // scripts' ALERT becomes a message box
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    return rt::runProgram("VERUZ", std::move(args));
}
