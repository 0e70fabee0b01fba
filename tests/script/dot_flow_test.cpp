// The dot prompt's stack of branch flags.
#include <gtest/gtest.h>

#include "runtime/error.h"
#include "runtime/runtime.h"
#include "script/dot_flow.h"

namespace {

using script::DotFlow;

// setEnd returns how many levels stay open: 0 after the single IF, but 1 after the nested one
// closes. The ELSE that follows then belongs to the outer IF, whose condition was false, so it
// turns on.
TEST(DotFlow, IfElseInsideABranchNotTaken) {
    DotFlow f;
    EXPECT_TRUE(f.setIf(true));
    EXPECT_FALSE(f.setElse());
    EXPECT_EQ(f.setEnd(false), 0);

    EXPECT_FALSE(f.setIf(false));
    EXPECT_TRUE(f.setIf(true) == false);   // nested IF inside a branch not taken stays off
    EXPECT_FALSE(f.setElse());             // and so does its ELSE
    EXPECT_EQ(f.setEnd(false), 1);
    EXPECT_TRUE(f.setElse());
    EXPECT_EQ(f.setEnd(false), 0);
}

TEST(DotFlow, CaseTakesTheFirstTrueBranch) {
    DotFlow f;
    f.setDoCase();
    EXPECT_FALSE(f.setElseIf(false));
    EXPECT_TRUE(f.setElseIf(true));
    EXPECT_FALSE(f.setElseIf(true));   // a branch was taken: the next one is off
    // The argument names the kind being closed: true for a DO CASE, false for an IF.
    EXPECT_EQ(f.setEnd(true), 0);
}

TEST(DotFlow, EndWithoutIfRaises9002) {
    rt::Value saved = rt::runtime().errorBlock;
    // The error block is shared by the whole runtime, so it is put back at the end. breakBlock
    // makes the raised error arrive as a BreakSignal.
    rt::runtime().errorBlock = rt::breakBlock();
    DotFlow f;
    for (bool endCase : {false, true}) {
        try {
            f.setEnd(endCase);
            FAIL();
        } catch (const rt::BreakSignal& b) {
            rt::ErrorInfo e = rt::errorInfo(b.value);
            EXPECT_EQ(e.subsystem, "PP");
            EXPECT_EQ(e.subCode, 9002);
            EXPECT_EQ(e.operation, "Flow");
            EXPECT_EQ(e.description, endCase ? "ENDCAE with no DOCASE in sight!" : "END with no IF in sight!");
        }
    }
    rt::runtime().errorBlock = saved;
}

TEST(DotFlow, FunctionsAreCallableByName) {
    script::registerDotFlowFunctions();
    EXPECT_TRUE(rt::runtime().call("__SETIF", {rt::Value::logical(true)}).asLogical());
    // Closes the level that __SETIF opened, so both names work on one stack.
    EXPECT_EQ(rt::runtime().call("__SETEND").asInt64(), 0);
}

}  // namespace
