/*
 * Turns preprocessed statements into p-code, keeping one state per procedure, of which the last is
 * the one being compiled. compileLine splits a line, evaluates class declarations at once and
 * passes the rest to compileStatement, which starts a procedure, declares names, calls a control
 * statement's handler or compiles plain text, depending on the leading word. finish closes the
 * code of all procedures and empties the compiler, while snapshot does the closing on copies so
 * that compiling can go on.
 */
#include "script/stmt_compiler.h"

#include <cctype>
#include <cstdio>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "script/lexer.h"
#include "script/stmt_text.h"

namespace script {

namespace {

using rt::expr::Op;
using rt::expr::PieceKind;
using stmt_text::parseError;
using stmt_text::startsWithWord;
using stmt_text::trim;

// The cast is needed because std::isalnum is undefined for negative values, which a plain char
// above 127 can have.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string padded(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d", n);
    return buf;
}

// Position of `what` at nesting depth 0 outside strings, or npos.
size_t findTopLevel(std::string_view s, std::string_view what, size_t from = 0) {
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"' || c == '\'') {
            // A string is jumped over whole, so brackets and operators in it do not count. An
            // unclosed one ends the search with npos.
            size_t e = s.find(c, i + 1);
            if (e == std::string_view::npos) return std::string_view::npos;
            i = e;
            continue;
        }
        // Brackets only change the depth and are not compared. In "b[x := 1] := 2" the first ":="
        // lies at depth 1, so the search for ":=" returns 10, the position of the second.
        if (c == '(' || c == '[' || c == '{') ++depth;
        else if (c == ')' || c == ']' || c == '}') --depth;
        else if (depth == 0 && s.compare(i, what.size(), what) == 0) return i;
    }
    return std::string_view::npos;
}

// "name = value" (with ->, [..] and :member steps before the "=") as "name := value".
std::string assignmentForm(std::string_view stmt) {
    size_t i = 0;
    auto skipBlanks = [&] { while (i < stmt.size() && (stmt[i] == ' ' || stmt[i] == '\t')) ++i; };
    auto name = [&] {
        if (i >= stmt.size() || !(std::isalpha(static_cast<unsigned char>(stmt[i])) || stmt[i] == '_')) return false;
        while (i < stmt.size() && isNameChar(stmt[i])) ++i;
        return true;
    };
    if (!name()) return std::string(stmt);
    for (;;) {
        skipBlanks();
        // compare accepts i equal to the length and then simply finds no match, so this needs no
        // bounds test, unlike the stmt[i] tests below.
        if (stmt.compare(i, 2, "->") == 0) {
            i += 2;
            skipBlanks();
            if (!name()) return std::string(stmt);
        } else if (i < stmt.size() && stmt[i] == '[') {
            int depth = 0;
            for (; i < stmt.size(); ++i) {
                if (stmt[i] == '"' || stmt[i] == '\'') {
                    size_t e = stmt.find(stmt[i], i + 1);
                    if (e == std::string_view::npos) return std::string(stmt);
                    i = e;
                } else if (stmt[i] == '[') ++depth;
                else if (stmt[i] == ']' && --depth == 0) { ++i; break; }
            }
        } else if (i < stmt.size() && stmt[i] == ':' && stmt.compare(i, 2, ":=") != 0) {
            ++i;
            skipBlanks();
            if (!name()) return std::string(stmt);
        } else {
            break;
        }
    }
    // Only a single "=" right after the target is rewritten: "a:b[1] = 2" becomes "a:b[1] := 2".
    // "a == b" is a comparison and "a := 1" is already an assignment, so both come back unchanged.
    if (i < stmt.size() && stmt[i] == '=' && (i + 1 >= stmt.size() || stmt[i + 1] != '='))
        return std::string(stmt.substr(0, i)) + ":" + std::string(stmt.substr(i));
    return std::string(stmt);
}

// Arguments of a statement written as a call: "PP__LOCALS( { ... } )" gives "{ ... }".
std::string_view callArgs(std::string_view stmt) {
    // The first "(" and the last ")" are paired, which keeps nested calls whole. Without such a
    // pair the result is empty, and declarationNames refuses it.
    size_t open = stmt.find('(');
    size_t close = stmt.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    return trim(stmt.substr(open + 1, close - open - 1));
}

