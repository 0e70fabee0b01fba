// PP_COMPILELINE and PARSELINEPCODE: the statement compiler driven one line (or statement) at
// a time by a caller that keeps the procedure list and the INIT/EXIT lists itself.
//
// The compiler's own state (open structures, jumps waiting for their target) stays with the
// interpreter, tied to the caller's procedure array:
// - an empty array starts a new compilation (PP_RUNINIT empties both arrays);
// - after every call the array holds the procedures as they stand, those without an open
//   structure already ended, so that PP_GENDYNPROCEDURES can bind them and PP_EXEC run them;
//   the INIT/EXIT lists and nProc (by reference) follow;
// - an error ends the compilation; the array must be emptied to start again.
#include "runtime/error.h"
#include "runtime/frame.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"

namespace script {

namespace {

using rt::Frame;
using rt::Value;

// The compiler for the caller's arrays: a fresh one for an empty array, the one at work for
// the array it is filling.
StatementCompiler& compilerFor(const Value& procs, const Value& lists, const char* operation) {
    Interpreter& in = interpreter();
    if (!procs.isArray() || !lists.isArray()) throwPPError(9004, "Invalid parameters", operation);
    if (procs.arr()->items.empty()) {
        in.lineCompiler.reset();
        in.lineCompiler.setModule(in.moduleName);
        in.lineTarget = procs;
    } else if (in.lineTarget.arr() != procs.arr() || procs.arr()->size() != in.lineCompiler.procedureCount()) {
        throwPPError(9007, rt::uiText<u8"La lista de procedimientos no es la que se está compilando; vacíela para empezar">,
                     operation);
    }
    return in.lineCompiler;
}

// Writes the procedures as they stand into the caller's arrays, entry by entry in place.
size_t mirror(const StatementCompiler& compiler, const Value& procs, const Value& lists) {
    std::vector<CompiledProc> now = compiler.snapshot();
    auto& items = procs.arr()->items;
    for (size_t i = 0; i < now.size(); ++i) {
        Value entry = procedureEntry(now[i]);
        if (i < items.size() && items[i].isArray()) items[i].arr()->items = entry.arr()->items;
        else if (i < items.size()) items[i] = entry;
        else items.push_back(entry);
    }
    lists.arr()->items = initExitLists(now).arr()->items;
    return now.size();
}

// Runs one compiler call for the caller's arrays; an error ends the compilation and goes to
// the script error block, then breaks out.
template <class Fn>
size_t compileFor(const Value& procs, const Value& lists, const char* operation, Fn fn) {
    Interpreter& in = interpreter();
    // A static initialiser compiled here cannot compile into the same arrays meanwhile.
    if (in.lineCompiling) in.refuseNestedCompile();
    StatementCompiler& compiler = compilerFor(procs, lists, operation);
    in.lineCompiling = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{in.lineCompiling};
    try {
        fn(compiler);
    } catch (PPError& e) {
        Value err = in.errorObject(e);
        rt::setErrorField(err, rt::ErrField::ProcName, Value::string(compiler.currentProcedure()));
        compiler.reset();
        in.lineTarget = Value();
        in.compileFailure(err);
    }
    return mirror(compiler, procs, lists);
}

int lineNumber(const Value& v) { return v.isNumber() ? static_cast<int>(v.asInt64()) : 0; }

// PP_COMPILELINE(cLine, nLine, aProcs, aInitExit, @nProc)
Value fnCompileLine(Frame& f) {
    std::string line = f.arg(1).str();
    int lineNo = lineNumber(f.arg(2));
    size_t count = compileFor(f.arg(3), f.arg(4), "PP_COMPILELINE",
                              [&](StatementCompiler& c) { c.compileLine(line, lineNo); });
    if (f.isRef(5)) f.setRef(5, Value::integer(static_cast<int64_t>(count)));
    return Value();
}

// PARSELINEPCODE(cStatement, nLine, nProc, aProcs, aInitExit): nProc is taken as given; the
// compiler knows which procedure it is compiling.
Value fnParseLine(Frame& f) {
    std::string stmt = f.arg(1).str();
    int lineNo = lineNumber(f.arg(2));
    compileFor(f.arg(4), f.arg(5), "PARSELINEPCODE", [&](StatementCompiler& c) { c.compileStatement(stmt, lineNo); });
    return Value();
}

}  // namespace

void registerLineCompileFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PP_COMPILELINE", fnCompileLine}, {"PARSELINEPCODE", fnParseLine},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace script
