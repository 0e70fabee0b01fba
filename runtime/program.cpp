// Program life around the main procedure.
#include "runtime/program.h"

#include "runtime/error.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace rt {

namespace {

// Calls a procedure by name; a BREAK without a recovery point just ends it.
void callProcedure(std::string_view name, std::span<const Value> args = {}) {
    try {
        runtime().call(name, args);
    } catch (BreakSignal&) {
    }
}

}  // namespace

int runProgram(std::string_view mainProcedure, std::vector<std::string> args) {
    Runtime& r = runtime();   // registers the library on first use
    try {
        callProcedure("ERRORSYS");
        // By index: an init procedure may add another.
        for (size_t i = 0; i < r.initProcedures.size(); ++i) callProcedure(std::string(r.initProcedures[i]));
        std::vector<Value> argValues;
        argValues.reserve(args.size());
        for (std::string& a : args) argValues.push_back(Value::string(std::move(a)));
        callProcedure(mainProcedure, argValues);
    } catch (QuitSignal&) {
    }
    try {
        for (size_t i = 0; i < r.exitProcedures.size(); ++i) callProcedure(std::string(r.exitProcedures[i]));
    } catch (QuitSignal&) {
    }
    if (!tables::closeAreasAtEnd()) r.exitCode = 1;
    return r.exitCode;
}

void addInitProcedure(std::string name) { runtime().initProcedures.push_back(std::move(name)); }

void addExitProcedure(std::string name) { runtime().exitProcedures.push_back(std::move(name)); }

}  // namespace rt