// The names of a declaration as the statement rules write them: { "a := 1", "b[10]" }.
// Only text literals are taken; the list is never evaluated.
bool declarationNames(std::string_view list, std::vector<std::string>& names) {
    list = trim(list);
    if (list.size() < 2 || list.front() != '{' || list.back() != '}') return false;
    std::string_view in = trim(list.substr(1, list.size() - 2));
    size_t i = 0;
    // An empty list "{}" skips the loop and is valid, with no names. On false, names may already
    // hold the items read before the bad one.
    while (i < in.size()) {
        char q = in[i];
        if (q != '"' && q != '\'') return false;
        size_t close = in.find(q, i + 1);
        if (close == std::string_view::npos) return false;
        names.emplace_back(in.substr(i + 1, close - i - 1));
        i = close + 1;
        while (i < in.size() && in[i] == ' ') ++i;
        if (i == in.size()) break;
        if (in[i] != ',') return false;
        ++i;
        while (i < in.size() && in[i] == ' ') ++i;
    }
    return true;
}

}  // namespace

void StatementCompiler::reset() {
    // The module name is kept; it changes only through setModule.
    procs_.clear();
    tempCount_ = 0;
    evaluated_.clear();
}

void StatementCompiler::compileLine(std::string_view line, int lineNo) {
    std::string_view t = trim(line);
    bool classLine = startsWithWord(t, "_SC_CLASS");
    bool first = true;
    for (const std::string& part : splitStatements(t)) {
        std::string stmt(trim(part));
        bool lead = first;
        first = false;
        // On a class line the leading _SC_CLASS statement is only a marker and is skipped; the
        // statements after it are evaluated below.
        if (stmt.empty() || stmt.rfind("#line", 0) == 0 || (classLine && lead)) continue;
        // Class declarations take effect when compiled, before anything runs.
        if (stmt.rfind("__SC_", 0) == 0 || stmt.rfind("__sc_", 0) == 0 || classLine) {
            evaluateNow(stmt, lineNo);
            continue;
        }
        // Before the first procedure, statics belong to no procedure and are evaluated at once.
        // Later ones go to compileStatement like other declarations.
        if (procs_.empty() && startsWithWord(stmt, "PP_STATICS")) {
            evaluateNow(stmt, lineNo);
            continue;
        }
        compileStatement(stmt, lineNo);
    }
}

void StatementCompiler::evaluateNow(const std::string& stmt, int lineNo) {
    // Recorded before it is evaluated, so a statement that fails is in the list as well.
    evaluated_.push_back(stmt);
    // With this block a run-time error arrives as a BreakSignal, which the handler below turns
    // into a PPError with a script position.
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        rt::evalText(stmt);
    } catch (rt::BreakSignal& b) {
        PPError e;
        if (b.value.isObject()) e.info = rt::errorInfo(b.value);
        else e = parseError(9003, "Internal logic failure");
        // For statics the cause is replaced by error 2015, whatever it was.
        if (startsWithWord(stmt, "PP_STATICS")) e = parseError(2015, "Illegal static initializer.");
        locate(e, lineNo, module_);
        throw e;
    }
}

StatementCompiler::ProcState& StatementCompiler::current(int lineNo) {
    // Statements ahead of any procedure open the implied one, so back() always has an element to
    // return.
    if (procs_.empty()) startProcedure(kImpliedMain, ProcKind::Plain, lineNo);
    return procs_.back();
}

void StatementCompiler::startProcedure(std::string name, ProcKind kind, int lineNo) {
    // The procedure before must have closed its structures. The new entry may make procs_ move its
    // elements, so a ProcState reference obtained earlier must not be used after this call.
    if (!procs_.empty()) validate(procs_.back());
    ProcState p;
    p.proc.name = std::move(name);
    p.proc.kind = kind;
    p.proc.line = lineNo;
    p.w.op(rt::expr::OP_PROLOG);
    procs_.push_back(std::move(p));
}

void StatementCompiler::validate(const ProcState& p) const {
    if (!p.open.empty())
        throw parseError(2099, "Unclosd control structure, line: " + std::to_string(p.open.back().line));
}

void StatementCompiler::saveStatics(ProcState& p) {
    // Statics live in private variables while the procedure runs, so their values must be written
    // back to the static slots or changes would be lost between calls. Slots count from 1 in order
    // of declaration, as declare numbers them: the first name goes to slot 1.
    const auto& statics = p.proc.declared[kStatics];
    for (size_t i = 0; i < statics.size(); ++i) {
        p.w.named(rt::expr::OP_PUSHMEMVAR, statics[i]);
        p.w.staticValue(rt::expr::OP_STORESTATIC, static_cast<int>(i) + 1);
        p.w.op(rt::expr::OP_POP);
    }
}

