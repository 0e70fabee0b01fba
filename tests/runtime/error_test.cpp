// Error objects, the error block protocol, the default handler and the unrecoverable exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/runtime.h"
#include "tests/runtime/runtime_state.h"

using namespace rt;

namespace {

// Error objects are instances of the class engine's ERROR class.
#define REQUIRE_ERROR_CLASS() ASSERT_TRUE(runtime().classes.find("ERROR"))

// Exercises the life of a run-time error: its text, its error object, the answer of the error
// block, and the exit when nobody recovers. Tests install a block, raise an error and check what
// comes back: true retries, false takes the default, another value substitutes, and a break
// unwinds by exception. The fixture holds the saved run-time state because the tests change shared
// fields such as errorBlock, netErr and exitCode. Fatal cases run in a child process, and the
// parent then reads the error.log it left.
class ErrorTest : public ::testing::Test {
protected:
    rttest::SavedRuntimeState saved;
};

// The block ignores the error it is given and returns its own captured copy of the answer, so it
// can outlive the caller's value.
Value answering(Value answer) {
    return nativeBlock([answer](Frame&) { return answer; });
}

int64_t intField(const Value& err, ErrField f) { return errorField(err, f).asInt64(); }
std::string textField(const Value& err, ErrField f) { return errorField(err, f).str(); }

// --- texts ---

TEST(ErrorText, FormatsEveryPart) {
    struct Case {
        ErrorInfo info;
        std::string text;
    };
    auto make = [](std::string sub, int code, int severity, std::string desc, std::string op,
                   std::string file, int os) {
        ErrorInfo e;
        e.subsystem = std::move(sub);
        e.subCode = code;
        e.severity = severity;
        e.description = std::move(desc);
        e.operation = std::move(op);
        e.fileName = std::move(file);
        e.osCode = os;
        return e;
    };
    const std::vector<Case> cases = {
        {make("BASE", 1001, es::Error, "Undefined function", "FOO", "", 0),
         "Error BASE/1001  Undefined function: FOO"},
        {make("", 0, es::Warning, "Something odd", "", "", 0), "Warning ???" "/???  Something odd"},
        {make("DBFNTX", 1001, es::Error, "Open error", "DBUSEAREA", "PERS.DBF", 32),
         "Error DBFNTX/1001  Open error: PERS.DBF (DOS Error 32)"},
        {make("TERM", 2, es::Catastrophic, "Print error", "", "", 0), "Error TERM/2  Print error"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorText(c.info), c.text);
}

TEST(ErrorText, CallStackInnermostFirst) {
    FrameGuard outer("OUTER", {});
    outer.frame().line = 10;
    FrameGuard inner("INNER", {});
    inner.frame().line = 20;
    EXPECT_EQ(callStackText(), "Called from INNER(20)\nCalled from OUTER(10)\n");
    // The argument is the number of innermost frames to leave out; with 2 nothing remains. The
    // exact comparisons rely on no other frame being active.
    EXPECT_EQ(callStackText(1), "Called from OUTER(10)\n");
    EXPECT_EQ(callStackText(2), "");
}

// --- error objects ---

TEST_F(ErrorTest, NewErrorFillsFieldsAndCallStack) {
    REQUIRE_ERROR_CLASS();
    FrameGuard outer("OUTER", {});
    outer.frame().line = 10;
    FrameGuard inner("INNER", {});
    inner.frame().line = 20;
    // Only the inner frame gets a module, and the error must take name, line and module from that
    // innermost frame.
    inner.frame().module = "inner.prg";

    ErrorInfo info;
    info.subsystem = "DBFNTX";
    info.genCode = eg::Open;
    info.subCode = 1001;
    info.osCode = 32;
    info.description = "Open error";
    info.operation = "USE";
    info.fileName = "PERS.DBF";
    info.args = {Value::integer(1), Value::string("x")};
    info.canRetry = true;
    info.cargo = Value::string("note");
    Value err = newError(info);

    ASSERT_TRUE(err.isObject());
    // Creating the object does not count as a try; only launching it does.
    EXPECT_EQ(intField(err, ErrField::Tries), 0);
    EXPECT_EQ(textField(err, ErrField::ProcName), "INNER");
    EXPECT_EQ(intField(err, ErrField::ProcLine), 20);
    EXPECT_EQ(textField(err, ErrField::ModuleName), "inner.prg");
    ArrayData* stack = errorField(err, ErrField::CallStack).arr();
    ASSERT_NE(stack, nullptr);
    // The two entries are read by index below, so the test must stop here if they are not there.
    ASSERT_GE(stack->size(), 2u);
    EXPECT_EQ(rttest::show(stack->items[0]), "{\"INNER\", 20}");
    EXPECT_EQ(rttest::show(stack->items[1]), "{\"OUTER\", 10}");

    // Reads the object back into a plain ErrorInfo, so each field has to survive the way in and
    // out.
    ErrorInfo back = errorInfo(err);
    EXPECT_EQ(back.subsystem, "DBFNTX");
    EXPECT_EQ(back.genCode, eg::Open);
    EXPECT_EQ(back.subCode, 1001);
    EXPECT_EQ(back.osCode, 32);
    // Severity was not set above; Error is what an ErrorInfo starts with. The two false flags
    // below are defaults as well.
    EXPECT_EQ(back.severity, es::Error);
    EXPECT_EQ(back.description, "Open error");
    EXPECT_EQ(back.operation, "USE");
    EXPECT_EQ(back.fileName, "PERS.DBF");
    ASSERT_EQ(back.args.size(), 2u);
    EXPECT_EQ(back.args[1].str(), "x");
    EXPECT_TRUE(back.canRetry);
    EXPECT_FALSE(back.canDefault);
    EXPECT_FALSE(back.canSubstitute);
    EXPECT_EQ(back.cargo.str(), "note");

    // Changes the object itself, so a later errorInfo() sees the new flag.
    setErrorField(err, ErrField::CanDefault, Value::logical(true));
    EXPECT_TRUE(errorInfo(err).canDefault);
    EXPECT_EQ(errorText(err), "Error DBFNTX/1001  Open error: PERS.DBF (DOS Error 32)");
}

TEST_F(ErrorTest, NoArgumentsLeavesArgsNil) {
    REQUIRE_ERROR_CLASS();
    Value err = newError(ErrorInfo{});
    // An empty argument list is stored as nil, not as an empty array.
    EXPECT_TRUE(errorField(err, ErrField::Args).isNil());
    EXPECT_TRUE(runtime().call("ERRORNEW").isObject());
}

// --- the error block protocol ---

// An operation that fails `failures` times before it succeeds, asking the error block each
// time: returns the attempts made, or -1 when the default was taken.
int retryingOperation(const Value& err, int failures) {
    // With failures = 2, attempts 1 and 2 raise the error and attempt 3 returns 3. Each raise uses
    // the same error object, which is how its Tries field can add up.
    for (int attempt = 1;; ++attempt) {
        if (attempt > failures) return attempt;
        if (!raiseRetryDefault(err)) return -1;
    }
}

ErrorInfo openError(bool canRetry, bool canDefault) {
    ErrorInfo e;
    e.genCode = eg::Open;
    e.subCode = 1001;
    e.description = "Open error";
    e.canRetry = canRetry;
    e.canDefault = canDefault;
    return e;
}

TEST_F(ErrorTest, RetryCountsTries) {
    REQUIRE_ERROR_CLASS();
    // True asks for a retry, which is allowed only because the error is made with canRetry set.
    ErrorBlockScope scope(answering(Value::logical(true)));
    Value err = newError(openError(true, true));
    EXPECT_EQ(retryingOperation(err, 2), 3);
    // Tries counts the launches of the error, two here, not the three attempts of the operation.
    EXPECT_EQ(intField(err, ErrField::Tries), 2);
}

TEST_F(ErrorTest, FalseTakesDefault) {
    REQUIRE_ERROR_CLASS();
    ErrorBlockScope scope(answering(Value::logical(false)));
    Value err = newError(openError(true, true));
    // The first false ends the loop, so -1 comes back after a single launch.
    EXPECT_EQ(retryingOperation(err, 2), -1);
    EXPECT_EQ(intField(err, ErrField::Tries), 1);
}

TEST_F(ErrorTest, SubstitutionReturnsTheBlocksValue) {
    REQUIRE_ERROR_CLASS();
    // Declared before the scope, so it outlives the installed block that writes to it by
    // reference.
    Value seen;
    ErrorBlockScope scope(nativeBlock([&seen](Frame& f) {
        seen = f.arg(1);
        return Value::string("instead");
    }));
    ErrorInfo e;
    e.genCode = eg::Arg;
    e.subCode = 1081;
    Value v = raiseSubst(e);
    EXPECT_EQ(v.str(), "instead");
    // The flag was not set in e: raiseSubst turns it on itself before the block sees the error.
    EXPECT_TRUE(errorField(seen, ErrField::CanSubstitute).asLogical());
    EXPECT_EQ(intField(seen, ErrField::Tries), 1);
}

TEST_F(ErrorTest, DefaultBlockRecoversTheKnownCases) {
    REQUIRE_ERROR_CLASS();
    struct Case {
        int genCode, osCode;
        bool canDefault, canSubstitute;
        ErrorAnswer answer;
        bool netErr;
    };
    // The default block answers a division by zero with 0. Open errors with OS code 32 or 5 and a
    // failed append lock take the default and set netErr, which is how the program learns of the
    // failure.
    const std::vector<Case> cases = {
        {eg::ZeroDiv, 0, false, true, ErrorAnswer::Substitute, false},
        {eg::Open, 32, true, false, ErrorAnswer::Default, true},
        {eg::Open, 5, true, false, ErrorAnswer::Default, true},
        {eg::AppendLock, 0, true, false, ErrorAnswer::Default, true},
    };
    installDefaultErrorBlock();
    for (const Case& c : cases) {
        // Labels a failure with both codes in one number; the OS codes here are below 100, so the
        // two parts stay apart.
        SCOPED_TRACE(c.genCode * 100 + c.osCode);
        // Earlier cases leave the flag true, which would hide a case that fails to set it.
        runtime().netErr = false;
        ErrorInfo e;
        e.genCode = c.genCode;
        e.osCode = c.osCode;
        e.canDefault = c.canDefault;
        e.canSubstitute = c.canSubstitute;
        ErrorOutcome out = launchError(newError(e));
        EXPECT_EQ(out.answer, c.answer);
        EXPECT_EQ(runtime().netErr, c.netErr);
        if (c.answer == ErrorAnswer::Substitute) {
            EXPECT_TRUE(out.value.isNumber());
            EXPECT_EQ(out.value.asInt64(), 0);
        }
    }
}

TEST_F(ErrorTest, UndefinedFunctionCarriesNameAndArguments) {
    REQUIRE_ERROR_CLASS();
    Value seen;
    ErrorBlockScope scope(nativeBlock([&seen](Frame& f) {
        seen = f.arg(1);
        return Value::integer(42);
    }));
    Value result = runtime().call("NOSUCHFN", {Value::integer(1), Value::string("x")});
    // The value of the block stands in for the result of the missing function, and the caller goes
    // on.
    EXPECT_EQ(result.asInt64(), 42);
    EXPECT_EQ(textField(seen, ErrField::SubSystem), "BASE");
    EXPECT_EQ(intField(seen, ErrField::GenCode), eg::NoFunc);
    EXPECT_EQ(intField(seen, ErrField::SubCode), 1001);
    EXPECT_EQ(textField(seen, ErrField::Operation), "NOSUCHFN");
    EXPECT_EQ(rttest::show(errorField(seen, ErrField::Args)), "{1, \"x\"}");

    // Only builds the error object and returns it; the caller decides whether to launch it.
    Value built = noFunctionError("OTHER", {Value::integer(2)});
    EXPECT_EQ(errorText(built), "Error BASE/1001  Undefined function: OTHER");
    EXPECT_TRUE(errorField(built, ErrField::CanSubstitute).asLogical());
}

TEST_F(ErrorTest, BreakLeavesToTheRecoveryPointWithTheError) {
    REQUIRE_ERROR_CLASS();
    ErrorBlockScope scope(breakBlock());
    // Taken before WORK is entered, to compare with the depth once the exception has passed
    // through its frame guard.
    int depth = runtime().depth();
    ErrorInfo e = openError(false, false);
    e.fileName = "LOCKED.DBF";
    try {
        FrameGuard work("WORK", {});
        throwError(e);
        FAIL() << "throwError returned";
    } catch (BreakSignal& b) {
        EXPECT_EQ(textField(b.value, ErrField::FileName), "LOCKED.DBF");
        // The frame is already gone when the handler runs, so the error must have stored the name
        // when it was created.
        EXPECT_EQ(textField(b.value, ErrField::ProcName), "WORK");
    }
    EXPECT_EQ(runtime().depth(), depth);
}

// --- error block helpers and functions by name ---

TEST_F(ErrorTest, ErrorBlockScopeRestores) {
    Value outer = answering(Value::logical(true));
    Value inner = answering(Value::logical(false));
    runtime().errorBlock = outer;
    {
        ErrorBlockScope scope(inner);
        // identical() compares the blocks themselves; two blocks from answering() would otherwise
        // be hard to tell apart.
        EXPECT_TRUE(runtime().errorBlock.identical(inner));
    }
    EXPECT_TRUE(runtime().errorBlock.identical(outer));
}

TEST_F(ErrorTest, ErrorBlockFunctionReturnsPreviousAndSets) {
    Value first = answering(Value());
    Value second = answering(Value());
    runtime().errorBlock = first;
    EXPECT_TRUE(runtime().call("ERRORBLOCK", {second}).identical(first));
    // Called without an argument it only reports the current block; the next line confirms that it
    // did not clear it.
    EXPECT_TRUE(runtime().call("ERRORBLOCK").identical(second));
    EXPECT_TRUE(runtime().errorBlock.identical(second));
}

TEST_F(ErrorTest, BreakAndQuitThrow) {
    try {
        runtime().call("BREAK", {Value::string("out")});
        FAIL() << "BREAK returned";
    } catch (BreakSignal& b) {
        EXPECT_EQ(b.value.str(), "out");
    }
    EXPECT_THROW(runtime().call("QUIT"), QuitSignal);
    EXPECT_THROW(runtime().call("__QUIT"), QuitSignal);
    // Evaluating the break block throws the same signal as BREAK, so an error handler can leave
    // through it.
    EXPECT_THROW(runtime().evalBlock(breakBlock(), {Value::integer(1)}), BreakSignal);
}

TEST_F(ErrorTest, ErrorLevelAndNetErrReturnOldAndSet) {
    // Set explicitly because the first call must return the old value. ERRORLEVEL(3) gives 0 and
    // the call without an argument gives 3, leaving it in place.
    runtime().exitCode = 0;
    EXPECT_EQ(runtime().call("ERRORLEVEL", {Value::integer(3)}).asInt64(), 0);
    EXPECT_EQ(runtime().call("ERRORLEVEL").asInt64(), 3);
    EXPECT_EQ(runtime().exitCode, 3);
    runtime().netErr = false;
    EXPECT_FALSE(runtime().call("NETERR", {Value::logical(true)}).asLogical());
    EXPECT_TRUE(runtime().call("NETERR").asLogical());
}

// --- unrecoverable errors: the process ends with code 1 after writing error.log ---

class FatalErrorTest : public ErrorTest {
protected:
    // In this style googletest starts the test binary again for the child, which runs the test
    // from its beginning up to the death statement. Setup placed before EXPECT_EXIT therefore
    // takes effect in both processes.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    rttest::ScratchFolder folder;
};

void showOnStderr() {
    // EXPECT_EXIT matches its pattern against the child's stderr, so the message has to be sent
    // there to be checked.
    runtime().showFatal = [](const std::string& text) { std::fprintf(stderr, "SHOWN: %s\n", text.c_str()); };
}

TEST_F(FatalErrorTest, WritesLogShowsAndExits) {
    EXPECT_EXIT(
        {
            showOnStderr();
            FrameGuard main("MAIN", {});
            main.frame().line = 7;
            fatalError("Something broke");
        },
        ::testing::ExitedWithCode(1), "SHOWN: Something broke");
    // The child's memory is lost when it exits; the log file is what the parent can still examine.
    std::string log = rttest::readFile("error.log");
    EXPECT_NE(log.find("Something broke\nCalled from MAIN(7)\n"), std::string::npos) << log;
    // An entry ends with an empty line, which separates it from the next one.
    EXPECT_EQ(log.substr(log.size() - 2), "\n\n");
}

TEST_F(FatalErrorTest, TrueForAnErrorThatCannotRetry) {
    REQUIRE_ERROR_CLASS();
    // The block answers true, but the error does not allow a retry, so launchError ends the
    // process. That the error allows a default does not help, since only false asks for it.
    EXPECT_EXIT(
        {
            ErrorBlockScope scope(answering(Value::logical(true)));
            FrameGuard work("WORK", {});
            work.frame().line = 12;
            launchError(newError(openError(false, true)));
        },
        ::testing::ExitedWithCode(1), "");
    std::string log = rttest::readFile("error.log");
    // openError() names no subsystem; BASE is the default of ErrorInfo.
    EXPECT_NE(log.find("Error BASE/1001  Open error"), std::string::npos) << log;
    EXPECT_NE(log.find("Called from WORK(12)"), std::string::npos) << log;
}

TEST_F(FatalErrorTest, DefaultBlockEndsOnOtherErrors) {
    REQUIRE_ERROR_CLASS();
    // An undefined function can be substituted, yet the default block does not recover it as it
    // does a division by zero: it shows the text and exits.
    EXPECT_EXIT(
        {
            showOnStderr();
            installDefaultErrorBlock();
            runtime().call("ERRT_GONE");
        },
        ::testing::ExitedWithCode(1), "SHOWN: Error BASE/1001  Undefined function: ERRT_GONE");
    EXPECT_NE(rttest::readFile("error.log").find("Undefined function: ERRT_GONE"), std::string::npos);
}

TEST_F(FatalErrorTest, NoErrorBlockIsFatal) {
    // With nil in place of a block, the launch itself has to be fatal.
    EXPECT_EXIT(
        {
            runtime().errorBlock = Value();
            FrameGuard work("WORK", {});
            ErrorInfo e;
            e.subCode = 1234;
            e.description = "Nobody listens";
            throwError(e);
        },
        ::testing::ExitedWithCode(1), "");
    // The line of the frame was never set, so it is logged as 0.
    EXPECT_NE(rttest::readFile("error.log").find("Called from WORK(0)"), std::string::npos);
}

// Inside the exit handlers the process ends at once: nothing is shown and no exit handler
// runs a second time (the run-time is torn down once).
TEST_F(FatalErrorTest, WhileTheProcessEndsItIsLoggedAndEndsAtOnce) {
    EXPECT_EXIT(
        {
            showOnStderr();
            std::atexit([] { std::ofstream("handler_ran.txt") << "again"; });
            runtime().ending = true;
            fatalError("Broke while ending");
        },
        ::testing::ExitedWithCode(1), "Broke while ending");
    EXPECT_NE(rttest::readFile("error.log").find("Broke while ending\n"), std::string::npos);
    // The atexit handler would have created this file, so its absence shows that the exit skipped
    // the handlers.
    EXPECT_FALSE(std::filesystem::exists("handler_ran.txt"));
}

// Calls itself by name through the run-time, so each level adds a run-time frame as well as a C++
// one.
Value recurseForever(Frame&) { return runtime().call("ERRT_RECURSE"); }

TEST_F(FatalErrorTest, StackOverflowEndsTheProgram) {
    // Registered ahead of the death statement, so the function is known in the child when the call
    // is made.
    runtime().symbols.defineLibrary("ERRT_RECURSE", recurseForever);
    EXPECT_EXIT(runtime().call("ERRT_RECURSE"), ::testing::ExitedWithCode(1), "");
    std::string log = rttest::readFile("error.log");
    EXPECT_NE(log.find("Called from ERRT_RECURSE(0)"), std::string::npos);
    // The overflow text is required only when the ERROR class is registered; the call stack above
    // is expected in either case. A failure prints just the first 200 characters, because a log of
    // runaway recursion can be very long.
    if (runtime().classes.find("ERROR")) {
        EXPECT_NE(log.find("Stack overflow"), std::string::npos) << log.substr(0, 200);
    }
}

}  // namespace
