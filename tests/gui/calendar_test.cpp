// The month calendar: its picture on the screen (red Sundays, the selected day in the selection
// colours), the day's tip under the mouse, moving through months and years, an impossible
// date refused with a warning, selection by keys and clicks, and the pieces every calendar
// shares released with the last one.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/basestate.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"

namespace calendar_test {

using rt::Value;
using namespace guitest;

using rt::lib::call;
using rt::lib::num;
using rt::lib::text;
// Dates travel as Julian day numbers, so the tests compare julian() of two values instead of year,
// month and day apart.
Value date(int y, int m, int d) { return Value::date(rt::julianFromYMD(y, m, d)); }
Value send(const Value& o, const char* m, std::initializer_list<Value> args = {}) { return rt::send(o, m, args); }

// The owner window of one test. Tests declare it before the calendar, so the calendar's Value is
// released first and the window, with its child windows, is destroyed last.
struct Screen {
    Value window = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(20), num(60), text("Calendario")});
    Screen() {
        HWND h = win::windowOf(window);
        // The pixel tests read the real display, so the window is shown on top at a fixed place,
        // with room for the 280 x 210 calendar placed at 10, 10.
        SetWindowPos(h, HWND_TOP, 20, 20, 400, 320, SWP_SHOWWINDOW);
    }
    ~Screen() {
        if (IsWindow(win::windowOf(window))) DestroyWindow(win::windowOf(window));
    }
};

// Counts the calls of a calendar's change block and keeps the day given as its first argument. The
// block captures this object's address, so a Recorded must be declared before the calendar that
// uses it and must outlive it.
struct Recorded {
    int changes = 0;
    int64_t lastDay = 0;
    Value onChange() {
        return rt::nativeBlock([this](rt::Frame& f) {
            ++changes;
            lastDay = f.arg(1).asInt64();
            return Value();
        });
    }
};

// TCalendar():New(nRow, nCol, nWidth, nHeight, oWnd, dDate, ..., lHeader (19), ..., lClrSundays (23), ..., bChange (25))
Value calendar(Screen& screen, const Value& day, bool header = false, Recorded* recorded = nullptr) {
    // Indexes are one less than the parameter numbers above: args[18] is parameter 19, the header
    // flag. Whatever is not filled in stays nil, including bChange when no recorder is given.
    std::vector<Value> args(27);
    args[0] = num(10);
    args[1] = num(10);
    args[2] = num(280);
    args[3] = num(210);
    args[4] = screen.window;
    args[5] = day;
    args[18] = Value::logical(header);
    args[22] = Value::logical(true);
    if (recorded) args[24] = recorded->onChange();
    return rt::send(call("TCALENDAR"), "New", std::span<const Value>(args));
}

HWND handleOf(const Value& o) { return win::windowOf(o); }

// {top, left} of a cell.
POINT cellAt(const Value& cal, int64_t cell) {
    // GetCoors answers the row first, while a POINT takes x first, hence items[1] before items[0].
    const Value at = send(cal, "GetCoors", {num(cell)});
    return {static_cast<LONG>(at.arr()->items[1].asInt64()), static_cast<LONG>(at.arr()->items[0].asInt64())};
}
int64_t dayCell(const Value& cal, int day) { return send(cal, "GetDayCell", {num(day)}).asInt64(); }
// A press of the left button inside a cell.
void press(const Value& cal, int64_t cell) {
    // LButtonDown takes row, column and flags. Three pixels in from the corner is inside the cell
    // and off its border. The method is called directly, so no real mouse input is needed.
    POINT at = cellAt(cal, cell);
    send(cal, "LButtonDown", {num(at.y + 3), num(at.x + 3), num(0)});
}

// The screen's pixel at a point of the calendar's client area.
COLORREF screenPixel(HWND h, int x, int y) {
    // A context for the null window covers the whole screen, so the point must first be turned
    // into screen coordinates. What is read is what the display shows there, including anything
    // lying over the calendar.
    POINT p{x, y};
    ClientToScreen(h, &p);
    win::gdi::WindowContext screen(nullptr);
    return GetPixel(screen, p.x, p.y);
}

