// The class TInterpreter: script text held in memory, compiled in pieces and run, with its
// own rule tables and its own bindings of procedure names.
#include "script/tinterpreter.h"

#include <map>

#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/frame.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"

namespace script {

namespace {

using rt::Frame;
using rt::Value;

// What an object keeps that is no run-time value: its rule tables and its bindings.
struct ObjectState {
    // The preprocessor is shared, so the rules as they stood after this object's last text are
    // copied here and put back before its next one.
    RuleTables tables;
    // Stays false until a text has been preprocessed without error; before that there is nothing
    // to put back.
    bool haveTables = false;
    // Tell which rule sets were loaded when the tables were saved. They travel with the tables so
    // that setLoaded matches them.
    bool run = false, cls = false, lx = false;
    // The procedure names this object has bound. Run adds to it and the destructor releases it.
    DynList dynamic;
};

// Keyed by the object's heap address. References into a std::map survive the insertion and removal
// of other entries, which matters because Compile and Run hold one while other code runs.
std::map<const void*, ObjectState>& states() {
    static std::map<const void*, ObjectState> s;   // module state of the interpreter, one per process
    return s;
}

// Creates an empty entry on first use. The destructor must remove it, or a later object at the
// same address would inherit old rules and bindings.
ObjectState& stateOf(const Value& self) { return states()[self.heap()]; }

Value get(const Value& self, const char* name) { return rt::send(self, name, {}); }
// Assignment is a message named after the member with a leading underscore, so "CTEXT" is set
// through "_CTEXT".
void put(const Value& self, const char* name, Value v) { rt::send(self, std::string("_") + name, {std::move(v)}); }

// Gives the array's own elements, so a push_back through the result changes the array itself. The
// array must be held elsewhere while the reference is used. For a value that is no array the
// result is a shared empty list, cleared on each call, so anything added there is lost.
std::vector<Value>& items(const Value& v) {
    static std::vector<Value> none;
    none.clear();
    return v.isArray() ? v.arr()->items : none;
}

// Accepts LF and CRLF line ends. "a\r\n\r\nb\r\n" gives "a", "" and "b": blank lines inside are
// kept so that positions match line numbers, and a final line end adds no extra line.
std::vector<Value> splitLines(const std::string& text) {
    std::vector<Value> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(Value::string(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Builds the error without raising it; callers throw it in a BreakSignal. The procedure line is
// set to 0, as the error belongs to no script line.
Value interpreterError(const char* subsystem, int subCode, const char* description) {
    rt::ErrorInfo e;
    e.subsystem = subsystem;
    e.subCode = subCode;
    e.description = description;
    Value err = rt::newError(e);
    rt::setErrorField(err, rt::ErrField::ProcLine, Value::integer(0));
    return err;
}

Value mNew(Frame& f) {
    Value self = f.self();
    const rt::ClassDef* c = self.obj()->cls;
    // Class data 0 is the counter g_nID, shared by all objects of the class. It starts at 0, so
    // the first object gets number 1 and, unless a string is passed, the name "TInterpreter1".
    int64_t id = c->classData.empty() ? 1 : c->classData[0].asInt64() + 1;
    if (!c->classData.empty()) const_cast<rt::ClassDef*>(c)->classData[0] = Value::integer(id);
    put(self, "NID", Value::integer(id));
    put(self, "CNAME", f.arg(1).isString() ? f.arg(1) : Value::string("TInterpreter" + std::to_string(id)));
    stateOf(self);
    return self;
}

Value mAddLine(Frame& f) {
    Value self = f.self();
    put(self, "CTEXT", Value::string(get(self, "CTEXT").str() + f.arg(1).str() + "\r\n"));
    // The text gets a line end but the list gets the bare line, so both describe the same source.
    // The element goes straight into the object's array.
    items(get(self, "ACLINES")).push_back(Value::string(f.arg(1).str()));
    return self;
}

// Replaces or extends the pending text. Nothing is put between the pieces, so appending "b" to "a"
// gives "ab"; the caller supplies line ends.
Value setText(Frame& f, bool append) {
    Value self = f.self();
    std::string text = append ? get(self, "CTEXT").str() + f.arg(1).str() : f.arg(1).str();
    put(self, "CTEXT", Value::string(text));
    if (f.has(2)) put(self, "NSTARTLINE", Value::integer(f.arg(2).asInt64()));
    // The line list is rebuilt from the text already compiled plus the pending text, so GetLine
    // counts through both.
    std::string all = get(self, "CCOMPILEDTEXT").str() + text;
    put(self, "ACLINES", Value::array(splitLines(all)));
    return self;
}
Value mAddText(Frame& f) { return setText(f, true); }
Value mSetScript(Frame& f) { return setText(f, false); }

Value mGetPPO(Frame& f) { return get(f.self(), "CPPED"); }

// Compiles the pending text; true, false or (when wanted) the error object.
Value compileObject(const Value& self) {
    Interpreter& in = interpreter();
    std::string text = get(self, "CTEXT").str();
    // With nothing pending the result is false and the object is left unchanged.
    if (text.empty()) return Value::logical(false);
    // The interpreter is a single shared object, so a compilation must not start inside another
    // one.
    if (in.compiling) in.refuseNestedCompile();
    ObjectState& st = stateOf(self);
    Value procs = get(self, "ACOMPILEDPROCS");
    // The number of procedures from earlier pieces. Zero means a fresh start with the standard
    // rules; otherwise the new code is added to what is there.
    size_t already = procs.isArray() ? procs.arr()->size() : 0;
    int startLine = static_cast<int>(get(self, "NSTARTLINE").asInt64());
    if (startLine < 1) startLine = 1;
    Value failure;
    try {
        // Run-time errors inside this scope break to the catch below instead of reaching the error
        // block that was in force.
        rt::ErrorBlockScope scope(rt::breakBlock());
        if (already == 0) {
            in.pp.initStandard();
            in.standardLoaded = true;
            in.loadRunRules();
            put(self, "CCOMPILEDTEXT", Value::string(""));
            put(self, "CPPED", Value::string(""));
            put(self, "NCOMPILEDLINES", Value::integer(0));
            if (!procs.isArray()) procs = Value::array();
            put(self, "AINITEXIT", Value::array(std::vector<Value>{Value::array(), Value::array()}));
        } else if (st.haveTables) {
            // Other work may have changed the shared tables since, so this object's own rules are
            // put back before more of its text is read.
            in.pp.tables() = st.tables;
            in.pp.setLoaded(st.run, st.cls, st.lx);
        }
        std::string name = get(self, "CNAME").str();
        in.moduleName = name;
        std::vector<std::string> out;
        try {
            out = in.pp.processText(text, {}, startLine, name);
        } catch (PPError& e) {
            in.compileFailure(in.errorObject(e));
        }
        // Saved as soon as the text is preprocessed, so rules defined in one piece also apply to
        // the next.
        st.tables = in.pp.tables();
        st.haveTables = true;
        st.run = in.pp.runLoaded();
        st.cls = in.pp.classLoaded();
        st.lx = in.pp.libraryLoaded();
        std::string ppText;
        for (const auto& l : out) ppText += l + "\r\n";
        put(self, "CPPED", Value::string(get(self, "CPPED").str() + ppText));
        std::vector<Value> acPPed = items(get(self, "ACPPED"));
        for (const auto& l : out) acPPed.push_back(Value::string(l));
        put(self, "ACPPED", Value::array(acPPed));

        // Skips leading entries that are empty or hold just spaces, so the test below sees the
        // first real statement.
        size_t first = 0;
        while (first < out.size() && out[first].find_first_not_of(' ') == std::string::npos) ++first;
        if (first == out.size()) throw rt::BreakSignal{interpreterError("TInterpreter", 1003, "Nothing to compile")};
        // Code added later that does not begin with a procedure needs one to live in. The header
        // goes in front of the statement on the same line, as in "PP_PROC Implied_Main1;", so no
        // line number shifts. The number comes from class data 1, shared by all objects, which
        // keeps the names distinct.
        if (already > 0 && out[first].rfind("PP_PROC", 0) != 0) {
            const rt::ClassDef* c = self.obj()->cls;
            int64_t n = c->classData.size() > 1 ? c->classData[1].asInt64() + 1 : 1;
            if (c->classData.size() > 1) const_cast<rt::ClassDef*>(c)->classData[1] = Value::integer(n);
            out[first] = "PP_PROC Implied_Main" + std::to_string(n) + ";" + out[first];
        }
        in.compile(name, [&] {
            for (size_t i = first; i < out.size(); ++i)
                if (!out[i].empty()) in.compiler.compileLine(out[i], static_cast<int>(i) + startLine);
        }, false);
        // Append the new procedures and their INIT/EXIT indexes.
        std::vector<Value> all = items(procs);
        Value lists = get(self, "AINITEXIT");
        std::vector<Value> inits = items(items(lists).size() > 0 ? items(lists)[0] : Value());
        std::vector<Value> exits = items(items(lists).size() > 1 ? items(lists)[1] : Value());
        // The new indexes count from the start of this piece. With 3 procedures already present,
        // new index 1 becomes 4.
        for (const Value& v : items(items(in.initExit)[0])) inits.push_back(Value::integer(v.asInt64() + static_cast<int64_t>(already)));
        for (const Value& v : items(items(in.initExit)[1])) exits.push_back(Value::integer(v.asInt64() + static_cast<int64_t>(already)));
        for (const Value& e : items(in.procedures)) all.push_back(e);
        put(self, "ACOMPILEDPROCS", Value::array(all));
        put(self, "AINITEXIT", Value::array(std::vector<Value>{Value::array(inits), Value::array(exits)}));
    } catch (rt::BreakSignal& b) {
        failure = b.value;
    }
    if (!failure.isNil()) {
        // Marks the object as failed. Run tests for a negative count and refuses, even when
        // procedures from earlier pieces exist.
        put(self, "NCOMPILEDLINES", Value::integer(-1));
        if (!get(self, "BWANTSERROROBJECT").asLogical()) {
            // Cleared before the error block runs, so the faulty text is not compiled again even
            // if the block does not return here.
            put(self, "CTEXT", Value::string(""));
            rt::runtime().evalBlock(rt::runtime().errorBlock, {failure});
            return Value::logical(false);
        }
        put(self, "CTEXT", Value::string(""));
        return failure;
    }
    // The text moves from pending to compiled only on success. Clearing it keeps a later Run from
    // compiling it twice.
    put(self, "CCOMPILEDTEXT", Value::string(get(self, "CCOMPILEDTEXT").str() + text));
    put(self, "NCOMPILEDLINES", Value::integer(static_cast<int64_t>(items(get(self, "ACLINES")).size())));
    put(self, "CTEXT", Value::string(""));
    return Value::logical(true);
}

Value mCompile(Frame& f) { return compileObject(f.self()); }

Value mRun(Frame& f) {
    Value self = f.self();
    Interpreter& in = interpreter();
    Value failure;
    Value result;
    try {
        if (!get(self, "CTEXT").str().empty()) {
            Value r = compileObject(self);
            // An object is the error itself, returned when bWantsErrorObject is set. A plain false
            // goes on to the check below, where the negative line count stops it.
            if (r.isObject()) throw rt::BreakSignal{r};
        }
        Value procs = get(self, "ACOMPILEDPROCS");
        size_t count = procs.isArray() ? procs.arr()->size() : 0;
        if (count == 0 || get(self, "NCOMPILEDLINES").asInt64() < 0)
            throw rt::BreakSignal{interpreterError("Interpreter", 1003, "Can't execute after compilation error")};
        ObjectState& st = stateOf(self);
        size_t nextDyn = static_cast<size_t>(std::max<int64_t>(1, get(self, "NNEXTDYNPROC").asInt64()));
        // Binds just the procedures added since the last Run. With 3 bound the mark is 4; after
        // two more are compiled, 4 and 5 are bound.
        bindProcedureEntries(st.dynamic, procs, nextDyn);
        put(self, "NNEXTDYNPROC", Value::integer(static_cast<int64_t>(count + 1)));
        Value keepIntercept = in.interceptBlock;
        Value own = get(self, "BINTERCEPTRTEBLOCK");
        if (own.isBlock()) in.interceptBlock = own;
        // Puts the previous intercept block back whenever the scope is left, also by an exception.
        // Without it this object's block would stay in force for other scripts.
        struct Restore {
            Value& holder;
            Value saved;
            ~Restore() { holder = std::move(saved); }
        } restore{in.interceptBlock, keepIntercept};
        std::vector<Value> params(f.slots, f.slots + f.count());
        size_t start = static_cast<size_t>(std::max<int64_t>(1, get(self, "NNEXTSTARTPROC").asInt64()));
        // Moved forward before the run, so the next Run starts with newly added code even if this
        // one fails.
        put(self, "NNEXTSTARTPROC", Value::integer(static_cast<int64_t>(count + 1)));
        std::string keptModule = in.moduleName;
        in.moduleName = get(self, "CNAME").str();
        try {
            result = in.exec(procs, get(self, "AINITEXIT"), count, Value::array(params), start);
        } catch (...) {
            in.moduleName = keptModule;
            throw;
        }
        in.moduleName = keptModule;
    } catch (rt::BreakSignal& b) {
        failure = b.value;
    }
    if (failure.isNil()) return result;
    // The caller either gets the error object as the result or, if that is not wanted, whatever
    // the current error block returns for it.
    if (get(self, "BWANTSERROROBJECT").asLogical()) return failure;
    return rt::runtime().evalBlock(rt::runtime().errorBlock, {failure});
}

Value mRunFile(Frame& f) {
    // All arguments go unchanged to PP_RUN. Neither the text nor the procedures of the object are
    // used.
    std::vector<Value> args(f.slots, f.slots + f.count());
    return rt::runtime().call("PP_RUN", std::span<const Value>(args));
}

Value mSetStaticProcedures(Frame& f) {
    // Makes this object's procedures the current ones of the shared interpreter, until something
    // else replaces them.
    interpreter().procedures = get(f.self(), "ACOMPILEDPROCS");
    return f.self();
}

// Lines count from 1. A bad number gives a message string rather than an error: 0 returns "Out of
// range, line:0", and a number past the end reports a missing line. Blanks and tabs around a found
// line are removed.
Value mGetLine(Frame& f) {
    int64_t n = f.arg(1).asInt64();
    if (n < 1) return Value::string("Out of range, line:" + std::to_string(n));
    Value lines = get(f.self(), "ACLINES");
    if (!lines.isArray() || static_cast<size_t>(n) > lines.arr()->size())
        return Value::string("Missing Source line: " + std::to_string(n));
    std::string l = lines.arr()->items[static_cast<size_t>(n) - 1].str();
    size_t b = l.find_first_not_of(" \t");
    size_t e = l.find_last_not_of(" \t");
    return Value::string(b == std::string::npos ? std::string() : l.substr(b, e - b + 1));
}

Value mEvalExpression(Frame& f) {
    std::string expr = f.arg(1).str();
    const Value& args = f.arg(2);
    // With an argument array the expression is taken as a bare name, so "Foo()" is cut to "Foo".
    // Without one the parentheses stay.
    if (args.isArray() && expr.size() >= 2 && expr.compare(expr.size() - 2, 2, "()") == 0) expr.resize(expr.size() - 2);
    try {
        rt::ErrorBlockScope scope(rt::breakBlock());
        return rt::runtime().call("PP_EVAL", {Value::string(rt::upperName(expr)), args,
                                              get(f.self(), "ACOMPILEDPROCS"), Value(), Value::logical(true)});
    } catch (rt::BreakSignal& b) {
        // An error comes back as the ordinary result, so callers must look at the value to tell
        // the two apart.
        return b.value;
    }
}

// The four methods below pass neither the object nor its saved tables to the function they call,
// and return the object so that calls can be chained.
Value callByName(const char* name) { return rt::runtime().call(name, {}); }
Value mClearRules(Frame& f) { callByName("PP_RESETRULES"); return f.self(); }
Value mInitStdRules(Frame& f) { callByName("PP_INITSTD"); return f.self(); }
Value mLoadClass(Frame& f) { callByName("PP_LOADCLASS"); return f.self(); }
Value mLoadLumtrax(Frame& f) { callByName("PP_LOADLX"); return f.self(); }

// The object's procedure names go back to what they were before it bound them.
Value mDestructor(Frame& f) {
    // Uses find instead of stateOf, which would create an entry just to delete it.
    auto it = states().find(f.self().heap());
    if (it == states().end()) return Value();
    // Must come before the erase, because the list of bindings lives in the entry.
    releaseProcedures(it->second.dynamic, 0);
    states().erase(it);
    return Value();
}

}  // namespace

void registerInterpreterClass() {
    rt::ClassBuilder b("TInterpreter");
    // The order matters: mNew uses g_nID as class data 0, and compileObject uses nImpliedMainID as
    // class data 1.
    b.classData("g_nID", "Numeric", Value::integer(0)).classData("nImpliedMainID", "Numeric", Value::integer(0));
    b.data("bInterceptRTEBlock").data("nID").data("cName", "Character", Value::string(""))
        .data("cCompiledText", "Character", Value::string("")).data("nCompiledLines", "Numeric", Value::integer(0))
        .data("nNextStartProc", "Numeric", Value::integer(1)).data("cText", "Character", Value::string(""))
        .data("acLines", "Array", Value::array()).data("acPPed", "Array", Value::array())
        .data("cPPed", "Character", Value::string("")).data("aCompiledProcs", "Array", Value::array())
        .data("aInitExit", "Array", Value::array(std::vector<Value>{Value::array(), Value::array()}))
        .data("bWantsErrorObject", "Logical", Value::logical(true)).data("nStartLine", "Numeric", Value::integer(1))
        .data("aDefRules").data("aDefResults").data("aTransRules").data("aTransResults").data("aCommRules")
        .data("aCommResults").data("lRunLoaded").data("lClsLoaded").data("lLXLoaded")
        .data("nNextDynProc", "Numeric", Value::integer(1)).data("pDynList");
    b.method("New", mNew).method("AddLine", mAddLine).method("AddText", mAddText).method("SetScript", mSetScript)
        .method("GetPPO", mGetPPO).method("Compile", mCompile).method("Run", mRun).method("RunFile", mRunFile)
        .method("SetStaticProcedures", mSetStaticProcedures).method("GetLine", mGetLine)
        .method("EvalExpression", mEvalExpression).method("ClearRules", mClearRules)
        .method("InitStdRules", mInitStdRules).method("LoadClass", mLoadClass).method("LoadLumtrax", mLoadLumtrax);
    // Needed because the map of states lies outside the object and would otherwise keep its entry
    // and its bound names.
    b.destructor(mDestructor);
    b.build();
}

}  // namespace script
