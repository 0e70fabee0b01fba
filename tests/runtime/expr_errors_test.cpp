// Texts the compiler rejects, and the run-time errors of evaluation with their substitution.
#include <gtest/gtest.h>

#include <string>

#include "error_capture.h"
#include "expr_support.h"
#include "runtime/expr/macro.h"
#include "runtime/runtime.h"

using rt::testing::evalOrError;

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The parameter is std::string rather than const char* because the long cases are built by
// repeat(): a pointer into such a temporary would dangle by the time the test runs.
class ExprRejects : public ::testing::TestWithParam<std::string> {};

TEST_P(ExprRejects, RaiseAmpersandErrorWithTheText) {
    const std::string& text = GetParam();
    // While this scope lives, a raised error arrives as a BreakSignal carrying the error object,
    // which the catch below inspects.
    rt::ErrorBlockScope errors(rt::breakBlock());
    try {
        rt::compileBlock(text);
        // Cut to 80 characters because some texts run to tens of thousands.
        FAIL() << "accepted: " << text.substr(0, 80);
    } catch (const rt::BreakSignal& b) {
        ASSERT_TRUE(b.value.isObject());
        EXPECT_EQ(rt::errorField(b.value, rt::ErrField::SubSystem).str(), "BASE");
        EXPECT_EQ(rt::errorField(b.value, rt::ErrField::Operation).str(), "&");
        const rt::Value& args = rt::errorField(b.value, rt::ErrField::Args);
        ASSERT_TRUE(args.isArray());
        ASSERT_EQ(args.arr()->size(), 1u);
        EXPECT_EQ(args.arr()->items[0].str(), text);
    }
}

// The last case needs a jump over the 40000-character literal to reach the other branch. That
// would fit an unsigned 16-bit distance but not a signed one, which ends at 32767.
INSTANTIATE_TEST_SUITE_P(BadTexts, ExprRejects, ::testing::Values(
    "", "1+", "(1", "1)", "{1, 2", "a[", "x :=", ":= 1", "1 ++ 2", "'abc", "[abc", "\"abc",
    "&", "1..2", "@x", "{|a, a| a}", "{|1| 2}", "a->", "a->1", "1 := 2", "f() := 1", "x y",
    "M->(1)", ".X.", "o:", "o:1", "IIF(", "f(1,", "~", "a ? b",
    // nesting and length that would exhaust the C++ stack if walked blindly
    repeat("(", 5000) + "1" + repeat(")", 5000),
    "1" + repeat("+1", 20000),
    repeat("{|| ", 3000) + "1" + repeat("}", 3000),
    repeat("-", 10000) + "1",
    repeat("!", 10000) + ".T.",
    repeat("a[", 3000) + "1" + repeat("]", 3000),
    // a jump longer than 16 bits
    "IIF(.T., '" + std::string(40000, 'x') + "', 1)"));

// The handler's 99 takes the place of the failed call and evaluation goes on, so the sum is 99 + 1
// = 100. The name is reported in upper case, whatever the text wrote.
TEST(ExprErrors, UnknownFunctionAtRunTimeWithItsArgumentsAndSubstitution) {
    rt::testing::ErrorCapture capture(rt::Value::integer(99));
    rt::FrameGuard frame("EXPRTEST", {});
    rt::Value v = rt::evalText("NoSuchFn(1, 'a') + 1");
    EXPECT_EQ(v.asInt64(), 100);
    // Must hold before last() is read. A single entry also shows that the addition after the
    // substitution raised nothing.
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 1001);
    EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), "NOSUCHFN");
    EXPECT_TRUE(capture.last(rt::ErrField::CanSubstitute).asLogical());
    const rt::Value& args = capture.last(rt::ErrField::Args);
    ASSERT_EQ(args.arr()->size(), 2u);
    EXPECT_EQ(args.arr()->items[0].asInt64(), 1);
    EXPECT_EQ(args.arr()->items[1].str(), "a");
}

// The substitute 1 stands for the variable, giving 1 + 1 = 2.
TEST(ExprErrors, UnknownVariableHasItsOwnError) {
    rt::testing::ErrorCapture capture(rt::Value::integer(1));
    rt::FrameGuard frame("EXPRTEST", {});
    EXPECT_EQ(rt::evalText("NoSuchVar + 1").asInt64(), 2);
    EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), rt::eg::NoVar);
    EXPECT_EQ(capture.last(rt::ErrField::SubCode).asInt64(), 1003);
    EXPECT_EQ(capture.last(rt::ErrField::Operation).str(), "NOSUCHVAR");
}

// The substitute replaces the quotient, not the divisor: 0 + 5 = 5.
TEST(ExprErrors, ZeroDivisionCanBeMadeZeroByTheHandler) {
    rt::testing::ErrorCapture capture(rt::Value::integer(0));
    rt::FrameGuard frame("EXPRTEST", {});
    EXPECT_EQ(rt::evalText("100 / (2 - 2) + 5").asInt64(), 5);
    EXPECT_EQ(capture.last(rt::ErrField::GenCode).asInt64(), rt::eg::ZeroDiv);
    EXPECT_TRUE(capture.last(rt::ErrField::CanSubstitute).asLogical());
}

// In the expected texts the sub code follows the slash, then comes the operation. An index past
// the end (1132) is told apart from indexing something that is no array (1068).
TEST(ExprErrors, RunTimeErrorsAsText) {
    rt::FrameGuard frame("EXPRTEST", {});
    EXPECT_EQ(evalOrError("{1, 2}[3]"), "ERR 2/1132 array access");
    EXPECT_EQ(evalOrError("'a'[1]"), "ERR 1/1068 array access");
    EXPECT_EQ(evalOrError("IIF(1, 2, 3)"), "ERR 1/1066 conditional");
    EXPECT_EQ(evalOrError("1 .AND. .T."), "ERR 1/1078 .AND.");
    EXPECT_EQ(evalOrError("&(1)"), "ERR 1/1065 &");
    EXPECT_EQ(evalOrError("1 + 'a'"), "ERR 1/1081 +");
}

// Expanding CSELF yields the text &CSELF again, so expansion would go on without end unless
// something stops it.
TEST(ExprErrors, MacroThatNamesItselfEndsInAnErrorNotACrash) {
    rt::FrameGuard frame("EXPRTEST", {});
    rt::runtime().memvars.declarePrivate("CSELF", rt::Value::string("&CSELF"));
    EXPECT_EQ(evalOrError("&CSELF").substr(0, 7), "ERR 31/");
}

// The macro's text is a sum, which has a value but no place to store one. A macro holding a
// variable's name can be assigned through.
TEST(ExprErrors, AssignmentThroughAMacroNeedsSomethingAssignable) {
    rt::FrameGuard frame("EXPRTEST", {});
    rt::runtime().memvars.declarePrivate("CBAD", rt::Value::string("1 + 2"));
    EXPECT_EQ(evalOrError("&CBAD := 3"), "ERR 7/1449 &");
}

}  // namespace
