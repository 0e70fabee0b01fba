// The year calendar on the display: twelve month calendars, today's month in the caption, the
// year stepping forward and back, and "&Salir" answering today when nothing was clicked.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/reports/calendarviewer.h"
#include "app/shell/screens.h"
#include "runtime/runtime.h"
#include "tests/gui/harness.h"

namespace calendarviewer_test {

using namespace guitest;
namespace rep = app::reports;

TEST(CalendarViewer, StepsTheYearAndAnswersTodayWithoutAClick) {
    // The resource library has to be set before the dialog is opened, and the screen has to be
    // installed before it can be looked up.
    rt::runtime().call("SETRESOURCES", {rt::Value::string("RORER.DLL")});
    rep::registerCalendarViewerFunctions();
    app::ui::installScreens();
    auto* screen = app::ui::screen<rep::CalendarScreen>();
    ASSERT_NE(screen, nullptr);
    rep::CalendarForm form;
    form.today = form.chosen = rt::runtime().call("DATE").julian();
    // STR with a width of 4 gives the year without leading blanks, so it can be compared directly
    // with the text of control 106.
    const std::string thisYear = rt::runtime().call("STR", {rt::runtime().call("YEAR", {rt::runtime().call("DATE")}), rt::Value::integer(4)}).str();
    const std::string nextYear = std::to_string(std::stoi(thisYear) + 1);
    HWND dlg = nullptr;
    std::string caption, yearShown, yearAfter;
    int calendars = 0;
    GuiScript script;
    // The wait also stores the dialog's handle, which all later steps use.
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Calendario")) != nullptr; })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 106)) == thisYear; })
        .then([&] {
            // Texts are copied while the dialog is open, because the checks run after it has
            // closed.
            caption = textOf(GetDlgItem(dlg, 105));
            CreateDirectoryA("screenshots", nullptr);
            saveShown(dlg, "screenshots/calendar.bmp");
            yearShown = textOf(GetDlgItem(dlg, 106));
            // Only direct children are visited. Labels and buttons are left out by class, so the
            // twelve month calendars must be the only other visible ones.
            for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (IsWindowVisible(c) && classOf(c) != L"Static" && classOf(c) != L"Button") ++calendars;
            clickButton(GetDlgItem(dlg, 114));
        })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 106)) == nextYear; })
        .then([&] {
            yearAfter = textOf(GetDlgItem(dlg, 106));
            // This closes the dialog and lets run return. No day was clicked, so chosen must still
            // equal today.
            clickButton(GetDlgItem(dlg, 200));
        });
    script.run([&] { screen->run(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_NE(caption.find(" de " + thisYear), std::string::npos) << caption;
    EXPECT_EQ(yearShown, thisYear);
    EXPECT_EQ(yearAfter, nextYear);
    EXPECT_EQ(calendars, 12);
    EXPECT_EQ(form.chosen, form.today);
    // Clears the installed screen, so it does not stay registered after this test.
    app::ui::installScreen<rep::CalendarScreen>(nullptr);
}

}  // namespace calendarviewer_test
