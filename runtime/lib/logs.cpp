// Log functions callable by name: LOGFILE and LOGSTACK.
#include "runtime/lib/logfile.h"

#include "runtime/library.h"
#include "runtime/lib/fileargs.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

namespace libfiles {

void appendLogLine(const std::string& appFile, std::span<const Value> values) {
    std::string line = dateText(todayJulian()) + " " + timeOfDayText() + ": ";
    for (const Value& v : values) line += valueAsText(v) + "\t";
    line += "\r\n";

    std::string path = paths::resolve(appFile);
    fileio::File file;
    int rc = fileio::openFile(path, fileio::Access::Write, fileio::Share::Compat, file);
    if (rc == fileio::err::FileNotFound) rc = fileio::createFile(path, 0, file);
    if (rc != fileio::err::None) return;
    int64_t end = 0;
    size_t put = 0;
    if (fileio::seekFile(file.handle(), 0, 2, end) == fileio::err::None)
        fileio::writeFile(file.handle(), line.data(), line.size(), put);
}

}  // namespace libfiles

namespace {

constexpr const char* kStackFile = "stack.txt";

// LOGFILE(cFile, aValues): one log line; a single value that is not an array is logged alone.
Value fnLogFile(Frame& f) {
    std::string file;
    if (!libfiles::textArg(f, 1, file)) return libfiles::argumentError(f);
    const Value& values = f.arg(2);
    if (ArrayData* a = values.arr()) {
        std::vector<Value> copy = a->items;   // text conversion may run code that changes the array
        libfiles::appendLogLine(file, copy);
    } else if (values.isNil()) {
        libfiles::appendLogLine(file, {});
    } else {
        libfiles::appendLogLine(file, std::span<const Value>(&values, 1));
    }
    return Value();
}

// LOGSTACK(): to "stack.txt", an empty line, a title, a rule, then one line per caller
// outwards with its name and its parameters' values.
Value fnLogStack(Frame&) {
    Value empty = Value::string(std::string_view());
    libfiles::appendLogLine(kStackFile, std::span<const Value>(&empty, 1));
    Value title = Value::string("LogStack() called");
    libfiles::appendLogLine(kStackFile, std::span<const Value>(&title, 1));
    Value rule = Value::string(std::string(17, '='));
    libfiles::appendLogLine(kStackFile, std::span<const Value>(&rule, 1));
    for (int level = 1; Frame* fr = runtime().frameAt(level); ++level) {
        std::vector<Value> values{Value::string(fr->name)};
        for (int i = 1; i <= fr->count(); ++i) values.push_back(fr->arg(i));
        libfiles::appendLogLine(kStackFile, values);
    }
    return Value();
}

}  // namespace

void registerLogFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"LOGFILE", fnLogFile}, {"LOGSTACK", fnLogStack}};
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
