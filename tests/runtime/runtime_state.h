// Test helpers for the error, call-stack and program tests: the run-time state they change is
// put back afterwards, and files land in a folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/runtime.h"
#include "tests/support/scratch_dir.h"

namespace rttest {

// Saves what the tests change in the run-time and puts it back on destruction.
class SavedRuntimeState {
public:
    SavedRuntimeState()
        : errorBlock_(rt::runtime().errorBlock), exitCode_(rt::runtime().exitCode),
          netErr_(rt::runtime().netErr), init_(rt::runtime().initProcedures),
          exit_(rt::runtime().exitProcedures), showFatal_(rt::runtime().showFatal),
          traceFile_(rt::runtime().traceFile) {}
    ~SavedRuntimeState() {
        rt::Runtime& r = rt::runtime();
        r.errorBlock = errorBlock_;
        r.exitCode = exitCode_;
        r.netErr = netErr_;
        r.initProcedures = init_;
        r.exitProcedures = exit_;
        r.showFatal = showFatal_;
        r.traceFile = traceFile_;
    }
    SavedRuntimeState(const SavedRuntimeState&) = delete;
    SavedRuntimeState& operator=(const SavedRuntimeState&) = delete;

private:
    rt::Value errorBlock_;
    int exitCode_;
    bool netErr_;
    std::vector<std::string> init_;
    std::vector<std::string> exit_;
    std::function<void(const std::string&)> showFatal_;
    std::string traceFile_;
};

// Files land in a folder of the test's own (tests/support/scratch_dir.h).
using ScratchFolder = testsupport::ScratchFolder;

// Values as text for comparisons, without the operators module: strings quoted, numbers as
// integers, logicals .T./.F., NIL, arrays in braces.
inline std::string show(const rt::Value& value) {
    const rt::Value& v = value.deref();
    switch (v.type()) {
        case rt::Type::Nil: return "NIL";
        case rt::Type::Logical: return v.asLogical() ? ".T." : ".F.";
        case rt::Type::Number: return std::to_string(v.asInt64());
        case rt::Type::String: return "\"" + v.str() + "\"";
        case rt::Type::Array: {
            std::string text = "{";
            for (const rt::Value& item : v.arr()->items) text += (text.size() > 1 ? ", " : "") + show(item);
            return text + "}";
        }
        default: return std::string(1, v.typeLetter());
    }
}

// Text mode reads line ends as '\n' on every platform; binary mode keeps them as written.
inline std::string readFile(const std::string& path, bool binary = false) {
    std::ifstream in(path, binary ? std::ios::binary : std::ios::in);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace rttest
