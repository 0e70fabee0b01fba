// Run-time error objects and the error block protocol.
//
// A failure builds an error object (class ERROR) and hands it to the current error block.
// The block's answer decides what happens: for an error that allows substitution its value
// becomes the failed operation's result; otherwise .T. retries (when allowed) and .F. takes
// the default (when allowed). Any other answer is an unrecoverable error. A block leaves to
// the nearest recovery point by BREAK, carried through C++ as a BreakSignal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt {

// Generic codes (the numbers error handlers test).
namespace eg {
constexpr int Arg = 1, Bound = 2, StrOverflow = 3, NumOverflow = 4, ZeroDiv = 5, NumErr = 6,
              Syntax = 7, Complexity = 8, Mem = 11, NoFunc = 12, NoMethod = 13, NoVar = 14,
              NoAlias = 15, NoVarMethod = 16, BadAlias = 17, DupAlias = 18, Create = 20,
              Open = 21, Close = 22, Read = 23, Write = 24, Print = 25, Unsupported = 30,
              Limit = 31, Corruption = 32, DataType = 33, DataWidth = 34, NoTable = 35,
              NoOrder = 36, Shared = 37, Unlocked = 38, ReadOnly = 39, AppendLock = 40,
              Lock = 41;
}
// Severities.
namespace es {
constexpr int WhoCares = 0, Warning = 1, Error = 2, Catastrophic = 3;
}

struct ErrorInfo {
    std::string subsystem = "BASE";
    int genCode = 0;
    int subCode = 0;
    int osCode = 0;
    int severity = es::Error;
    std::string description;
    std::string operation;
    std::string fileName;
    std::vector<Value> args;
    bool canRetry = false;
    bool canDefault = false;
    bool canSubstitute = false;
    Value cargo;
};

// Fields of an ERROR object, in slot order.
enum class ErrField {
    Args, CanDefault, CanRetry, CanSubstitute, Cargo, Description, FileName, GenCode,
    Operation, OsCode, Severity, SubCode, SubSystem, Tries, ModuleName, ProcName, ProcLine,
    CallStack,  // array of {procedure name, line}, innermost first, captured when made
    Count_
};

// Builds an ERROR object (call stack captured now, from the caller of the failing code up).
Value newError(const ErrorInfo& info);
const Value& errorField(const Value& err, ErrField f);
void setErrorField(const Value& err, ErrField f, Value v);
ErrorInfo errorInfo(const Value& err);   // a copy of the object's fields

// Thrown by BREAK: leaves to the nearest recovery point (BEGIN SEQUENCE, TRY).
struct BreakSignal {
    Value value;
};
// Thrown by QUIT: ends the program after the exit procedures.
struct QuitSignal {};
// QUIT: ends the program after the exit procedures.
[[noreturn]] inline void quit() { throw QuitSignal{}; }

enum class ErrorAnswer { Retry, Default, Substitute };
struct ErrorOutcome {
    ErrorAnswer answer;
    Value value;   // the substituted value
};

// Evaluates the error block with the object and interprets its answer (tries counted).
ErrorOutcome launchError(const Value& err);
// Raises an error that allows substitution and returns the substituted value. `info`'s
// canSubstitute is forced on.
Value raiseSubst(ErrorInfo info);
// Raises an error and loops on retries: returns true when the caller should retry, false
// when the default was taken.
bool raiseRetryDefault(const Value& err);

// Raises an error that the caller cannot continue from: the block must leave by BREAK (or
// QUIT); returning is an unrecoverable error.
[[noreturn]] void throwError(const ErrorInfo& info);
// The same for the common case: a code, a sub-code, a description and the operation.
[[noreturn]] void throwError(int genCode, int subCode, std::string description, std::string_view operation);

// Unrecoverable error: appends the text with the call stack to "error.log", shows it and
// ends the process with exit code 1. While the process is already ending (Runtime::ending)
// nothing is shown and it ends at once: its exit handlers do not run a second time.
[[noreturn]] void fatalError(const std::string& text);
// Appends the time, the text and the current call stack to "error.log".
void appendErrorLog(const std::string& text);
// Text of an error object as the default handler shows it: "Error BASE/1001  Undefined function: FOO".
std::string errorText(const Value& err);
std::string errorText(const ErrorInfo& info);
// The current call stack as text lines "Called from NAME(LINE)", innermost first.
std::string callStackText(int fromLevel = 0);

// Convenience builders for the errors the run-time raises itself.
// "Argument error" (generic 1, substitution allowed) with the operation and its operands.
ErrorInfo argErrorInfo(int subCode, std::string_view operation, std::vector<Value> args);
Value argError(int subCode, std::string_view operation, std::vector<Value> args);
Value noFunctionError(std::string_view name, std::vector<Value> args);
// Raise errors that allow substitution and return the substituted value: any error by its
// codes, a name that is neither field nor variable (BASE/1003), an alias with no work area
// (BASE/1002).
Value raiseNamed(int genCode, int subCode, const char* description, std::string_view operation,
                 std::vector<Value> args = {});
Value raiseNoVariable(std::string_view name);
Value raiseNoAlias(std::string_view operation, std::vector<Value> args = {});
// "Memory low" (BASE/5300, generic 11): memory for what user data asked was refused. Raised
// allowing substitution where the failed operation can take a value in place of its result.
ErrorInfo memoryLowInfo(std::string_view operation, std::vector<Value> args = {});
Value raiseMemoryLow(std::string_view operation, std::vector<Value> args = {});

// Installs the default error block (what ERRORSYS does unless the application replaces it).
void installDefaultErrorBlock();

// RAII: replaces the error block for a scope (TRY uses one that breaks out with the error).
class ErrorBlockScope {
public:
    explicit ErrorBlockScope(Value block);
    ~ErrorBlockScope();
    ErrorBlockScope(const ErrorBlockScope&) = delete;
    ErrorBlockScope& operator=(const ErrorBlockScope&) = delete;
private:
    Value saved_;
};

// A block that breaks out with its first argument ({|e| Break(e)}).
Value breakBlock();

}  // namespace rt
