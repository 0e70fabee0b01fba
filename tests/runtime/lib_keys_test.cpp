// Keys: the typed-ahead queue through KEYBOARD, INKEY, LASTKEY and NEXTKEY, the waits with and
// without an input source, set keys and the WAIT command.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "tests/runtime/lib_io_helpers.h"

using namespace rt;
using namespace libio_test;

namespace {

// The tests work on the shared object returned by keyboard(), so it is emptied both before and
// after each one. A leftover key, set key or source would change the answers of whichever test
// runs next.
class KeysTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        // The sinks installed by the tests capture local variables by reference, so they must not
        // stay installed once the test has returned.
        consoleOutput().screenSink = nullptr;
    }
    static void reset() {
        Keyboard& k = keyboard();
        k.clear();
        k.clearSetKeys();
        k.setLastKey(0);
        // As with the screen sink, a source left behind would refer to locals that are gone.
        k.inputSource = nullptr;
    }
};

struct KeyStep {
    const char* fn;   // INKEY, LASTKEY or NEXTKEY, called without arguments
    int64_t expected;
};

struct KeyCase {
    const char* name;
    std::vector<Value> typed;   // each one KEYBOARD'ed in turn
    std::vector<KeyStep> steps;
};

TEST_F(KeysTest, QueueSequences) {
    // In the first case NEXTKEY reports 98 but leaves the key in the queue and LASTKEY at 97; only
    // the INKEY after it takes the key. An INKEY that finds nothing returns 0 and keeps LASTKEY at
    // 99. In the high byte case 0xF1 is 15 * 16 + 1 = 241, where a signed char would give -15.
    const std::vector<KeyCase> cases = {
        {"letters", {text("abc")},
         {{"LASTKEY", 0}, {"INKEY", 97}, {"LASTKEY", 97}, {"NEXTKEY", 98}, {"LASTKEY", 97},
          {"INKEY", 98}, {"INKEY", 99}, {"INKEY", 0}, {"LASTKEY", 99}, {"NEXTKEY", 0}}},
        {"keyboard empties the queue first", {text("ab"), text("c")}, {{"INKEY", 99}, {"INKEY", 0}}},
        {"key codes and arrays", {Value::array({num(13), text("x"), num(-1)})},
         {{"INKEY", 13}, {"INKEY", 120}, {"INKEY", -1}, {"LASTKEY", -1}}},
        {"high bytes are positive codes", {text("\xF1")}, {{"INKEY", 241}}},
        {"no argument only empties", {text("ab"), Value()}, {{"NEXTKEY", 0}, {"INKEY", 0}}},
    };
    for (const KeyCase& c : cases) {
        // The fixture resets only once per test, so each case clears the last key and the queue
        // itself.
        reset();
        for (const Value& keys : c.typed) callFn("KEYBOARD", {keys});
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(callFn(c.steps[i].fn).asInt64(), c.steps[i].expected) << c.name << ", step " << i;
    }
}

// Only "q" comes out, so __KEYBOARD also drops what was queued before it.
TEST_F(KeysTest, UnderscoreKeyboardIsTheSame) {
    callFn("KEYBOARD", {text("zz")});
    callFn("__KEYBOARD", {text("q")});
    EXPECT_EQ(callFn("INKEY").asInt64(), 'q');
    EXPECT_EQ(callFn("INKEY").asInt64(), 0);
}

TEST_F(KeysTest, InkeyWaitsItsSecondsWithoutAnInputSource) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(callFn("INKEY", {Value::number(0.1, 1)}).asInt64(), 0);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The lower limit leaves 5 ms of tolerance below the 100 ms asked for; the upper one is wide
    // so that a busy machine does not fail the test.
    EXPECT_GE(ms, 95);
    EXPECT_LT(ms, 1000);
}

TEST_F(KeysTest, InkeyZeroWithNothingToWaitForReturnsAtOnce) {
    auto start = std::chrono::steady_clock::now();
    // INKEY(0) means a wait without limit. With an empty queue and no input source no key could
    // ever arrive, so it has to return 0 instead of hanging.
    EXPECT_EQ(callFn("INKEY", {num(0)}).asInt64(), 0);
    EXPECT_EQ(callFn("INKEY").asInt64(), 0);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 1000);   // a wait would take the whole test time; a loaded machine may take some
    EXPECT_EQ(callFn("LASTKEY").asInt64(), 0);
}

