// The severance advances window on the display over a demo company: "Dlg_Noved" with its title,
// no cut-date controls and a grid of the employee's advances; "Dlg_Cesan1" refusing an advance
// without a date (its message, the form kept, nothing written), then storing it; the new row
// in the grid; a screenshot from the screen whose grid header shows the pick-lists' navy. The
// fields are typed into as a user does: the date over its mask (one not in the calendar
// refused with the reason on the message bar), the resolution upper-cased, the amounts shown
// with their separators.
#include <algorithm>
#include <filesystem>

#include "app/novelties/advancesform.h"
#include "app/payroll/library.h"
#include "app/shell/dialogs.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/gridrows.h"
#include "tests/gui/maskedentry.h"

namespace guitest {
namespace advances_test {

namespace nov = app::novelties;
namespace fs = std::filesystem;
using masked::digitsOf;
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
    ProgramWindowBar program;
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
            typeOver(GetDlgItem(form, 103), "250000");
        })
        .then([&] { clickButton(GetDlgItem(form, 415)); });
    readNotice(script, message)
        .then([&] {
            kept = IsWindow(form) && digitsOf(textOf(GetDlgItem(form, 103))) == "250000";
            typeOver(GetDlgItem(form, 101), "15012024");
        })
        .then([&] { typeOver(GetDlgItem(form, 102), "r-9"); })
        .then([&] { typeOver(GetDlgItem(form, 104), "30000"); })
        .then([&] { clickButton(GetDlgItem(form, 415)); })
        .waitUntil([&] { return !IsWindow(form) && !shownRows(GetDlgItem(list, 110)).empty(); })
        // The header's colour as the display shows it, sampled until it does.
        .waitUntil([&] {
            RECT r{};
            GetWindowRect(GetDlgItem(list, 110), &r);
            navy = win::captureScreen(r).countOf(kHeaderNavy);
            return navy > 0;
        })
        .waitUntil([&] {
            fs::create_directories("screenshots");
            return (colours = saveShown(list, "screenshots/advances.bmp")) > 3;
        })
        .then([&] {
            rows = shownRows(GetDlgItem(list, 110));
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

// The date typed again over a filled field replaces it (ten characters, the mask kept); a date
// not in the calendar keeps the focus with the reason on the message bar; the advance is
// stored with the date typed last and its amounts as typed.
TEST_F(AdvancesWindow, TheDateIsTypedOverItsMaskAndOneNotInTheCalendarSaysWhy) {
    ProgramWindowBar program;
    auto* screen = app::ui::screen<nov::AdvancesScreen>();
    ASSERT_NE(screen, nullptr);
    nov::AdvancesEntry entry;
    ASSERT_TRUE(entry.open());
    struct Case {
        const char* typed;
        const char* shown;
        bool kept;
        const char* why;
    };
    const Case cases[] = {
        {"15012024", "15-01-2024", false, ""},
        {"20012024", "20-01-2024", false, ""},
        {"30022024", "30-02-2024", true, rt::uiText<u8"Fecha inválida: el 30-02-2024 no existe en el calendario.">},
        {"29022024", "29-02-2024", false, ""},
    };
    std::vector<masked::Left> seen(std::size(cases));
    HWND list = nullptr, form = nullptr;
    std::string severanceShown;
    std::vector<std::string> rows;
    GuiScript script;
    script.waitUntil([&] { return (list = findWindow(L"#32770", nov::kAdvancesTitle)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] { return (form = findWindow(L"#32770", std::string(rt::uiText<u8"Anticipo sobre Cesantías de   ">) +
                                                               textOf(GetDlgItem(list, 301)))) != nullptr; });
    for (size_t i = 0; i < std::size(cases); ++i)
        script.then([&, i] { typeOver(GetDlgItem(form, 101), cases[i].typed); })
            // Read until it shows what the case expects (the field's check runs once the keys are
            // taken), bounded by the script.
            .waitUntil([&, i] { return (seen[i] = masked::leftBy(GetDlgItem(form, 101), program.message())).is(cases[i]); })
            .then([&] { program.clear(); });
    script.then([&] { typeOver(GetDlgItem(form, 102), "r-10"); })
        .then([&] { typeOver(GetDlgItem(form, 103), "1234567"); })
        .then([&] { typeOver(GetDlgItem(form, 104), "89000"); })
        .then([&] { SetFocus(GetDlgItem(form, 102)); })
        .then([&] { severanceShown = rt::lib::trimmed(textOf(GetDlgItem(form, 103))); })
        .then([&] { clickButton(GetDlgItem(form, 415)); })
        .waitUntil([&] { return !IsWindow(form) && !shownRows(GetDlgItem(list, 110)).empty(); })
        .then([&] {
            rows = shownRows(GetDlgItem(list, 110));
            clickButton(GetDlgItem(list, 402));
        });
    script.run([&] { screen->run(entry); });
    entry.close();
    EXPECT_FALSE(script.timedOut());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i].shown, cases[i].shown) << cases[i].typed;
        EXPECT_EQ(seen[i].kept, cases[i].kept) << cases[i].typed;
        EXPECT_EQ(seen[i].why, cases[i].why) << cases[i].typed;
    }
    EXPECT_EQ(severanceShown, "1,234,567");
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "29-02-2024\tR-10\t1,234,567\t89,000"), rows.end())
        << ::testing::PrintToString(rows);
}

}  // namespace advances_test
}  // namespace guitest
