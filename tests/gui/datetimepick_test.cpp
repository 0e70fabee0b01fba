// The date and time picker controls bound to a variable: the date shown, a key on the day
// writing the new date and running bChange, cText moving the picker, an empty date kept through
// focus in and out, and the time picker's two forms of a time.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <span>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "tests/gui/harness.h"

namespace datetimepick_test {

using rt::Value;
using namespace guitest;

using rt::lib::call;
using rt::lib::num;
using rt::lib::text;
// Creates picker objects inside a real window and ties each to a C++ variable through a block.
// Screen holds the window and Bound holds the variable and counts its change notifications, so a
// test can compare three things: the variable, the object's answer and the native control's
// content. Some tests send messages straight to the object. Those that need focus or keys queue
// steps in a GuiScript, which run while STOPUNTIL keeps messages flowing. Dates are compared by
// Julian day number, with 0 as the empty date.
Value date(int y, int m, int d) { return Value::date(rt::julianFromYMD(y, m, d)); }

// A variable and the block that reads and writes it.
struct Bound {
    Value value;
    int changes = 0;
    // With an argument the block assigns, and in both cases it answers the current value. It holds
    // a pointer to this Bound, not a copy, so the object must stay in place for as long as the
    // block may run.
    Value block() {
        return rt::nativeBlock([this](rt::Frame& f) {
            if (f.count() > 0) value = f.arg(1);
            return value;
        });
    }
    Value onChange() {
        return rt::nativeBlock([this](rt::Frame&) {
            ++changes;
            return Value();
        });
    }
};

struct Screen {
    // The window is created with the object and shown by the constructor, since the focus steps
    // need a visible window. Destroying it takes the child controls along.
    Value window = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(12), num(50), text("Fechas")});
    Screen() { ShowWindow(win::windowOf(window), SW_SHOW); }
    ~Screen() { DestroyWindow(win::windowOf(window)); }
};

// TDatePick():New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, ... bChange (17), ..., cPicture (19))
Value datePicker(Screen& screen, Bound& bound, const char* picture = "dd-mm-yyyy") {
    // The vector counts from zero and the parameters from one, so args[16] is parameter 17,
    // bChange. Entries left alone stay empty values, and the size has to reach the last parameter
    // given, cPicture at 19.
    std::vector<Value> args(19);
    args[0] = num(10);
    args[1] = num(10);
    args[2] = bound.block();
    args[3] = screen.window;
    args[4] = num(140);
    args[5] = num(24);
    args[12] = Value::logical(true);
    args[16] = bound.onChange();
    args[18] = text(picture);
    return rt::send(call("TDATEPICK"), "New", std::span<const Value>(args));
}

// Shares the date picker's positions for row, column, block, window and bChange, but gives no size
// and no picture, so 18 entries suffice.
Value timePicker(Screen& screen, Bound& bound) {
    std::vector<Value> args(18);
    args[0] = num(40);
    args[1] = num(10);
    args[2] = bound.block();
    args[3] = screen.window;
    args[12] = Value::logical(true);
    args[16] = bound.onChange();
    return rt::send(call("TTIMEPICK"), "New", std::span<const Value>(args));
}

HWND handleOf(const Value& control) { return win::windowOf(control); }

TEST(DatePicker, ShowsTheVariablesDate) {
    Screen screen;
    Bound bound{date(2013, 2, 28)};
    Value picker = datePicker(screen, bound);
    ASSERT_TRUE(handleOf(picker));
    EXPECT_EQ(classOf(handleOf(picker)), L"SysDateTimePick32");
    EXPECT_EQ(call("GETDATEPICK", {win::getData(picker, "hWnd")}).julian(), date(2013, 2, 28).julian());
    EXPECT_EQ(rt::send(picker, "GetDate").julian(), date(2013, 2, 28).julian());
    // The wording depends on the date format in force, so the test asks merely that there is some
    // text.
    EXPECT_EQ(rt::send(picker, "cToChar").str().empty(), false);
}

