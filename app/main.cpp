// Process entry: starts the run-time and runs the application's entry procedure.
#include <string>
#include <vector>

#include "app/shell/entry.h"
#include "runtime/program.h"
#include "script/interpreter.h"

int main(int argc, char** argv) {
    app::registerShellFunctions();
    script::registerScriptFunctions();
#ifdef _WIN32
    script::interpreter().runDefines.push_back("WIN");   // scripts' ALERT becomes a message box
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    return rt::runProgram("VERUZ", std::move(args));
}
