/*
 * Compiles script text into procedure entries and runs them, with errors routed back to the
 * script's handlers. The run methods feed statements to the compiler through compile, which fills
 * `procedures` and `initExit`; exec then calls the init procedures, one main procedure and the
 * exit procedures by name. Meanwhile prolog and epilog maintain `calls`, the script call stack
 * that procName, procLine and labelError read. An error under exec reaches intercept, which tries
 * a script procedure first, then the recovery block, then the script error block, by default
 * defaultHandler.
 */
#include "script/interpreter.h"

#include <algorithm>
#include <iostream>

#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "script/lexer.h"

namespace script {

namespace {

// Same shape as the result of initExitLists: init indexes first, exit indexes second. Arrays are
// shared by reference, so each call builds new ones.
rt::Value emptyInitExit() { return rt::Value::array(std::vector<rt::Value>{rt::Value::array(), rt::Value::array()}); }

rt::Value textArray(const std::vector<std::string>& names) {
    std::vector<rt::Value> v;
    for (const auto& n : names) v.push_back(rt::Value::string(n));
    return rt::Value::array(std::move(v));
}

std::string entryName(const rt::Value& entry) {
    const auto& f = itemsOf(entry);
    return f.empty() ? std::string() : f[0].str();
}

bool functionExists(std::string_view name) {
    const rt::Symbol* s = rt::runtime().symbols.find(name);
    return s && s->defined();
}

// Restores a holder when the scope ends, also on the way out of an error.
template <class T>
struct Keep {
    T& ref;
    // For a Value holding an array this saves the handle, not the contents. It restores the old
    // list because compile and exec assign other arrays instead of editing the current one.
    T saved;
    explicit Keep(T& r) : ref(r), saved(r) {}
    ~Keep() { ref = std::move(saved); }
};

// A parameter handed to the main procedure: a text that begins with a quote or "[" must be
// one complete literal and is passed as the literal's value; any other value goes as it is.
rt::Value mainArgument(const rt::Value& v) {
    if (!v.isString() || v.str().empty()) return v;
    const std::string& s = v.str();
    char open = s.front();
    if (open != '"' && open != '\'' && open != '[') return v;
    char close = open == '[' ? ']' : open;
    // The first closing mark after the opening one must be the last character. `"abc"` passes as
    // abc, while `"a"+"b"` has its first closing mark at index 2 and not at 6, so it is refused,
    // as is a lone quote.
    if (s.size() >= 2 && s.back() == close && s.find(close, 1) == s.size() - 1)
        return rt::Value::string(s.substr(1, s.size() - 2));
    throwPPError(9005, rt::uiText<u8"Parámetro de texto mal formado: debe ser un literal completo">, "Exec", {v});
}

}  // namespace

// The reference points into the array itself, so some Value must keep that array alive while it is
// used. Anything that is not an array yields one shared empty vector.
const std::vector<rt::Value>& itemsOf(const rt::Value& v) {
    static const std::vector<rt::Value> none;
    return v.isArray() ? v.arr()->items : none;
}

Interpreter& interpreter() {
    static Interpreter state;   // module state of the interpreter, one per process
    return state;
}

std::string interpreterVersion() { return std::string("2.0 RC4") + " Compiled: 20171030" + " 10:57:04"; }

Interpreter::Interpreter() {
    procedures = rt::Value::array();
    initExit = emptyInitExit();
    params = rt::Value::array();
    // Both native blocks capture `this`, so the object must stay at its address for as long as
    // either block can be evaluated.
    defaultErrorBlock = rt::nativeBlock([this](rt::Frame& f) { return defaultHandler(f.arg(1)); }, "PP_DEFAULTERROR");
    scriptErrorBlock = defaultErrorBlock;
    interceptBlock = rt::nativeBlock([this](rt::Frame& f) { return intercept(f.arg(1)); }, "RP_RUN_ERR");
}

void Interpreter::ensureStandard() {
    if (standardLoaded) return;
    // Set before the load, so a call made during the load returns at once instead of starting it
    // again.
    standardLoaded = true;
    pp.initStandard();
}

void Interpreter::loadRunRules() {
    ensureStandard();
    if (pp.runLoaded()) return;
    // The defines go in before the run rules are loaded. A name already defined keeps its
    // definition, and names added to runDefines after the load are not picked up here.
    for (const std::string& name : runDefines)
        if (!pp.isDefined(name)) pp.define(name);
    pp.loadRun();
}

// --- compiling ---------------------------------------------------------------------------------

rt::Value Interpreter::errorObject(const PPError& e) const {
    rt::Value err = rt::newError(e.info);
    rt::setErrorField(err, rt::ErrField::ModuleName, rt::Value::string(e.module.empty() ? moduleName : e.module));
    rt::setErrorField(err, rt::ErrField::ProcName, rt::Value::string(compiler.currentProcedure()));
    rt::setErrorField(err, rt::ErrField::ProcLine, rt::Value::integer(e.line));
    return err;
}

// compile makes this check before it touches any state, so the compilation under way keeps its
// procedures and its statement sink.
void Interpreter::refuseNestedCompile() {
    throwPPError(9006, "No se puede compilar un script mientras se compila otro", "Compile");
}

// Does not return: the block's answer is ignored and the break is thrown in any case, also when no
// block is set.
void Interpreter::compileFailure(const rt::Value& err) {
    if (scriptErrorBlock.isBlock()) rt::runtime().evalBlock(scriptErrorBlock, {err});
    throw rt::BreakSignal{err};
}

void Interpreter::compile(const std::string& module, const std::function<void()>& feed, bool bind) {
    // Code that runs while a script compiles (a static initialiser) cannot start another
    // compilation: the one under way would lose its procedures.
    if (compiling) refuseNestedCompile();
    ensureStandard();
    // New arrays, not cleared ones: the run methods hold the previous arrays in a Keep, and
    // clearing would empty the list they mean to restore.
    procedures = rt::Value::array();
    initExit = emptyInitExit();
    params = rt::Value::array();
    compiler.reset();
    compiler.setModule(module);
    compiling = true;
    pp.setStatementSink([this](const std::string& stmt, int line) { compiler.compileLine(stmt, line); });
    // Declared outside the try, so `compiling` is still true while the catch clauses run the error
    // block; it drops when the function is left, by return or by throw.
    struct Done {
        Interpreter& in;
        ~Done() {
            in.compiling = false;
            in.pp.setStatementSink({});
        }
    } done{*this};
    try {
        // This scope ends before a catch clause starts, so the script error block is evaluated
        // outside it.
        rt::ErrorBlockScope scope(rt::breakBlock());
        feed();
        finishCompile();
        // compile does not undo these bindings; their records stay in `dynamic`.
        if (bind) bindProcedureEntries(dynamic, procedures, 1);
    } catch (PPError& e) {
        // Built before the reset, because errorObject asks the compiler which procedure it was
        // working on.
        rt::Value err = errorObject(e);
        compiler.reset();
        compileFailure(err);
    } catch (rt::BreakSignal& b) {
        compiler.reset();
        // A break carrying an object is reported as an error; one carrying any other value passes
        // through unchanged.
        if (b.value.isObject()) compileFailure(b.value);
        throw;
    }
}

// Slot order is a contract with the readers of an entry: 0 name, 1 code, 2 open structures as
// {letter, line}, 3 line, 4 groups of declared names, 5 executing flag, 6 statics, 7 and 8 nil.
// Binding reads slots 0, 1 and 6, and prolog reads slot 4, so moving one means changing them too.
rt::Value procedureEntry(const CompiledProc& p) {
    std::vector<rt::Value> declared, open;
    for (const auto& g : p.declared) declared.push_back(textArray(g));
    for (const OpenStructure& o : p.open)
        open.push_back(rt::Value::array(std::vector<rt::Value>{rt::Value::string(std::string(1, structureLetter(o.kind))),
                                                               rt::Value::integer(o.line)}));
    return rt::Value::array(std::vector<rt::Value>{
        rt::Value::string(p.name), rt::Value::string(p.code), rt::Value::array(std::move(open)),
        rt::Value::integer(p.line), rt::Value::array(std::move(declared)), rt::Value::logical(p.executing),
        rt::Value::array(p.statics), rt::Value(), rt::Value()});
}

// Holds 1-based positions in the procedure list, not names. A plain procedure followed by an init
// and an exit one gives {{2}, {3}}.
rt::Value initExitLists(const std::vector<CompiledProc>& procs) {
    std::vector<rt::Value> inits, exits;
    for (size_t i = 0; i < procs.size(); ++i) {
        if (procs[i].kind == ProcKind::Init) inits.push_back(rt::Value::integer(static_cast<int64_t>(i + 1)));
        if (procs[i].kind == ProcKind::Exit) exits.push_back(rt::Value::integer(static_cast<int64_t>(i + 1)));
    }
    return rt::Value::array(std::vector<rt::Value>{rt::Value::array(std::move(inits)), rt::Value::array(std::move(exits))});
}

void Interpreter::finishCompile() {
    std::vector<CompiledProc> procs = compiler.finish();
    std::vector<rt::Value> entries;
    // Entries keep the compiler's order, which the positions from initExitLists depend on.
    for (const CompiledProc& p : procs) entries.push_back(procedureEntry(p));
    procedures = rt::Value::array(std::move(entries));
    initExit = initExitLists(procs);
}

// --- running -----------------------------------------------------------------------------------

rt::Value Interpreter::runFile(const std::string& file, const rt::Value& args, const std::string& outputExt,
                               bool keepBlankLines) {
    // A script run from a running script leaves the caller's procedure list as it was.
    Keep<rt::Value> keepProcs(procedures), keepLists(initExit);
    std::string keptModule = moduleName;
    try {
        loadRunRules();
    } catch (PPError& e) {
        compileFailure(errorObject(e));
    }
    std::string name = file;
    {
        // The extension is looked for after the last separator, so a dot in a directory name does
        // not count: `lib.v1/test` becomes `lib.v1/test.prg`, and `test.txt` stays as it is.
        size_t slash = name.find_last_of("/\\:");
        std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
        if (base.find('.') == std::string::npos) name += ".prg";
    }
    moduleName = name;
    Keep<std::string> restore(moduleName);
    // The Keep was made after the new name was assigned, so what it saved is replaced by the
    // caller's module name. That is the name put back at the end.
    restore.saved = keptModule;
    PreprocessOptions opt;
    opt.keepBlankLines = keepBlankLines;
    compile(name, [&] { pp.processFile(name, opt, outputExt); });
    // Local copies of the handles: exec assigns `procedures`, and a nested run replaces both
    // members, while exec still reads its arguments.
    rt::Value procs = procedures, lists = initExit;
    rt::Value result = exec(procs, lists, itemsOf(procs).size(), args);
    pp.clearLibraryLoaded();
    return result;
}

rt::Value Interpreter::runText(const std::string& text, bool preprocess, const rt::Value& args) {
    // A script run from a running script leaves the caller's procedure list as it was.
    Keep<rt::Value> keepProcs(procedures), keepLists(initExit);
    try {
        loadRunRules();
    } catch (PPError& e) {
        compileFailure(errorObject(e));
    }
    compile(moduleName, [&] {
        if (preprocess) {
            pp.processText(text, {}, 1, moduleName);
            return;
        }
        // Already in statement form: CR removed, TABs as blanks, ";" ends a line (outside strings).
        std::string clean;
        for (char c : text)
            if (c != '\r') clean += c == '\t' ? ' ' : c;
        int lineNo = 0;
        size_t start = 0;
        while (start <= clean.size()) {
            size_t nl = clean.find('\n', start);
            std::string line = clean.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            ++lineNo;
            try {
                for (const std::string& stmt : splitStatements(line)) compiler.compileStatement(stmt, lineNo);
            } catch (PPError& e) {
                // This path bypasses the preprocessor, so the line number and module are handed to
                // the error here.
                locate(e, lineNo, moduleName);
                throw;
            }
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    });
    rt::Value procs = procedures, lists = initExit;
    return exec(procs, lists, itemsOf(procs).size(), args);
}

rt::Value Interpreter::runLines(const rt::Value& lines, const rt::Value& args) {
    // A script run from a running script leaves the caller's procedure list as it was.
    Keep<rt::Value> keepProcs(procedures), keepLists(initExit);
    compile(moduleName, [&] {
        const auto& items = itemsOf(lines);
        for (size_t i = 0; i < items.size(); ++i)
            if (!items[i].isNil()) compiler.compileLine(items[i].str(), static_cast<int>(i + 1));
    });
    rt::Value procs = procedures, lists = initExit;
    return exec(procs, lists, itemsOf(procs).size(), args);
}

// Runs the inits, then the first procedure from `start` on that is neither init nor exit, then the
// exits, and returns the main procedure's result. Calls go through the runtime by name, so the
// procedures must be bound beforehand. `count` is cut to the list's size and a `start` of 0 means
// 1.
rt::Value Interpreter::exec(const rt::Value& procs, const rt::Value& lists, size_t count, const rt::Value& args,
                            size_t start) {
    rt::Runtime& rt = rt::runtime();
    Keep<rt::Value> keepProcs(procedures);
    Keep<rt::Value> keepParams(params);
    params = args.isArray() ? args : rt::Value::array();
    procedures = procs;
    if (start == 0) start = 1;
    const auto& entries = itemsOf(procs);
    count = std::min(count, entries.size());
    // The conditional copies a handle into a temporary, but the vector belongs to the array that
    // `lists` keeps alive, so the reference outlasts the statement.
    const auto& inits = itemsOf(itemsOf(lists).size() > 0 ? itemsOf(lists)[0] : rt::Value());
    const auto& exits = itemsOf(itemsOf(lists).size() > 1 ? itemsOf(lists)[1] : rt::Value());
    auto listed = [](const std::vector<rt::Value>& l, size_t i) {
        return std::any_of(l.begin(), l.end(), [&](const rt::Value& v) { return static_cast<size_t>(v.asInt64()) == i; });
    };
    auto callIndex = [&](const rt::Value& v) {
        size_t i = static_cast<size_t>(v.asInt64());
        // Index 0 and indexes past the end are ignored. A negative number becomes a huge size_t
        // and fails the upper test.
        if (i >= 1 && i <= entries.size()) rt.call(entryName(entries[i - 1]));
    };
    rt::Value result;
    try {
        rt::ErrorBlockScope scope(interceptBlock);
        for (const rt::Value& v : inits) callIndex(v);
        for (size_t i = start; i <= count; ++i) {
            if (listed(inits, i) || listed(exits, i)) continue;
            std::vector<rt::Value> callArgs;
            for (const rt::Value& a : itemsOf(params)) callArgs.push_back(mainArgument(a));
            result = rt.call(entryName(entries[i - 1]), std::span<const rt::Value>(callArgs));
            // One main procedure per run; those after it run when something calls them. With three
            // entries and lists {{1}, {3}}, entry 1 runs as init, the loop skips it and calls
            // entry 2, then entry 3 runs as exit.
            break;
        }
        for (const rt::Value& v : exits) callIndex(v);
    } catch (rt::BreakSignal& b) {
        // Relabels the error with the first call-stack level that names a procedure of this run,
        // compared in upper case. Without such a level the error keeps its fields, and the break
        // goes on either way.
        if (b.value.isObject() && b.value.obj()->cls && rt::errorField(b.value, rt::ErrField::CallStack).isArray()) {
            for (const rt::Value& level : itemsOf(rt::errorField(b.value, rt::ErrField::CallStack))) {
                const auto& l = itemsOf(level);
                if (l.empty()) continue;
                std::string name = rt::upperName(l[0].str());
                bool ours = std::any_of(entries.begin(), entries.end(),
                                        [&](const rt::Value& e) { return rt::upperName(entryName(e)) == name; });
                if (!ours) continue;
                rt::setErrorField(b.value, rt::ErrField::ModuleName, rt::Value::string(moduleName));
                rt::setErrorField(b.value, rt::ErrField::ProcName, rt::Value::string(name));
                rt::setErrorField(b.value, rt::ErrField::ProcLine, l.size() > 1 ? l[1] : rt::Value::integer(0));
                break;
            }
        }
        throw;
    }
    return result;
}

// --- procedure prolog and epilog ---------------------------------------------------------------

void Interpreter::pruneCalls(int frames) {
    while (!calls.empty() && calls.back().frames > frames) calls.pop_back();
}

void Interpreter::prolog(const rt::Value& entry) {
    rt::Runtime& rt = rt::runtime();
    int frames = rt.depth() - 1;   // the procedure's frame, below PCODEPROLOG's
    // One less than the procedure's own frame count, so a leftover record at the same depth goes
    // too. With frames = 5, a record at 5 belongs to an earlier call and only those up to 4 can be
    // callers.
    pruneCalls(frames - 1);
    ScriptCall call;
    call.name = entryName(entry);
    call.frames = frames;
    call.entry = entry;
    // The new record is not pushed yet, so the back of `calls` is still the caller.
    if (!calls.empty()) {
        const auto& f = itemsOf(calls.back().entry);
        if (f.size() > 4) {
            const auto& groups = itemsOf(f[4]);
            for (size_t g : {size_t(kLocalParams), size_t(kLocals), size_t(kStatics)}) {
                if (g >= groups.size()) continue;
                for (const rt::Value& n : itemsOf(groups[g])) {
                    bool found = false;
                    // A callee may assign memory variables with the same names as the caller's.
                    // Saving those found here lets epilog put them back; names without a variable
                    // are not recorded.
                    rt::Value v = rt.memvars.get(n.str(), &found);
                    if (found) call.callerValues.emplace_back(n.str(), v);
                }
            }
        }
    }
    calls.push_back(std::move(call));
}

void Interpreter::epilog(const rt::Value&) {
    rt::Runtime& rt = rt::runtime();
    // Keeps the record at the procedure's own depth, which prolog would have dropped, because it
    // is the one popped next.
    pruneCalls(rt.depth() - 1);
    if (calls.empty()) return;
    ScriptCall call = std::move(calls.back());
    calls.pop_back();
    // If the caller's X was 1 at the prolog, it is 1 again here, whatever the callee assigned to
    // it.
    for (auto& [name, value] : call.callerValues) rt.memvars.assign(name, value);
}

std::string Interpreter::procName(int level) {
    pruneCalls(rt::runtime().depth() - 1);
    if (level < 0 || static_cast<size_t>(level) >= calls.size()) return {};
    // Level 0 is the latest call: with MAIN and then SUB recorded, level 0 gives SUB and level 1
    // MAIN. Level 2 gives the empty name that ends the loop in errorMessage.
    return calls[calls.size() - 1 - static_cast<size_t>(level)].name;
}

int Interpreter::procLine(int level) {
    rt::Runtime& rt = rt::runtime();
    pruneCalls(rt.depth() - 1);
    if (level < 0 || static_cast<size_t>(level) >= calls.size()) return 0;
    const ScriptCall& c = calls[calls.size() - 1 - static_cast<size_t>(level)];
    // frameAt counts down from the top while the record counts up from the bottom. At depth 7 a
    // record with 5 frames is found at level 2, and its line is read live from the frame.
    rt::Frame* f = rt.frameAt(rt.depth() - c.frames);
    return f ? static_cast<int>(f->line) : 0;
}

// --- errors ------------------------------------------------------------------------------------

void Interpreter::labelError(const rt::Value& err) {
    if (!err.isObject()) return;
    // Prunes with the full depth, not depth - 1, so a record at the current depth is kept.
    pruneCalls(rt::runtime().depth());
    if (calls.empty()) return;
    const ScriptCall& c = calls.back();
    rt::Frame* f = rt::runtime().frameAt(rt::runtime().depth() - c.frames);
    rt::setErrorField(err, rt::ErrField::ModuleName, rt::Value::string(moduleName));
    rt::setErrorField(err, rt::ErrField::ProcName, rt::Value::string(c.name));
    rt::setErrorField(err, rt::ErrField::ProcLine, rt::Value::integer(f ? f->line : 0));
}

// An undefined function that is a procedure of the running script (by module name + name,
// then by name) is called with the error's arguments; its error, if any, is the one to handle.
bool Interpreter::callScriptProcedure(const rt::Value& err, rt::Value& result, rt::Value& next) {
    if (!err.isObject()) return false;
    rt::ErrorInfo e = rt::errorInfo(err);
    if (e.subsystem != "BASE" || e.subCode != 1001) return false;
    const rt::Value* found = nullptr;
    // The module-qualified name is tried against the whole list before the plain name, so a
    // qualified entry wins even if it stands later.
    for (const std::string& want : {rt::upperName(moduleName + e.operation), rt::upperName(e.operation)}) {
        for (const rt::Value& entry : itemsOf(procedures))
            if (rt::upperName(entryName(entry)) == want) { found = &entry; break; }
        if (found) break;
    }
    if (!found) return false;
    // Past nine arguments no call is attempted and the original error breaks out.
    if (e.args.size() > 9) throw rt::BreakSignal{err};
    const auto& f = itemsOf(*found);
    DynList once;
    // The binding lasts for this one call. The destructor undoes it on each way out, including the
    // rethrow below.
    struct Release {
        DynList& list;
        ~Release() { releaseProcedures(list, 0); }
    } release{once};
    try {
        // Counts on slot 6 being present, as procedureEntry builds it.
        bindScriptProcedure(once, f[0].str(), f[1].str(), *found, itemsOf(f[6]));
        result = rt::runtime().call(f[0].str(), std::span<const rt::Value>(e.args));
        return true;
    } catch (rt::BreakSignal& b) {
        if (!b.value.isObject()) throw;
        // The undefined-function error travels in Cargo of the newer one. Returning false with
        // `next` set makes intercept handle the newer error.
        rt::setErrorField(b.value, rt::ErrField::Cargo, err);
        next = b.value;
        return false;
    }
}

rt::Value Interpreter::intercept(const rt::Value& first) {
    rt::Runtime& rt = rt::runtime();
    rt::Value result, err = first;
    // `err` starts as the original error and is replaced when the script procedure was found but
    // failed itself.
    if (callScriptProcedure(first, result, err)) return result;
    // Takes precedence over the script error block. It sees the error before labelError has
    // changed it, and its answer is returned unchecked.
    if (recoveryBlock.isBlock()) return rt.evalBlock(recoveryBlock, {err});
    labelError(err);
    if (!scriptErrorBlock.isBlock()) throw rt::BreakSignal{err};
    rt::Value r = rt.evalBlock(scriptErrorBlock, {err});
    // Read after the block has run, so a change the handler makes to this field counts. A logical
    // answer is accepted for any error, another value only when the error can substitute; a nil
    // answer otherwise ends in a break.
    bool canSubstitute = err.isObject() && rt::errorField(err, rt::ErrField::CanSubstitute).asLogical();
    if (!r.isLogical() && !canSubstitute) {
        if (functionExists("ALERT")) rt.call("ALERT", {rt::Value::string("SCRIPT - Error Recovery Failure!")});
        throw rt::BreakSignal{err};
    }
    return r;
}

rt::Value Interpreter::defaultHandler(const rt::Value& err) {
    rt::Runtime& rt = rt::runtime();
    if (!err.isObject()) throw rt::BreakSignal{err};
    rt::ErrorInfo e = rt::errorInfo(err);
    // The 0 takes the place of the failed division's result, which intercept lets through because
    // CanSubstitute is set.
    if (e.genCode == rt::eg::ZeroDiv && e.canSubstitute) return rt::Value::integer(0);
    if ((e.genCode == 21 && e.osCode == 32 && e.canDefault) || (e.genCode == 40 && e.canDefault)) {
        // No dialog for these errors: the script can test netErr, and the logical false passes
        // intercept's check.
        rt.netErr = true;
        return rt::Value::logical(false);
    }
    std::string text = errorMessage(err);
    std::vector<rt::Value> choices{rt::Value::string("Quit")};
    if (e.canRetry) choices.push_back(rt::Value::string("Retry"));
    if (e.canDefault) choices.push_back(rt::Value::string("Default"));
    int chosen = 0;
    if (functionExists("ALERT")) {
        // Repeated while the dialog is closed without a choice; a host without a screen
        // answers 0 at once and is taken as "Quit" rather than waiting for ever.
        for (int tries = 0; tries < 3 && chosen == 0; ++tries)
            chosen = static_cast<int>(rt.call("ALERT", {rt::Value::string(text), rt::Value::array(choices)}).asInt64());
    }
    // The choice is compared by text because its number shifts: Default is 2 without Retry and 3
    // with it. A number outside the list counts as Quit.
    std::string pick = chosen >= 1 && static_cast<size_t>(chosen) <= choices.size() ? choices[static_cast<size_t>(chosen) - 1].str() : "Quit";
    if (pick == "Retry") return rt::Value::logical(true);
    if (pick == "Default") return rt::Value::logical(false);
    std::string out = text;
    // errorMessage separates its lines with ";", which the console needs as newlines.
    std::replace(out.begin(), out.end(), ';', '\n');
    std::cerr << out << std::endl;
    rt.exitCode = 1;
    throw rt::BreakSignal{err};
}

// One-line form: the description is cut at its first ";" and the module loses its directory, as in
// `Error BASE/1001 Text [test.prg->MAIN(12)]`. A break value that is not an object is shown after
// BREAK.
std::string errorLine(const rt::Value& err) {
    if (!err.isObject()) return "BREAK " + rt::valueText(err);
    rt::ErrorInfo e = rt::errorInfo(err);
    std::string module = rt::errorField(err, rt::ErrField::ModuleName).str();
    size_t slash = module.find_last_of("/\\:");
    if (slash != std::string::npos) module = module.substr(slash + 1);
    return "Error " + e.subsystem + "/" + std::to_string(e.subCode) + " " +
           e.description.substr(0, e.description.find(';')) + " [" + module + "->" +
           rt::errorField(err, rt::ErrField::ProcName).str() + "(" +
           std::to_string(rt::errorField(err, rt::ErrField::ProcLine).asInt64()) + ")]";
}

std::string errorMessage(const rt::Value& err) {
    rt::Runtime& rt = rt::runtime();
    if (!err.isObject() || !rt::errorField(err, rt::ErrField::SubSystem).isString()) {
        // Level 1 is the frame below the current one, so the message names whoever passed the
        // wrong argument.
        rt::Frame* caller = rt.frameAt(1);
        return "PP_ERRORMESSAGE: Argument is not an Error object. From: " +
               std::string(caller ? caller->name : "") + "(" + std::to_string(caller ? caller->line : 0) + ")";
    }
    rt::ErrorInfo e = rt::errorInfo(err);
    std::string text = e.severity > 1 ? "Error " : "Warning ";
    text += e.subsystem.empty() ? "???" : e.subsystem;
    text += e.subCode ? "/" + std::to_string(e.subCode) : "/???";
    text += ";Description: " + e.description;
    if (!e.fileName.empty()) text += ";Offending file: " + e.fileName;
    text += ";Operation: " + e.operation;
    if (e.osCode) text += ";DOS Error: " + std::to_string(e.osCode);
    std::string pad(text.size() < 40 ? 2 : 2, ' ');
    if (!e.args.empty()) {
        text += ";Arguments:";
        // Arguments are dereferenced for both type and text, so one passed by reference shows its
        // target.
        for (size_t i = 0; i < e.args.size(); ++i)
            text += ";" + pad + "#" + std::to_string(i + 1) + " Type: " + std::string(1, e.args[i].deref().typeLetter()) +
                    " -> " + rt::valueText(e.args[i].deref());
    }
    std::string module = rt::errorField(err, rt::ErrField::ModuleName).str();
    std::string proc = rt::errorField(err, rt::ErrField::ProcName).str();
    int64_t line = rt::errorField(err, rt::ErrField::ProcLine).asInt64();
    // An error caught inside the script (TRY) never met the interception: the script is the module.
    if (module.empty() && !interpreter().procName(0).empty()) module = interpreter().moduleName;
    text += ";Error at: " + (module.empty() ? std::string("Unspecified module") : module) + "->" +
            (proc.empty() ? std::string("No explicit Procedure") : proc) + "(" + std::to_string(line) + ")";
    Interpreter& in = interpreter();
    // Script procedures come first, until procName returns an empty name. The runtime's own frames
    // follow, marked with "*", so a procedure can appear in both lists.
    for (int level = 0;; ++level) {
        std::string name = in.procName(level);
        if (name.empty()) break;
        text += ";Called from " + name + "(" + std::to_string(in.procLine(level)) + ")";
    }
    // Starts at 1 to leave out the current frame and stops when frameAt returns null.
    for (int level = 1; rt::Frame* f = rt.frameAt(level); ++level)
        text += ";*Called from " + std::string(f->name) + "(" + std::to_string(f->line) + ")";
    return text;
}

}  // namespace script
