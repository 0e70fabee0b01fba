// The Windows program's UI port: the application's dialogs shown as windows, their texts,
// buttons and answers.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "app/shell/dialogs.h"
#include "app/shell/uiport.h"
#include "app/winport/progresswindow.h"
#include "app/winport/windowport.h"
#include "source/winapi/wintext.h"
#include "tests/gui/harness.h"

namespace {

using namespace guitest;
namespace ui = app::ui;

class WindowPort : public ::testing::Test {
protected:
    void SetUp() override { previous_ = ui::installPort(app::winport::makeWindowPort()); }
    void TearDown() override { ui::installPort(std::move(previous_)); }

private:
    std::unique_ptr<ui::Port> previous_;
};

// The application's dialog functions callable by name, over the window library's own for the
// life of the object.
class ApplicationDialogs {
public:
    ApplicationDialogs() {
        for (const char* name : kNames) saved_.push_back(rt::runtime().symbols.current(name));
        app::registerDialogFunctions();
    }
    ~ApplicationDialogs() {
        for (size_t i = 0; i < saved_.size(); ++i) rt::runtime().symbols.restore(kNames[i], saved_[i]);
    }

private:
    static constexpr const char* kNames[] = {"ALERT", "ALERTCOURR", "DECIS", "MSGINFO", "MSGALERT",
                                             "NMSGBOX", "MSGSTOP", "MIMENSAJ", "DLGMENSAJ"};
    std::vector<rt::Binding> saved_;
};

rt::Value text(const char* s) { return rt::Value::string(s); }

TEST_F(WindowPort, AlertShowsItsTextsFocusesTheDefaultAndAnswersThePressedButton) {
    HWND dlg = nullptr;
    std::string shown, first, second;
    bool defaultFocused = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Atenci\xf3n.....")) != nullptr; }).then([&] {
        shown = textOf(GetDlgItem(dlg, 100));
        first = textOf(GetDlgItem(dlg, 101));
        second = textOf(GetDlgItem(dlg, 102));
        defaultFocused = GetFocus() == GetDlgItem(dlg, 102);
        clickButton(GetDlgItem(dlg, 101));
    });
    ApplicationDialogs dialogs;
    rt::Value answer;
    // The title in the DOS code page, as the application keeps its literals.
    script.run([&] {
        answer = rt::runtime().call("ALERT", {text("Linea uno;Linea dos"), rt::Value::array({text("&Grabar"), text("&Cancelar")}),
                                              text("Atenci\xa2n....."), rt::Value::integer(2)});
    });
    EXPECT_EQ(shown, "Linea uno\r\nLinea dos\r\n");
    EXPECT_EQ(first, "&Grabar");
    EXPECT_EQ(second, "&Cancelar");
    EXPECT_TRUE(defaultFocused);
    EXPECT_EQ(answer.asInt64(), 1);
}

TEST_F(WindowPort, AlertCourrShowsTrimmedLinesInAMultiLineField) {
    std::wstring cls;
    std::string shown;
    GuiScript script;
    script.waitUntil([&] { return findWindow(L"#32770", "Atenci\xf3n...") != nullptr; }).then([&] {
        HWND dlg = findWindow(L"#32770", "Atenci\xf3n...");
        cls = classOf(GetDlgItem(dlg, 100));
        shown = textOf(GetDlgItem(dlg, 100));
        clickButton(GetDlgItem(dlg, 101));
    });
    ApplicationDialogs dialogs;
    rt::Value answer;
    script.run([&] { answer = rt::runtime().call("ALERTCOURR", {text("  uno  ;dos   ")}); });
    EXPECT_EQ(_wcsicmp(cls.c_str(), L"Edit"), 0);
    EXPECT_EQ(shown, "uno\r\ndos");
    EXPECT_EQ(answer.asInt64(), 1);
}

TEST_F(WindowPort, DecisClosedAnswersNo) {
    std::string yes;
    GuiScript script;
    script.waitUntil([&] { return findWindow(L"#32770", "Seleccione su opci\xf3n") != nullptr; }).then([&] {
        HWND dlg = findWindow(L"#32770", "Seleccione su opci\xf3n");
        yes = textOf(GetDlgItem(dlg, 101));
        PostMessageW(dlg, WM_CLOSE, 0, 0);
    });
    bool answer = true;
    script.run([&] { answer = app::decis("Seguro?"); });
    EXPECT_EQ(yes, "   &Si   ");
    EXPECT_FALSE(answer);
}

