// Process entry: starts the run-time and runs the application's entry procedure.
#include <string>
#include <vector>

#include "app/payroll/periodfuncs.h"
#include "app/payroll/posting.h"
#include "app/shell/entry.h"
#include "runtime/program.h"

int main(int argc, char** argv) {
    app::registerShellFunctions();
    app::payroll::registerPayrollDateFunctions();
    app::payroll::registerPayrollEngineFunctions();
    rt::addExitProcedure("FINAL$");
    std::vector<std::string> args(argv + 1, argv + argc);
    return rt::runProgram("VERUZ", std::move(args));
}
