// The default error handler, error block helpers and the error functions callable by name.
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/library.h"
#include "runtime/memorylow.h"
#include "runtime/runtime.h"
#include "runtime/trace.h"

namespace rt {

namespace {

// Operating-system codes of a file held by another process: sharing violation, access denied.
constexpr int kOsSharingViolation = 32;
constexpr int kOsAccessDenied = 5;

// The default handler: a zero divisor gives 0, a busy file or append lock sets NETERR and
// takes the default; anything else ends the program.
Value defaultErrorHandler(Frame& f) {
    const Value& err = f.arg(1);
    int genCode = static_cast<int>(errorField(err, ErrField::GenCode).asInt64());
    int osCode = static_cast<int>(errorField(err, ErrField::OsCode).asInt64());
    bool canDefault = errorField(err, ErrField::CanDefault).deref().asLogical();
    bool canSubstitute = errorField(err, ErrField::CanSubstitute).deref().asLogical();

    if (genCode == eg::ZeroDiv && canSubstitute) return Value::integer(0);
    bool busyFile = genCode == eg::Open && (osCode == kOsSharingViolation || osCode == kOsAccessDenied);
    if ((busyFile || genCode == eg::AppendLock) && canDefault) {
        runtime().netErr = true;
        return Value::logical(false);
    }
    fatalError(errorText(err));
}

Value fnErrorBlock(Frame& f) {
    Runtime& r = runtime();
    Value previous = r.errorBlock;
    if (f.arg(1).isBlock()) r.errorBlock = f.arg(1);
    return previous;
}

Value fnErrorNew(Frame&) { return newError(ErrorInfo{}); }

Value fnBreak(Frame& f) { throw BreakSignal{f.arg(1)}; }

Value fnQuit(Frame&) { quit(); }

Value fnErrorLevel(Frame& f) {
    Runtime& r = runtime();
    int previous = r.exitCode;
    if (f.arg(1).isNumber()) r.exitCode = static_cast<int>(f.arg(1).asInt64());
    return Value::integer(previous);
}

Value fnNetErr(Frame& f) {
    Runtime& r = runtime();
    bool previous = r.netErr;
    if (f.arg(1).isLogical()) r.netErr = f.arg(1).asLogical();
    return Value::logical(previous);
}

}  // namespace

void installDefaultErrorBlock() { runtime().errorBlock = nativeBlock(defaultErrorHandler, "(b)ERRORSYS"); }

ErrorBlockScope::ErrorBlockScope(Value block) : saved_(runtime().errorBlock) {
    runtime().errorBlock = std::move(block);
}

ErrorBlockScope::~ErrorBlockScope() { runtime().errorBlock = std::move(saved_); }

Value breakBlock() {
    return nativeBlock([](Frame& f) -> Value { throw BreakSignal{f.arg(1)}; });
}

void registerErrorFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ERRORBLOCK", fnErrorBlock}, rt::defineProcedure<installDefaultErrorBlock>("ERRORSYS"),
        {"ERRORNEW", fnErrorNew}, {"BREAK", fnBreak}, {"__QUIT", fnQuit}, {"QUIT", fnQuit},
        {"ERRORLEVEL", fnErrorLevel}, {"NETERR", fnNetErr},
    };
    rt::defineLibrary(kFunctions);
    // The trace log is where error handlers note what happened.
    registerTraceFunctions();
    // Errors are handled from the first moment, before any ERRORSYS has run.
    installDefaultErrorBlock();
    // What reporting "Memory low" needs, kept back while there is memory.
    prepareForMemoryLow();
}

}  // namespace rt
