// The control statements of the statement compiler: one function per statement form, found
// through the table of leading words, and the jumps that tie the structures together.
#include <string>
#include <string_view>

#include "runtime/expr/macro.h"
#include "script/lexer.h"
#include "script/stmt_compiler.h"
#include "script/stmt_text.h"

namespace script {

using rt::expr::PieceKind;
using stmt_text::parseError;
using stmt_text::startsWithWord;
using stmt_text::trim;
using namespace rt::expr;

// Compiles control statements in one pass, writing jumps whose targets are filled in later. The
// leading word of a statement selects a compile function from a table, and that function works on
// the innermost entry of the stack p.open. Openers push an entry, branch words such as ELSE, CASE
// and CATCH change it, and end words land the jumps it has collected and pop it. An entry's
// pending field holds the jump taken when the current test fails, and exits holds the jumps that
// leave the structure. Because entries live in a vector, a reference to one must not be used after
// another push or its own pop.
char structureLetter(StructureKind kind) {
    switch (kind) {
        case StructureKind::If: return 'I';
        case StructureKind::DoCase: return 'C';
        case StructureKind::Switch: return 'S';
        case StructureKind::While: return 'W';
        case StructureKind::For: return 'F';
        case StructureKind::ForEach: return 'E';
        case StructureKind::Sequence: return 'B';
        case StructureKind::Try: return 'T';
        case StructureKind::WithObject: return 'O';
    }
    // Reached only for a value that is none of the listed kinds. The switch has no default label,
    // so compilers can warn when a new kind is added but not listed.
    return '?';
}

// Scans the table in order and returns the first match, or null when the statement starts with
// none of these words. startsWithWord refuses a match followed by a letter, digit or underscore,
// so PP__ELSE does not match "PP__ELSEIF x" and the order of the rows does not matter.
const StatementCompiler::StatementWord* StatementCompiler::statementWord(std::string_view stmt) {
    using SC = StatementCompiler;
    using W = StatementWord;
    auto proc = [](std::string_view text, ProcKind kind) { return W{text, W::Procedure, kind, kLocals, nullptr, false}; };
    auto decl = [](std::string_view text, DeclGroup group) {
        return W{text, W::Declaration, ProcKind::Plain, group, nullptr, false};
    };
    auto control = [](std::string_view text, ControlStatement compile, bool caseHandler = false) {
        return W{text, W::Control, ProcKind::Plain, kLocals, compile, caseHandler};
    };
    // Built on the first call and kept for the whole run, so the pointers returned stay valid. The
    // words are views of string literals, which also last that long.
    static const W kWords[] = {
        proc("PP_PROC_PRG", ProcKind::FileStatic), proc("PP_PROC_INIT", ProcKind::Init),
        proc("PP_PROC_EXIT", ProcKind::Exit), proc("PP_PROC", ProcKind::Plain),
        decl("PP__LOCALPARAMS", kLocalParams), decl("PP__PARAMS", kParams), decl("PP__LOCALS", kLocals),
        decl("PP__STATICS", kStatics), decl("PP__PRIVATES", kPrivates), decl("PP__PUBLICS", kPublics),
        control("PP__IF", &SC::ifStatement), control("PP__ELSEIF", &SC::elseIfStatement),
        control("PP__ELSE", &SC::elseStatement), control("PP__ENDIF", &SC::endIfStatement),
        control("PP__END", &SC::endStatement, true), control("PP__DOCASE", &SC::doCaseStatement),
        control("PP__SWITCH", &SC::switchStatement), control("PP__CASE", &SC::caseStatement, true),
        control("PP__OTHERWISE", &SC::otherwiseStatement, true), control("PP__DEFAULT", &SC::defaultStatement, true),
        control("PP__ENDCASE", &SC::endCaseStatement, true), control("PP__FOREACH", &SC::forEachStatement),
        control("PP__FOR", &SC::forStatement), control("PP__LOOP", &SC::loopStatement),
        control("PP__EXIT", &SC::exitStatement), control("PP__NEXT", &SC::nextStatement),
        control("PP__WHILE", &SC::whileStatement), control("PP__ENDDO", &SC::endDoStatement),
        control("PP__TRY", &SC::tryStatement), control("PP__CATCH", &SC::catchStatement),
        control("PP__FINALLY", &SC::finallyStatement), control("PP__BEGIN", &SC::beginStatement),
        control("PP__RECOVER", &SC::recoverStatement), control("PP__WITHOBJECT", &SC::withObjectStatement),
        control("PP__RETURN", &SC::returnStatement),
    };
    for (const W& w : kWords)
        if (startsWithWord(stmt, w.text)) return &w;
    return nullptr;
}

// Makes the jump written at `at` lead to the current end of the code. A refusal by the code writer
// becomes error 9003, so a jump is not left without a target unnoticed.
void StatementCompiler::land(ProcState& p, size_t at) {
    if (!p.w.land(at)) throw parseError(9003, "Internal logic failure");
}

// The list is emptied after landing, so calling this again for the same structure has no effect.
// finallyStatement and closeSequence rely on that, since both land the exits of one TRY.
void StatementCompiler::landAll(ProcState& p, std::vector<size_t>& jumps) {
    for (size_t j : jumps) land(p, j);
    jumps.clear();
}

// For targets that are already known. Forward jumps go through jump and a later land instead.
void StatementCompiler::jumpBack(ProcState& p, size_t target) {
    if (!p.w.jumpTo(OP_JUMP, target)) throw parseError(9003, "Internal logic failure");
}

// Takes the value on top of the stack. An empty name just discards it, which is how a RECOVER or
// CATCH without a variable works.
void StatementCompiler::storeTo(ProcState& p, const std::string& var) {
    if (var.empty()) {
        p.w.op(OP_POP);
        return;
    }
    p.w.named(OP_STOREMEMVAR, upper(var));
    // The store leaves its value on the stack, so it needs a pop of its own; without it each use
    // would leave one value behind.
    p.w.op(OP_POP);
}

// Returns null when nothing is open. Callers test for that and for the kind before they call a
// close function, because the close functions use p.open.back() unchecked.
StatementCompiler::Open* StatementCompiler::innermost(ProcState& p) {
    return p.open.empty() ? nullptr : &p.open.back();
}

// The returned reference is valid until the next structure is opened. Openers fill in the entry's
// fields through it right away.
StatementCompiler::Open& StatementCompiler::openStructure(ProcState& p, StructureKind kind, int lineNo) {
    Open o;
    o.kind = kind;
    o.line = lineNo;
    p.open.push_back(std::move(o));
    return p.open.back();
}

// EXIT and LOOP: undoes what the structures crossed keep (SWITCH value, FOR EACH state,
// protected sections, WITH objects), then jumps. The unreachable pushes after the jump keep
// the straight-line stack count of the following code what it was.
void StatementCompiler::leaveTo(ProcState& p, size_t target, bool isExit) {
    int popped = 0;
    // Walks from the innermost entry outwards and stops before the loop itself. The caller has
    // found that loop in p.open, so the list is not empty and size() - 1 cannot wrap around.
    for (size_t k = p.open.size() - 1; k > target; --k) {
        const Open& o = p.open[k];
        switch (o.kind) {
            case StructureKind::Switch: p.w.op(OP_POP); popped += 1; break;
            case StructureKind::ForEach: p.w.op(OP_POP); p.w.op(OP_POP); popped += 2; break;
            case StructureKind::Sequence:
            case StructureKind::Try:
                // Once the handler has started, the protected section has already been ended, so
                // ending it again here would be wrong.
                if (!o.inHandler) {
                    // OP_SEQEND carries a jump. Landing it directly behind itself ends the section
                    // and simply carries on with the next instruction.
                    size_t at = p.w.jump(OP_SEQEND);
                    land(p, at);
                }
                break;
            case StructureKind::WithObject: p.w.op(OP_WITHEND); break;
            default: break;
        }
    }
    Open& loop = p.open[target];
    if (isExit) {
        // EXIT from FOR EACH goes to a list of its own, because the loop state is still on the
        // stack and closeFor must land these jumps in front of its two pops.
        if (loop.kind == StructureKind::ForEach) loop.breaks.push_back(p.w.jump(OP_JUMP));
        else loop.exits.push_back(p.w.jump(OP_JUMP));
    } else if (loop.kind == StructureKind::For) {
        // The step code of a FOR is not written until NEXT, so LOOP needs a forward jump that
        // closeFor lands there. The other loops can go straight back to their top.
        loop.loops.push_back(p.w.jump(OP_JUMP));
    } else {
        jumpBack(p, loop.top);
    }
    // Example: an EXIT that crosses a SWITCH and an inner FOR EACH pops 1 + 2 = 3 values, so three
    // NILs are pushed here. The code that follows still belongs to those structures and is counted
    // as if their values were present.
    for (int i = 0; i < popped; ++i) p.w.op(OP_PUSHNIL);
}

// ---- closing the innermost structure (its own end word or END) ----

void StatementCompiler::closeIf(ProcState& p) {
    // pending is -1 after an ELSE, which has no test that could fail. Otherwise the last failed
    // test lands here, together with the exits of the finished branches.
    Open& o = p.open.back();
    if (o.pending >= 0) land(p, static_cast<size_t>(o.pending));
    landAll(p, o.exits);
    p.open.pop_back();
}

void StatementCompiler::closeCase(ProcState& p) {
    Open& o = p.open.back();
    // A structure with no CASE and no default branch is refused. The line reported is that of the
    // opening statement, not of the end word.
    if (o.branches == 0 && !o.defaultSeen)
        throw parseError(2099, "Empty case structure, line: " + std::to_string(o.line));
    if (o.pending >= 0) land(p, static_cast<size_t>(o.pending));
    landAll(p, o.exits);
    // The SWITCH value stays on the stack through all branches. This pop comes after the landings,
    // so the failed last test and the finished branches all pass through it.
    if (o.kind == StructureKind::Switch) p.w.op(OP_POP);
    p.open.pop_back();
}

void StatementCompiler::closeWhile(ProcState& p) {
    Open& o = p.open.back();
    // The back jump is written before the failed test is landed, so a false condition leads past
    // it. In the other order the loop would not end.
    jumpBack(p, o.top);
    land(p, static_cast<size_t>(o.pending));
    landAll(p, o.exits);
    p.open.pop_back();
}

void StatementCompiler::closeFor(ProcState& p) {
    Open& o = p.open.back();
    CodeWriter& cw = p.w;
    if (o.kind == StructureKind::For) {
        // LOOP jumps land in front of the step code, so the variable still advances. Landing them
        // after it would repeat the same value.
        landAll(p, o.loops);
        // With variable i and step 2 the text is "i := i + (2)", and an empty step counts as 1.
        // The parentheses keep a compound step together as one operand.
        cw.piece(o.var + " := " + o.var + " + (" + (o.step.empty() ? std::string("1") : o.step) + ")",
                 PieceKind::Statement);
        jumpBack(p, o.top);
        land(p, static_cast<size_t>(o.pending));
        landAll(p, o.exits);
    } else {
        jumpBack(p, o.top);
        // The three landings differ on purpose. EXIT arrives with the loop state still on the
        // stack and passes through both pops, while the jump of OP_FOREACHNEXT lands after them,
        // so this code relies on that instruction having dropped the state when the items run out.
        landAll(p, o.breaks);
        cw.op(OP_POP);
        cw.op(OP_POP);
        land(p, static_cast<size_t>(o.pending));
    }
    p.open.pop_back();
}

void StatementCompiler::closeSequence(ProcState& p) {
    Open& o = p.open.back();
    CodeWriter& cw = p.w;
    // hasCatch and hasFinally are set by the handler statements, so a TRY closed without either
    // one is refused. As those statements also set inHandler, the next block is reached only by
    // BEGIN SEQUENCE.
    if (o.kind == StructureKind::Try && !o.hasCatch && !o.hasFinally)
        throw parseError(2027, "TRY section requires a CATCH or FINALLY handler!");
    if (!o.inHandler) {
        // No RECOVER: a BREAK resumes after the structure.
        size_t done = cw.jump(OP_SEQEND);
        // Normal flow jumps over the next two instructions. A BREAK arrives here, where OP_RECOVER
        // supplies the value that was thrown and the pop discards it.
        land(p, o.guard);
        cw.op(OP_RECOVER);
        cw.op(OP_POP);
        land(p, done);
    }
    // Lands the jump that skipped the handler. After a FINALLY the list is already empty, because
    // finallyStatement landed it at the start of its own code.
    landAll(p, o.exits);
    if (!o.pendingError.empty()) {
        // TRY ... FINALLY without CATCH: the error caught goes on after the FINALLY code.
        cw.piece("ValType(" + o.pendingError + ") != \"U\"", PieceKind::Value);
        // On the normal path the variable holds NIL, for which ValType gives "U", so Break is
        // skipped.
        size_t skip = cw.jump(OP_JUMPFALSE);
        cw.piece("Break(" + o.pendingError + ")", PieceKind::Statement);
        land(p, skip);
    }
    p.open.pop_back();
}

void StatementCompiler::closeWith(ProcState& p) {
    // Takes back the OP_WITHBEGIN of the opening statement. leaveTo writes the same instruction
    // when EXIT or LOOP crosses the structure.
    p.w.op(OP_WITHEND);
    p.open.pop_back();
}

// ---- IF ----

void StatementCompiler::ifStatement(ProcState& p, std::string_view rest, int lineNo) {
    // The statements that open a structure set this flag, as does RETURN. Branch and end words
    // need not, since they require a structure that is already open.
    p.proc.executing = true;
    p.w.line(static_cast<unsigned>(lineNo));
    p.w.piece(rest, PieceKind::Value);
    Open& o = openStructure(p, StructureKind::If, lineNo);
    o.pending = static_cast<long>(p.w.jump(OP_JUMPFALSE));
}

// Traced for IF a, ELSEIF b, ELSE, ENDIF: IF leaves J1 pending. ELSEIF adds exit J2, lands J1 and
// leaves J3 pending. ELSE adds exit J4, lands J3 and sets pending to -1. ENDIF then lands J2 and
// J4.
void StatementCompiler::elseBranch(ProcState& p, std::string_view rest, int lineNo, bool isElse) {
    Open* o = innermost(p);
    // defaultSeen marks an ELSE here, so neither a second ELSE nor an ELSEIF can follow one.
    if (!o || o->kind != StructureKind::If || o->defaultSeen)
        throw parseError(2026, isElse ? "ELSE does not match IF" : "ELSEIF does not match IF");
    // The exit jump must come before the landing. Otherwise the branch just finished would run on
    // into the next test.
    o->exits.push_back(p.w.jump(OP_JUMP));
    land(p, static_cast<size_t>(o->pending));
    o->pending = -1;
    if (isElse) {
        o->defaultSeen = true;
    } else {
        p.w.line(static_cast<unsigned>(lineNo));
        p.w.piece(rest, PieceKind::Value);
        o->pending = static_cast<long>(p.w.jump(OP_JUMPFALSE));
    }
}

void StatementCompiler::elseIfStatement(ProcState& p, std::string_view rest, int lineNo) {
    elseBranch(p, rest, lineNo, false);
}

void StatementCompiler::elseStatement(ProcState& p, std::string_view rest, int lineNo) {
    elseBranch(p, rest, lineNo, true);
}

void StatementCompiler::endIfStatement(ProcState& p, std::string_view, int) {
    // Only the innermost structure counts, so an ENDIF that meets a loop still open inside the IF
    // is an error.
    Open* o = innermost(p);
    if (!o || o->kind != StructureKind::If) throw parseError(2026, "ENDIF does not match IF");
    closeIf(p);
}

// ---- DO CASE and SWITCH ----

void StatementCompiler::doCaseStatement(ProcState& p, std::string_view, int lineNo) {
    p.proc.executing = true;
    // Writes no code at all; the first CASE writes the first test. The line is kept for the
    // message about an empty structure.
    openStructure(p, StructureKind::DoCase, lineNo);
}

void StatementCompiler::switchStatement(ProcState& p, std::string_view rest, int lineNo) {
    p.proc.executing = true;
    p.w.line(static_cast<unsigned>(lineNo));
    // The value is computed once and stays on the stack until closeCase pops it. leaveTo pops it
    // when a jump leaves the structure early.
    p.w.piece(rest, PieceKind::Value);
    openStructure(p, StructureKind::Switch, lineNo);
}

void StatementCompiler::caseStatement(ProcState& p, std::string_view rest, int lineNo) {
    Open* o = innermost(p);
    if (!o || (o->kind != StructureKind::DoCase && o->kind != StructureKind::Switch) || o->defaultSeen)
        throw parseError(2031, "CASE does not match DO CASE");
    // The first CASE has no earlier branch to leave and no failed test to land.
    if (o->branches > 0) {
        o->exits.push_back(p.w.jump(OP_JUMP));
        land(p, static_cast<size_t>(o->pending));
    }
    p.w.line(static_cast<unsigned>(lineNo));
    if (o->kind == StructureKind::Switch) {
        // The comparison uses up its operands, so it works on a copy and the original remains for
        // the next CASE.
        p.w.op(OP_DUP);
        p.w.piece(rest, PieceKind::Value);
        p.w.op(OP_EQ);
    } else {
        p.w.piece(rest, PieceKind::Value);
    }
    o->pending = static_cast<long>(p.w.jump(OP_JUMPFALSE));
    ++o->branches;
}

void StatementCompiler::defaultBranch(ProcState& p, int lineNo, bool isDefault) {
    Open* o = innermost(p);
    // OTHERWISE is accepted in both structures, DEFAULT only in SWITCH.
    bool matches = o && (isDefault ? o->kind == StructureKind::Switch
                                   : (o->kind == StructureKind::DoCase || o->kind == StructureKind::Switch));
    if (!matches || o->defaultSeen)
        throw parseError(2031, isDefault ? "DEFAULT does not match SWITCH" : "OTHERWISE does not match DO CASE");
    // DO CASE needs at least one CASE before OTHERWISE. A SWITCH may consist of a default branch
    // alone; then there is no jump to land and control falls straight into it.
    if (o->branches == 0 && o->kind == StructureKind::DoCase)
        throw parseError(2099, "Missing case handler, line: " + std::to_string(lineNo));
    if (o->branches > 0) {
        o->exits.push_back(p.w.jump(OP_JUMP));
        land(p, static_cast<size_t>(o->pending));
    }
    // The failed test has just been landed, so it is cleared to keep closeCase from landing it a
    // second time. defaultSeen then bars any further CASE or default branch.
    o->pending = -1;
    o->defaultSeen = true;
}

void StatementCompiler::otherwiseStatement(ProcState& p, std::string_view, int lineNo) {
    defaultBranch(p, lineNo, false);
}

void StatementCompiler::defaultStatement(ProcState& p, std::string_view, int lineNo) {
    defaultBranch(p, lineNo, true);
}

void StatementCompiler::endCaseStatement(ProcState& p, std::string_view, int) {
    Open* o = innermost(p);
    // ENDCASE closes a SWITCH as well as a DO CASE.
    if (!o || (o->kind != StructureKind::DoCase && o->kind != StructureKind::Switch))
        throw parseError(2030, "ENDCASE with no DO CASE in sight!");
    closeCase(p);
}

// ---- loops ----

void StatementCompiler::whileStatement(ProcState& p, std::string_view rest, int lineNo) {
    p.proc.executing = true;
    p.w.line(static_cast<unsigned>(lineNo));
    // Taken before the condition is compiled, so the jump back evaluates it again on each pass. It
    // lies after the line mark, which is therefore not repeated.
    size_t at = p.w.code.size();
    p.w.piece(rest, PieceKind::Value);
    Open& o = openStructure(p, StructureKind::While, lineNo);
    o.top = at;
    o.pending = static_cast<long>(p.w.jump(OP_JUMPFALSE));
}

void StatementCompiler::endDoStatement(ProcState& p, std::string_view, int) {
    Open* o = innermost(p);
    if (!o || o->kind != StructureKind::While) throw parseError(2028, "ENDDO does not match WHILE");
    closeWhile(p);
}

// Expects "var := start ~TO~ limit ~STEP~ step". Example: "i := 1 ~TO~ 10 ~STEP~ 2" gives var "i",
// start "1", limit "10" and step "2". The ~STEP~ marker must be there even when nothing follows
// it.
void StatementCompiler::forStatement(ProcState& p, std::string_view rest, int lineNo) {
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
    p.w.line(static_cast<unsigned>(lineNo));
    p.w.piece(var + " := " + start, PieceKind::Statement);
    // Taken after the assignment, so the start value is set once and the jump back repeats just
    // the test.
    size_t at = p.w.code.size();
    // The sign of a given step is tested at run time, since it may be any expression. Step 2 and
    // limit 10 give "IIF((2) < 0, i >= (10), i <= (10))". Limit and step are part of the test
    // text, so they are evaluated again on each pass.
    std::string test = stepText.empty()
        ? var + " <= (" + limit + ")"
        : "IIF((" + stepText + ") < 0, " + var + " >= (" + limit + "), " + var + " <= (" + limit + "))";
    p.w.piece(test, PieceKind::Value);
    Open& o = openStructure(p, StructureKind::For, lineNo);
    o.top = at;
    o.var = var;
    o.limit = limit;
    o.step = stepText;
    o.pending = static_cast<long>(p.w.jump(OP_JUMPFALSE));
}

void StatementCompiler::forEachStatement(ProcState& p, std::string_view rest, int lineNo) {
    p.proc.executing = true;
    // The marker separates the variable on its left from the collection on its right; text without
    // it goes to rejectText.
    size_t sep = rest.find("~$~");
    if (sep == std::string_view::npos) rt::expr::rejectText(rest, "FOR EACH");
    std::string var(trim(rest.substr(0, sep)));
    p.w.line(static_cast<unsigned>(lineNo));
    p.w.piece(trim(rest.substr(sep + 3)), PieceKind::Value);
    p.w.op(OP_FOREACHINIT);
    Open& o = openStructure(p, StructureKind::ForEach, lineNo);
    // The top is the OP_FOREACHNEXT instruction, after the setup. NEXT and LOOP therefore fetch
    // the next item without starting the collection over.
    o.top = p.w.code.size();
    o.pending = static_cast<long>(p.w.jump(OP_FOREACHNEXT));
    // Runs when there was an item. It takes the item off the stack, so the body starts with just
    // the loop state there.
    storeTo(p, var);
}

void StatementCompiler::nextStatement(ProcState& p, std::string_view, int) {
    Open* o = innermost(p);
    // NEXT ends both forms of loop; closeFor tells them apart by kind.
    if (!o || (o->kind != StructureKind::For && o->kind != StructureKind::ForEach))
        throw parseError(2029, "NEXT does not match FOR");
    closeFor(p);
}

void StatementCompiler::leaveLoop(ProcState& p, int lineNo, bool isExit) {
    long k = -1;
    // Looks for the nearest loop from the inside out, passing over IF, SWITCH, TRY and the like.
    // The decrement inside the condition lets the unsigned index reach 0 and then stop.
    for (size_t i = p.open.size(); i-- > 0;) {
        StructureKind kind = p.open[i].kind;
        if (kind == StructureKind::While || kind == StructureKind::For || kind == StructureKind::ForEach) {
            k = static_cast<long>(i);
            break;
        }
    }
    if (k < 0) throw parseError(isExit ? 2011 : 2012, isExit ? "EXIT with no loop in sight!" : "LOOP with no loop in sight!");
    p.w.line(static_cast<unsigned>(lineNo));
    leaveTo(p, static_cast<size_t>(k), isExit);
}

void StatementCompiler::loopStatement(ProcState& p, std::string_view, int lineNo) { leaveLoop(p, lineNo, false); }

void StatementCompiler::exitStatement(ProcState& p, std::string_view, int lineNo) { leaveLoop(p, lineNo, true); }

// ---- BEGIN SEQUENCE and TRY ----

void StatementCompiler::openGuarded(ProcState& p, int lineNo, bool isTry) {
    p.proc.executing = true;
    p.w.line(static_cast<unsigned>(lineNo));
    // The position is kept in guard and landed later, where the handler code starts.
    size_t guard = p.w.jump(isTry ? OP_TRYBEGIN : OP_SEQBEGIN);
    Open& o = openStructure(p, isTry ? StructureKind::Try : StructureKind::Sequence, lineNo);
    o.guard = guard;
}

void StatementCompiler::beginStatement(ProcState& p, std::string_view, int lineNo) { openGuarded(p, lineNo, false); }

void StatementCompiler::tryStatement(ProcState& p, std::string_view, int lineNo) { openGuarded(p, lineNo, true); }

// Shared by RECOVER and CATCH. It ends the protected section, lands the guard on the handler and
// stores the thrown value in the variable named, if there is one.
void StatementCompiler::handlerStart(ProcState& p, std::string_view rest, bool isCatch) {
    Open* o = innermost(p);
    // inHandler bars a second handler, and also a CATCH after FINALLY.
    if (!o || o->kind != (isCatch ? StructureKind::Try : StructureKind::Sequence) || o->inHandler)
        throw parseError(2046, isCatch ? "CATCH with no TRY in sight!" : "RECOVER with no BEGIN SEQUENCE in sight!");
    // When the section ends normally this both closes it and jumps over the handler. It must be
    // written before the guard is landed, or normal flow would run into OP_RECOVER.
    o->exits.push_back(p.w.jump(OP_SEQEND));
    land(p, o->guard);
    p.w.op(OP_RECOVER);
    std::string var(rest);
    // Only RECOVER strips the word USING: "USING oErr" becomes "oErr". For CATCH the text is taken
    // as it is.
    if (!isCatch && startsWithWord(var, "USING")) var = std::string(trim(std::string_view(var).substr(5)));
    storeTo(p, var);
    o->inHandler = true;
    o->hasCatch = isCatch;
}

void StatementCompiler::recoverStatement(ProcState& p, std::string_view rest, int) { handlerStart(p, rest, false); }

void StatementCompiler::catchStatement(ProcState& p, std::string_view rest, int) { handlerStart(p, rest, true); }

void StatementCompiler::finallyStatement(ProcState& p, std::string_view, int) {
    Open* o = innermost(p);
    if (!o || o->kind != StructureKind::Try || o->hasFinally) throw parseError(2046, "FINALLY with no TRY in sight!");
    CodeWriter& cw = p.w;
    // Without a CATCH the error has to be held back until the FINALLY code has run. With one, the
    // end of the handler simply falls through and the exits of the TRY body land here.
    if (!o->inHandler) {
        size_t done = cw.jump(OP_SEQEND);
        land(p, o->guard);
        cw.op(OP_RECOVER);
        // The counter is raised before use, so successive TRY structures get different names, such
        // as PP_TRYERR_1 and PP_TRYERR_2, and a nested one does not overwrite the error of the
        // outer one.
        o->pendingError = "PP_TRYERR_" + std::to_string(++tempCount_);
        storeTo(p, o->pendingError);
        // Keeps the error path from running into the code that sets the variable to NIL. Both
        // paths meet at the landing of fin.
        size_t fin = cw.jump(OP_JUMP);
        // The normal path starts FINALLY with nothing pending.
        land(p, done);
        cw.op(OP_PUSHNIL);
        storeTo(p, o->pendingError);
        land(p, fin);
    }
    landAll(p, o->exits);
    // The protected section is over, so closeSequence adds no default handler, leaveTo ends no
    // section and returnStatement allows RETURN.
    o->inHandler = true;
    o->hasFinally = true;
}

// ---- WITH OBJECT, END, RETURN ----

void StatementCompiler::withObjectStatement(ProcState& p, std::string_view rest, int lineNo) {
    p.proc.executing = true;
    p.w.line(static_cast<unsigned>(lineNo));
    p.w.piece(rest, PieceKind::Value);
    // Takes the object just evaluated. Each way out through END, EXIT or LOOP must be matched by
    // an OP_WITHEND.
    p.w.op(OP_WITHBEGIN);
    openStructure(p, StructureKind::WithObject, lineNo);
}

void StatementCompiler::endStatement(ProcState& p, std::string_view, int) {
    Open* o = innermost(p);
    if (!o) throw parseError(2027, "END with no Flow-Control structure in sight!");
    // END closes any kind of structure with the same functions that the specific end words use, so
    // both forms produce the same code.
    switch (o->kind) {
        case StructureKind::If: closeIf(p); break;
        case StructureKind::DoCase: case StructureKind::Switch: closeCase(p); break;
        case StructureKind::While: closeWhile(p); break;
        case StructureKind::For: case StructureKind::ForEach: closeFor(p); break;
        case StructureKind::Sequence: case StructureKind::Try: closeSequence(p); break;
        case StructureKind::WithObject: closeWith(p); break;
    }
}

void StatementCompiler::returnStatement(ProcState& p, std::string_view rest, int lineNo) {
    // All open structures are checked, not just the innermost, because an IF or a loop may stand
    // between the RETURN and the section. A RETURN within handler code is allowed.
    for (const Open& o : p.open)
        if ((o.kind == StructureKind::Sequence || o.kind == StructureKind::Try) && !o.inHandler)
            throw parseError(2086, "RETURN violates enclosing SEQUENCE/TRY");
    p.proc.executing = true;
    std::string_view value = trim(rest);
    if (!value.empty() && value.front() == '(' && value.back() == ')') value = trim(value.substr(1, value.size() - 2));
    p.w.line(static_cast<unsigned>(lineNo));
    if (!value.empty()) p.w.piece(value, PieceKind::Value);
    // Comes after the value, so changes that the return expression makes to static variables are
    // saved too.
    saveStatics(p);
    p.w.op(OP_EPILOG);
    // Written only when a value was compiled above, since it needs that value on the stack.
    if (!value.empty()) p.w.op(OP_RETVALUE);
    p.w.op(OP_ENDPROC);
}

}  // namespace script
