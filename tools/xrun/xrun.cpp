// xrun: runs a script file through PP_RUN with the whole run-time and the interpreter.
//
//   xrun FILE [ARG...]     the arguments reach the script's main procedure as texts
//
// An error that leaves the script prints one line, after the script's own output:
//   "Error <subsystem>/<subcode> <description> [<file>-><procedure>(<line>)]"
// (the description up to its first ";") and the exit code becomes 1.
#include <iostream>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"

namespace {

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void report(const rt::Value& err) {
    if (!err.isObject()) {
        std::cout << "\nBREAK\n";
        return;
    }
    rt::ErrorInfo e = rt::errorInfo(err);
    std::string description = e.description.substr(0, e.description.find(';'));
    std::cout << "\nError " << e.subsystem << "/" << e.subCode << " " << description << " ["
              << baseName(rt::errorField(err, rt::ErrField::ModuleName).str()) << "->"
              << rt::errorField(err, rt::ErrField::ProcName).str() << "("
              << rt::errorField(err, rt::ErrField::ProcLine).asInt64() << ")]\n";
}

}  // namespace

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
            rt.call("PP_RUN", {rt::Value::string(argv[1]), rt::Value::array(std::move(params))});
        } catch (const rt::BreakSignal& b) {
            report(b.value);
            code = 1;
        } catch (const rt::QuitSignal&) {
        }
        script::releaseProcedures(in.dynamic, 0);
    }
    std::cout << std::endl;
    return code ? code : rt.exitCode;
}
