// The severance advances window on the display over a demo company: "Dlg_Noved" with its title,
// no cut-date controls and a grid of the employee's advances; "Dlg_Cesan1" refusing an advance
// without a date (its message, the form kept, nothing written), then storing it; the new row
// in the grid; a screenshot from the screen whose grid header shows the pick-lists' navy.
#include <filesystem>

#include "app/novelties/advancesform.h"
#include "app/payroll/library.h"
#include "app/shell/dialogs.h"
#include "runtime/lib/uitext.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/gridrows.h"

namespace guitest {
namespace advances_test {

namespace nov = app::novelties;
namespace fs = std::filesystem;
using rt::Value;

constexpr COLORREF kHeaderNavy = RGB(0, 0, 128);   // the pick-lists' header, 8388608

class AdvancesWindow : public FortnightScreensTest {
protected:
    int advancesOnFile() {
        demoCall("DBUSEAREA", {Value::logical(true), Value(), Value::string("DEMO1\\NMVCESAN.TBL"), Value::string("C"),
                               Value::logical(true)});
        int n = static_cast<int>(demoCall("LASTREC").asInt64());
        demoCall("DBCLOSEAREA");
        return n;
    }
};

TEST_F(AdvancesWindow, AnAdvanceWithoutADateIsRefusedThenStoredAndListed) {
    auto* screen = app::ui::screen<nov::AdvancesScreen>();
    ASSERT_NE(screen, nullptr);
    int before = advancesOnFile();
    nov::AdvancesEntry entry;
    ASSERT_TRUE(entry.open());
    HWND list = nullptr, form = nullptr;
    std::string name, formTitle, message;
    std::vector<std::string> rows;
    bool cutShown = true, kept = false;
    int navy = 0, colours = 0;
    GuiScript script;
    script.waitUntil([&] { return (list = findWindow(L"#32770", nov::kAdvancesTitle)) != nullptr; })
        .then([&] {
            name = textOf(GetDlgItem(list, 301));
            cutShown = IsWindowVisible(GetDlgItem(list, 102)) || IsWindowVisible(GetDlgItem(list, 202)) ||
                       IsWindowVisible(GetDlgItem(list, 303));
            clickButton(GetDlgItem(list, 410));
        })
        .waitUntil([&] { return (form = findWindow(L"#32770", std::string(rt::uiText<u8"Anticipo sobre Cesantías de   ">) + name)) != nullptr; })
        .then([&] {
            formTitle = textOf(form);
            SetWindowTextA(GetDlgItem(form, 103), "250000");
            clickButton(GetDlgItem(form, 415));
        });
    readNotice(script, message)
        .then([&] {
            kept = IsWindow(form) && textOf(GetDlgItem(form, 103)) == "250000";
            SetWindowTextA(GetDlgItem(form, 101), "15-01-2024");
            SetWindowTextA(GetDlgItem(form, 102), "R-9");
            SetWindowTextA(GetDlgItem(form, 104), "30,000");
            clickButton(GetDlgItem(form, 415));
        })
        .waitUntil([&] { return !IsWindow(form) && !shownRows(GetDlgItem(list, 110)).empty(); })
        // The header's colour as the display shows it, sampled until it does.
        .waitUntil([&] {
            RECT r{};
            GetWindowRect(GetDlgItem(list, 110), &r);
            navy = win::captureScreen(r).countOf(kHeaderNavy);
            return navy > 0;
        })
        .then([&] {
            rows = shownRows(GetDlgItem(list, 110));
            fs::create_directories("screenshots");
            colours = saveScreenshot(list, "screenshots/advances.bmp");
            clickButton(GetDlgItem(list, 402));
        });
    script.run([&] { screen->run(entry); });
    entry.close();
    EXPECT_FALSE(script.timedOut());
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(cutShown);   // the advances have no cut date
    EXPECT_NE(message.find("indique la fecha del anticipo"), std::string::npos) << message;
    EXPECT_TRUE(kept);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "15-01-2024\tR-9\t250,000\t30,000");
    EXPECT_GT(colours, 3);
    EXPECT_GT(navy, 0);
    EXPECT_EQ(advancesOnFile(), before + 1);
}

}  // namespace advances_test
}  // namespace guitest
