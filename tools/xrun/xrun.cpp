// xrun: runs a script file through PP_RUN with the whole run-time and the interpreter.
//
//   xrun FILE [ARG...]     the arguments reach the script's main procedure as texts
//   xrun MODULE.PCM [ARG...]  runs a module compiled by prgc instead
//
// An error that leaves the script prints one line, after the script's own output:
//   "Error <subsystem>/<subcode> <description> [<file>-><procedure>(<line>)]"
// (the description up to its first ";") and the exit code becomes 1. The tables the script
// left open are closed at the end; a failure to close one goes to "error.log" and the exit
// code becomes 1 as well.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/memorylow.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"
#include "script/interpreter.h"
#include "script/pcm.h"


int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "uso: xrun ARCHIVO [ARGUMENTO...]\n";
        return 2;
    }
    rt::Runtime& rt = rt::runtime();
    script::registerScriptFunctions();
    std::vector<rt::Value> params;
    for (int i = 2; i < argc; ++i) params.push_back(rt::Value::string(argv[i]));
    int code = 0;
    {
        rt::FrameGuard main("XRUN", {});
        script::Interpreter& in = script::interpreter();
        in.scriptErrorBlock = rt::Value();   // errors leave the script and are reported here
        try {
            try {
                std::string file = argv[1];
                std::string ext = file.size() > 4 ? rt::upperName(file.substr(file.size() - 4)) : "";
                if (ext == ".PCM") script::runModuleFile(file, params);
                else rt.call("PP_RUN", {rt::Value::string(file), rt::Value::array(std::move(params))});
            } catch (const rt::BreakSignal& b) {
                std::cout << "\n" << script::errorLine(b.value) << "\n";
                code = 1;
            } catch (const rt::QuitSignal&) {
            }
        } catch (const std::bad_alloc&) {
            // Memory ran out where no script code is left to report it, its error line included.
            rt::endForMemoryExhausted();
        }
        // Key and filter expressions may call the script's procedures: closed while bound.
        if (!rt::tables::closeAreasAtEnd()) code = 1;
        script::releaseProcedures(in.dynamic, 0);
    }
    std::cout << std::endl;
    return code ? code : rt.exitCode;
}
