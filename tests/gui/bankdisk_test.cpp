// The bank file dialog on the display: its title, the order chosen by keys, the cut date typed
// over its mask, "&Generar" handing the choices to the generation with the dialog's meter, and
// no way out while a file is being generated; a day that does not exist told on the message
// bar; the magnifier inside the date field picks the period.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/reports/bankfile.h"
#include "app/shell/screens.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/windowtable.h"
#include "source/controls/tbitmapdata.h"
#include "source/base/twindowdata.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"
#include "tests/gui/mainbar.h"

namespace bankdisk_test {

using namespace guitest;
namespace rep = app::reports;

TEST(BankDiskDialog, HandsTheChoicesToTheGenerationAndStaysWhileItRuns) {
    edits::DateFormat dayFirst("dd-mm-yyyy");   // as the program runs
    rt::runtime().call("SETRESOURCES", {rt::Value::string("RORER.DLL")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<rep::BankDiskScreen>();
    ASSERT_NE(screen, nullptr);

    rep::BankDiskForm form;
    form.title = std::string(rt::uiText<u8"Generación de Diskette - ">) + "Banco";
    form.fileName = "BANCO.TXT";
    form.request.periodEnd = rt::runtime().call("STOD", {rt::Value::string("20260115")}).julian();
    form.drives = {"C:\\", "D:\\"};
    rep::BankFileRequest seen;
    int generated = 0;
    bool closedWhileRunning = false;
    HWND dlg = nullptr;
    form.generate = [&](rep::BankDiskForm& f, rep::BankFileMeter* meter) {
        ++generated;
        seen = f.request;
        f.running = true;
        meter->start(4);
        meter->step(2);
        // A close asked for meanwhile is refused: the dialog is still there afterwards.
        SendMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        closedWhileRunning = !IsWindow(dlg);
        f.running = false;
        return true;
    };
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", form.title)) != nullptr; })
        .then([&] { postKey(GetDlgItem(dlg, 101), VK_DOWN); })   // "Apellido"
        .waitUntil([&] { return SendMessageW(GetDlgItem(dlg, 101), CB_GETCURSEL, 0, 0) == 1; })
        .then([&] {
            SetFocus(GetDlgItem(dlg, 102));
            postKey(GetDlgItem(dlg, 102), VK_HOME);
            edits::typeText(GetDlgItem(dlg, 102), L"31012026");   // over the proposed date
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(dlg, 104); })   // a whole date moves on
        .then([&] { postKey(GetDlgItem(dlg, 104), VK_DOWN); })   // "D:\"
        .waitUntil([&] { return SendMessageW(GetDlgItem(dlg, 104), CB_GETCURSEL, 0, 0) == 1; })
        .then([&] { clickButton(GetDlgItem(dlg, 400)); });
    script.run([&] { screen->run(form); });

    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(generated, 1);
    EXPECT_FALSE(closedWhileRunning);
    EXPECT_EQ(seen.order, "Apellido");
    EXPECT_EQ(seen.drive, "D:\\");
    EXPECT_EQ(rt::runtime().call("DTOS", {rt::Value::date(seen.periodEnd)}).str(), "20260131");
    app::ui::installScreen<rep::BankDiskScreen>(nullptr);
}

// The cut date typed over the proposed one, as a user does: a whole date is taken; a day that
// does not exist beeps, keeps the focus and its text as typed, and the message bar says why.
TEST(BankDiskDialog, ACutDateTypedOverTheProposedOneIsTakenAndADayThatDoesNotExistIsTold) {
    edits::DateFormat dayFirst("dd-mm-yyyy");
    rt::runtime().call("SETRESOURCES", {rt::Value::string("RORER.DLL")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<rep::BankDiskScreen>();
    ASSERT_NE(screen, nullptr);
    const std::string why = rt::uiText<u8"Fecha inválida: escríbala como dd-mm-aaaa.">;
    struct Case {
        const wchar_t* typed;
        const char* generatedFor;   // DTOS of the cut date generated, "" when refused
        std::string told;
        const char* shown;          // the field's text when refused: as typed, to be mended
    };
    const Case cases[] = {{L"28022026", "20260228", "", ""}, {L"31022026", "", why, "31-02-2026"}, {L"00132026", "", why, "00-13-2026"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.generatedFor) + "/" + c.told);
        MainWindowWithBar main;
        rep::BankDiskForm form;
        form.title = "Banco por teclado";
        form.request.periodEnd = rt::runtime().call("STOD", {rt::Value::string("20260115")}).julian();
        form.drives = {"C:\\"};
        std::string generatedFor, told, shownAfter;
        bool keptFocus = false;
        form.generate = [&](rep::BankDiskForm& f, rep::BankFileMeter*) {
            generatedFor = rt::runtime().call("DTOS", {rt::Value::date(f.request.periodEnd)}).str();
            return true;
        };
        HWND dlg = nullptr;
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", form.title)) != nullptr; })
            .then([&] {
                SetFocus(GetDlgItem(dlg, 102));
                postKey(GetDlgItem(dlg, 102), VK_HOME);
                edits::typeText(GetDlgItem(dlg, 102), c.typed);
            })
            .then([] { Sleep(150); })
            .then([&] {
                if (c.told.empty()) clickButton(GetDlgItem(dlg, 400));   // a good date moved on: generate
            })
            // The last step: generated (the dialog ended), or refused and told, then left.
            .waitUntil([&] {
                if (!generatedFor.empty()) return true;
                if (main.told().empty() || GetFocus() != GetDlgItem(dlg, 102)) return false;
                told = main.told();
                keptFocus = true;
                shownAfter = textOf(GetDlgItem(dlg, 102));
                clickButton(GetDlgItem(dlg, 401));
                return true;
            });
        script.run([&] { screen->run(form); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_EQ(generatedFor, c.generatedFor);
        EXPECT_EQ(told, c.told);
        if (!c.told.empty()) {
            EXPECT_TRUE(keptFocus);
            EXPECT_EQ(shownAfter, c.shown);   // the whole date typed over the mask, never beside it
        }
    }
    app::ui::installScreen<rep::BankDiskScreen>(nullptr);
}

// The magnifier lies inside the cut-date field's right end (19 pixels from its edge), shows
// its picture, tells "Buscar....." and picks the period when clicked.
TEST(BankDiskDialog, TheMagnifierInsideTheDateFieldPicksThePeriod) {
    edits::DateFormat dayFirst("dd-mm-yyyy");
    rt::runtime().call("SETRESOURCES", {rt::Value::string("RORER.DLL")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<rep::BankDiskScreen>();
    ASSERT_NE(screen, nullptr);
    rep::BankDiskForm form;
    form.title = "Banco con lupa";
    form.request.periodEnd = rt::runtime().call("STOD", {rt::Value::string("20260115")}).julian();
    form.drives = {"C:\\"};
    int picked = 0;
    form.pickPeriod = [&](rep::BankDiskForm& f) {
        ++picked;
        f.request.periodEnd = rt::runtime().call("STOD", {rt::Value::string("20260228")}).julian();
    };
    HWND dlg = nullptr, field = nullptr, magnifier = nullptr;
    RECT fieldRect{}, inside{};
    std::string tip, shownDate;
    bool hasPicture = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", form.title)) != nullptr; })
        .then([&] {
            field = GetDlgItem(dlg, 102);
            magnifier = GetWindow(field, GW_CHILD);
            ASSERT_NE(magnifier, nullptr);
            GetClientRect(field, &fieldRect);
            GetWindowRect(magnifier, &inside);
            MapWindowPoints(nullptr, field, reinterpret_cast<POINT*>(&inside), 2);
            rt::Value object = win::objectFromHwnd(magnifier);
            tip = win::getData(object, win::WindowData::cToolTip).str();
            hasPicture = win::getData(object, win::BitmapData::hBitmap).asInt64() != 0;
            PostMessageW(magnifier, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
            PostMessageW(magnifier, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        })
        .waitUntil([&] { return picked > 0; })
        .then([&] {
            shownDate = textOf(field);
            clickButton(GetDlgItem(dlg, 401));
        });
    script.run([&] { screen->run(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(inside.left, fieldRect.right - 19);
    EXPECT_GE(inside.top, 0);
    EXPECT_LE(inside.bottom, fieldRect.bottom);
    EXPECT_EQ(tip, "Buscar.....");
    EXPECT_TRUE(hasPicture);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(shownDate, "28-02-2026");
    app::ui::installScreen<rep::BankDiskScreen>(nullptr);
}

}  // namespace bankdisk_test
