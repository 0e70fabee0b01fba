// _LXGENERROR and __LOWMEMERROR: the library's numbered error table.
#include "source/base/liberror.h"

#include "runtime/error.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace win {

namespace {

// Turns an error number into an error object and gives it to the current error block. libraryError
// looks the number up and fills the object, handToErrorBlock evaluates the block with it, and
// raiseLibraryError chains the two. _LXGENERROR stops after the first step and returns the object,
// while __LOWMEMERROR goes through both with number 4 and no operation text.
struct LibErrorRow {
    const char* description;
    int severity;
    const char* subsystem;
    int subCode;
};

// A row's position is its error number, counted from 1, so a row inserted in the middle renumbers
// those after it.
constexpr LibErrorRow kLibErrors[] = {
    {"Non defined Id", 3, "Lumtrax", 1},
    {"Duplicated Id", 3, "Lumtrax", 2},
    {"Cannot create Dialog Box", 3, "Lumtrax", 3},
    {"Memory Low", 1, "BASE", 5300},
    {"GPF occurred", 3, "Lumtrax", 5},
    {"Cannot create window or control", 3, "Lumtrax", 6},
};

rt::Value fnLxGenError(rt::Frame& f) {
    return libraryError(static_cast<int>(f.arg(1).asInt64()), rt::lib::textOr(f, 2));
}

rt::Value fnLowMemError(rt::Frame&) { return raiseLibraryError(4, std::string()); }

}  // namespace

rt::Value libraryError(int n, const std::string& operation) {
    if (n < 1 || n > static_cast<int>(std::size(kLibErrors))) return rt::Value();
    const LibErrorRow& row = kLibErrors[n - 1];
    rt::ErrorInfo e;
    e.description = row.description;
    e.severity = row.severity;
    e.subsystem = row.subsystem;
    e.subCode = row.subCode;
    e.operation = operation;
    // Only severities below 3 can be defaulted: of these rows that is Memory Low, with 1.
    e.canDefault = row.severity < 3;
    return rt::newError(e);
}

rt::Value handToErrorBlock(const rt::Value& err) {
    rt::Value block = rt::runtime().errorBlock;
    if (!block.deref().isBlock()) return rt::Value();
    return rt::runtime().evalBlock(block, {err});
}

rt::Value raiseLibraryError(int n, const std::string& operation) { return handToErrorBlock(libraryError(n, operation)); }

void registerLibraryErrors() {
    static constexpr rt::NamedFunction kFunctions[] = {{"_LXGENERROR", fnLxGenError}, {"__LOWMEMERROR", fnLowMemError}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
