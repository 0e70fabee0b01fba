// Error objects, the error block protocol, error texts and the unrecoverable-error exit.
#include "runtime/error.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "runtime/classes.h"
#include "runtime/runtime.h"
#include "runtime/trace.h"

namespace rt {

namespace {

// A single nil with static lifetime, so errorField can hand out a reference even when there is no
// slot to refer to.
const Value& nilValue() {
    static const Value nil;
    return nil;
}

// The object's slot for a field, or nullptr when `err` is not an object with that slot.
Value* fieldSlot(const Value& err, ErrField f) {
    // The enumerator's number is used directly as the slot index, so the order of ErrField must
    // match the order in which the ERROR class lays out its data. The size check also covers an
    // object whose slots have been cleared.
    ObjectData* o = err.deref().obj();
    auto i = static_cast<size_t>(f);
    if (!o || i >= o->slots.size()) return nullptr;
    return &o->slots[i];
}

bool flag(const Value& err, ErrField f) { return errorField(err, f).deref().asLogical(); }
int intField(const Value& err, ErrField f) { return static_cast<int>(errorField(err, f).asInt64()); }
// Gives a reference rather than a copy, so the text has to be copied before the field can change,
// as errorInfo does.
const std::string& textField(const Value& err, ErrField f) { return errorField(err, f).deref().str(); }

// {name, line} for every frame, innermost first.
Value captureCallStack() {
    Runtime& r = runtime();
    std::vector<Value> frames;
    // Level 0 is the innermost frame, and a null frame past the outermost one ends the loop. The
    // {name, line} layout is what errorCallStackText reads back.
    for (int level = 0; Frame* fr = r.frameAt(level); ++level)
        frames.push_back(Value::array(std::vector<Value>{Value::string(fr->name), Value::integer(fr->line)}));
    return Value::array(std::move(frames));
}

std::string calledFromLine(std::string_view name, int64_t line) {
    return "Called from " + std::string(name) + "(" + std::to_string(line) + ")\n";
}

// The call stack an error object captured when it was made, as "Called from" lines.
std::string errorCallStackText(const Value& err) {
    std::string text;
    ArrayData* frames = errorField(err, ErrField::CallStack).deref().arr();
    if (!frames) return text;
    for (const Value& entry : frames->items) {
        ArrayData* pair = entry.deref().arr();
        // The field can be overwritten after the object is made, so an entry that is not an array
        // of at least two elements is skipped instead of being indexed.
        if (!pair || pair->size() < 2) continue;
        text += calledFromLine(pair->items[0].deref().str(), pair->items[1].asInt64());
    }
    return text;
}

// An error of the base subsystem by its codes, with the operation and its operands.
ErrorInfo namedInfo(int genCode, int subCode, const char* description, std::string_view operation,
                    std::vector<Value> args) {
    // What is not set here keeps the ErrorInfo defaults: subsystem BASE, severity Error, and
    // retry, default and substitution all off. A caller that wants substitution has to turn it on.
    ErrorInfo e;
    e.genCode = genCode;
    e.subCode = subCode;
    e.description = description;
    e.operation = std::string(operation);
    e.args = std::move(args);
    return e;
}

}  // namespace

// Without the class engine's ERROR class there is no object: the result is nil and every
// field reads as nil.
Value newError(const ErrorInfo& info) {
    Runtime& r = runtime();
    const ClassDef* cls = r.classes.find("ERROR");
    Value err = cls ? newObject(cls) : Value();
    if (!err.isObject()) return err;

    // No arguments: Args stays nil rather than an empty array.
    setErrorField(err, ErrField::Args, info.args.empty() ? Value() : Value::array(info.args));
    setErrorField(err, ErrField::CanDefault, Value::logical(info.canDefault));
    setErrorField(err, ErrField::CanRetry, Value::logical(info.canRetry));
    setErrorField(err, ErrField::CanSubstitute, Value::logical(info.canSubstitute));
    setErrorField(err, ErrField::Cargo, info.cargo);
    setErrorField(err, ErrField::Description, Value::string(info.description));
    setErrorField(err, ErrField::FileName, Value::string(info.fileName));
    setErrorField(err, ErrField::GenCode, Value::integer(info.genCode));
    setErrorField(err, ErrField::Operation, Value::string(info.operation));
    setErrorField(err, ErrField::OsCode, Value::integer(info.osCode));
    setErrorField(err, ErrField::Severity, Value::integer(info.severity));
    setErrorField(err, ErrField::SubCode, Value::integer(info.subCode));
    setErrorField(err, ErrField::SubSystem, Value::string(info.subsystem));
    // launchError adds one before it runs the block, so a handler sees 1 on the first launch and 2
    // when the same object is launched again.
    setErrorField(err, ErrField::Tries, Value::integer(0));

    // The place recorded is where the object is made, not where it is launched. With no frame
    // active the names are empty and the line is 0.
    Frame* inner = r.frameAt(0);
    setErrorField(err, ErrField::ModuleName, Value::string(inner ? inner->module : std::string_view()));
    setErrorField(err, ErrField::ProcName, Value::string(inner ? inner->name : std::string_view()));
    setErrorField(err, ErrField::ProcLine, Value::integer(inner ? inner->line : 0));
    setErrorField(err, ErrField::CallStack, captureCallStack());
    return err;
}

const Value& errorField(const Value& err, ErrField f) {
    Value* slot = fieldSlot(err, f);
    return slot ? *slot : nilValue();
}

// The write goes to the object behind `err`, so whoever else holds that object sees it; this is
// why a const Value is enough. Without a matching slot the value is dropped silently.
void setErrorField(const Value& err, ErrField f, Value v) {
    if (Value* slot = fieldSlot(err, f)) *slot = std::move(v);
}

// Tries, the procedure fields and the captured call stack have no place in ErrorInfo. Passing the
// result to newError therefore gives an object with Tries at 0 and a newly captured stack.
ErrorInfo errorInfo(const Value& err) {
    ErrorInfo info;
    if (ArrayData* args = errorField(err, ErrField::Args).deref().arr()) info.args = args->items;
    info.canDefault = flag(err, ErrField::CanDefault);
    info.canRetry = flag(err, ErrField::CanRetry);
    info.canSubstitute = flag(err, ErrField::CanSubstitute);
    info.cargo = errorField(err, ErrField::Cargo).deref();
    info.description = textField(err, ErrField::Description);
    info.fileName = textField(err, ErrField::FileName);
    info.genCode = intField(err, ErrField::GenCode);
    info.operation = textField(err, ErrField::Operation);
    info.osCode = intField(err, ErrField::OsCode);
    info.severity = intField(err, ErrField::Severity);
    info.subCode = intField(err, ErrField::SubCode);
    info.subsystem = textField(err, ErrField::SubSystem);
    return info;
}

ErrorOutcome launchError(const Value& err) {
    Runtime& r = runtime();
    // Counted before the block runs, so that the handler can read the current attempt and give up
    // after a number of them.
    setErrorField(err, ErrField::Tries, Value::integer(errorField(err, ErrField::Tries).asInt64() + 1));

    Value block = r.errorBlock;   // held: the block may install another one while it runs
    // The text carries the stack captured when the error was made; fatalError then logs the stack
    // of this moment as well, and the two can differ.
    if (!block.deref().isBlock()) fatalError(errorText(err) + "\n" + errorCallStackText(err));
    // With the call stack full the block cannot run (its frame would overflow again).
    if (r.depth() >= kMaxCallDepth) fatalError(errorText(err));
    Value answer = r.evalBlock(block, {err});

    // The flags are read after the block ran: a handler may change them.
    if (flag(err, ErrField::CanSubstitute)) return {ErrorAnswer::Substitute, answer.deref()};
    const Value& a = answer.deref();
    // An answer counts only with its own flag. For example, .T. with CanRetry off matches neither
    // test and reaches the fatal error below, as does any answer that is not logical.
    if (a.isLogical()) {
        if (a.asLogical() && flag(err, ErrField::CanRetry)) return {ErrorAnswer::Retry, Value()};
        if (!a.asLogical() && flag(err, ErrField::CanDefault)) return {ErrorAnswer::Default, Value()};
    }
    fatalError("Error recovery failure: " + errorText(err));
}

// If the handler turns CanSubstitute off and its .T. or .F. is accepted as retry or default, the
// outcome has no value and the result is nil.
Value raiseSubst(ErrorInfo info) {
    info.canSubstitute = true;
    Value err = newError(info);
    return launchError(err).value;
}

// A substituted value (a handler that turned substitution on) counts as taking the default.
bool raiseRetryDefault(const Value& err) { return launchError(err).answer == ErrorAnswer::Retry; }

void throwError(int genCode, int subCode, std::string description, std::string_view operation) {
    ErrorInfo e;
    e.genCode = genCode;
    e.subCode = subCode;
    e.description = std::move(description);
    e.operation = std::string(operation);
    throwError(e);
}

// With the three flags off, any answer from the block already ends the process inside launchError.
// The fatalError here catches the answers that a flag, set in `info` or by the handler, let
// through.
void throwError(const ErrorInfo& info) {
    Value err = newError(info);
    launchError(err);
    fatalError(errorText(err));
}

// Append mode keeps the earlier entries. A log that cannot be opened is skipped without an error,
// so fatalError still goes on to end the process.
void appendErrorLog(const std::string& text) {
    std::ofstream log("error.log", std::ios::app);
    if (log) log << timestampText() << '\n' << text << '\n' << callStackText() << '\n';
}

void fatalError(const std::string& text) {
    // Logged before the choice of exit path, so the entry is attempted even when the process is
    // already ending and the hook is bypassed.
    appendErrorLog(text);
    Runtime& r = runtime();
    if (r.ending) {
        // Inside the exit handlers: calling exit() again would tear the run-time down twice.
        std::fprintf(stderr, "%s\n", text.c_str());
        // _Exit runs no exit handlers and need not flush stdio buffers, so the null argument
        // flushes every open output stream first.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (r.showFatal) {
        // The process ends whatever the hook does.
        try {
            r.showFatal(text);
        } catch (...) {
        }
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    // exit runs the registered exit handlers and static destructors but does not unwind the stack:
    // destructors of locals in the callers do not run.
    std::exit(1);
}

std::string errorText(const ErrorInfo& info) {
    std::string text = info.severity > es::Warning ? "Error " : "Warning ";
    text += info.subsystem.empty() ? "???" : info.subsystem;
    text += '/';
    text += info.subCode ? std::to_string(info.subCode) : "???";
    text += "  " + info.description;
    if (!info.fileName.empty())
        text += ": " + info.fileName;
    else if (!info.operation.empty())
        text += ": " + info.operation;
    if (info.osCode) text += " (DOS Error " + std::to_string(info.osCode) + ")";
    return text;
}

std::string errorText(const Value& err) { return errorText(errorInfo(err)); }

// Reads the live frames, unlike errorCallStackText. A `fromLevel` of 1 leaves out the innermost
// frame, and a negative one counts as 0.
std::string callStackText(int fromLevel) {
    Runtime& r = runtime();
    std::string text;
    for (int level = fromLevel < 0 ? 0 : fromLevel; Frame* fr = r.frameAt(level); ++level)
        text += calledFromLine(fr->name, fr->line);
    return text;
}

ErrorInfo argErrorInfo(int subCode, std::string_view operation, std::vector<Value> args) {
    ErrorInfo info;
    info.genCode = eg::Arg;
    info.subCode = subCode;
    info.description = "Argument error";
    info.operation = std::string(operation);
    info.args = std::move(args);
    info.canSubstitute = true;
    return info;
}

// Only builds the object; the error block does not run until the caller launches it. Substitution
// is already on, so launchError can return the block's answer as the operation's result.
Value argError(int subCode, std::string_view operation, std::vector<Value> args) {
    return newError(argErrorInfo(subCode, operation, std::move(args)));
}

Value noFunctionError(std::string_view name, std::vector<Value> args) {
    ErrorInfo info;
    info.genCode = eg::NoFunc;
    info.subCode = 1001;
    info.description = "Undefined function";
    info.operation = std::string(name);
    info.args = std::move(args);
    info.canSubstitute = true;
    return newError(info);
}

Value raiseNamed(int genCode, int subCode, const char* description, std::string_view operation,
                 std::vector<Value> args) {
    return raiseSubst(namedInfo(genCode, subCode, description, operation, std::move(args)));
}

Value raiseNoVariable(std::string_view name) {
    return raiseNamed(eg::NoVar, 1003, "Variable does not exist", name);
}

Value raiseNoAlias(std::string_view operation, std::vector<Value> args) {
    return raiseNamed(eg::NoAlias, 1002, "Alias does not exist", operation, std::move(args));
}

// Substitution stays off here. Raised through raiseSubst it is turned on; through throwError it
// stays off and the block has to leave by BREAK or QUIT.
ErrorInfo memoryLowInfo(std::string_view operation, std::vector<Value> args) {
    return namedInfo(eg::Mem, 5300, "Memory low", operation, std::move(args));
}

}  // namespace rt
