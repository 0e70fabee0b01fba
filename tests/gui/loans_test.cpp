// The loan, shift and attendance windows on the display over a demo company: a loan of no
// instalments refused with its message and the form kept, then stored with its schedule and
// shown in the grid; the shift table with the clock picture; the notice without the clock's
// program; screenshots sampled. The form's fields are typed into as a user does: the date over
// its mask (a date outside the period or not in the calendar refused with the reason on the
// message bar), the amounts under their separators.
#include <filesystem>

#include "app/novelties/attendance.h"
#include "app/novelties/loansform.h"
#include "app/novelties/shiftsform.h"
#include "app/payroll/library.h"
#include "app/shell/dialogs.h"
#include "app/shell/calendar.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "tests/gui/cellrecorder.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/maskedentry.h"

namespace guitest {
namespace loans_test {

namespace nov = app::novelties;
namespace fs = std::filesystem;
using masked::digitsOf;
using rt::Value;

class LoanWindows : public FortnightScreensTest {};

// Pixels of a screenshot that are neither the dialog's face nor white nor black.
bool colourful(int colours) { return colours > 3; }

TEST_F(LoanWindows, ALoanOfNoInstalmentsIsRefusedThenStoredWithItsSchedule) {
    ProgramWindowBar program;
    auto* screen = app::ui::screen<nov::LoansScreen>();
    ASSERT_NE(screen, nullptr);
    nov::LoansEntry entry;
    ASSERT_TRUE(entry.open());
    HWND list = nullptr, form = nullptr;
    std::string name, message;
    bool kept = false;
    int colours = 0;
    GuiScript script;
    script.waitUntil([&] { return (list = findWindow(L"#32770", nov::kLoansTitle)) != nullptr; })
        .then([&] {
            name = textOf(GetDlgItem(list, 301));
            clickButton(GetDlgItem(list, 410));
        })
        .waitUntil([&] { return (form = findWindow(L"#32770", nov::kLoanFormTitle)) != nullptr; })
        .then([&] { typeOver(GetDlgItem(form, 101), "10012024"); })   // a whole date moves on
        .waitUntil([&] { return GetFocus() == GetDlgItem(form, 102); })
        // One field a step: the keys posted to a field are taken before the next gets the focus.
        .then([&] { typeOver(GetDlgItem(form, 102), "1000000"); })
        .then([&] { typeOver(GetDlgItem(form, 103), "0"); })
        .then([&] { clickButton(GetDlgItem(form, 200)); });
    readNotice(script, message)
        .then([&] {
            kept = findWindow(L"#32770", nov::kLoanFormTitle) != nullptr;
            typeOver(GetDlgItem(form, 103), "300000");
        })
        .waitUntil([&] {
            fs::create_directories("screenshots");
            return colourful(colours = saveShown(form, "screenshots/loanform.bmp"));
        })
        .then([&] { clickButton(GetDlgItem(form, 200)); })
        .waitUntil([&] { return findWindow(L"#32770", nov::kLoanFormTitle) == nullptr && !entry.lines().empty(); })
        .then([&] {
            saveShown(list, "screenshots/loans.bmp");
            clickButton(GetDlgItem(list, 402));
        });
    nov::LoansEntryForm f{&entry};
    script.run([&] { screen->run(f); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_FALSE(name.empty());
    EXPECT_NE(message.find(rt::uiText<u8"Préstamo no grabado: el número de cuotas es 0.">), std::string::npos) << message;
    EXPECT_TRUE(kept);   // the form stays open after the refusal
    EXPECT_TRUE(colourful(colours));
    ASSERT_EQ(entry.lines().size(), 1u);
    EXPECT_EQ(entry.lines()[0].count, 4);
    EXPECT_DOUBLE_EQ(entry.lines()[0].amount, 1000000);
    entry.close();
}

// Two loans in the grid: its headings still drawn and the form of a third still shown.
TEST_F(LoanWindows, WithTwoLoansListedTheHeadingsStayAndTheNextFormShows) {
    ProgramWindowBar program;
    auto* screen = app::ui::screen<nov::LoansScreen>();
    ASSERT_NE(screen, nullptr);
    nov::LoansEntry entry;
    ASSERT_TRUE(entry.open());
    HWND list = nullptr, form = nullptr;
    std::vector<std::string> headings;
    bool thirdShown = false;
    GuiScript script;
    script.waitUntil([&] { return (list = findWindow(L"#32770", nov::kLoansTitle)) != nullptr; });
    for (const char* day : {"10012024", "12012024"}) {
        script.then([&] { clickButton(GetDlgItem(list, 410)); })
            .waitUntil([&] { return (form = findWindow(L"#32770", nov::kLoanFormTitle)) != nullptr; })
            .then([&, day] { typeOver(GetDlgItem(form, 101), day); })
            .then([&] { typeOver(GetDlgItem(form, 102), "600000"); })
            .then([&] { typeOver(GetDlgItem(form, 103), "200000"); })
            // Every key taken by its field before the click: a key that arrives after the focus
            // has moved on is not the field's.
            .waitUntil([&, day] {
                return digitsOf(textOf(GetDlgItem(form, 101))) == day && digitsOf(textOf(GetDlgItem(form, 102))).find("600000") != std::string::npos &&
                       digitsOf(textOf(GetDlgItem(form, 103))).find("200000") != std::string::npos;
            })
            .then([&] { clickButton(GetDlgItem(form, 200)); })
            // Gone, not only hidden: the list's "Nuevo" runs again only once the form's run has
            // returned and the list shows the loan saved (a hidden form still serves messages).
            .waitUntil([&] { return windowGone(L"#32770", nov::kLoanFormTitle); });
    }
    script
        .then([&] {
            CellRecorder painted;
            HWND grid = GetDlgItem(list, 110);
            InvalidateRect(grid, nullptr, TRUE);
            UpdateWindow(grid);
            for (const CellCall& c : painted.ofKind(1))
                if (!c.text().empty()) headings.push_back(c.text());
            clickButton(GetDlgItem(list, 410));
        })
        .waitUntil([&] { return (form = findWindow(L"#32770", nov::kLoanFormTitle)) != nullptr; })
        .then([&] {
            thirdShown = IsWindowVisible(form) != FALSE;
            clickButton(GetDlgItem(form, 201));
        })
        .waitUntil([&] { return windowGone(L"#32770", nov::kLoanFormTitle); })
        .then([&] { clickButton(GetDlgItem(list, 402)); });
    nov::LoansEntryForm f{&entry};
    script.run([&] { screen->run(f); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(entry.lines().size(), 2u);
    EXPECT_EQ(headings, (std::vector<std::string>{"Fecha_Prm", "Monto", "Valor Cuota", rt::uiText<u8"Núm.Cuotas">,
                                                   "Frecuencia Cuota", "Saldo"}));
    EXPECT_TRUE(thirdShown);
    entry.close();
}

// The loan's date as a user types it into the filled field: Home and digits overwrite the
// mask; a date outside the current period (1-15 January) or not in the calendar keeps the
// focus and the message bar says why; an amount with decimals is stored whole and shown with
// its separators once left.
TEST_F(LoanWindows, TheDateIsTypedOverItsMaskAndARefusalSaysWhyOnTheBar) {
    ProgramWindowBar program;
    auto* screen = app::ui::screen<nov::LoansScreen>();
    ASSERT_NE(screen, nullptr);
    nov::LoansEntry entry;
    ASSERT_TRUE(entry.open());
    struct Case {
        const char* typed;
        const char* shown;   // the field's text afterwards (an impossible date stays as typed)
        bool kept;           // the focus stays in the date
        const char* why;     // the bar's message
    };
    const Case cases[] = {
        {"31012024", "31-01-2024", true, rt::uiText<u8"La fecha debe estar entre 01-01-2024 y 15-01-2024, el período en curso.">},
        {"31022024", "31-02-2024", true, rt::uiText<u8"Fecha inválida: el 31-02-2024 no existe en el calendario.">},
        {"12012024", "12-01-2024", false, ""},
    };
    std::vector<masked::Left> seen(std::size(cases));
    HWND list = nullptr, form = nullptr;
    std::string proposed, amountShown;
    GuiScript script;
    script.waitUntil([&] { return (list = findWindow(L"#32770", nov::kLoansTitle)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 410)); })
        .waitUntil([&] { return (form = findWindow(L"#32770", nov::kLoanFormTitle)) != nullptr; })
        .then([&] { proposed = textOf(GetDlgItem(form, 101)); });
    for (size_t i = 0; i < std::size(cases); ++i)
        script.then([&, i] { typeOver(GetDlgItem(form, 101), cases[i].typed); })
            // Read until it shows what the case expects, bounded by the script.
            .waitUntil([&, i] { return (seen[i] = masked::leftBy(GetDlgItem(form, 101), program.message())).is(cases[i]); })
            .then([&] { program.clear(); });
    script.then([&] { typeOver(GetDlgItem(form, 102), "1000000.5"); })
        .then([&] { typeOver(GetDlgItem(form, 103), "250000"); })
        .then([&] { amountShown = rt::lib::trimmed(textOf(GetDlgItem(form, 102))); })
        .then([&] { clickButton(GetDlgItem(form, 200)); })
        .waitUntil([&] { return findWindow(L"#32770", nov::kLoanFormTitle) == nullptr; })
        .then([&] { clickButton(GetDlgItem(list, 402)); });
    nov::LoansEntryForm f{&entry};
    script.run([&] { screen->run(f); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(proposed, "01-01-2024");
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i].shown, cases[i].shown) << cases[i].typed;
        EXPECT_EQ(seen[i].kept, cases[i].kept) << cases[i].typed;
        EXPECT_EQ(seen[i].why, cases[i].why) << cases[i].typed;
    }
    EXPECT_EQ(amountShown, "1,000,000.50");
    ASSERT_EQ(entry.lines().size(), 1u);
    EXPECT_EQ(entry.lines()[0].date, app::payDateFromText("12-01-2024"));
    EXPECT_DOUBLE_EQ(entry.lines()[0].amount, 1000000.5);
    EXPECT_EQ(entry.lines()[0].count, 5);
    entry.close();
}

TEST_F(LoanWindows, TheShiftTableShowsTheClockAndItsGrid) {
    auto* screen = app::ui::screen<nov::ShiftsScreen>();
    ASSERT_NE(screen, nullptr);
    nov::ShiftsEntry entry;
    HWND dlg = nullptr;
    bool picture = false;
    int colours = 0;
    std::wstring gridClass;
    std::string first;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770")) != nullptr; })
        .then([&] { first = textOf(dlg) + " / " + messageBoxText(dlg); })
        .waitUntil([&] { return (dlg = findWindow(L"#32770", nov::kShiftsTitle)) != nullptr; })
        .then([&] {
            picture = SendMessageW(GetDlgItem(dlg, 199), STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
            gridClass = classOf(GetDlgItem(dlg, 101));
        })
        .waitUntil([&] {
            fs::create_directories("screenshots");
            return colourful(colours = saveShown(dlg, "screenshots/shifts.bmp"));
        })
        .then([&] { clickButton(GetDlgItem(dlg, 402)); });
    nov::ShiftsEntryForm f{&entry};
    script.run([&] {
        if (entry.open()) screen->run(f);
    });
    EXPECT_EQ(first, std::string(nov::kShiftsTitle) + " / ");
    size_t shifts = entry.lines().size();
    entry.close();
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(picture);
    EXPECT_FALSE(gridClass.empty());   // the grid on the template's item
    EXPECT_TRUE(colourful(colours));
    EXPECT_EQ(shifts, 99u);   // the empty table filled with "01" .. "99"
}

// A start typed into the first shift's "De" cell (its first key opens the cell's editor) and
// Enter: the entry stores it as a time; a time short of four digits, typed into the cell the
// cursor moved on to, is refused with its message.
TEST_F(LoanWindows, AShiftsStartTypedInItsCellIsStoredAsATime) {
    auto* screen = app::ui::screen<nov::ShiftsScreen>();
    ASSERT_NE(screen, nullptr);
    nov::ShiftsEntry entry;
    HWND dlg = nullptr, grid = nullptr, told = nullptr;
    std::string stored, message;
    auto editorOpen = [&] { return GetFocus() != nullptr && GetFocus() != grid && classOf(GetFocus()) == L"Edit"; };
    auto finish = [&] { postKey(GetFocus(), VK_RETURN); };
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", nov::kShiftsTitle)) != nullptr; })
        .then([&] {
            grid = GetDlgItem(dlg, 101);
            SetFocus(grid);
            postKey(grid, VK_RIGHT);   // to "De"
        })
        .then([&] { postKey(grid, 0, L'0'); })   // the first key opens the cell's editor with it
        .waitUntil(editorOpen)
        .then([&] {
            for (wchar_t c : std::wstring(L"830")) postKey(GetFocus(), 0, c);
            finish();
        })
        .waitUntil([&] { return !entry.lines().empty() && !(stored = entry.lines()[0].from).empty(); })
        .then([&] {
            SetFocus(grid);
            postKey(grid, 0, L'7');
        })
        .waitUntil(editorOpen)
        .then(finish)
        .waitUntil([&] { return (told = findWindow(L"#32770", rt::uiText<u8"Atención.....">)) != nullptr; })
        .then([&] {
            message = messageBoxText(told);
            clickButton(GetDlgItem(told, 101));   // "&Aceptar"
        })
        .waitUntil([&] { return findWindow(L"#32770", rt::uiText<u8"Atención.....">) == nullptr; })
        .then([&] { clickButton(GetDlgItem(dlg, 402)); });
    nov::ShiftsEntryForm f{&entry};
    script.run([&] {
        if (entry.open()) screen->run(f);
    });
    entry.close();
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(stored, "08:30");
    EXPECT_NE(message.find(rt::uiText<u8"Debe indicar los cuatro dígitos.">), std::string::npos) << message;
}

TEST_F(LoanWindows, WithoutTheClocksProgramTheNoticeShows) {
    HWND notice = nullptr;
    std::string first, second;
    bool picture = false;
    GuiScript script;
    script.waitUntil([&] { return (notice = findWindow(L"#32770", rt::uiText<u8"Atención">)) != nullptr; })
        .then([&] {
            first = textOf(GetDlgItem(notice, 101));
            second = textOf(GetDlgItem(notice, 102));
            picture = SendMessageW(GetDlgItem(notice, 199), STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
            clickButton(GetDlgItem(notice, 400));
        });
    script.run([] { nov::tellNotInstalled(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(first, rt::uiText<u8"El programa para Control Electrónico de Entradas y Salidas no se encuentra instalado "
                                u8"en este Computador.">);
    EXPECT_EQ(second, "Si desea adquirirlo consulte con su distribuidor.");
    EXPECT_TRUE(picture);
}

}  // namespace loans_test
}  // namespace guitest