TEST_F(KeysTest, QueuedKeyWinsOverTheWait) {
    callFn("KEYBOARD", {text("k")});
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(callFn("INKEY", {num(5)}).asInt64(), 'k');
    // Well below the 5 seconds asked for, so a wait that began before the queue was looked at
    // would show.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

// The source hands out 65, then 66, then 0 for "no key". INKEY takes 65; NEXTKEY fetches 66 and
// puts it in the queue, where INKEY(0) finds it without a third call to the source. Only the timed
// INKEY asks again, so waits[2] belongs to it.
TEST_F(KeysTest, InputSourceIsAskedWithTheWait) {
    std::vector<int64_t> waits;
    std::vector<int> keys = {0, 66, 65};   // answered from the back
    keyboard().inputSource = [&](int64_t waitMs) {
        waits.push_back(waitMs);
        if (keys.empty()) return 0;
        int k = keys.back();
        keys.pop_back();
        return k;
    };
    EXPECT_EQ(callFn("INKEY").asInt64(), 65);            // looks only
    EXPECT_EQ(callFn("NEXTKEY").asInt64(), 66);          // looks and keeps it
    EXPECT_EQ(callFn("INKEY", {num(0)}).asInt64(), 66);  // from the queue, source not asked
    EXPECT_EQ(callFn("INKEY", {Value::number(0.05, 2)}).asInt64(), 0);
    // At least three and not exactly three: a timed wait may ask the source again after a 0, until
    // its time is up.
    ASSERT_GE(waits.size(), 3u);
    EXPECT_EQ(waits[0], 0);
    EXPECT_EQ(waits[1], 0);
    EXPECT_GT(waits[2], 0);
    // The wait is passed in milliseconds, so 0.05 seconds is at most 50; it may be less when some
    // of the time has already gone.
    EXPECT_LE(waits[2], 50);
    // The timed wait that ended without a key did not overwrite the last key.
    EXPECT_EQ(callFn("LASTKEY").asInt64(), 66);
}

TEST_F(KeysTest, InkeyZeroWaitsOnTheSourceWithoutLimit) {
    int64_t asked = 0;
    keyboard().inputSource = [&](int64_t waitMs) {
        asked = waitMs;
        return 27;
    };
    EXPECT_EQ(callFn("INKEY", {num(0)}).asInt64(), 27);
    // A wait without limit reaches the source as -1, because 0 already means looking without
    // waiting.
    EXPECT_EQ(asked, -1);
}

TEST_F(KeysTest, SetKeyReplacesAndReturnsThePrevious) {
    // Two separate blocks are needed because identical() must tell which of them is set.
    Value first = nativeBlock([](Frame&) { return num(1); });
    Value second = nativeBlock([](Frame&) { return num(2); });
    EXPECT_TRUE(callFn("SETKEY", {num(-1), first}).isNil());
    // With the key alone SETKEY only reads; the next call still finds the first block in place.
    EXPECT_TRUE(callFn("SETKEY", {num(-1)}).identical(first));
    EXPECT_TRUE(callFn("SETKEY", {num(-1), second}).identical(first));
    // An explicit nil as the action removes the set key and still returns the one removed.
    EXPECT_TRUE(callFn("SETKEY", {num(-1), Value()}).identical(second));
    EXPECT_TRUE(callFn("SETKEY", {num(-1)}).isNil());
}

TEST_F(KeysTest, SetKeyConditionHidesTheAction) {
    bool allow = false;
    Value action = nativeBlock([](Frame&) { return Value(); });
    // The condition block gets the key code as its first argument. It is run again at each query,
    // so flipping allow below brings the action back without a new SETKEY.
    Value condition = nativeBlock([&](Frame& f) { return logical(allow && f.arg(1).asInt64() == 28); });
    callFn("SETKEY", {num(28), action, condition});
    EXPECT_TRUE(callFn("SETKEY", {num(28)}).isNil());
    allow = true;
    EXPECT_TRUE(callFn("SETKEY", {num(28)}).identical(action));
}

// WAITER (line 42) waits for a key; F1 (28) has an action, then "x" ends the wait.
Value waiter(Frame& f) {
    // This is the line number the set key action receives as its second argument.
    f.line = 42;
    return callFn("__WAIT", {text("Go")});
}

TEST_F(KeysTest, SetKeyActionGetsTheWaitingProcedureAndLine) {
    std::string shown;
    consoleOutput().screenSink = [&](std::string_view s) { shown += s; };
    std::vector<Value> received;
    callFn("SETKEY", {num(28), nativeBlock([&](Frame& f) {
                          for (int i = 1; i <= f.count(); ++i) received.push_back(f.arg(i));
                          return Value();
                      })});
    // The routine is registered and called by name so that the waiting frame bears the name the
    // action should receive.
    runtime().symbols.defineLibrary("KEYS_WAITER", waiter);
    // The hex escape ends before the x, which is no hex digit, so the string is two keys: 0x1C =
    // 28 and "x". The first runs the action and the wait goes on; the second ends it.
    callFn("KEYBOARD", {text("\x1Cx")});
    EXPECT_EQ(callFn("KEYS_WAITER").str(), "x");
    // An ASSERT, since the lines below index into received.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].str(), "KEYS_WAITER");
    EXPECT_EQ(received[1].asInt64(), 42);
    EXPECT_EQ(received[2].str(), "");
    // Line break, prompt and the key that ended the wait; the set key leaves no trace on the
    // screen.
    EXPECT_EQ(shown, "\r\nGox");
    EXPECT_EQ(callFn("LASTKEY").asInt64(), 'x');
}

TEST_F(KeysTest, RunSetKeyForAWaitingRoutineLevelsUp) {
    std::string name;
    callFn("SETKEY", {num(-4), nativeBlock([&](Frame& f) {
                          name = f.arg(1).str() + "/" + std::to_string(f.arg(2).asInt64());
                          return Value();
                      })});
    FrameGuard outer("OUTER", {});
    outer.frame().line = 7;
    FrameGuard reader("READER", {});
    EXPECT_TRUE(keyboard().runSetKey(-4, 1));
    EXPECT_EQ(name, "OUTER/7");
    EXPECT_FALSE(keyboard().runSetKey(-5, 1));
}

TEST_F(KeysTest, WaitWithoutKeysReturnsEmpty) {
    std::string shown;
    consoleOutput().screenSink = [&](std::string_view s) { shown += s; };
    // With no queued key and no input source the wait ends at once, returns an empty string and
    // echoes nothing after the default prompt.
    EXPECT_EQ(callFn("__WAIT").str(), "");
    EXPECT_EQ(shown, "\r\nPress any key to continue...");
}

TEST_F(KeysTest, WrongTypesRaiseArgumentErrors) {
    struct Row {
        const char* fn;
        std::vector<Value> args;
    };
    // The array row shows that the elements are checked too, and the last row that a condition of
    // the wrong type is refused even when the action is nil.
    const std::vector<Row> rows = {
        {"INKEY", {text("1")}},
        {"INKEY", {num(0), text("mask")}},
        {"KEYBOARD", {logical(true)}},
        {"__KEYBOARD", {Value::array({Value::date(1)})}},
        {"SETKEY", {text("a")}},
        {"SETKEY", {num(1), text("not a block")}},
        {"SETKEY", {num(1), Value(), num(3)}},
    };
    for (const Row& r : rows) {
        // A new capture for each row keeps the errors apart, and -7 as the substitute shows that
        // the result came from the error handling.
        ErrorCapture cap(num(-7));
        Value got = runtime().call(r.fn, std::span<const Value>(r.args));
        EXPECT_EQ(got.asInt64(), -7) << r.fn;
        expectArgError(cap, r.fn);
    }
    callFn("KEYBOARD", {text("a")});
    {
        ErrorCapture cap(num(0));
        callFn("KEYBOARD", {logical(false)});
    }
    EXPECT_EQ(callFn("INKEY").asInt64(), 'a');   // a refused KEYBOARD leaves the queue alone
}

}  // namespace
