// The date picker's date in and out, the system clock set through the replaceable clock calls
// (the real clock is never set), and the 3D look with and without its optional library.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/core/corestate.h"
#include "tests/gui/harness.h"

namespace datepick_test {

using rt::Value;

using rt::lib::call;
using rt::lib::num;
// Exercises the date picker, clock and 3D-look functions by calling them by name. Dates go into a
// real picker control and come back as date values, compared by Julian day number with what STOD
// gives for the same digits. For the clock, FakeClock swaps the function pointers held in the
// shared core state, so its tests read a fixed time and record what would have been set. The
// 3D-look tests split on whether the library can be loaded, and each skips itself in the other
// case.
Value handle(HWND h) { return Value::handle(reinterpret_cast<uintptr_t>(h)); }

// A visible popup with no owner, so each test destroys it itself. INITCOMMON has to run first,
// because it makes the picker's window class available.
HWND picker(DWORD style) {
    return CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_POPUP | WS_VISIBLE | style, 10, 10, 160, 24, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(DatePick, ADateSetComesBackAsThatDate) {
    ASSERT_TRUE(call("INITCOMMON").asLogical());
    HWND h = picker(0);
    ASSERT_TRUE(h);
    const struct {
        int year, month, day;
        // A month's end, a year's first day and a year's last day: places where a shifted month or
        // day would show at once.
        const char* digits;
    } dates[] = {{2013, 2, 28, "20130228"}, {2000, 1, 1, "20000101"}, {2024, 12, 31, "20241231"}};
    for (const auto& d : dates) {
        EXPECT_TRUE(call("SETDATEPICK", {handle(h), num(d.year), num(d.month), num(d.day), num(0)}).asLogical());
        Value got = call("GETDATEPICK", {handle(h)});
        ASSERT_TRUE(got.isDate());
        EXPECT_EQ(got.julian(), call("STOD", {Value::string(d.digits)}).julian()) << d.digits;
    }
    DestroyWindow(h);
}

TEST(DatePick, APickerWithoutADateGivesAnEmptyDate) {
    call("INITCOMMON");
    HWND h = picker(DTS_SHOWNONE);
    ASSERT_TRUE(h);
    // A real date goes in first, so the empty result further down shows that the picker was
    // cleared and not merely left as created.
    call("SETDATEPICK", {handle(h), num(2013), num(2), num(28), num(0)});
    // The final 1 asks for no date, and the zeros before it are not a date to set. A picker can
    // hold this state just with the DTS_SHOWNONE style.
    EXPECT_TRUE(call("SETDATEPICK", {handle(h), num(0), num(0), num(0), num(1)}).asLogical());
    Value got = call("GETDATEPICK", {handle(h)});
    ASSERT_TRUE(got.isDate());
    // Eight blanks are the digits of an empty date, so both sides are the same empty value.
    EXPECT_EQ(got.julian(), call("STOD", {Value::string("        ")}).julian());
    DestroyWindow(h);
}

// The clock calls in place of the system's for one test: a fixed local time read, and every
// time set recorded (refused when asked).
class FakeClock {
public:
    // The replacements must be plain function pointers, so the lambdas capture nothing and record
    // through static storage. That storage outlives the object, which is why the counter and the
    // refusal flag are reset for each new clock.
    FakeClock() {
        win::CoreState& st = win::coreState();
        savedRead_ = st.readLocalClock;
        savedSet_ = st.setLocalClock;
        // SYSTEMTIME holds the weekday before the day of the month: this is 6 May 2020, weekday 3,
        // at 10:11:12.013.
        st.readLocalClock = [](LPSYSTEMTIME t) { *t = SYSTEMTIME{2020, 5, 3, 6, 10, 11, 12, 13}; };
        // The time is recorded and counted before the refusal is decided, so a refused setting
        // leaves its trace too.
        st.setLocalClock = [](const SYSTEMTIME* t) -> BOOL {
            set() = *t;
            ++sets();
            return refuse() ? FALSE : TRUE;
        };
        sets() = 0;
        refuse() = false;
    }
    // The core state is shared by the whole process, so the saved pointers go back even when a
    // test ends early.
    ~FakeClock() {
        win::coreState().readLocalClock = savedRead_;
        win::coreState().setLocalClock = savedSet_;
    }
    static SYSTEMTIME& set() {
        static SYSTEMTIME t{};
        return t;
    }
    static int& sets() {
        static int n = 0;
        return n;
    }
    static bool& refuse() {
        static bool r = false;
        return r;
    }

private:
    void(WINAPI* savedRead_)(LPSYSTEMTIME);
    BOOL(WINAPI* savedSet_)(const SYSTEMTIME*);
};

// The weekday is left out, so the comparisons do not depend on it.
std::string stamp(const SYSTEMTIME& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond, t.wMilliseconds);
    return buf;
}

TEST(SystemClock, DateAndTimeAreSetAsLocalTimeKeepingTheOtherPart) {
    FakeClock clock;
    EXPECT_TRUE(call("SETDATE", {num(28), num(2), num(2013)}).asLogical());
    // SETDATE takes day, month and year, and fills in the time from the clock it reads.
    EXPECT_EQ(stamp(FakeClock::set()), "2013-02-28 10:11:12.013");
    EXPECT_TRUE(call("SETTIME", {num(23), num(59), num(58), num(7)}).asLogical());
    // The date is 6 May 2020 and not the one just set, because the fake clock keeps reading the
    // same fixed moment; what it records does not feed back.
    EXPECT_EQ(stamp(FakeClock::set()), "2020-05-06 23:59:58.007");
    EXPECT_EQ(FakeClock::sets(), 2);
}

TEST(SystemClock, ARefusedSettingAnswersFalse) {
    FakeClock clock;
    FakeClock::refuse() = true;
    EXPECT_FALSE(call("SETDATE", {num(28), num(2), num(2013)}).asLogical());
    EXPECT_FALSE(call("SETTIME", {num(8), num(0), num(0), num(0)}).asLogical());
}

bool ctl3dOverriddenAway() {
    const char* overrides = std::getenv("WINEDLLOVERRIDES");
    return overrides && std::string(overrides).find("ctl3d32=d") != std::string::npos;
}

// Loads the library to see whether it is there and releases it at once, so that the probe does not
// hold it in the process.
bool ctl3dPresent() {
    HMODULE m = LoadLibraryW(L"CTL3D32.DLL");
    if (m) FreeLibrary(m);
    return m != nullptr;
}

// A message box shown meanwhile: closed by a thread timer, which only its modal loop runs,
// and counted.
int& boxesShown() {
    static int n = 0;
    return n;
}
// Finds a dialog by its window class and posts the close, so the callback returns before the box
// reacts. A box still open at the next tick is counted again, so the number matters just as zero
// or not zero.
void CALLBACK closeBoxes(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND box = guitest::findWindow(L"#32770")) {
        ++boxesShown();
        PostMessageW(box, WM_CLOSE, 0, 0);
    }
}

