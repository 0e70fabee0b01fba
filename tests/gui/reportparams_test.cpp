// The reports' parameter dialog on the display: its title, the status group shown, the
// interval and the output as typed and chosen reaching the form on "&Imprimir".
#include <gtest/gtest.h>

#include <windows.h>

#include "app/reports/reportparams.h"
#include "app/shell/screens.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "tests/gui/harness.h"

namespace reportparams_test {

using namespace guitest;
namespace rep = app::reports;

TEST(ReportParamsDialog, FillsTheFormFromWhatIsTypedAndChosen) {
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
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", form.title)) != nullptr; })
        .then([&] {
            statusVisible = IsWindowVisible(GetDlgItem(dlg, 117)) != FALSE;
            SetWindowTextW(GetDlgItem(dlg, 102), L"A1");
            SetWindowTextW(GetDlgItem(dlg, 103), L"B2");
            SendMessageW(GetDlgItem(dlg, 104), CB_SETCURSEL, 1, 0);
            SetWindowTextW(GetDlgItem(dlg, 105), L"AUXILIAR");
            SetWindowTextW(GetDlgItem(dlg, 106), L"AUXILIAR");
            clickButton(GetDlgItem(dlg, 110));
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
    EXPECT_FALSE(form.preview);
    EXPECT_EQ(form.status, 2);
    app::ui::installScreen<rep::ReportDialogScreen>(nullptr);
}

}  // namespace reportparams_test