TEST_F(WindowPort, InformShowsAMessageBoxWithTheTexts) {
    std::string message;
    GuiScript script;
    script.waitUntil([&] { return findWindow(L"#32770", "Atenci\xf3n.....") != nullptr; }).then([&] {
        HWND box = findWindow(L"#32770", "Atenci\xf3n.....");
        message = messageBoxText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    script.run([&] { app::msgStop("No se pudo abrir la tabla", "Atenci\xf3n....."); });
    EXPECT_EQ(message, "No se pudo abrir la tabla");
}

TEST_F(WindowPort, ErrorDialogOffersOnlyTheAllowedWaysOut) {
    constexpr int kRetry = 204, kOmit = 205;
    struct Case {
        bool retry, omit;
        int press;   // 0: the close box
        ui::ErrorChoice answer;
    } cases[] = {
        {false, false, 0, ui::ErrorChoice::Exit},
        {true, false, kRetry, ui::ErrorChoice::Retry},
        {false, true, kOmit, ui::ErrorChoice::Omit},
        {true, true, kOmit, ui::ErrorChoice::Omit},
    };
    for (const Case& c : cases) {
        ui::ErrorDialog d{"LISTA DE ERRORES PRODUCIDOS POR EL PROGAMA", "   Nombre del error: Error BASE/1003  Variable no existe: X",
                          {"   Llamado por PRUEBA(12)", "   Llamado por VERUZ(3)"}, "", c.retry, c.omit};
        HWND dlg = nullptr;
        std::string name, firstCall, exitText;
        bool hasRetry = false, hasOmit = false;
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", d.title)) != nullptr; }).then([&] {
            name = textOf(GetDlgItem(dlg, 100));
            HWND calls = GetDlgItem(dlg, 103);
            wchar_t line[128] = {};
            SendMessageW(calls, LB_GETTEXT, SendMessageW(calls, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(line));
            firstCall = win::ansiFromWide(line);
            exitText = textOf(GetDlgItem(dlg, 203));
            hasRetry = GetDlgItem(dlg, kRetry) != nullptr;
            hasOmit = GetDlgItem(dlg, kOmit) != nullptr;
            if (c.press) clickButton(GetDlgItem(dlg, c.press));
            else PostMessageW(dlg, WM_CLOSE, 0, 0);
        });
        ui::ErrorChoice answer = ui::ErrorChoice::Exit;
        script.run([&] { answer = ui::port().errorChoice(d); });
        EXPECT_EQ(name, d.errorName);
        EXPECT_EQ(firstCall, "   Llamado por PRUEBA(12)");
        EXPECT_EQ(exitText, "&Salir");
        EXPECT_EQ(hasRetry, c.retry);
        EXPECT_EQ(hasOmit, c.omit);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(WindowPort, PickRowAnswersTheChosenRowOrMinusOne) {
    for (bool choose : {true, false}) {
        ui::PickList list{"Seleccione Empleado", {"C\xf3" "digo", "Nombre"}, {{"001", "ANA"}, {"002", "LUIS"}, {"003", "EVA"}}, 1};
        GuiScript script;
        script.waitUntil([&] { return findWindow(L"#32770", list.title) != nullptr; }).then([&] {
            HWND dlg = findWindow(L"#32770", list.title);
            SendMessageW(GetDlgItem(dlg, 101), LB_SETCURSEL, 2, 0);
            clickButton(GetDlgItem(dlg, choose ? 201 : 202));
        });
        int row = 7;
        script.run([&] { row = ui::port().pickRow(list); });
        EXPECT_EQ(row, choose ? 2 : -1);
    }
}

TEST_F(WindowPort, WaitAndMeterShowTheirTextAndProgressUntilClosed) {
    ui::port().waitOpen("Procesando empleados");
    HWND wait = findWindow(L"#32770");
    ASSERT_NE(wait, nullptr);
    SendMessageW(wait, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(wait));
    ui::port().waitText("Empleado 7");
    EXPECT_EQ(textOf(GetDlgItem(wait, app::winport::ProgressWindow::kTextId)), "Empleado 7");
    ui::port().waitClose();
    EXPECT_FALSE(IsWindow(wait));

    ui::port().meterOpen("Por favor espere", "Procesando...", 10);
    HWND meter = findWindow(L"#32770", "Por favor espere");
    ASSERT_NE(meter, nullptr);
    ui::port().meterSet(3, 10);
    EXPECT_EQ(SendMessageW(GetDlgItem(meter, app::winport::ProgressWindow::kBarId), PBM_GETPOS, 0, 0), 3);
    SendMessageW(meter, WM_CLOSE, 0, 0);   // the operator cannot close it
    EXPECT_TRUE(IsWindowVisible(meter));
    ui::port().meterClose();
    EXPECT_FALSE(IsWindow(meter));
}

}  // namespace
