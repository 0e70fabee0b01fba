// WAITRUN: the program's exit code while the windows go on working (a timer fires meanwhile),
// -1 for a program that cannot start, and no process handle left open either way.
#include <gtest/gtest.h>

#include <windows.h>

#include "runtime/runtime.h"
#include "source/core/corestate.h"

namespace waitrun_test {

using rt::Value;

int& ticks() {
    static int n = 0;
    return n;
}
void CALLBACK countTick(HWND, UINT, UINT_PTR, DWORD) { ++ticks(); }

TEST(WaitRun, AnswersTheExitCodeWhileATimerFires) {
    ticks() = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 10, countTick);
    Value code = rt::runtime().call("WAITRUN", {Value::string("cmd.exe /c exit 7"), Value::integer(SW_HIDE)});
    KillTimer(nullptr, timer);
    EXPECT_EQ(code.asInt64(), 7);
    EXPECT_GT(ticks(), 0) << "no message was let through while waiting";
    EXPECT_EQ(win::coreState().openProcessHandles, 0);
}

TEST(WaitRun, AProgramThatCannotStartGivesMinusOne) {
    EXPECT_EQ(rt::runtime().call("WAITRUN", {Value::string("C:\\no\\existe\\programa.exe")}).asInt64(), -1);
    EXPECT_EQ(rt::runtime().call("WAITRUN", {Value::string("")}).asInt64(), -1);
    EXPECT_EQ(win::coreState().openProcessHandles, 0);
}

}  // namespace waitrun_test