// How many pixels of that colour a cell shows on the screen.
int cellPixels(const Value& cal, int cell, COLORREF colour) {
    HWND h = handleOf(cal);
    const POINT at = cellAt(cal, cell);
    const int top = at.y, left = at.x;
    // The cell size is asked of the calendar each time, so the count follows whatever layout it
    // has worked out.
    const int w = static_cast<int>(send(cal, "nWItem").asInt64()), ht = static_cast<int>(send(cal, "nHItem").asInt64());
    int n = 0;
    // The outermost pixel on every side is left out, so border lines do not count. A cell of 40 x
    // 30 has 38 x 28 = 1064 pixels examined.
    for (int y = top + 1; y < top + ht - 1; ++y)
        for (int x = left + 1; x < left + w - 1; ++x) n += screenPixel(h, x, y) == colour;
    return n;
}

TEST(Calendar, ScreenShowsRedSundaysAndTheSelectedDayInSelectionColours) {
    Screen screen;
    // With the first on a Sunday, day 1 falls in cell 1 and cell numbers equal day numbers. That
    // is why the checks below can pass the days 1, 8, 15, 22 and 29 straight in as cells.
    Value cal = calendar(screen, date(2024, 12, 18));   // December 2024 starts on a Sunday
    HWND h = handleOf(cal);
    ASSERT_TRUE(h);
    // Windows may refuse the focus, so the result is not assumed: the expected colours depend on
    // what GetFocus answers afterwards.
    SetFocus(h);
    RedrawWindow(win::windowOf(screen.window), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // With the focus the selection colours, without it the unfocused ones.
    const COLORREF selection = GetSysColor(GetFocus() == h ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const int cell = static_cast<int>(send(cal, "GetDayCell", {num(18)}).asInt64());
    // Read once the display shows what was drawn (bounded): the Sundays red, the selected day and
    // its number.
    pumpUntil([&] {
        for (int sunday : {1, 8, 15, 22, 29})
            if (cellPixels(cal, sunday, RGB(255, 0, 0)) == 0) return false;
        // Asking for more than 20 pixels demands a filled area, not a few stray matches.
        if (cellPixels(cal, cell, selection) <= 20) return false;
        // A COLORREF is laid out as 0x00BBGGRR, so 0x00FFFF is yellow. The number's colour is only
        // required when the calendar has the focus.
        return GetFocus() != h || cellPixels(cal, cell, 0x00FFFF) > 0;
    });
    // Saved before the checks, so a failing run still leaves its picture to look at.
    saveShown(h, "calendar.bmp");
    EXPECT_EQ(send(cal, "nIni").asInt64(), 1);
    for (int sunday : {1, 8, 15, 22, 29})
        EXPECT_GT(cellPixels(cal, sunday, RGB(255, 0, 0)), 0) << "day " << sunday;
    // Cell 2 is Monday the 2nd. Without this check a calendar painting every number red would
    // pass.
    EXPECT_EQ(cellPixels(cal, 2, RGB(255, 0, 0)), 0);
    EXPECT_GT(cellPixels(cal, cell, selection), 20);
    if (GetFocus() == h) {
        EXPECT_GT(cellPixels(cal, cell, 0x00FFFF), 0);   // the number in the selected-day text colour
    }
    // The neighbour, cell 19, must show none of the selection colour: the highlight stays within
    // one cell.
    EXPECT_EQ(cellPixels(cal, cell + 1, selection), 0);
}

TEST(Calendar, ADaysTipShowsUnderTheMouseAndItsTimerHidesIt) {
    Screen screen;
    Value cal = calendar(screen, date(2024, 12, 18));
    // Day 24 gets its texts here; the third argument is the one the tip shows as its cPrompt
    // further down.
    send(cal, "Set2Day", {num(24), Value(), text("Nochebuena"), text("Cierre")});
    const int cell = static_cast<int>(send(cal, "GetDayCell", {num(24)}).asInt64());
    const POINT at = cellAt(cal, cell);
    // Row, column and flags again, five pixels inside the cell of day 24.
    send(cal, "MouseMove", {num(at.y + 5), num(at.x + 5), num(0)});
    Value tip = send(cal, "oToolTip");
    ASSERT_TRUE(tip.isObject());
    HWND t = win::windowOf(tip);
    EXPECT_TRUE(IsWindowVisible(t));
    EXPECT_EQ(send(tip, "cPrompt").str(), "Nochebuena");
    // Painting the tip is what creates its hide timer, so the pending paint is forced through
    // before oTimer is read.
    UpdateWindow(t);
    Value timer = send(tip, "oTimer");
    ASSERT_TRUE(timer.isObject());
    EXPECT_EQ(send(timer, "nInterval").asInt64(), 2000);
    // A later painting replaces the timer: the first one no longer hides it.
    RedrawWindow(t, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Value later = send(tip, "oTimer");
    EXPECT_FALSE(later.identical(timer));
    // The timer's event is raised by hand with its id, so the test need not wait the two seconds.
    // The id of the replaced timer must have no effect; the current one must hide the tip.
    call("TIMEREVENT", {send(timer, "nId")});
    EXPECT_TRUE(IsWindowVisible(t));
    call("TIMEREVENT", {send(later, "nId")});
    EXPECT_FALSE(IsWindowVisible(t));
}

TEST(Calendar, AnImpossibleDateWarnsAndChangesNothing) {
    Screen screen;
    Value cal = calendar(screen, date(2013, 2, 10));
    std::string warning;
    GuiScript script;
    // The warning is a modal box, and Set2Date does not return until it is closed. The script
    // therefore waits for a window of the dialog class #32770, reads its text and answers OK while
    // the call is still in progress.
    script.waitUntil([&] { return findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = findWindow(L"#32770");
        warning = messageBoxText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Value answer;
    // A nil date followed by day, month and year: 31 February 2013. The date has to stay at 10
    // February, and the valid date passed afterwards has to be accepted without a box.
    script.run([&] { answer = send(cal, "Set2Date", {Value(), num(31), num(2), num(2013)}); });
    EXPECT_EQ(warning, "Invalid Date");
    EXPECT_FALSE(answer.asLogical());
    EXPECT_EQ(send(cal, "dDate").julian(), date(2013, 2, 10).julian());
    EXPECT_TRUE(send(cal, "Set2Date", {date(2013, 3, 5)}).asLogical());
    EXPECT_EQ(send(cal, "dDate").julian(), date(2013, 3, 5).julian());
}

TEST(Calendar, MonthsAndYears) {
    Screen screen;
    Value cal = calendar(screen, date(2025, 3, 31));   // March 2025 starts on a Saturday
    // The first is a Saturday, cell 7, so day 31 is in cell 7 + 31 - 1 = 37. The header takes a
    // row of seven cells, which moves the same day to 44.
    EXPECT_EQ(send(cal, "GetDayCell", {num(31)}).asInt64(), 37);
    Value withHeader = calendar(screen, date(2025, 3, 31), true);
    EXPECT_EQ(send(withHeader, "GetDayCell", {num(31)}).asInt64(), 44);
    // A nil date means the calendar's own. One month back from 31 March would be 31 February, so
    // the day is cut to the 28th.
    EXPECT_EQ(send(cal, "IncDate", {Value(), num(0), num(-1), num(0)}).julian(), date(2025, 2, 28).julian());
    EXPECT_EQ(send(cal, "IncDate", {date(2025, 1, 15), num(0), num(-1), num(0)}).julian(), date(2024, 12, 15).julian());
    // ToYear lays the month out again: December 2025 starts on a Monday.
    EXPECT_TRUE(send(cal, "ToYear", {num(2025)}).asLogical());
    EXPECT_EQ(send(cal, "nIni").asInt64(), 2);
    // IncDate moves the calendar as well as answering the date. The last call left it at 15
    // December 2024, so ToYear(2025) lands on 15 December 2025 and not in March.
    EXPECT_EQ(send(cal, "dDate").julian(), date(2025, 12, 15).julian());
    send(cal, "Change", {date(2024, 2, 29)});
    // 29 February does not exist in 2025, and ToYear refuses where IncDate would shorten the day.
    // The calendar keeps 29 February 2024, which is why ToMes(4) then gives 29 April 2024.
    EXPECT_FALSE(send(cal, "ToYear", {num(2025)}).asLogical());
    EXPECT_TRUE(send(cal, "ToMes", {num(4)}).asLogical());
    EXPECT_EQ(send(cal, "dDate").julian(), date(2024, 4, 29).julian());
}

TEST(Calendar, KeysAndClicksSelect) {
    Screen screen;
    Recorded recorded;
    Value cal = calendar(screen, date(2024, 12, 18), false, &recorded);
    send(cal, "KeyDown", {num(VK_RIGHT), num(0)});
    EXPECT_EQ(recorded.lastDay, 19);
    EXPECT_EQ(send(cal, "dDate").julian(), date(2024, 12, 19).julian());
    send(cal, "KeyDown", {num(VK_END), num(0)});
    EXPECT_EQ(recorded.lastDay, 31);
    send(cal, "KeyDown", {num(VK_DOWN), num(0)});   // no further than the last day
    // Read after the Down key, so only the two presses that follow are measured.
    const int changes = recorded.changes;
    // Day 31 is still selected, so pressing it is no change; had Down moved the selection, this
    // press would have been counted. Cell 40 lies past the month's 31 cells and holds no day.
    press(cal, dayCell(cal, 31));
    press(cal, 40);
    EXPECT_EQ(recorded.changes, changes);
    press(cal, dayCell(cal, 3));
    EXPECT_EQ(recorded.lastDay, 3);
}

TEST(Calendar, ANoteIsEditedInItsCellAndKeptWhenTheEditorLeaves) {
    Screen screen;
    Value cal = calendar(screen, date(2024, 12, 18));
    // A leading underscore assigns the member: F2 becomes the key that opens the editor.
    send(cal, "_nEditKey", {num(VK_F2)});
    SetFocus(handleOf(cal));
    send(cal, "KeyDown", {num(VK_F2), num(0)});
    Value editor = send(cal, "oGet");
    ASSERT_TRUE(editor.isObject());
    HWND edit = win::windowOf(editor);
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetParent(edit), handleOf(cal));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_FALSE(send(cal, "lEditing").asLogical());   // cleared once the editor is open
    // Inside the day's cell, two pixels smaller.
    RECT r{};
    GetWindowRect(edit, &r);
    EXPECT_NEAR(r.right - r.left, send(cal, "nWItem").asInt64() - 2, 1);
    // While it is open the owner cannot close.
    const Value valid = win::getData(screen.window, "bValid");
    // While editing, the calendar puts its own bValid block on the owner, and that block answers
    // false. Once the editor has closed the entry must be nil again, as it was before.
    ASSERT_TRUE(valid.isBlock());
    EXPECT_FALSE(rt::runtime().evalBlock(valid, {}).asLogical());
    // Posted messages are handled in order, so the four letters reach the editor before Escape
    // closes it.
    for (wchar_t c : std::wstring(L"Cena")) PostMessageW(edit, WM_CHAR, c, 0);
    PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    pumpUntil([&] { return !send(cal, "oGet").isObject(); });
    EXPECT_FALSE(send(cal, "oGet").isObject());
    EXPECT_FALSE(IsWindow(edit));
    // Prompts are kept by day and items counts from zero, so index 17 is day 18. Escape keeps the
    // typed text here; it does not discard it.
    EXPECT_EQ(send(cal, "aPrompts").arr()->items[17].str(), "Cena");
    EXPECT_TRUE(win::getData(screen.window, "bValid").isNil());   // the owner's own again
    EXPECT_EQ(win::getData(screen.window, "nLastKey").asInt64(), VK_ESCAPE);
}

TEST(Calendar, TheSharedTipGoesWithTheLastCalendar) {
    Screen screen;
    Value first = calendar(screen, date(2024, 1, 1));
    Value second = calendar(screen, date(2024, 2, 1));
    Value tip = send(first, "oToolTip");
    ASSERT_TRUE(tip.isObject());
    // Both calendars must answer the very same tip object, not two that look alike. Its window
    // survives the first calendar and is destroyed with the second.
    EXPECT_TRUE(send(second, "oToolTip").identical(tip));
    HWND t = win::windowOf(tip);
    DestroyWindow(handleOf(first));
    EXPECT_TRUE(IsWindow(t));
    DestroyWindow(handleOf(second));
    EXPECT_FALSE(IsWindow(t));
}

TEST(Calendar, AWrongTypeIsAnArgumentErrorNamingTheClass) {
    // The error block throws the error object as a BreakSignal, which carries it out of New to the
    // catch below.
    call("ERRORBLOCK", {rt::nativeBlock([](rt::Frame& f) -> Value { throw rt::BreakSignal{f.arg(1)}; })});
    std::string operation;
    try {
        rt::send(call("TCALENDAR"), "New", {num(1), num(1), num(100), num(100), Value(), text("no es fecha")});
    } catch (const rt::BreakSignal& b) {
        operation = rt::errorInfo(b.value).operation;
    }
    // If no error were raised, operation would still be empty and the search would fail, so a
    // silent acceptance also fails the test.
    EXPECT_NE(operation.find("TCALENDAR"), std::string::npos) << operation;
}

}  // namespace calendar_test

namespace calendar_test {

using rt::Value;

// The entries of a fresh tracker report.
std::string trackerReport() {
    // Removing the old report first means a stale one cannot be read if CHECKRES writes nothing;
    // the answer is then empty. Only lines holding a comma are taken as entries.
    DeleteFileA("checkres.txt");
    rt::runtime().call("CHECKRES");
    std::string report;
    if (FILE* in = std::fopen("checkres.txt", "rb")) {
        char line[512];
        while (std::fgets(line, sizeof line, in))
            if (std::strchr(line, ',')) report += line;
        std::fclose(in);
    }
    return report;
}

// Slots that no longer hold an object are skipped, so the list may keep its length without
// upsetting the count.
size_t windowsListed() {
    size_t n = 0;
    for (const Value& w : win::baseState().windows) n += w.isObject();
    return n;
}

TEST(PickerControls, OpenedAndClosedTwentyTimesLeaveNothingBehind) {
    call("SETRESOURCES", {text("RORER.DLL")});
    {
        Screen warmUp;   // the first window and fonts of the process are made once
    }
    // The baselines are taken after the warm-up window has gone, so what the process makes once is
    // already in them.
    const std::string before = trackerReport();
    const size_t windows = windowsListed(), timers = win::coreState().timers.size();
    for (int round = 0; round < 20; ++round) {
        Screen screen;
        Value cal = calendar(screen, date(2024, 12, 18));
        send(cal, "Set2Day", {num(5), text("PRUEBA"), text("Aviso")});
        std::vector<Value> args(19);
        args[3] = screen.window;
        args[12] = Value::logical(true);
        rt::send(call("TDATEPICK"), "New", std::span<const Value>(args));
        // The same vector serves both pickers: cutting it to 18 drops the last argument and keeps
        // the owner and the logical.
        args.resize(18);
        rt::send(call("TTIMEPICK"), "New", std::span<const Value>(args));
        Value tip = send(cal, "oToolTip");
        send(tip, "Show", {num(5), num(5), text("Hola"), screen.window});
        // Painting starts the tip's hide timer, so each round closes its window with a timer still
        // pending. Nothing is destroyed by hand; it all has to go with the owner.
        UpdateWindow(win::windowOf(tip));
    }
    EXPECT_EQ(windowsListed(), windows);
    EXPECT_EQ(win::coreState().timers.size(), timers);
    EXPECT_EQ(trackerReport(), before);
}

}  // namespace calendar_test
