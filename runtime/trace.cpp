// Trace log: appends time-stamped lines to the file set by setTraceFile.
#include "runtime/trace.h"

#include <ctime>
#include <fstream>

#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

void setTraceFile(std::string path) { runtime().traceFile = std::move(path); }

bool tracing() { return !runtime().traceFile.empty(); }

void traceLog(std::string_view text) {
    if (!tracing()) return;
    // Binary mode: the line ends in CR LF on every platform.
    std::ofstream out(runtime().traceFile, std::ios::binary | std::ios::app);
    if (!out) return;
    out << timestampText() << ' ' << text << "\r\n";
}

std::string timestampText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

namespace {
// TRACELOG(...): the arguments as text, separated by blanks.
Value fnTraceLog(Frame& f) {
    if (!tracing()) return Value();
    std::string line;
    for (int i = 1; i <= f.count(); ++i) {
        if (i > 1) line += ' ';
        line += valueText(f.arg(i));
    }
    traceLog(line);
    return Value();
}
}  // namespace

void registerTraceFunctions() { runtime().symbols.defineLibrary("TRACELOG", fnTraceLog); }

}  // namespace rt
