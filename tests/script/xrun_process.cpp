// Starting xrun for a test (xrun_process.h).
#include "xrun_process.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "runtime/lib/process.h"

namespace scripttest {

namespace {

constexpr const char* kOutputFile = "xrun_output.txt";
// The longest a script run of a test may take.
constexpr std::chrono::seconds kRunLimit{120};

std::string readOutput() {
    std::ifstream in(kOutputFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

XrunResult runXrun(const std::vector<std::string>& args, uint64_t addressSpace) {
    rt::process::ChildOptions options;
    options.outputFile = kOutputFile;
    options.addressSpaceLimit = addressSpace;
    const rt::process::ChildOutcome run = rt::process::runChild(XRUN_PATH, args, kRunLimit, options);
    XrunResult result;
    if (run.status == rt::process::ChildOutcome::Status::Exited) result.exitCode = run.exitCode;
    result.output = readOutput();
    return result;
}

}  // namespace scripttest