void StatementCompiler::endCode(ProcState& p) {
    saveStatics(p);
    p.w.op(rt::expr::OP_EPILOG);
    p.w.finish();
}

std::vector<CompiledProc> StatementCompiler::finish() {
    if (!procs_.empty()) {
        try {
            // Only the last procedure needs the check, because startProcedure has checked each one
            // before it. No statement is being compiled now, so the error is placed at the last
            // line compiled. After a failure the procedures remain in the compiler.
            validate(procs_.back());
        } catch (PPError& e) {
            locate(e, procs_.back().proc.line, module_);
            throw;
        }
    }
    std::vector<CompiledProc> out;
    for (ProcState& p : procs_) {
        endCode(p);
        p.proc.code = std::move(p.w.code);
        out.push_back(std::move(p.proc));
    }
    procs_.clear();
    return out;
}

std::vector<CompiledProc> StatementCompiler::snapshot() const {
    std::vector<CompiledProc> out;
    for (const ProcState& p : procs_) {
        CompiledProc c = p.proc;
        for (const Open& o : p.open) c.open.push_back({o.kind, o.line});
        if (p.open.empty()) {
            // Ending writes into the code, so it is done on a copy; the live procedure can still
            // take more statements.
            ProcState ended = p;
            endCode(ended);
            c.code = std::move(ended.w.code);
        } else {
            c.code = p.w.code;
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Two layers handle errors. The inner one turns a break carrying an error object into a PPError,
// and the outer one locates every PPError at this line, including those thrown directly by the
// handlers. A break without an error object passes through both.
void StatementCompiler::compileStatement(std::string_view text, int lineNo) {
    std::string_view stmt = trim(text);
    if (stmt.empty()) return;
    try {
        rt::ErrorBlockScope scope(rt::breakBlock());
        try {
            const StatementWord* word = statementWord(stmt);
            std::string_view rest = word ? trim(stmt.substr(word->text.size())) : std::string_view();

            // Handled before current() is called, as that would otherwise create an implied main
            // procedure in front of the first real one.
            if (word && word->form == StatementWord::Procedure) {
                startProcedure(upper(rest), word->procKind, lineNo);
                return;
            }
            ProcState& p = current(lineNo);
            p.proc.line = lineNo;
            if (!p.open.empty()) {
                const Open& o = p.open.back();
                bool handler = word && word->caseHandler;
                // Until the first CASE or default branch, only words marked as case handlers may
                // follow, since other code there would belong to no branch.
                if ((o.kind == StructureKind::DoCase || o.kind == StructureKind::Switch) && o.branches == 0 &&
                    !o.defaultSeen && !handler)
                    throw parseError(2099, "Code placed before first case handler, line: " + std::to_string(lineNo));
            }
            if (word && word->form == StatementWord::Declaration) {
                declare(p, word->group, callArgs(stmt), lineNo);
                return;
            }
            if (word) {
                (this->*word->compile)(p, rest, lineNo);
                return;
            }
            plain(p, stmt);
        } catch (rt::BreakSignal& b) {
            if (!b.value.isObject()) throw;
            rt::ErrorInfo info = rt::errorInfo(b.value);
            PPError e;
            e.located = true;
            e.line = lineNo;
            e.module = module_;
            // An error whose operation is "&" is reported as a syntax error with the statement as
            // its argument. Others keep their own description, to which the procedure and line are
            // added, as in "MAIN(42)".
            if (info.operation == "&") {
                e.info.subsystem = "PP";
                e.info.subCode = info.subCode;
                e.info.operation = "Parse";
                e.info.description = "Syntax Error;Script line: " + padded(lineNo) + ";Engine line: " + padded(__LINE__);
                e.info.args = {rt::Value::string(stmt)};
            } else {
                e.info = info;
                e.info.description += ";Engine line: " + currentProcedure() + "(" + std::to_string(lineNo) + ")";
            }
            throw e;
        }
    } catch (PPError& e) {
        locate(e, lineNo, module_);
        throw;
    }
}

void StatementCompiler::declare(ProcState& p, DeclGroup group, std::string_view list, int lineNo) {
    (void)lineNo;
    std::vector<std::string> names;
    if (!declarationNames(list, names)) rt::expr::rejectText(list, "declaration");
    bool local = group == kLocalParams || group == kParams || group == kLocals || group == kStatics;
    // One parameter list per procedure: paramIndex restarts with each declaration, so a second
    // list would take the same arguments again.
    if ((group == kLocalParams || group == kParams) &&
        (!p.proc.declared[kLocalParams].empty() || !p.proc.declared[kParams].empty()))
        throw parseError(2034, "Formal parameters already declared");
    int paramIndex = 0;
    for (const std::string& item : names) {
        std::string decl(trim(item));
        std::string init;
        // Each item is split into name, dimensions and initial value: "a := 1" gives name a and
        // value 1, "b[10]" gives name b and dimensions "[10]".
        size_t assign = findTopLevel(decl, ":=");
        if (assign != std::string::npos) {
            init = std::string(trim(std::string_view(decl).substr(assign + 2)));
            decl = std::string(trim(std::string_view(decl).substr(0, assign)));
        }
        size_t bracket = decl.find('[');
        std::string dims;
        if (bracket != std::string::npos) {
            dims = decl.substr(bracket);
            decl = std::string(trim(std::string_view(decl).substr(0, bracket)));
        }
        std::string name = upper(decl);
        // Parameters, locals and statics must come before the first executable statement. Privates
        // and publics are exempt.
        if (local && p.proc.executing) throw parseError(2051, "Declaration follows executable code", name);
        // Compared across all groups and in upper case, so a local "x" clashes with a parameter
        // "X".
        for (const auto& groupNames : p.proc.declared)
            for (const std::string& n : groupNames)
                if (n == name) throw parseError(2016, "Variable redeclaration", name);
        p.proc.declared[group].push_back(name);
        if (!dims.empty() && init.empty()) {
            // b[2][3] and b[2,3] both give Array(2, 3).
            std::string args;
            // Opening brackets vanish and closing ones become commas: "[2][3]" turns into "2,3,",
            // the last comma is cut, and the result is "Array(2,3)".
            for (char c : dims) args += (c == '[') ? "" : (c == ']') ? "," : std::string(1, c);
            while (!args.empty() && (args.back() == ',' || args.back() == ' ')) args.pop_back();
            std::string cleaned;
            for (size_t i = 0; i < args.size(); ++i)
                if (!(args[i] == ',' && i + 1 < args.size() && args[i + 1] == ',')) cleaned += args[i];
            init = "Array(" + cleaned + ")";
        }
        p.w.line(static_cast<unsigned>(lineNo));
        switch (group) {
            case kLocalParams:
            case kParams:
                // Argument numbers start at 1. The argument is pushed first, and OP_PRIVATE then
                // creates the variable from it.
                p.w.param(++paramIndex);
                p.w.named(rt::expr::OP_PRIVATE, name);
                break;
            case kStatics: {
                rt::Value v;
                if (!init.empty()) {
                    try {
                        // Evaluated once, while compiling, so the initial value cannot depend on
                        // the procedure's parameters or locals. The error block set in
                        // compileStatement makes a failure arrive here as a break.
                        v = rt::evalText(init);
                    } catch (rt::BreakSignal&) {
                        throw parseError(2015, "Illegal static initializer.");
                    }
                }
                p.proc.statics.push_back(v);
                // The size after the push is the slot number, so the first static gets 1, the
                // number saveStatics stores back to.
                p.w.staticValue(rt::expr::OP_PUSHSTATIC, static_cast<int>(p.proc.statics.size()));
                p.w.named(rt::expr::OP_PRIVATE, name);
                break;
            }
            case kPublics:
                if (init.empty()) {
                    p.w.named(rt::expr::OP_PUBLIC, name);
                } else {
                    p.w.piece(init, PieceKind::Value);
                    p.w.named(rt::expr::OP_PUBLICSET, name);
                }
                break;
            default:
                // Locals and privates share this case. OP_PRIVATE needs a value on the stack, so
                // NIL is pushed when none is given.
                if (init.empty()) p.w.op(rt::expr::OP_PUSHNIL);
                else p.w.piece(init, PieceKind::Value);
                p.w.named(rt::expr::OP_PRIVATE, name);
                break;
        }
    }
    // These two count as executable code: a LOCAL or STATIC after them fails with 2051.
    if (group == kPrivates || group == kPublics) p.proc.executing = true;
}

void StatementCompiler::plain(ProcState& p, std::string_view stmt) {
    p.proc.executing = true;
    // Rewritten first so that "x = 1" standing as a statement is compiled as an assignment and not
    // as a comparison.
    std::string text = assignmentForm(stmt);
    p.w.line(static_cast<unsigned>(p.proc.line));
    p.w.piece(text, PieceKind::Statement);
}

}  // namespace script
