#include "script/stmt_compiler.h"

#include <cctype>
#include <cstdio>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "script/lexer.h"

namespace script {

namespace {

using rt::expr::Op;
using rt::expr::PieceKind;

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool startsWithWord(std::string_view s, std::string_view word) {
    if (s.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return s.size() == word.size() || !(std::isalnum(static_cast<unsigned char>(s[word.size()])) || s[word.size()] == '_');
}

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
            size_t e = s.find(c, i + 1);
            if (e == std::string_view::npos) return std::string_view::npos;
            i = e;
            continue;
        }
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
    if (i < stmt.size() && stmt[i] == '=' && (i + 1 >= stmt.size() || stmt[i + 1] != '='))
        return std::string(stmt.substr(0, i)) + ":" + std::string(stmt.substr(i));
    return std::string(stmt);
}

// Arguments of a statement written as a call: "PP__LOCALS( { ... } )" gives "{ ... }".
std::string_view callArgs(std::string_view stmt) {
    size_t open = stmt.find('(');
    size_t close = stmt.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    return trim(stmt.substr(open + 1, close - open - 1));
}

PPError parseError(int subCode, std::string description, std::string operation = "Parse",
                   int engineLine = __builtin_LINE()) {
    return ppError(subCode, std::move(description), std::move(operation), engineLine);
}

// The names of a declaration as the statement rules write them: { "a := 1", "b[10]" }.
// Only text literals are taken; the list is never evaluated.
bool declarationNames(std::string_view list, std::vector<std::string>& names) {
    list = trim(list);
    if (list.size() < 2 || list.front() != '{' || list.back() != '}') return false;
    std::string_view in = trim(list.substr(1, list.size() - 2));
    size_t i = 0;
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

struct Word {
    const char* text;
    enum Kind { Control, Decl, Proc } kind;
};

}  // namespace

void StatementCompiler::reset() {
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
        if (stmt.empty() || stmt.rfind("#line", 0) == 0 || (classLine && lead)) continue;
        // Class declarations take effect when compiled, before anything runs.
        if (stmt.rfind("__SC_", 0) == 0 || stmt.rfind("__sc_", 0) == 0 || classLine) {
            evaluateNow(stmt, lineNo);
            continue;
        }
        if (procs_.empty() && startsWithWord(stmt, "PP_STATICS")) {
            evaluateNow(stmt, lineNo);
            continue;
        }
        compileStatement(stmt, lineNo);
    }
}

void StatementCompiler::evaluateNow(const std::string& stmt, int lineNo) {
    evaluated_.push_back(stmt);
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        rt::evalText(stmt);
    } catch (rt::BreakSignal& b) {
        PPError e;
        if (b.value.isObject()) e.info = rt::errorInfo(b.value);
        else e = parseError(9003, "Internal logic failure");
        if (startsWithWord(stmt, "PP_STATICS")) e = parseError(2015, "Illegal static initializer.");
        locate(e, lineNo, module_);
        throw e;
    }
}

StatementCompiler::ProcState& StatementCompiler::current(int lineNo) {
    if (procs_.empty()) startProcedure(kImpliedMain, ProcKind::Plain, lineNo);
    return procs_.back();
}

