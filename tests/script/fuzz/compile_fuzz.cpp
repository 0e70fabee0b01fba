// Fuzz entry over the preprocessor and the statement compiler: any text is preprocessed with
// the standard, statement and class sets and compiled; preprocessor and compile errors are
// expected. Every procedure that compiles must be well-formed code (whole instructions,
// ENDPROC last, a stack that never goes below its start). Statements that run code while
// compiling (static initialisers, class declarations) are left out: the input could call
// anything. The same entry replays the corpora in script_tests.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/error.h"
#include "runtime/expr/opcodes.h"
#include "runtime/expr/vm.h"
#include "runtime/runtime.h"
#include "script/preprocessor.h"
#include "script/stmt_compiler.h"

namespace {

const script::Preprocessor& compilePreprocessor() {
    static const script::Preprocessor pp = [] {
        script::Preprocessor p;
        p.initStandard();
        p.loadRun();
        p.loadClass();
        p.setEvaluator([](const std::string& e) { return rt::Value::logical(e.size() % 2 == 0); });
        return p;
    }();
    return pp;
}

std::string upper(std::string_view s) {
    std::string up;
    for (char c : s) up.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return up;
}

bool runsCodeWhenCompiled(const std::string& statement) {
    std::string up = upper(statement);
    return up.find("STATIC") != std::string::npos || up.find("__SC_") != std::string::npos ||
           up.find("_SC_CLASS") != std::string::npos;
}

}  // namespace

int compileFuzzInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (upper(text).find("INCL") != std::string::npos) return 0;   // includes would read any file
    rt::runtime();
    script::Preprocessor pp = compilePreprocessor();
    script::StatementCompiler compiler;
    pp.setStatementSink([&](const std::string& line, int n) {
        if (!runsCodeWhenCompiled(line)) compiler.compileLine(line, n);
    });
    try {
        rt::ErrorBlockScope scope(rt::breakBlock());
        pp.processText(text);
        for (const script::CompiledProc& p : compiler.finish()) {
            if (rt::expr::maxStackDepth(p.code) < 0 || !rt::expr::linkCode(p.code)) std::abort();
        }
    } catch (const script::PPError&) {
    } catch (const rt::BreakSignal&) {
    }
    return 0;
}

#ifdef NOMINA_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return compileFuzzInput(data, size); }
#endif
