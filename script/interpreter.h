// The script interpreter's state and its entries: preprocess, compile, bind and run scripts.
//
// One Interpreter per process (interpreter()); the functions callable by name (PP_RUN,
// PP_EXEC, ...) and the host programs go through it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "script/dyn_procs.h"
#include "script/preprocessor.h"
#include "script/stmt_compiler.h"

namespace script {

// A script procedure running: its name, where its frame is and what it keeps of its caller.
struct ScriptCall {
    std::string name;
    int frames = 0;                 // run-time call depth up to and including its frame
    rt::Value entry;
    std::vector<std::pair<std::string, rt::Value>> callerValues;   // caller's locals and statics
};

class Interpreter {
public:
    Interpreter();

    Preprocessor pp;
    StatementCompiler compiler;
    // PP_COMPILELINE and PARSELINEPCODE: a compiler working for the procedure array a caller
    // keeps (lineTarget) and rewrites after every line.
    StatementCompiler lineCompiler;
    rt::Value lineTarget;
    bool lineCompiling = false;
    DynList dynamic;                       // bindings made without a list of the caller
    rt::Value procedures;                  // entries of the script being compiled or run
    rt::Value initExit;                    // {{INIT indexes}, {EXIT indexes}}
    rt::Value params;
    std::string moduleName;
    std::vector<ScriptCall> calls;         // innermost last
    rt::Value defaultErrorBlock, scriptErrorBlock, interceptBlock, recoveryBlock, self;
    rt::Value scriptResult;                // kept by PP__RETURN
    bool compiling = false;
    bool arrayPrefix = false;
    bool standardLoaded = false;

    // Names defined just before the statement set loads ("WIN" in the Windows program, which
    // adds the ALERT rule).
    std::vector<std::string> runDefines;

    // The standard set once, for the first script.
    void ensureStandard();
    // The statement set once, after the standard set and runDefines.
    void loadRunRules();

    // --- entries ----------------------------------------------------------------------------
    // PP_RUN(cFile, aArgs, cOutputExt, lKeepBlankLines): preprocesses, compiles and runs a script
    // file (".prg" when its name has no extension); its answer.
    rt::Value runFile(const std::string& file, const rt::Value& args, const std::string& outputExt = "",
                      bool keepBlankLines = true);
    rt::Value exec(const rt::Value& procs, const rt::Value& initExit, size_t count, const rt::Value& args,
                   size_t start = 1);
    // Compiles a text (preprocessed or taken as already preprocessed) and runs it.
    rt::Value runText(const std::string& text, bool preprocess, const rt::Value& args);
    rt::Value runLines(const rt::Value& lines, const rt::Value& args);

    // Compiles what `feed` hands to the compiler, then binds the procedures. Errors go to the
    // script error block and break out.
    // With `bind` false the procedures are left for the caller to bind (TInterpreter).
    void compile(const std::string& module, const std::function<void()>& feed, bool bind = true);

    // --- procedure prolog and epilog ------------------------------------------------------------
    void prolog(const rt::Value& entry);
    void epilog(const rt::Value& entry);
    void pruneCalls(int frames);
    std::string procName(int level);
    int procLine(int level);

    // The error of a PPError as an object with the script's line, procedure and module.
    rt::Value errorObject(const PPError& e) const;
    // Hands an error met while preprocessing or compiling to the script error block and
    // breaks out with it.
    [[noreturn]] void compileFailure(const rt::Value& err);
    [[noreturn]] void refuseNestedCompile();
    bool callScriptProcedure(const rt::Value& err, rt::Value& result, rt::Value& next);
    // The interception of run-time errors while a script runs.
    rt::Value intercept(const rt::Value& err);
    // The default handler (the default error block).
    rt::Value defaultHandler(const rt::Value& err);
    // Labels an error with the running script procedure.
    void labelError(const rt::Value& err);

private:
    void finishCompile();
};

Interpreter& interpreter();

// A compiled procedure as the entry scripts see: {name, code, open structures ({kind, line}),
// line, declared names, executable-code flag, static values, caller link, caller locals}.
rt::Value procedureEntry(const CompiledProc& p);
// {{INIT indexes}, {EXIT indexes}} of the procedures.
rt::Value initExitLists(const std::vector<CompiledProc>& procs);

// Registers PP_COMPILELINE and PARSELINEPCODE.
void registerLineCompileFunctions();

// The interpreter's version text.
std::string interpreterVersion();

// The error text of PP_ERRORMESSAGE.
std::string errorMessage(const rt::Value& err);

// One line for an error that left a script (hosts and tests):
// "Error <subsystem>/<subcode> <description up to its first ";"> [<file>-><procedure>(<line>)]".
std::string errorLine(const rt::Value& err);

// Registers the interpreter's functions callable by name, with the preprocessor's.
void registerScriptFunctions();

// The elements of an array value; empty for any other value.
const std::vector<rt::Value>& itemsOf(const rt::Value& v);

}  // namespace script
