// The interpreter's functions callable by name.
#include <set>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/frame.h"
#include "runtime/library.h"
#include "runtime/program.h"
#include "runtime/runtime.h"
#include "script/dot_flow.h"
#include "script/interpreter.h"
#include "script/lexical.h"
#include "script/pp_main.h"
#include "script/script_class.h"
#include "script/tinterpreter.h"

namespace script {

namespace {

using rt::Frame;
using rt::Value;

Interpreter& in() { return interpreter(); }

// Runs a preprocessor call; its errors go to the script error block and break out.
template <class Fn>
auto preprocessing(Fn fn) -> decltype(fn()) {
    try {
        // The call's own result is handed back unchanged. Only PPError is caught, so a BreakSignal
        // raised inside fn travels on to whoever called the function.
        return fn();
    } catch (PPError& e) {
        in().compileFailure(in().errorObject(e));
    }
}

Value fnRun(Frame& f) {
    // An argument that is missing or not logical counts as true here; only an explicit false turns
    // the option off.
    bool keep = f.arg(4).isLogical() ? f.arg(4).asLogical() : true;
    return in().runFile(f.arg(1).str(), f.arg(2), f.arg(3).str(), keep);
}

Value fnExec(Frame& f) {
    Value procs = f.arg(1);
    // A count given as the third argument wins over the array's length. Without it an array is
    // taken whole, and a value that is not an array gives 0. The start index counts from 1.
    size_t count = f.has(3) ? static_cast<size_t>(f.arg(3).asInt64()) : (procs.isArray() ? procs.arr()->size() : 0);
    size_t start = f.has(5) ? static_cast<size_t>(f.arg(5).asInt64()) : 1;
    return in().exec(procs, f.arg(2), count, f.arg(4), start);
}

Value fnRunText(Frame& f) {
    bool preprocess = f.arg(2).isLogical() ? f.arg(2).asLogical() : true;
    return in().runText(f.arg(1).str(), preprocess, f.arg(3));
}

Value fnRunArray(Frame& f) { return in().runLines(f.arg(1), f.arg(2)); }

// Works in two ways. With a true fifth argument and an array of procedures, it looks for an entry
// whose first element equals the name, ignoring case, and runs it through exec. If none matches,
// or the lookup is not asked for, the name goes to the run-time: as an expression when there is no
// argument array, otherwise as a function to call.
Value fnEval(Frame& f) {
    std::string name = f.arg(1).str();
    const Value& args = f.arg(2);
    const Value& procs = f.arg(3);
    if (f.arg(5).asLogical() && procs.isArray()) {
        const auto& items = procs.arr()->items;
        for (size_t i = 0; i < items.size(); ++i) {
            const Value& e = items[i];
            // Entries that are not arrays, or are empty, are passed over before element 0 is read.
            // Count and start are both the 1-based position, so a match at i = 2 calls exec with 3
            // and 3.
            if (e.isArray() && !e.arr()->items.empty() && rt::upperName(e.arr()->items[0].str()) == rt::upperName(name))
                return in().exec(procs, Value(), i + 1, args, i + 1);
        }
    }
    // Set only for the run-time path and in force until the function returns; the exec path above
    // has already left.
    rt::ErrorBlockScope scope(in().interceptBlock);
    if (!args.isArray()) return rt::evalText(name);
    // At most nine arguments are passed on: an array of 12 gives its first 9, and one of 4 gives
    // all 4. Taking the smaller number also keeps the range inside the array.
    std::vector<Value> list(args.arr()->items.begin(),
                            args.arr()->items.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(9, args.arr()->size())));
    return rt::runtime().call(name, std::span<const Value>(list));
}

Value fnRunInit(Frame& f) {
    // Both arguments are checked before either is emptied, so a bad second argument leaves the
    // first array as it was.
    if (!f.arg(1).isArray() || !f.arg(2).isArray()) throwPPError(9004, "Invalid parameters", "Run-Init");
    f.arg(1).arr()->items.clear();
    f.arg(2).arr()->items.clear();
    preprocessing([] {
        // The flag is set only once initStandard has returned. If loading raises an error,
        // standardLoaded keeps its former value and the run rules are not loaded.
        in().pp.initStandard();
        in().standardLoaded = true;
        in().loadRunRules();
        return 0;
    });
    return Value();
}

Value fnInitStd(Frame&) {
    preprocessing([] {
        in().pp.initStandard();
        in().standardLoaded = true;
        return 0;
    });
    return Value();
}

Value fnLoadRun(Frame&) { preprocessing([] { in().loadRunRules(); return 0; }); return Value(); }
Value fnLoadClass(Frame&) { preprocessing([] { in().pp.loadClass(); return 0; }); return Value(); }
Value fnLoadLx(Frame&) { preprocessing([] { in().pp.loadLibrary(); return 0; }); return Value(); }
Value fnLoadDot(Frame&) { preprocessing([] { in().pp.loadDot(); return 0; }); return Value(); }
Value fnResetRules(Frame&) { in().pp.resetRules(); return Value(); }

// Getter that replaces the value when an argument is given.
Value swap(Frame& f, Value& holder) {
    // The old value is copied before the store, so a script can keep it and put it back later. The
    // test is on the number of arguments, not on their value: passing NIL explicitly replaces the
    // holder too.
    Value old = holder;
    if (f.count() >= 1) holder = f.arg(1);
    return old;
}
Value fnDefaultErrorBlock(Frame& f) { return swap(f, in().defaultErrorBlock); }
Value fnErrorBlock(Frame& f) { return swap(f, in().scriptErrorBlock); }
Value fnInterceptBlock(Frame& f) { return swap(f, in().interceptBlock); }
Value fnRecoveryBlock(Frame& f) { return swap(f, in().recoveryBlock); }
Value fnPPQSelf(Frame& f) { return swap(f, in().self); }
Value fnModuleName(Frame& f) {
    // Does the same as swap, written out because the module name is held as a std::string and not
    // as a Value.
    Value old = Value::string(in().moduleName);
    if (f.count() >= 1) in().moduleName = f.arg(1).str();
    return old;
}

Value fnProcName(Frame& f) { return Value::string(in().procName(static_cast<int>(f.arg(1).asInt64()))); }
Value fnProcLine(Frame& f) { return Value::integer(in().procLine(static_cast<int>(f.arg(1).asInt64()))); }
Value fnErrorMessage(Frame& f) { return Value::string(errorMessage(f.arg(1))); }
Value fnVersion(Frame&) { return Value::string(interpreterVersion()); }

Value fnProlog(Frame& f) { in().prolog(f.arg(1)); return Value(); }
Value fnEpilog(Frame& f) { in().epilog(f.arg(1)); return Value(); }

Value fnReturn(Frame& f) {
    // The result has to be stored before the throw, because the signal carries only a logical true
    // and not the value returned.
    in().scriptResult = f.arg(1);
    throw rt::BreakSignal{Value::logical(true)};
}

Value fnBreak(Frame& f) { throw rt::BreakSignal{f.arg(1)}; }

// Lists of bindings handed to scripts travel as pointers; only lists made here are accepted.
std::set<DynList*>& liveLists() {
    static std::set<DynList*> lists;   // module state of the interpreter, one per process
    return lists;
}

DynList* listOf(const Value& v) {
    // The address is only looked up in the set and not followed, so a pointer that was not made
    // here, or whose list has been released, gives null.
    if (!v.isPointer()) return nullptr;
    auto* p = static_cast<DynList*>(v.ptr());
    return liveLists().count(p) ? p : nullptr;
}

// Binds procedures into the interpreter's shared list, or into a list of the caller's own when the
// third argument is passed by reference. A live list found there is extended; otherwise a new one
// is created, registered, and handed back through the reference. Such a list stays allocated until
// PP_RELEASEDYNPROCEDURES empties it.
Value fnGenDyn(Frame& f) {
    DynList* list = &in().dynamic;
    if (f.isRef(3)) {
        list = listOf(f.arg(3));
        if (!list) {
            list = new DynList;
            liveLists().insert(list);
        }
    }
    // A negative number is raised to 0 before the cast, since as size_t it would turn into a huge
    // one.
    size_t first = bindProcedureEntries(*list, f.arg(1), static_cast<size_t>(std::max<int64_t>(0, f.arg(2).asInt64())));
    if (f.isRef(3)) f.setRef(3, Value::pointer(list));
    return Value::integer(static_cast<int64_t>(first));
}

Value fnReleaseDyn(Frame& f) {
    size_t keep = static_cast<size_t>(std::max<int64_t>(0, f.arg(1).asInt64()));
    // Without a second argument the shared list is meant. A second argument that is not a live
    // list gives null, and the call then does nothing.
    DynList* list = f.count() >= 2 ? listOf(f.arg(2)) : &in().dynamic;
    if (!list) return Value();
    // With 5 records, 3 becomes 2, while 0 and 7 stay as they are.
    if (keep > 0 && keep <= list->records.size()) keep -= 1;   // index nKeep is released too
    releaseProcedures(*list, keep);
    // The shared list belongs to the interpreter and is never deleted here. A list made for a
    // script is freed once empty, leaving the set first so that listOf no longer accepts its
    // address; a reference argument is reset to NIL.
    if (list != &in().dynamic && list->records.empty()) {
        liveLists().erase(list);
        delete list;
        if (f.isRef(2)) f.setRef(2, Value());
    }
    return Value();
}

Value fnSetArrayPrefix(Frame& f) {
    // A value that is not logical leaves the setting alone. The former setting is not returned;
    // GETARRAYPREFIX reads it.
    if (f.arg(1).isLogical()) in().arrayPrefix = f.arg(1).asLogical();
    return Value();
}
Value fnGetArrayPrefix(Frame&) { return Value::logical(in().arrayPrefix); }

Value fnPreproFile(Frame& f) {
    PreprocessOptions opt;
    opt.keepBlankLines = f.arg(3).isLogical() ? f.arg(3).asLogical() : false;
    opt.directivesOnly = f.arg(4).asLogical();
    std::vector<std::string> out = preprocessing([&] {
        // Called inside the wrapper so that errors from loading the standard rules take the same
        // way out as those from the file itself.
        in().ensureStandard();
        return in().pp.processFile(f.arg(1).str(), opt, f.arg(2).str());
    });
    // The lines are appended, so whatever the caller's array already holds stays in front of them.
    if (f.arg(5).isArray())
        for (auto& l : out) f.arg(5).arr()->items.push_back(Value::string(l));
    return Value::logical(true);
}

Value fnPreproLine(Frame& f) {
    std::string out = preprocessing([&] {
        in().ensureStandard();
        return in().pp.processLine(f.arg(1).str(), f.has(2) ? static_cast<int>(f.arg(2).asInt64()) : 1);
    });
    return Value::string(out);
}

Value fnPreproText(Frame& f) {
    PreprocessOptions opt;
    opt.keepBlankLines = f.arg(3).isLogical() ? f.arg(3).asLogical() : false;
    opt.directivesOnly = f.arg(4).asLogical();
    int start = f.has(5) ? static_cast<int>(f.arg(5).asInt64()) : 1;
    std::vector<std::string> out = preprocessing([&] {
        in().ensureStandard();
        return in().pp.processText(f.arg(1).str(), opt, start, f.arg(6).str());
    });
    std::string joined;
    for (size_t i = 0; i < out.size(); ++i) {
        // The separator goes between lines only: "a" and "b" give "a", CR LF, "b" with nothing
        // after the last.
        if (i) joined += "\r\n";
        joined += out[i];
    }
    if (f.arg(2).isArray())
        for (auto& l : out) f.arg(2).arr()->items.push_back(Value::string(l));
    return Value::string(joined);
}

// TEXT ... ENDTEXT: the text goes to the screen, or to a file or the printer instead.
struct TextTarget {
    bool active = false;
    std::vector<Value> saved;   // console, alternate, alternate file, printer
};

TextTarget& textTarget() {
    static TextTarget t;   // module state of the interpreter, one per process
    return t;
}

constexpr int kSetConsole = 17, kSetAlternate = 18, kSetAltFile = 19, kSetPrinter = 23;

// With no value only the setting's number is passed, which reads the setting; with one, SET
// changes it.
Value setValue(int which, std::initializer_list<Value> value = {}) {
    std::vector<Value> args{Value::integer(which)};
    args.insert(args.end(), value.begin(), value.end());
    return rt::runtime().call("SET", std::span<const Value>(args));
}

Value fnTextSave(Frame& f) {
    std::string target = f.arg(1).str();
    TextTarget& t = textTarget();
    // A second call while a redirection is active is ignored. Otherwise the redirected settings
    // would overwrite the saved ones and the original state would be lost.
    if (target.empty() || t.active) return Value();
    t.active = true;
    // All four settings are read before any is changed, in the order in which fnTextRestore
    // indexes them.
    t.saved = {setValue(kSetConsole), setValue(kSetAlternate), setValue(kSetAltFile), setValue(kSetPrinter)};
    if (rt::upperName(target) == "PRINTER") {
        setValue(kSetPrinter, {Value::logical(true)});
    } else {
        // The file is named before alternate output is switched on, so that the output has its
        // target from the start.
        setValue(kSetAltFile, {Value::string(target)});
        setValue(kSetAlternate, {Value::logical(true)});
    }
    setValue(kSetConsole, {Value::logical(false)});
    return Value();
}

Value fnTextRestore(Frame&) {
    TextTarget& t = textTarget();
    // Without a matching save there is nothing in t.saved to index, so the call ends here.
    if (!t.active) return Value();
    t.active = false;
    setValue(kSetConsole, {t.saved[0]});
    setValue(kSetAlternate, {t.saved[1]});
    // The saved file setting may be something other than a string; an empty string is passed then,
    // so SET gets a string either way.
    setValue(kSetAltFile, {t.saved[2].isString() ? t.saved[2] : Value::string("")});
    setValue(kSetPrinter, {t.saved[3]});
    return Value();
}

// At program end the script procedures give their names back.
Value fnReleaseAll(Frame&) {
    releaseProcedures(in().dynamic, 0);
    return Value();
}

}  // namespace

