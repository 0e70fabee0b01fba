// C++ functions called from compiled code: they read their arguments where the caller's
// operand stack holds them, and every way out of the call leaves the call stack as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/argcheck.h"
#include "runtime/runtime.h"
#include "tests/runtime/error_capture.h"
#include "tests/runtime/expr_support.h"
#include "tests/runtime/runtime_state.h"

using namespace rt;

namespace {

// "count:arg1,arg2,..." as the function saw them (numbers without their leading blanks).
Value echo(Frame& f) {
    std::string out = std::to_string(f.count()) + ":";
    for (int i = 1; i <= f.count(); ++i) {
        std::string text = valueText(f.arg(i));
        out += (i > 1 ? "," : "") + text.substr(std::min(text.size(), text.find_first_not_of(' ')));
    }
    return Value::string(out);
}

// Evaluates another formula (with calls of its own) before reading its own arguments.
Value nested(Frame& f) {
    Value inner = evalText("NCT_ECHO(97, 98, 99) + NCT_ECHO('z')");
    return Value::string(inner.str() + "|" + echo(f).str());
}

// Refuses its arguments; the handler's answer is its result.
Value refuse(Frame& f) { return lib::raiseArgError(f, 3001); }

// Calls its block again, without end.
Value recurse(Frame& f) { return runtime().evalBlock(f.arg(1), {f.arg(1)}); }

void defineFunctions() {
    runtime().symbols.defineLibrary("NCT_ECHO", echo);
    runtime().symbols.defineLibrary("NCT_NESTED", nested);
    runtime().symbols.defineLibrary("NCT_REFUSE", refuse);
    runtime().symbols.defineLibrary("NCT_RECURSE", recurse);
}

struct CallCase {
    const char* text;
    const char* expected;
};

class NativeCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(NativeCalls, SeeTheirArgumentsAsPassed) {
    defineFunctions();
    FrameGuard frame("NCTTEST", {});
    const CallCase& c = GetParam();
    EXPECT_EQ(rt::testing::evalOrError(c.text), c.expected) << c.text;
    EXPECT_EQ(runtime().depth(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, NativeCalls, ::testing::Values(
    CallCase{"NCT_ECHO()", "0:"},
    CallCase{"NCT_ECHO(1, 'a', .T.)", "3:1,a,.T."},
    CallCase{"NCT_ECHO(1 + 2, NCT_ECHO('x', 'y'))", "2:3,2:x,y"},
    CallCase{"'<' + NCT_ECHO(5) + '>' + NCT_ECHO(6, 7)", "<1:5>2:6,7"},
    // A nested evaluation between the call and the reading of the arguments leaves them be.
    CallCase{"NCT_NESTED('p', 'q')", "3:97,98,991:z|2:p,q"},
    CallCase{"NCT_ECHO(NCT_NESTED(1), 2)", "2:3:97,98,991:z|1:1,2"}));

TEST(NativeCallErrors, AnErrorCarriesTheArgumentsAndTheAnswerIsTheResult) {
    defineFunctions();
    rt::testing::ErrorCapture capture(Value::integer(40));
    FrameGuard frame("NCTTEST", {});
    Value v = evalText("NCT_REFUSE(7, 'b') + 2");
    EXPECT_EQ(v.asInt64(), 42);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(capture.last(ErrField::SubCode).asInt64(), 3001);
    EXPECT_EQ(capture.last(ErrField::Operation).str(), "NCT_REFUSE");
    const Value& args = capture.last(ErrField::Args);
    ASSERT_EQ(args.arr()->size(), 2u);
    EXPECT_EQ(args.arr()->items[0].asInt64(), 7);
    EXPECT_EQ(args.arr()->items[1].str(), "b");
    EXPECT_EQ(runtime().depth(), 1);
}

TEST(NativeCallErrors, ABreakOutOfTheFunctionUnwindsItsFrame) {
    defineFunctions();
    FrameGuard frame("NCTTEST", {});
    EXPECT_EQ(rt::testing::evalOrError("NCT_ECHO(1, NCT_REFUSE('c'))"), "ERR 1/3001 NCT_REFUSE");
    EXPECT_EQ(runtime().depth(), 1);
    // The stack it left serves the next evaluation.
    EXPECT_EQ(rt::testing::evalOrError("NCT_ECHO('h', 'i')"), "2:h,i");
}

// With the call stack full the error handler cannot run: the program ends with the error
// logged, as for any other call.
TEST(NativeCallErrors, EndlessRecursionEndsTheProgramAtTheCallLimit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    rttest::ScratchFolder folder;
    defineFunctions();
    EXPECT_EXIT(evalText("NCT_RECURSE({|b| NCT_RECURSE(b)})"), ::testing::ExitedWithCode(1), "Stack overflow");
}

}  // namespace