void StatementCompiler::startProcedure(std::string name, ProcKind kind, int lineNo) {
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

void StatementCompiler::compileStatement(std::string_view text, int lineNo) {
    std::string_view stmt = trim(text);
    if (stmt.empty()) return;
    try {
        rt::ErrorBlockScope scope(rt::breakBlock());
        try {
            static const Word kWords[] = {
                {"PP_PROC_PRG", Word::Proc}, {"PP_PROC_INIT", Word::Proc}, {"PP_PROC_EXIT", Word::Proc},
                {"PP_PROC", Word::Proc},
                {"PP__LOCALPARAMS", Word::Decl}, {"PP__PARAMS", Word::Decl}, {"PP__LOCALS", Word::Decl},
                {"PP__STATICS", Word::Decl}, {"PP__PRIVATES", Word::Decl}, {"PP__PUBLICS", Word::Decl},
                {"PP__IF", Word::Control}, {"PP__ELSEIF", Word::Control}, {"PP__ELSE", Word::Control},
                {"PP__ENDIF", Word::Control}, {"PP__END", Word::Control}, {"PP__DOCASE", Word::Control},
                {"PP__SWITCH", Word::Control}, {"PP__CASE", Word::Control}, {"PP__OTHERWISE", Word::Control},
                {"PP__DEFAULT", Word::Control}, {"PP__ENDCASE", Word::Control}, {"PP__FOREACH", Word::Control},
                {"PP__FOR", Word::Control}, {"PP__LOOP", Word::Control}, {"PP__EXIT", Word::Control},
                {"PP__NEXT", Word::Control}, {"PP__WHILE", Word::Control}, {"PP__ENDDO", Word::Control},
                {"PP__TRY", Word::Control}, {"PP__CATCH", Word::Control}, {"PP__FINALLY", Word::Control},
                {"PP__BEGIN", Word::Control}, {"PP__RECOVER", Word::Control},
                {"PP__WITHOBJECT", Word::Control}, {"PP__RETURN", Word::Control},
            };
            const Word* word = nullptr;
            for (const Word& w : kWords)
                if (startsWithWord(stmt, w.text)) { word = &w; break; }
            std::string_view rest = word ? trim(stmt.substr(std::string_view(word->text).size())) : std::string_view();

            if (word && word->kind == Word::Proc) {
                std::string w = word->text;
                ProcKind kind = w == "PP_PROC_PRG" ? ProcKind::FileStatic
                              : w == "PP_PROC_INIT" ? ProcKind::Init
                              : w == "PP_PROC_EXIT" ? ProcKind::Exit : ProcKind::Plain;
                startProcedure(upper(rest), kind, lineNo);
                return;
            }
            ProcState& p = current(lineNo);
            p.proc.line = lineNo;
            if (!p.open.empty()) {
                const Open& o = p.open.back();
                bool handler = word && (std::string_view(word->text) == "PP__CASE" ||
                                        std::string_view(word->text) == "PP__OTHERWISE" ||
                                        std::string_view(word->text) == "PP__DEFAULT" ||
                                        std::string_view(word->text) == "PP__ENDCASE" ||
                                        std::string_view(word->text) == "PP__END");
                if ((o.kind == 'C' || o.kind == 'S') && o.branches == 0 && !o.defaultSeen && !handler)
                    throw parseError(2099, "Code placed before first case handler, line: " + std::to_string(lineNo));
            }
            if (word && word->kind == Word::Decl) {
                std::string w = word->text;
                DeclGroup g = w == "PP__LOCALPARAMS" ? kLocalParams : w == "PP__PARAMS" ? kParams
                            : w == "PP__LOCALS" ? kLocals : w == "PP__STATICS" ? kStatics
                            : w == "PP__PRIVATES" ? kPrivates : kPublics;
                declare(p, g, callArgs(stmt), lineNo);
                return;
            }
            if (word) {
                control(p, word->text, rest, lineNo);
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
    if ((group == kLocalParams || group == kParams) &&
        (!p.proc.declared[kLocalParams].empty() || !p.proc.declared[kParams].empty()))
        throw parseError(2034, "Formal parameters already declared");
    int paramIndex = 0;
    for (const std::string& item : names) {
        std::string decl(trim(item));
        std::string init;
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
        if (local && p.proc.executing) throw parseError(2051, "Declaration follows executable code", name);
        for (const auto& groupNames : p.proc.declared)
            for (const std::string& n : groupNames)
                if (n == name) throw parseError(2016, "Variable redeclaration", name);
        p.proc.declared[group].push_back(name);
        if (!dims.empty() && init.empty()) {
            // b[2][3] and b[2,3] both give Array(2, 3).
            std::string args;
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
                p.w.param(++paramIndex);
                p.w.named(rt::expr::OP_PRIVATE, name);
                break;
            case kStatics: {
                rt::Value v;
                if (!init.empty()) {
                    try {
                        v = rt::evalText(init);
                    } catch (rt::BreakSignal&) {
                        throw parseError(2015, "Illegal static initializer.");
                    }
                }
                p.proc.statics.push_back(v);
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
                if (init.empty()) p.w.op(rt::expr::OP_PUSHNIL);
                else p.w.piece(init, PieceKind::Value);
                p.w.named(rt::expr::OP_PRIVATE, name);
                break;
        }
    }
    if (group == kPrivates || group == kPublics) p.proc.executing = true;
}

void StatementCompiler::plain(ProcState& p, std::string_view stmt) {
    p.proc.executing = true;
    std::string text = assignmentForm(stmt);
    p.w.line(static_cast<unsigned>(p.proc.line));
    p.w.piece(text, PieceKind::Statement);
}

void StatementCompiler::land(ProcState& p, size_t at) {
    if (!p.w.land(at)) throw parseError(9003, "Internal logic failure");
}

void StatementCompiler::jumpBack(ProcState& p, size_t target) {
    if (!p.w.jumpTo(rt::expr::OP_JUMP, target)) throw parseError(9003, "Internal logic failure");
}

void StatementCompiler::storeTo(ProcState& p, const std::string& var) {
    if (var.empty()) {
        p.w.op(rt::expr::OP_POP);
        return;
    }
    p.w.named(rt::expr::OP_STOREMEMVAR, upper(var));
    p.w.op(rt::expr::OP_POP);
}

// EXIT and LOOP: undoes what the structures crossed keep (SWITCH value, FOR EACH state,
// protected sections, WITH objects), then jumps. The unreachable pushes after the jump keep
// the straight-line stack count of the following code what it was.
void StatementCompiler::leaveTo(ProcState& p, size_t target, bool isExit, int lineNo) {
    (void)lineNo;
    int popped = 0;
    for (size_t k = p.open.size() - 1; k > target; --k) {
        const Open& o = p.open[k];
        switch (o.kind) {
            case 'S': p.w.op(rt::expr::OP_POP); popped += 1; break;
            case 'E': p.w.op(rt::expr::OP_POP); p.w.op(rt::expr::OP_POP); popped += 2; break;
            case 'B':
            case 'T':
                if (!o.inHandler) {
                    size_t at = p.w.jump(rt::expr::OP_SEQEND);
                    land(p, at);
                }
                break;
            case 'O': p.w.op(rt::expr::OP_WITHEND); break;
            default: break;
        }
    }
    Open& loop = p.open[target];
    if (isExit) {
        if (loop.kind == 'E') loop.breaks.push_back(p.w.jump(rt::expr::OP_JUMP));
        else loop.exits.push_back(p.w.jump(rt::expr::OP_JUMP));
    } else if (loop.kind == 'F') {
        loop.loops.push_back(p.w.jump(rt::expr::OP_JUMP));
    } else {
        jumpBack(p, loop.top);
    }
    for (int i = 0; i < popped; ++i) p.w.op(rt::expr::OP_PUSHNIL);
}

void StatementCompiler::control(ProcState& p, std::string_view wordText, std::string_view rest, int lineNo) {
    using namespace rt::expr;
    std::string w(wordText);
    CodeWriter& cw = p.w;
    auto top = [&]() -> Open* { return p.open.empty() ? nullptr : &p.open.back(); };
    auto open = [&](char kind) -> Open& {
        Open o;
        o.kind = kind;
        o.line = lineNo;
        p.open.push_back(std::move(o));
        return p.open.back();
    };
    auto landAll = [&](std::vector<size_t>& jumps) {
        for (size_t j : jumps) land(p, j);
        jumps.clear();
    };
    auto closeIf = [&] {
        Open& o = p.open.back();
        if (o.pending >= 0) land(p, static_cast<size_t>(o.pending));
        landAll(o.exits);
        p.open.pop_back();
    };
    auto closeCase = [&] {
        Open& o = p.open.back();
        if (o.branches == 0 && !o.defaultSeen)
            throw parseError(2099, "Empty case structure, line: " + std::to_string(o.line));
        if (o.pending >= 0) land(p, static_cast<size_t>(o.pending));
        landAll(o.exits);
        if (o.kind == 'S') cw.op(OP_POP);
        p.open.pop_back();
    };
    auto closeWhile = [&] {
        Open& o = p.open.back();
        jumpBack(p, o.top);
        land(p, static_cast<size_t>(o.pending));
        landAll(o.exits);
        p.open.pop_back();
    };
    auto closeFor = [&] {
        Open& o = p.open.back();
        if (o.kind == 'F') {
            landAll(o.loops);
            cw.piece(o.var + " := " + o.var + " + (" + (o.step.empty() ? std::string("1") : o.step) + ")",
                     PieceKind::Statement);
            jumpBack(p, o.top);
            land(p, static_cast<size_t>(o.pending));
            landAll(o.exits);
        } else {
            jumpBack(p, o.top);
            landAll(o.breaks);
            cw.op(OP_POP);
            cw.op(OP_POP);
            land(p, static_cast<size_t>(o.pending));
        }
        p.open.pop_back();
    };
    auto closeSequence = [&] {
        Open& o = p.open.back();
        if (o.kind == 'T' && !o.hasCatch && !o.hasFinally)
            throw parseError(2027, "TRY section requires a CATCH or FINALLY handler!");
        if (!o.inHandler) {
            // No RECOVER: a BREAK resumes after the structure.
            size_t done = cw.jump(OP_SEQEND);
            land(p, o.guard);
            cw.op(OP_RECOVER);
            cw.op(OP_POP);
            land(p, done);
        }
        landAll(o.exits);
        if (!o.pendingError.empty()) {
            // TRY ... FINALLY without CATCH: the error caught goes on after the FINALLY code.
            cw.piece("ValType(" + o.pendingError + ") != \"U\"", PieceKind::Value);
            size_t skip = cw.jump(OP_JUMPFALSE);
            cw.piece("Break(" + o.pendingError + ")", PieceKind::Statement);
            land(p, skip);
        }
        p.open.pop_back();
    };
    auto closeWith = [&] {
        cw.op(OP_WITHEND);
        p.open.pop_back();
    };
    auto loopIndex = [&]() -> long {
        for (size_t k = p.open.size(); k-- > 0;)
            if (p.open[k].kind == 'W' || p.open[k].kind == 'F' || p.open[k].kind == 'E') return static_cast<long>(k);
        return -1;
    };

    if (w == "PP__IF") {
        p.proc.executing = true;
        cw.line(static_cast<unsigned>(lineNo));
        cw.piece(rest, PieceKind::Value);
        Open& o = open('I');
        o.pending = static_cast<long>(cw.jump(OP_JUMPFALSE));
    } else if (w == "PP__ELSEIF" || w == "PP__ELSE") {
        Open* o = top();
        bool isElse = w == "PP__ELSE";
        if (!o || o->kind != 'I' || o->defaultSeen)
            throw parseError(2026, isElse ? "ELSE does not match IF" : "ELSEIF does not match IF");
        o->exits.push_back(cw.jump(OP_JUMP));
        land(p, static_cast<size_t>(o->pending));
        o->pending = -1;
        if (isElse) {
            o->defaultSeen = true;
        } else {
            cw.line(static_cast<unsigned>(lineNo));
            cw.piece(rest, PieceKind::Value);
            o->pending = static_cast<long>(cw.jump(OP_JUMPFALSE));
        }
    } else if (w == "PP__ENDIF") {
        Open* o = top();
        if (!o || o->kind != 'I') throw parseError(2026, "ENDIF does not match IF");
        closeIf();
    } else if (w == "PP__DOCASE") {
        p.proc.executing = true;
        open('C');
    } else if (w == "PP__SWITCH") {
        p.proc.executing = true;
        cw.line(static_cast<unsigned>(lineNo));
        cw.piece(rest, PieceKind::Value);
        open('S');
    } else if (w == "PP__CASE") {
        Open* o = top();
        if (!o || (o->kind != 'C' && o->kind != 'S') || o->defaultSeen)
            throw parseError(2031, "CASE does not match DO CASE");
        if (o->branches > 0) {
            o->exits.push_back(cw.jump(OP_JUMP));
            land(p, static_cast<size_t>(o->pending));
        }
        cw.line(static_cast<unsigned>(lineNo));
        if (o->kind == 'S') {
            cw.op(OP_DUP);
            cw.piece(rest, PieceKind::Value);
            cw.op(OP_EQ);
        } else {
            cw.piece(rest, PieceKind::Value);
        }
        o->pending = static_cast<long>(cw.jump(OP_JUMPFALSE));
        ++o->branches;
    } else if (w == "PP__OTHERWISE" || w == "PP__DEFAULT") {
        Open* o = top();
        bool isDefault = w == "PP__DEFAULT";
        if (!o || (isDefault ? o->kind != 'S' : (o->kind != 'C' && o->kind != 'S')) || o->defaultSeen)
            throw parseError(2031, isDefault ? "DEFAULT does not match SWITCH" : "OTHERWISE does not match DO CASE");
        if (o->branches == 0 && o->kind == 'C')
            throw parseError(2099, "Missing case handler, line: " + std::to_string(lineNo));
        if (o->branches > 0) {
            o->exits.push_back(cw.jump(OP_JUMP));
            land(p, static_cast<size_t>(o->pending));
        }
        o->pending = -1;
        o->defaultSeen = true;
    } else if (w == "PP__ENDCASE") {
        Open* o = top();
        if (!o || (o->kind != 'C' && o->kind != 'S')) throw parseError(2030, "ENDCASE with no DO CASE in sight!");
        closeCase();
    } else if (w == "PP__WHILE") {
        p.proc.executing = true;
        cw.line(static_cast<unsigned>(lineNo));
        size_t at = cw.code.size();
        cw.piece(rest, PieceKind::Value);
        Open& o = open('W');
        o.top = at;
        o.pending = static_cast<long>(cw.jump(OP_JUMPFALSE));
    } else if (w == "PP__ENDDO") {
        Open* o = top();
        if (!o || o->kind != 'W') throw parseError(2028, "ENDDO does not match WHILE");
        closeWhile();
    } else if (w == "PP__FOR") {
        p.proc.executing = true;
        size_t assign = rest.find(":=");
        size_t to = rest.find("~TO~");
        size_t step = rest.rfind("~STEP~");
        if (assign == std::string_view::npos || to == std::string_view::npos || step == std::string_view::npos || step < to)
            rt::expr::rejectText(rest, "FOR");
        std::string var(trim(rest.substr(0, assign)));
        std::string start(trim(rest.substr(assign + 2, to - assign - 2)));
        std::string limit(trim(rest.substr(to + 4, step - to - 4)));
        std::string stepText(trim(rest.substr(step + 6)));
        cw.line(static_cast<unsigned>(lineNo));
        cw.piece(var + " := " + start, PieceKind::Statement);
        size_t at = cw.code.size();
        std::string test = stepText.empty()
            ? var + " <= (" + limit + ")"
            : "IIF((" + stepText + ") < 0, " + var + " >= (" + limit + "), " + var + " <= (" + limit + "))";
        cw.piece(test, PieceKind::Value);
        Open& o = open('F');
        o.top = at;
        o.var = var;
        o.limit = limit;
        o.step = stepText;
        o.pending = static_cast<long>(cw.jump(OP_JUMPFALSE));
    } else if (w == "PP__FOREACH") {
        p.proc.executing = true;
        size_t sep = rest.find("~$~");
        if (sep == std::string_view::npos) rt::expr::rejectText(rest, "FOR EACH");
        std::string var(trim(rest.substr(0, sep)));
        cw.line(static_cast<unsigned>(lineNo));
        cw.piece(trim(rest.substr(sep + 3)), PieceKind::Value);
        cw.op(OP_FOREACHINIT);
        Open& o = open('E');
        o.top = cw.code.size();
        o.pending = static_cast<long>(cw.jump(OP_FOREACHNEXT));
        storeTo(p, var);
    } else if (w == "PP__NEXT") {
        Open* o = top();
        if (!o || (o->kind != 'F' && o->kind != 'E')) throw parseError(2029, "NEXT does not match FOR");
        closeFor();
    } else if (w == "PP__LOOP" || w == "PP__EXIT") {
        bool isExit = w == "PP__EXIT";
        long k = loopIndex();
        if (k < 0) throw parseError(isExit ? 2011 : 2012, isExit ? "EXIT with no loop in sight!" : "LOOP with no loop in sight!");
        cw.line(static_cast<unsigned>(lineNo));
        leaveTo(p, static_cast<size_t>(k), isExit, lineNo);
    } else if (w == "PP__BEGIN" || w == "PP__TRY") {
        p.proc.executing = true;
        cw.line(static_cast<unsigned>(lineNo));
        bool isTry = w == "PP__TRY";
        size_t guard = cw.jump(isTry ? OP_TRYBEGIN : OP_SEQBEGIN);
        Open& o = open(isTry ? 'T' : 'B');
        o.guard = guard;
    } else if (w == "PP__RECOVER" || w == "PP__CATCH") {
        bool isCatch = w == "PP__CATCH";
        Open* o = top();
        if (!o || o->kind != (isCatch ? 'T' : 'B') || o->inHandler)
            throw parseError(2046, isCatch ? "CATCH with no TRY in sight!" : "RECOVER with no BEGIN SEQUENCE in sight!");
        o->exits.push_back(cw.jump(OP_SEQEND));
        land(p, o->guard);
        cw.op(OP_RECOVER);
        std::string var(rest);
        if (!isCatch && startsWithWord(var, "USING")) var = std::string(trim(std::string_view(var).substr(5)));
        storeTo(p, var);
        o->inHandler = true;
        o->hasCatch = isCatch;
    } else if (w == "PP__FINALLY") {
        Open* o = top();
        if (!o || o->kind != 'T' || o->hasFinally) throw parseError(2046, "FINALLY with no TRY in sight!");
        if (!o->inHandler) {
            size_t done = cw.jump(OP_SEQEND);
            land(p, o->guard);
            cw.op(OP_RECOVER);
            o->pendingError = "PP_TRYERR_" + std::to_string(++tempCount_);
            storeTo(p, o->pendingError);
            size_t fin = cw.jump(OP_JUMP);
            // The normal path starts FINALLY with nothing pending.
            land(p, done);
            cw.op(OP_PUSHNIL);
            storeTo(p, o->pendingError);
            land(p, fin);
        }
        landAll(o->exits);
        o->inHandler = true;
        o->hasFinally = true;
    } else if (w == "PP__WITHOBJECT") {
        p.proc.executing = true;
        cw.line(static_cast<unsigned>(lineNo));
        cw.piece(rest, PieceKind::Value);
        cw.op(OP_WITHBEGIN);
        open('O');
    } else if (w == "PP__END") {
        Open* o = top();
        if (!o) throw parseError(2027, "END with no Flow-Control structure in sight!");
        switch (o->kind) {
            case 'I': closeIf(); break;
            case 'C': case 'S': closeCase(); break;
            case 'W': closeWhile(); break;
            case 'F': case 'E': closeFor(); break;
            case 'B': case 'T': closeSequence(); break;
            default: closeWith(); break;
        }
    } else if (w == "PP__RETURN") {
        for (const Open& o : p.open)
            if ((o.kind == 'B' || o.kind == 'T') && !o.inHandler)
                throw parseError(2086, "RETURN violates enclosing SEQUENCE/TRY");
        p.proc.executing = true;
        std::string_view value = trim(rest);
        if (!value.empty() && value.front() == '(' && value.back() == ')') value = trim(value.substr(1, value.size() - 2));
        cw.line(static_cast<unsigned>(lineNo));
        if (!value.empty()) cw.piece(value, PieceKind::Value);
        saveStatics(p);
        cw.op(OP_EPILOG);
        if (!value.empty()) cw.op(OP_RETVALUE);
        cw.op(OP_ENDPROC);
    }
}

}  // namespace script