void registerScriptFunctions() {
    registerDotFlowFunctions();
    registerLexicalFunctions();
    registerLineCompileFunctions();
    auto& s = rt::runtime().symbols;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PP_RUN", fnRun}, {"PP_EXEC", fnExec}, {"PP_RUNTEXT", fnRunText}, {"PP_RUNARRAY", fnRunArray},
        {"PP_EVAL", fnEval}, {"PP_RUNINIT", fnRunInit}, {"PP_INITSTD", fnInitStd}, {"PP_LOADRUN", fnLoadRun},
        {"PP_LOADCLASS", fnLoadClass}, {"PP_LOADLX", fnLoadLx}, {"PP_LOADDOT", fnLoadDot},
        {"PP_RESETRULES", fnResetRules}, {"PP_DEFAULTERRORBLOCK", fnDefaultErrorBlock}, {"PP_ERRORBLOCK", fnErrorBlock},
        {"PP_INTERCEPTRTEBLOCK", fnInterceptBlock}, {"PP_RECOVERYBLOCK", fnRecoveryBlock}, {"PP_QSELF", fnPPQSelf},
        {"PP_MODULENAME", fnModuleName}, {"PP_PROCNAME", fnProcName}, {"PP_PROCLINE", fnProcLine},
        {"PP_ERRORMESSAGE", fnErrorMessage}, {"PP_VERSION", fnVersion}, {"PCODEPROLOG", fnProlog},
        {"PCODEEPILOG", fnEpilog}, {"PP__RETURN", fnReturn}, {"PP_BREAK", fnBreak}, {"PP_GENDYNPROCEDURES", fnGenDyn},
        {"PP_RELEASEDYNPROCEDURES", fnReleaseDyn}, {"SETARRAYPREFIX", fnSetArrayPrefix},
        {"GETARRAYPREFIX", fnGetArrayPrefix}, {"PP_PREPROFILE", fnPreproFile}, {"PP_PREPROLINE", fnPreproLine},
        {"PP_PREPROTEXT", fnPreproText}, {"PP_MAIN", ppMain}, {"__TEXTSAVE", fnTextSave},
        {"__TEXTRESTORE", fnTextRestore},
    };
    rt::defineLibrary(kFunctions);
    registerScriptClassFunctions();
    // The class serves as the mark that this part has run: on a repeated call neither the class
    // nor the exit procedure is registered again. The function is defined before its name is given
    // to addExitProcedure.
    if (!rt::runtime().classes.find("TINTERPRETER")) {
        registerInterpreterClass();
        s.defineLibrary("__PP_RELEASEDYNAMIC", fnReleaseAll);
        rt::addExitProcedure("__PP_RELEASEDYNAMIC");
    }
}

}  // namespace script