// Without the library nothing is called and nothing is shown: false at once, and no box.
TEST(Ctl3dLook, WithoutTheLibraryAnswersFalseAndShowsNoBox) {
    if (ctl3dOverriddenAway()) {
        EXPECT_FALSE(ctl3dPresent());
    }
    if (ctl3dPresent()) GTEST_SKIP() << "the library is present: run with WINEDLLOVERRIDES=ctl3d32=d";
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    // A timer without a window gets its id from the system, and KillTimer needs that returned id.
    UINT_PTR watch = SetTimer(nullptr, 0, 50, closeBoxes);
    boxesShown() = 0;
    EXPECT_FALSE(call("CTL3DLOOK", {handle(edit), Value::logical(true)}).asLogical());
    EXPECT_FALSE(call("CTL3DLOOK", {handle(edit), Value::logical(false)}).asLogical());
    KillTimer(nullptr, watch);
    EXPECT_EQ(boxesShown(), 0);
    // A failed load must not leave a module behind in the shared state.
    EXPECT_EQ(win::coreState().ctl3dModule, nullptr);
    DestroyWindow(edit);
}

TEST(Ctl3dLook, WithTheLibraryItIsLoadedOnceAndCounted) {
    if (!ctl3dPresent()) GTEST_SKIP() << "no CTL3D32.DLL here";
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    call("CTL3DLOOK", {handle(edit), Value::logical(true)});
    HMODULE loaded = win::coreState().ctl3dModule;
    EXPECT_NE(loaded, nullptr);
    call("CTL3DLOOK", {handle(edit), Value::logical(true)});
    EXPECT_EQ(win::coreState().ctl3dModule, loaded);
    // The count is absolute, so no earlier test in the same process may leave a use behind; the
    // test above skips itself before its calls when the library is present. The second call raises
    // the count but keeps the same module.
    EXPECT_EQ(win::coreState().ctl3dUses, 2);
    DestroyWindow(edit);
}

}  // namespace datepick_test
