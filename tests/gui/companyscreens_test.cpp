// The company screens on screen: the company pick taken by Enter and kept open until a row is
// taken, the company form's fields and its refused empty save, and the terminals' list.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "app/shell/companyform.h"
#include "app/shell/companyregister.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedport.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/winapi/wintext.h"
#include "tests/gui/harness.h"

namespace {

using rt::Value;
namespace ui = app::ui;

class CompanyScreens : public ::testing::Test {
protected:
    void SetUp() override {
        auto p = std::make_unique<ui::ScriptedPort>();
        port_ = p.get();
        previous_ = ui::installPort(std::move(p));
        rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
        ui::installScreens();
    }
    void TearDown() override {
        ui::installScreen<app::CompanyPickScreen>(nullptr);
        ui::installScreen<app::CompanyFormScreen>(nullptr);
        ui::installScreen<app::TerminalsScreen>(nullptr);
        ui::installPort(std::move(previous_));
    }
    ui::ScriptedPort& port() { return *port_; }

    static std::string rowText(HWND list, int row) {
        wchar_t buf[256] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buf));
        return win::ansiFromWide(buf);
    }
    // A control anywhere below the dialog (the form's fields are on its folder's page).
    static HWND fieldOf(HWND dlg, int id) {
        struct Search {
            int id;
            HWND found;
        } search{id, nullptr};
        EnumChildWindows(
            dlg,
            [](HWND h, LPARAM l) {
                auto* s = reinterpret_cast<Search*>(l);
                if (GetDlgCtrlID(h) != s->id) return TRUE;
                s->found = h;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static std::string comboText(HWND combo) {
        wchar_t buf[64] = {};
        LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(buf));
        return win::ansiFromWide(buf);
    }

private:
    ui::ScriptedPort* port_ = nullptr;
    std::unique_ptr<ui::Port> previous_;
};

TEST_F(CompanyScreens, PickTakesTheRowByEnterAndRefusesToCloseWithoutOne) {
    ui::PickList list{"Seleccione una empresa", {"EMPRESA", "PATH", "TIPO_NOM"},
                      {{"Empresa Uno", "EMP1", "Quincenal"}, {"Empresa Dos", "EMP2", "Mensual"}}, 1};
    HWND dlg = nullptr, rows = nullptr;
    std::string second;
    int64_t count = 0, startRow = -1;
    bool openAfterEscape = false;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Seleccione una empresa")) != nullptr; })
        .then([&] {
            rows = GetDlgItem(dlg, 101);
            count = SendMessageW(rows, LB_GETCOUNT, 0, 0);
            startRow = SendMessageW(rows, LB_GETCURSEL, 0, 0);
            second = rowText(rows, 1);
            guitest::postKey(rows, VK_ESCAPE);
        })
        .waitUntil([&] { return !port().shown().empty(); })
        .then([&] {
            openAfterEscape = IsWindowVisible(dlg) != FALSE;
            SendMessageW(rows, LB_SETCURSEL, 0, 0);
            guitest::postKey(rows, VK_RETURN);
        });
    int taken = -2;
    script.run([&] { taken = ui::screen<app::CompanyPickScreen>()->pick(list); });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(startRow, 1);   // the list opens on the company chosen last
    EXPECT_EQ(second, "Empresa Dos\tEMP2\tMensual");
    EXPECT_TRUE(openAfterEscape);
    ASSERT_EQ(port().shown().size(), 1u);
    EXPECT_EQ(port().shown()[0].message, "Debe seleccionar una empresa para continuar");
    EXPECT_EQ(port().shown()[0].title, rt::uiText<u8"Atención...!!!">);
    EXPECT_EQ(taken, 0);
}

TEST_F(CompanyScreens, FormShowsTheRecordAndRefusesAnEmptySave) {
    app::CompanyRecord rec = app::newCompanyRecord();
    rec[app::kCamino] = Value::string("EMPX");
    rec[app::kCiudad] = Value::string(rt::uiText<u8"Bogotá">);
    HWND dlg = nullptr;
    std::string tabs, folderShown, cityShown, dateShown, payType, taxKind, message;
    bool openAfterSave = false, focusOnFolder = false;
    int colours = 0;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Iniciar Empresa")) != nullptr; })
        .then([&] {
            HWND tab = GetDlgItem(dlg, 110);
            wchar_t prompt[64] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = prompt;
            item.cchTextMax = 64;
            SendMessageW(tab, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            tabs = win::ansiFromWide(prompt);
            folderShown = guitest::textOf(fieldOf(dlg, 2103));
            cityShown = guitest::textOf(fieldOf(dlg, 2107));
            dateShown = guitest::textOf(fieldOf(dlg, 2102));
            payType = comboText(fieldOf(dlg, 2114));
            taxKind = comboText(fieldOf(dlg, 2110));
            colours = guitest::saveScreenshot(dlg, "foldiniempr.bmp");
            guitest::clickButton(GetDlgItem(dlg, 400));
        })
        .waitUntil([&] { return !port().shown().empty(); })
        .then([&] {
            message = port().shown()[0].message;
            openAfterSave = IsWindowVisible(dlg) != FALSE;
            focusOnFolder = GetFocus() == fieldOf(dlg, 2103);
            guitest::clickButton(GetDlgItem(dlg, 401));
        });
    bool saved = true;
    script.run([&] { saved = app::editCompany(rec, 'I'); });
    EXPECT_EQ(tabs, "Datos Generales");
    EXPECT_GE(colours, 3);
    EXPECT_EQ(folderShown, "EMPX");
    EXPECT_EQ(cityShown, rt::uiText<u8"BOGOTÁ">);   // "@K!": shown and typed in capitals
    EXPECT_EQ(dateShown, rt::runtime().call("DTOC", {rec[app::kFechaIni]}).str());
    EXPECT_EQ(payType, "Quincenal");
    EXPECT_EQ(taxKind, "NIT");
    EXPECT_EQ(message, rt::uiText<u8"Debe indicar, por lo menos, Nombre, Fecha y Ubicación de los Datos">);
    EXPECT_TRUE(openAfterSave);
    EXPECT_TRUE(focusOnFolder);
    EXPECT_FALSE(saved);
}

TEST_F(CompanyScreens, TerminalListShowsEveryTerminalAndChatCloses) {
    app::TerminalsForm form;
    form.rows = {{"OTRATERM.001", "S"}, {"ABCDEFGH.123", "N"}};
    int chats = 0;
    form.chat = [&] { ++chats; };
    HWND dlg = nullptr;
    std::vector<std::string> lines;
    RECT at{};
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Terminales")) != nullptr; })
        .then([&] {
            HWND rows = GetDlgItem(dlg, 101);
            for (int i = 0, n = static_cast<int>(SendMessageW(rows, LB_GETCOUNT, 0, 0)); i < n; ++i)
                lines.push_back(rowText(rows, i));
            GetWindowRect(dlg, &at);
            guitest::clickButton(GetDlgItem(dlg, 102));
        });
    script.run([&] { ui::screen<app::TerminalsScreen>()->list(form); });
    EXPECT_EQ(lines, (std::vector<std::string>{"OTRATERM.001\tS", "ABCDEFGH.123\tN"}));
    EXPECT_EQ(chats, 1);
    EXPECT_EQ(at.left, 220);   // placed at 220, 380
    EXPECT_EQ(at.top, 380);
}

}  // namespace
