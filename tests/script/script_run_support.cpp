/*
 * Runs scripts inside the test process and returns what they print as one string. Both run
 * functions hand a lambda to a shared helper, which redirects the console's screen sink, clears
 * the module name and the error block, and turns a BreakSignal into a closing error line. The sink
 * and the block belong to shared objects, so they are put back after the run.
 */
#include "script_run_support.h"

#include <fstream>

#include "runtime/error.h"
#include "runtime/lib/output.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"
#include "script/pcm.h"

namespace scripttest {

void ensureRegistered() {
    static bool registered = [] {
        script::registerScriptFunctions();
        return true;
    }();
    (void)registered;
}

namespace {

template <class Fn>
std::string capturing(Fn run) {
    ensureRegistered();
    script::Interpreter& in = script::interpreter();
    std::string out;
    auto savedSink = rt::consoleOutput().screenSink;
    rt::consoleOutput().screenSink = [&out](std::string_view s) {
        for (char c : s)
            if (c != '\r') out += c;
    };
    in.moduleName.clear();
    rt::Value savedBlock = in.scriptErrorBlock;
    in.scriptErrorBlock = rt::Value();
    {
        rt::FrameGuard main("SCRIPTTEST", {});
        try {
            run();
        } catch (const rt::BreakSignal& b) {
            out += "\n" + script::errorLine(b.value) + "\n";
        }
        // Reached after a caught break as well, so a failed script's procedures do not stay bound
        // for the next test.
        script::releaseProcedures(in.dynamic, 0);
    }
    in.scriptErrorBlock = savedBlock;
    rt::consoleOutput().screenSink = savedSink;
    return out;
}

}  // namespace

std::string runCapturing(const std::string& function, std::vector<rt::Value> args) {
    return capturing([&] { rt::runtime().call(function, std::span<const rt::Value>(args)); });
}

std::string runCapturingModule(const std::string& pcmFile, std::vector<rt::Value> args) {
    return capturing([&] {
        rt::ErrorBlockScope scope(rt::breakBlock());
        script::runModuleFile(pcmFile, args);
    });
}

void writeFile(const std::string& name, const std::string& text) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f << text;
}

}  // namespace scripttest
