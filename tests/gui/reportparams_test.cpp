// The reports' parameter dialog on the display: its title, the status group shown, the
// interval, the criterion and the output as typed and chosen reaching the form on "&Imprimir";
// a cut date typed over the proposed one, and one that does not exist told on the message bar.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "app/reports/reportparams.h"
#include "app/shell/screens.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"
#include "tests/gui/mainbar.h"

namespace reportparams_test {

using namespace guitest;
namespace rep = app::reports;

TEST(ReportParamsDialog, FillsTheFormFromWhatIsTypedAndChosen) {
    edits::DateFormat dayFirst("dd-mm-yyyy");   // as the program runs
    rt::runtime().call("SETRESOURCES", {rt::Value::string("RORER.DLL")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<rep::ReportDialogScreen>();
    ASSERT_NE(screen, nullptr);
    rep::ReportDialogForm form;
    form.title = std::string(rt::uiText<u8"Interface Preimpresión  :  ">) + "Prueba";
    form.orders = {rt::uiText<u8"Código">, "Apellido"};
    form.fields = {"SUELDO", "CARGO"};
    form.statusShown = true;
    form.cut1 = form.cut2 = rt::runtime().call("STOD", {rt::Value::string("20260115")}).julian();
    HWND dlg = nullptr, printers = nullptr;
    bool statusVisible = false, printed = false, stayedOpen = false;
    std::string secondShown;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", form.title)) != nullptr; })
        .then([&] {
            statusVisible = IsWindowVisible(GetDlgItem(dlg, 117)) != FALSE;
            SetFocus(GetDlgItem(dlg, 102));
            edits::typeText(GetDlgItem(dlg, 102), L"A1");
        })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 102)).rfind("A1", 0) == 0; })
        .then([&] {
            SetFocus(GetDlgItem(dlg, 103));
            edits::typeText(GetDlgItem(dlg, 103), L"B2");
        })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 103)).rfind("B2", 0) == 0; })
        .then([&] {
            SendMessageW(GetDlgItem(dlg, 104), CB_SETCURSEL, 1, 0);
            SetFocus(GetDlgItem(dlg, 105));
            edits::typeText(GetDlgItem(dlg, 105), L"auxiliar");   // "@K!": in capitals
        })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 105)).rfind("AUXILIAR", 0) == 0; })
        .then([&] {
            clickButton(GetDlgItem(dlg, 110));   // leaving the first value copies it into the second
        })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 106)).rfind("AUXILIAR", 0) == 0; })
        .then([&] {
            secondShown = textOf(GetDlgItem(dlg, 106));
        })
        .waitUntil([&] { return IsDlgButtonChecked(dlg, 110) == BST_CHECKED; })
        .then([&] { clickButton(GetDlgItem(dlg, 413)); })
        // To the printer: which one is asked; cancelled, the parameters stay open.
        .waitUntil([&] { return (printers = findWindow(L"#32770", "Imprimir")) != nullptr; })
        .then([&] { clickButton(GetDlgItem(printers, IDCANCEL)); })
        .waitUntil([&] { return !IsWindow(printers); })
        .then([&] {
            stayedOpen = IsWindow(dlg) != FALSE;
            clickButton(GetDlgItem(dlg, 413));
        })
        .waitUntil([&] { return (printers = findWindow(L"#32770", "Imprimir")) != nullptr; })
        .then([&] { clickButton(GetDlgItem(printers, IDOK)); });
    script.run([&] { printed = screen->run(form); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(printed);
    EXPECT_TRUE(statusVisible);
    EXPECT_EQ(form.from, "A1");
    EXPECT_EQ(form.to, "B2");
    EXPECT_EQ(form.field, 2);
    EXPECT_EQ(form.value1, "AUXILIAR");
    EXPECT_EQ(form.value2, "AUXILIAR");
    EXPECT_EQ(secondShown.rfind("AUXILIAR", 0), 0u) << secondShown;
    EXPECT_FALSE(form.preview);
    EXPECT_EQ(form.status, 2);
    app::ui::installScreen<rep::ReportDialogScreen>(nullptr);
}

// The first cut date typed over the proposed one: a day that does not exist keeps the focus and
// its text as typed, and the message bar says why; the date typed again is the one the form
// takes.
TEST(ReportParamsDialog, ACutDateThatDoesNotExistIsToldAndTheOneTypedAgainIsTaken) {
    edits::DateFormat dayFirst("dd-mm-yyyy");
    MainWindowWithBar main;
    rt::runtime().call("SETRESOURCES", {rt::Value::string("RORER.DLL")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<rep::ReportDialogScreen>();
    ASSERT_NE(screen, nullptr);
    rep::ReportDialogForm form;
    form.title = "Cortes por teclado";
    form.orders = {rt::uiText<u8"Código">};
    form.cut1 = form.cut2 = rt::runtime().call("STOD", {rt::Value::string("20260115")}).julian();
    HWND dlg = nullptr;
    std::string told, shownAfterRefusal;
    bool printed = false;
    auto typeCut = [&](const wchar_t* digits) {
        SetFocus(GetDlgItem(dlg, 107));
        postKey(GetDlgItem(dlg, 107), VK_HOME);
        edits::typeText(GetDlgItem(dlg, 107), digits);
    };
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", form.title)) != nullptr; })
        .then([&] { typeCut(L"31022026"); })
        .waitUntil([&] { return !main.told().empty() && GetFocus() == GetDlgItem(dlg, 107); })
        .then([&] {
            told = main.told();
            shownAfterRefusal = textOf(GetDlgItem(dlg, 107));
            typeCut(L"31012026");
        })
        .waitUntil([&] { return GetFocus() != GetDlgItem(dlg, 107); })
        .then([&] { clickButton(GetDlgItem(dlg, 413)); });
    script.run([&] { printed = screen->run(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(told, rt::uiText<u8"Fecha inválida: escríbala como dd-mm-aaaa.">);
    EXPECT_EQ(shownAfterRefusal, "31-02-2026");   // kept, to be mended
    EXPECT_TRUE(printed);
    EXPECT_EQ(rt::runtime().call("DTOS", {rt::Value::date(form.cut1)}).str(), "20260131");
    EXPECT_EQ(rt::runtime().call("DTOS", {rt::Value::date(form.cut2)}).str(), "20260115");
    app::ui::installScreen<rep::ReportDialogScreen>(nullptr);
}

// Clicks an item of a drop-down list as a user does: the list opened, the item pressed and
// released with the mouse.
void pickWithMouse(HWND combo, int item) {
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    RECT r{};
    SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(info.hwndList, WM_MOUSEMOVE, 0, at);
    PostMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(info.hwndList, WM_LBUTTONUP, 0, at);
}

// Choosing in the order's and the criterion field's lists, by mouse and by keys, reaches the
// dialog at once: the new order takes control and a new field resets the values by its type.
TEST(ReportParamsDialog, ChoosingAnOrderOrACriterionFieldRunsItsActionByMouseAndKeys) {
    edits::DateFormat dayFirst("dd-mm-yyyy");
    rt::runtime().call("SETRESOURCES", {rt::Value::string("RORER.DLL")});
    app::ui::installScreens();
    auto* screen = app::ui::screen<rep::ReportDialogScreen>();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* how;
        bool mouse;
    };
    for (const Case& c : {Case{"keys", false}, Case{"mouse", true}}) {
        SCOPED_TRACE(c.how);
        rep::ReportDialogForm form;
        form.title = std::string("Listas ") + c.how;
        form.orders = {rt::uiText<u8"Código">, "Apellido", "Cargo"};
        form.fields = {"SUELDO", "CARGO", "FECHA"};
        form.criterionOn = true;
        std::vector<int> orders, fields;
        form.orderChanged = [&](rep::ReportDialogForm& f) { orders.push_back(f.order); };
        form.fieldChanged = [&](rep::ReportDialogForm& f) { fields.push_back(f.field); };
        HWND dlg = nullptr;
        auto choose = [&](int id, int item) {
            HWND combo = GetDlgItem(dlg, id);
            SetFocus(combo);
            if (c.mouse) pickWithMouse(combo, item);
            else postKey(combo, VK_DOWN);
        };
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", form.title)) != nullptr; })
            .then([&] { choose(101, 1); })
            .waitUntil([&] { return !orders.empty(); })
            .then([&] { choose(104, 0); })
            .waitUntil([&] { return !fields.empty(); })
            .then([&] { clickButton(GetDlgItem(dlg, 401)); });
        script.run([&] { screen->run(form); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_EQ(orders, std::vector<int>{2});
        EXPECT_EQ(fields, std::vector<int>{1});
    }
    app::ui::installScreen<rep::ReportDialogScreen>(nullptr);
}

}  // namespace reportparams_test