TEST(DatePicker, AKeyOnTheDayWritesTheNewDateAndRunsChange) {
    Screen screen;
    Bound bound{date(2013, 2, 28)};
    Value picker = datePicker(screen, bound);
    HWND h = handleOf(picker);
    // Read after creation, so that a notification run while the control was being built does not
    // count as the key's effect.
    const int before = bound.changes;
    bool done = false;
    GuiScript script;
    // Each wait guards the step after it: the click and the key are posted once the picker has the
    // focus, and the script finishes once the variable has changed.
    script.then([&] { SetFocus(h); })
        .waitUntil([&] { return GetFocus() == h; })
        .then([&] {
            PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 10));   // on the day field
            PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(6, 10));
            // The picture puts the day first, so the click near the left edge picks it, and the
            // down key lowers it by one: 28 February becomes 27 February.
            postKey(h, VK_DOWN);
        })
        .waitUntil([&] { return bound.value.julian() != date(2013, 2, 28).julian(); })
        .then([&] { done = true; });
    // STOPUNTIL pumps messages until its block answers true. The timeout is part of the condition,
    // or a step that is never fulfilled would keep the loop running for good.
    script.run([&] { call("STOPUNTIL", {rt::nativeBlock([&](rt::Frame&) { return Value::logical(done || script.timedOut()); })}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(bound.value.julian(), date(2013, 2, 27).julian());
    EXPECT_GT(bound.changes, before);
}

TEST(DatePicker, WritingCTextMovesThePicker) {
    Screen screen;
    Bound bound{date(2013, 2, 28)};
    Value picker = datePicker(screen, bound);
    const int before = bound.changes;
    // Assigning cText goes through the message with the leading underscore. It has to update the
    // variable and the control together and run the change block exactly once.
    rt::send(picker, "_cText", {date(2020, 5, 17)});
    EXPECT_EQ(bound.value.julian(), date(2020, 5, 17).julian());
    EXPECT_EQ(call("GETDATEPICK", {win::getData(picker, "hWnd")}).julian(), date(2020, 5, 17).julian());
    EXPECT_EQ(bound.changes, before + 1);
}

TEST(DatePicker, AnEmptyDateSurvivesFocusInAndOut) {
    Screen screen;
    Bound bound{Value::date(0)};
    Value picker = datePicker(screen, bound);
    // A second picker, there to receive the focus when it leaves the first.
    Bound other{date(2001, 1, 1)};
    Value next = datePicker(screen, other);
    HWND h = handleOf(picker), n = handleOf(next);
    EXPECT_EQ(rt::send(picker, "GetDate").julian(), 0);
    bool done = false;
    GuiScript script;
    script.then([&] { SetFocus(h); })
        .waitUntil([&] { return GetFocus() == h; })
        .then([&] { SetFocus(n); })
        .waitUntil([&] { return GetFocus() == n; })
        .then([&] { done = true; });
    script.run([&] { call("STOPUNTIL", {rt::nativeBlock([&](rt::Frame&) { return Value::logical(done || script.timedOut()); })}); });
    // Sent once more by hand, naming the window that gains the focus, so this path is covered
    // whatever the focus change itself triggered. Neither may write today's date or any other into
    // the empty variable.
    rt::send(picker, "LostFocus", {win::getData(next, "hWnd")});
    EXPECT_TRUE(bound.value.isDate());
    EXPECT_EQ(bound.value.julian(), 0);
    EXPECT_EQ(rt::send(picker, "GetDate").julian(), 0);
}

// GetTime answers bare digits, "174509", and cText the form with colons, "17:45:09"; SetTime
// accepts both. The variable follows the same split: Changed stores the digits, and LostFocus
// rewrites them with colons.
TEST(TimePicker, BothFormsOfATimeSetTheSameTime) {
    Screen screen;
    Bound bound{text("08:15:30")};
    Value picker = timePicker(screen, bound);
    rt::send(picker, "SetTime", {text("17:45:09")});
    EXPECT_EQ(rt::send(picker, "GetTime").str(), "174509");
    EXPECT_EQ(rt::send(picker, "cText").str(), "17:45:09");
    rt::send(picker, "SetTime", {text("174509")});
    EXPECT_EQ(rt::send(picker, "GetTime").str(), "174509");
    rt::send(picker, "Changed");
    EXPECT_EQ(bound.value.str(), "174509");
    rt::send(picker, "LostFocus", {Value()});
    EXPECT_EQ(bound.value.str(), "17:45:09");
}

TEST(DatePicker, AWrongTypeIsAnArgumentErrorNamingTheClass) {
    // The error block gets the error object and throws it as a break signal, which carries it out
    // of the runtime to the catch below.
    call("ERRORBLOCK", {rt::nativeBlock([](rt::Frame& f) -> Value { throw rt::BreakSignal{f.arg(1)}; })});
    for (const char* cls : {"TDATEPICK", "TTIMEPICK"}) {
        std::string operation;
        try {
            // The row is given as text where a number belongs. Should no error arise, the
            // operation stays empty and the search for the class name fails the test.
            rt::send(call(cls), "New", {text("fila"), num(1)});
        } catch (const rt::BreakSignal& b) {
            operation = rt::errorInfo(b.value).operation;
        }
        EXPECT_NE(operation.find(cls), std::string::npos) << operation;
    }
}

}  // namespace datetimepick_test
