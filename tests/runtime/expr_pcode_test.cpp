// P-code as other code chains it: fixed opcode numbers, pieces joined with jumps, lines,
// protected sections, procedures bound to names, the disassembler and the text cache.
#include <gtest/gtest.h>

#include <string>

#include "expr_support.h"
#include "runtime/expr/codewriter.h"
#include "runtime/expr/compiler.h"
#include "runtime/expr/macro.h"
#include "runtime/expr/opcodes.h"
#include "runtime/expr/procedures.h"
#include "runtime/expr/textcache.h"
#include "runtime/runtime.h"

namespace {

using namespace rt::expr;

// Code chained elsewhere relies on these numbers, so renumbering one of them stops the build here
// instead of changing what that code does.
static_assert(OP_ENDPROC == 7 && OP_NOOP == 67 && OP_JUMP == 26 && OP_JUMPFALSE == 29 && OP_POP == 73 &&
              OP_RETVALUE == 110 && OP_LINE == 36);


class PcodeTest : public ::testing::Test {
protected:
    rt::FrameGuard frame_{"EXPRTEST", {}};
    rt::Memvars& m_ = rt::runtime().memvars;
};

// A block whose run drops the last value holding it runs to its end, its frame still named
// after it: the block keeps itself while it runs.
TEST_F(PcodeTest, BlockDroppingItsOnlyHolderRunsToItsEnd) {
    // The block's first step clears the variable that holds it, and its second asks for the name
    // of the running frame.
    m_.declarePrivate("PHELD", rt::evalText("{|| PHELD := NIL, PROCNAME(0)}"));
    // A reference into the variable's cell, not a copy: a copied value would be a second holder
    // and the block would stay alive whatever the machine did.
    const rt::Value& held = m_.slot("PHELD").cell->value;
    ASSERT_TRUE(held.isBlock());
    // Copied before the run, since the block may be gone after it.
    const std::string name(held.blk()->frameName());
    EXPECT_EQ(rt::runtime().evalBlock(held, std::span<const rt::Value>()).str(), name);
    EXPECT_TRUE(m_.get("PHELD").isNil());
}

// A value piece leaves one value on the stack. A statement piece drops its own with OP_POP before
// the end, so statements can be chained, even in a loop, without the stack growing.
TEST_F(PcodeTest, PiecesEndInEndProcAndStatementsLeaveNoValue) {
    EXPECT_EQ(maxStackDepth(compilePiece("1", PieceKind::Value)), 1);
    std::string s = compilePiece("PX := 1 + 2", PieceKind::Statement);
    EXPECT_EQ(static_cast<uint8_t>(s[s.size() - 2]), OP_POP);
    EXPECT_EQ(static_cast<uint8_t>(s.back()), OP_ENDPROC);
}

// Each pass raises PX first and then adds it, so PSUM is 1 + 2 + 3 + 4 + 5 = 15 and the result
// 150.
TEST_F(PcodeTest, ChainedWhileLoopJumpsBackAndOut) {
    m_.declarePrivate("PX", rt::Value::integer(0));
    m_.declarePrivate("PSUM", rt::Value::integer(0));
    CodeWriter c;
    size_t top = c.code.size();
    c.piece("PX < 5", PieceKind::Value);
    // The target of a forward jump is not known yet: jump() returns its place, and land() fills in
    // the distance once the code has got there.
    size_t exit = c.jump(OP_JUMPFALSE);
    c.piece("PX++", PieceKind::Statement);
    c.piece("PSUM += PX", PieceKind::Statement);
    EXPECT_TRUE(c.jumpTo(OP_JUMP, top));
    // Must come after the jump back, so that the exit lands past the loop.
    EXPECT_TRUE(c.land(exit));
    c.piece("PSUM * 10", PieceKind::Value);
    c.op(OP_RETVALUE);
    c.op(OP_ENDPROC);
    EXPECT_EQ(runCode("LOOPTEST", c.code).asInt64(), 150);
    EXPECT_EQ(m_.get("PX").asInt64(), 5);
}

// Level 0 is the probe's own frame, so level 1 is the code that called it.
rt::Value fnLineProbe(rt::Frame&) {
    return rt::Value::integer(rt::runtime().frameAt(1)->line);
}

TEST_F(PcodeTest, LineOpcodesSetTheFramesLine) {
    rt::runtime().symbols.defineLibrary("LINEPROBE", fnLineProbe);
    for (const char* n : {"PL1", "PL2", "PL3"}) m_.declarePrivate(n);
    CodeWriter c;
    c.line(10);
    c.piece("PL1 := LineProbe()", PieceKind::Statement);
    c.line(210);
    c.piece("PL2 := LineProbe()", PieceKind::Statement);
    c.line(310);   // more than 255 lines past the base
    EXPECT_NE(c.code.find(static_cast<char>(OP_LINE)), std::string::npos);
    c.piece("PL3 := LineProbe()", PieceKind::Statement);
    c.op(OP_ENDPROC);
    runCode("LINETEST", c.code);
    EXPECT_EQ(m_.get("PL1").asInt64(), 10);
    EXPECT_EQ(m_.get("PL2").asInt64(), 210);
    EXPECT_EQ(m_.get("PL3").asInt64(), 310);
}

// SEQBEGIN holds the way to the recover part. A break jumps there and OP_RECOVER puts the break
// value on the stack for OP_RETVALUE; without a break, SEQEND jumps over that part.
TEST_F(PcodeTest, SequenceRecoversWithTheBreakValue) {
    CodeWriter c;
    size_t recover = c.jump(OP_SEQBEGIN);
    c.piece("Break(5)", PieceKind::Statement);
    c.piece("PS := 'not reached'", PieceKind::Statement);
    size_t end = c.jump(OP_SEQEND);
    c.land(recover);
    c.op(OP_RECOVER);
    c.op(OP_RETVALUE);
    c.land(end);
    c.op(OP_ENDPROC);
    // Declared before the run so that an unchanged 1 shows the statement after Break was skipped.
    m_.declarePrivate("PS", rt::Value::integer(1));
    EXPECT_EQ(runCode("SEQTEST", c.code).asInt64(), 5);
    EXPECT_EQ(m_.get("PS").asInt64(), 1);
}

// Laid out like a sequence, but TRYBEGIN also catches errors: the recover part receives the error
// object without the test installing an error block.
TEST_F(PcodeTest, TryTurnsAnErrorIntoItsObject) {
    CodeWriter c;
    size_t recover = c.jump(OP_TRYBEGIN);
    c.piece("1 + 'a'", PieceKind::Statement);
    size_t end = c.jump(OP_SEQEND);
    c.land(recover);
    c.op(OP_RECOVER);
    c.op(OP_RETVALUE);
    c.land(end);
    c.op(OP_ENDPROC);
    rt::Value saved = rt::runtime().errorBlock;
    rt::Value err = runCode("TRYTEST", c.code);
    ASSERT_TRUE(err.isObject());
    EXPECT_EQ(rt::errorField(err, rt::ErrField::SubCode).asInt64(), 1081);
    // The section must leave the caller's error block as it found it, even when it was left
    // through an error.
    EXPECT_TRUE(rt::runtime().errorBlock.identical(saved));
}

// OP_FOREACHNEXT either puts the next element on the stack or, when there are none left, jumps to
// done. Three elements make three passes.
TEST_F(PcodeTest, ForEachWalksAnArray) {
    m_.declarePrivate("PE");
    m_.declarePrivate("PT", rt::Value::integer(0));
    CodeWriter c;
    c.piece("{1, 2, 3}", PieceKind::Value);
    c.op(OP_FOREACHINIT);
    // Taken after OP_FOREACHINIT, so that the jump back continues the walk rather than starting it
    // again.
    size_t top = c.code.size();
    size_t done = c.jump(OP_FOREACHNEXT);
    // The element is not used here, and left in place it would pile up with every pass.
    c.op(OP_POP);
    c.piece("PT += 1", PieceKind::Statement);
    c.jumpTo(OP_JUMP, top);
    c.land(done);
    c.op(OP_ENDPROC);
    runCode("EACHTEST", c.code);
    EXPECT_EQ(m_.get("PT").asInt64(), 3);
}

// The object comes from the surrounding code, not from the pieces, so a text starting with a colon
// has to compile by itself. The value computed inside stays on the stack past OP_WITHEND.
TEST_F(PcodeTest, WithObjectGivesTheLeadingColonItsObject) {
    CodeWriter c;
    c.piece("ErrorNew()", PieceKind::Value);
    c.op(OP_WITHBEGIN);
    c.piece(":Description := 'dentro'", PieceKind::Statement);
    c.piece(":Description + '!'", PieceKind::Value);
    c.op(OP_WITHEND);
    c.op(OP_RETVALUE);
    c.finish();
    EXPECT_EQ(runCode("WITHTEST", c.code).str(), "dentro!");
}

// Leaves a trace of each call in NCALLS, which is how the next test sees whether the function ran.
rt::Value fnCountCalls(rt::Frame&) {
    rt::Memvars& m = rt::runtime().memvars;
    m.assign("NCALLS", rt::Value::integer(m.get("NCALLS").asInt64() + 1));
    return rt::Value::integer(1);
}

// The IIF gives N because its condition picks the plain 1, leaving the macro branch out. The final
// evalText makes the call for real, 1 + 1 = 2, and shows that the counter works.
TEST_F(PcodeTest, TypeNeverCallsAFunctionNotEvenThroughAMacro) {
    rt::runtime().symbols.defineLibrary("COUNTCALLS", fnCountCalls);
    m_.declarePrivate("NCALLS", rt::Value::integer(0));
    m_.declarePrivate("CCOUNT", rt::Value::string("CountCalls"));
    m_.declarePrivate("CCALL", rt::Value::string("CountCalls() + 1"));
    EXPECT_EQ(rt::typeOfText("CountCalls()"), "UI");
    EXPECT_EQ(rt::typeOfText("&CCOUNT()"), "UI");
    EXPECT_EQ(rt::typeOfText("&CCALL"), "UI");
    EXPECT_EQ(rt::typeOfText("IIF(.T., 1, &CCALL)"), "N");
    EXPECT_EQ(m_.get("NCALLS").asInt64(), 0);
    EXPECT_EQ(rt::evalText("&CCALL").asInt64(), 2);
    EXPECT_EQ(m_.get("NCALLS").asInt64(), 1);
}

rt::Value fnSetRef(rt::Frame& f) {
    f.setRef(1, rt::Value::integer(99));
    return rt::Value();
}

// The new value must come back through a private variable, a block's parameter, and a parameter
// captured by an inner block.
TEST_F(PcodeTest, ParametersAndCapturedVariablesPassByReference) {
    rt::runtime().symbols.defineLibrary("SETREF", fnSetRef);
    m_.declarePrivate("NREF", rt::Value::integer(1));
    EXPECT_EQ(rt::evalText("SetRef(@NREF), NREF").asInt64(), 99);
    EXPECT_EQ(rt::evalText("Eval({|a| SetRef(@a), a}, 1)").asInt64(), 99);
    EXPECT_EQ(rt::evalText("Eval({|a| Eval({|| SetRef(@a)}), a}, 1)").asInt64(), 99);
}

// bindProcedure returns what the name was bound to before, and restoring that leaves the symbol in
// the table but undefined. The name is bound in mixed case and found in upper case.
TEST_F(PcodeTest, BoundProcedureRunsByNameAndMacroAndGivesTheNameBack) {
    CodeWriter c;
    // Compiled as a value, the assignment leaves its result 42 on the stack for OP_RETVALUE.
    c.piece("PARAMTEST_RESULT := 41 + 1", PieceKind::Value);
    c.op(OP_RETVALUE);
    c.op(OP_ENDPROC);
    rt::Binding before = bindProcedure("ScriptProc", c.code);
    EXPECT_EQ(rt::evalText("ScriptProc()").asInt64(), 42);
    m_.declarePrivate("CPROC", rt::Value::string("SCRIPTPROC"));
    EXPECT_EQ(rt::evalText("&CPROC()").asInt64(), 42);
    rt::runtime().symbols.restore("SCRIPTPROC", before);
    EXPECT_FALSE(rt::runtime().symbols.find("SCRIPTPROC")->defined());
}

rt::Value fnPrologProbe(rt::Frame& f) {
    rt::runtime().memvars.assign("PROLOGSEEN", f.arg(1));
    return rt::Value();
}

// The entry given to bindProcedure must reach the hook as its first argument, and as the same
// array rather than a copy. PCODEPROLOG is rebound for this test, and its earlier binding is put
// back at the end.
TEST_F(PcodeTest, PrologHandsTheProcedureEntryToPcodeProlog) {
    rt::Binding old = rt::runtime().symbols.bindNative("PCODEPROLOG", fnPrologProbe);
    m_.declarePrivate("PROLOGSEEN");
    std::string code{static_cast<char>(OP_PROLOG), static_cast<char>(OP_ENDPROC)};
    rt::Value entry = rt::Value::array({rt::Value::string("MYPROC")});
    rt::Binding before = bindProcedure("MYPROC", code, entry);
    rt::runtime().call("MYPROC");
    EXPECT_TRUE(m_.get("PROLOGSEEN").identical(entry));
    rt::runtime().symbols.restore("MYPROC", before);
    rt::runtime().symbols.restore("PCODEPROLOG", old);
}

// The argument 20 becomes PA, and PCount() counts the one argument passed: 20 * 2 + 1 = 41.
TEST_F(PcodeTest, ParametersBecomePrivatesOfTheProcedure) {
    CodeWriter c;
    c.param(1);
    c.named(OP_PRIVATE, "PA");
    c.piece("PA * 2 + PCount()", PieceKind::Value);
    c.op(OP_RETVALUE);
    c.finish();
    rt::Binding before = bindProcedure("PARAMPROC", c.code);
    EXPECT_EQ(rt::evalText("ParamProc(20)").asInt64(), 41);
    EXPECT_FALSE(m_.exists("PA"));   // gone with the procedure's frame
    rt::runtime().symbols.restore("PARAMPROC", before);
}

// The literal alone is longer than 32767, the reach of a signed 16-bit distance, so both
// directions must report failure instead of storing a cut-off distance.
TEST_F(PcodeTest, JumpsBeyondSixteenBitsAreRefused) {
    CodeWriter c;
    size_t j = c.jump(OP_JUMP);
    c.piece("'" + std::string(33000, 'x') + "'", PieceKind::Statement);
    EXPECT_FALSE(c.land(j));
    EXPECT_FALSE(c.jumpTo(OP_JUMP, 0));
}

// Covers an instruction cut off in the middle, a byte that is no opcode, and a pop from an empty
// stack. Each must be refused on binding, before anything runs.
TEST_F(PcodeTest, MalformedCodeIsRefused) {
    rt::ErrorBlockScope errors(rt::breakBlock());
    std::string truncated = compilePiece("'abc'", PieceKind::Value).substr(0, 4);
    EXPECT_THROW(bindProcedure("BROKENPROC", truncated), rt::BreakSignal);
    EXPECT_THROW(bindProcedure("BROKENPROC", std::string(1, '\xFF')), rt::BreakSignal);
    std::string popsTooMuch{static_cast<char>(OP_POP), static_cast<char>(OP_ENDPROC)};
    EXPECT_THROW(bindProcedure("BROKENPROC", popsTooMuch), rt::BreakSignal);
}

// Every trip through the loop pushes another 1, so the depth has no limit that could be worked out
// from a single pass.
TEST_F(PcodeTest, LoopThatLeavesValuesBehindStopsBeforeOutgrowingItsStack) {
    rt::ErrorBlockScope errors(rt::breakBlock());
    CodeWriter c;
    c.piece("1", PieceKind::Value);   // never popped
    c.jumpTo(OP_JUMP, 0);
    c.finish();
    try {
        runCode("LEAKYLOOP", c.code);
        FAIL() << "the loop ran on";
    } catch (const rt::BreakSignal& b) {
        EXPECT_EQ(rt::errorField(b.value, rt::ErrField::SubCode).asInt64(), 9100);
    }
}

// PUSHLOCAL 0 is the parameter b, so finding it shows that the code of the nested block is listed
// too.
TEST_F(PcodeTest, DisassemblerNamesEveryInstruction) {
    std::string text = disassemble(compilePiece("IIF(X > 1, 'a', {|b| b + 1})", PieceKind::Value));
    for (const char* want : {"PUSHNAME X", "PUSHINT 1", "GT", "JUMPFALSE", "PUSHSTR \"a\"", "MAKEBLOCK params 1",
                             "PUSHLOCAL 0", "RETVALUE", "ENDPROC"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

// The second compile must hand back the very same block. The loop then compiles 50 more distinct
// texts than the cache can hold, so older ones have to go; the handle a keeps its block usable
// regardless.
TEST_F(PcodeTest, TextsCompileOnceAndTheCacheStaysBounded) {
    rt::Value a = rt::compileBlock("1 + 2 + 3");
    rt::Value b = rt::compileBlock("1 + 2 + 3");
    EXPECT_TRUE(a.identical(b));
    for (size_t i = 0; i < TextCache::kCapacity + 50; ++i) rt::compileBlock(std::to_string(i) + " + 1");
    EXPECT_LE(textState().values.size(), TextCache::kCapacity);
    EXPECT_EQ(rt::runtime().evalBlock(a).asInt64(), 6);   // an evicted block still runs
}

}  // namespace
