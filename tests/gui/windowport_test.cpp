// The Windows program's UI port: the application's dialogs shown as windows, their texts,
// buttons and answers.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "app/shell/calendar.h"
#include "runtime/lib/values.h"
#include "app/shell/dialogs.h"
#include "app/shell/uiport.h"
#include "app/winport/datedialog.h"
#include "app/winport/progresswindow.h"
#include "app/winport/windowport.h"
#include "runtime/lib/uitext.h"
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

using rt::lib::text;

TEST_F(WindowPort, AlertShowsItsTextsFocusesTheDefaultAndAnswersThePressedButton) {
    HWND dlg = nullptr;
    std::string shown, first, second;
    bool defaultFocused = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Atención.....">)) != nullptr; }).then([&] {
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
                                              text(rt::oemText<u8"Atención.....">), rt::Value::integer(2)});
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
    script.waitUntil([&] { return findWindow(L"#32770", rt::uiText<u8"Atención...">) != nullptr; }).then([&] {
        HWND dlg = findWindow(L"#32770", rt::uiText<u8"Atención...">);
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
    script.waitUntil([&] { return findWindow(L"#32770", rt::uiText<u8"Seleccione su opción">) != nullptr; }).then([&] {
        HWND dlg = findWindow(L"#32770", rt::uiText<u8"Seleccione su opción">);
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
    script.waitUntil([&] { return findWindow(L"#32770", rt::uiText<u8"Atención.....">) != nullptr; }).then([&] {
        HWND box = findWindow(L"#32770", rt::uiText<u8"Atención.....">);
        message = messageBoxText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    script.run([&] { app::msgStop("No se pudo abrir la tabla", rt::uiText<u8"Atención.....">); });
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
        ui::PickList list{"Seleccione Empleado", {rt::uiText<u8"Código">, "Nombre"}, {{"001", "ANA"}, {"002", "LUIS"}, {"003", "EVA"}}, 1};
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

// The question dialogs' ids: the date fields from 101, the accept and way-out buttons.
constexpr int kFrom = 101, kTo = 102, kAccept = 400, kCancel = 401;
const std::string kBadDate = rt::uiText<u8"Fecha inválida. Escríbala como dd-mm-aaaa.">;

int64_t day(int d, int m, int y) { return app::dayOf(y, m, d); }

// Types the text into an empty field, a character at a time through the queue.
void typeInto(HWND edit, const std::string& text) {
    SetWindowTextW(edit, L"");
    for (char c : text) postKey(edit, 0, static_cast<unsigned char>(c));
}

TEST(DateFieldText, ReadsDatesEmptyFieldsAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<int64_t> date;
    } cases[] = {
        {"31-03-2026", day(31, 3, 2026)}, {"1-2-2026", day(1, 2, 2026)}, {"", 0}, {"  -  -    ", 0},
        {"31-02-2026", std::nullopt},     {"12-2026", std::nullopt},     {"1x-02-2026", std::nullopt},
        {"01-13-2026", std::nullopt},     {"1-2-3-4", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(app::winport::dateFromFieldText(c.text), c.date) << c.text;
    EXPECT_EQ(app::winport::dateFieldText(day(5, 1, 2026)), "05-01-2026");
    EXPECT_EQ(app::winport::dateFieldText(0), "");
}

TEST_F(WindowPort, TypedDateRangeIsAcceptedAsTyped) {
    int64_t from = day(1, 3, 2026), to = day(15, 3, 2026);
    HWND dlg = nullptr;
    std::string fromShown, toShown, accept, cancel;
    bool fromFocused = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Rango de fechas")) != nullptr; }).then([&] {
        fromShown = textOf(GetDlgItem(dlg, kFrom));
        toShown = textOf(GetDlgItem(dlg, kTo));
        accept = textOf(GetDlgItem(dlg, kAccept));
        cancel = textOf(GetDlgItem(dlg, kCancel));
        fromFocused = GetFocus() == GetDlgItem(dlg, kFrom);
        typeInto(GetDlgItem(dlg, kFrom), "16-03-2026");
        typeInto(GetDlgItem(dlg, kTo), "31-03-2026");
        clickButton(GetDlgItem(dlg, kAccept));
    });
    bool accepted = false;
    script.run([&] { accepted = ui::port().askDateRange("Rango de fechas", from, to); });
    EXPECT_EQ(fromShown, "01-03-2026");
    EXPECT_EQ(toShown, "15-03-2026");
    EXPECT_EQ(accept, "&Aceptar");
    EXPECT_EQ(cancel, "&Cancelar");
    EXPECT_TRUE(fromFocused);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(from, day(16, 3, 2026));
    EXPECT_EQ(to, day(31, 3, 2026));
}

TEST_F(WindowPort, BadDateIsRefusedAndTheDialogStaysOpenUntilCorrected) {
    int64_t from = day(1, 3, 2026), to = day(15, 3, 2026);
    HWND dlg = nullptr, box = nullptr;
    std::string told;
    bool refusedFieldFocused = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Rango de fechas")) != nullptr; }).then([&] {
        typeInto(GetDlgItem(dlg, kFrom), "31-02-2026");
        typeInto(GetDlgItem(dlg, kTo), "");
        clickButton(GetDlgItem(dlg, kAccept));
    });
    script.waitUntil([&] { return (box = findWindow(L"#32770", rt::uiText<u8"Atención.....">)) != nullptr; }).then([&] {
        told = messageBoxText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    script.waitUntil([&] { return !IsWindow(box); }).then([&] {
        refusedFieldFocused = IsWindowVisible(dlg) && GetFocus() == GetDlgItem(dlg, kFrom);
        typeInto(GetDlgItem(dlg, kFrom), "28-02-2026");
        clickButton(GetDlgItem(dlg, kAccept));
    });
    bool accepted = false;
    script.run([&] { accepted = ui::port().askDateRange("Rango de fechas", from, to); });
    EXPECT_EQ(told, kBadDate);
    EXPECT_TRUE(refusedFieldFocused);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(from, day(28, 2, 2026));
    EXPECT_EQ(to, 0);   // the emptied field
}

TEST_F(WindowPort, CancelledDateRangeKeepsTheProposal) {
    for (bool closeBox : {false, true}) {
        int64_t from = day(1, 3, 2026), to = day(15, 3, 2026);
        GuiScript script;
        script.waitUntil([&] { return findWindow(L"#32770", "Rango de fechas") != nullptr; }).then([&] {
            HWND dlg = findWindow(L"#32770", "Rango de fechas");
            typeInto(GetDlgItem(dlg, kTo), "20-03-2026");
            if (closeBox) PostMessageW(dlg, WM_CLOSE, 0, 0);
            else clickButton(GetDlgItem(dlg, kCancel));
        });
        bool accepted = true;
        script.run([&] { accepted = ui::port().askDateRange("Rango de fechas", from, to); });
        EXPECT_FALSE(accepted);
        EXPECT_EQ(from, day(1, 3, 2026));
        EXPECT_EQ(to, day(15, 3, 2026));
    }
}

TEST_F(WindowPort, ConfirmedRangeIsReadOnlyWithTheFocusOnAccept) {
    for (int press : {kAccept, kCancel}) {
        HWND dlg = nullptr;
        bool fieldsLocked = false, acceptFocused = false;
        std::string toShown;
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Rango fechas para reversión">)) != nullptr; }).then([&] {
            HWND from = GetDlgItem(dlg, kFrom), to = GetDlgItem(dlg, kTo);
            fieldsLocked = !IsWindowEnabled(from) && !IsWindowEnabled(to) && (GetWindowLongW(from, GWL_STYLE) & ES_READONLY) &&
                           (GetWindowLongW(to, GWL_STYLE) & ES_READONLY);
            acceptFocused = GetFocus() == GetDlgItem(dlg, kAccept);
            toShown = textOf(to);
            clickButton(GetDlgItem(dlg, press));
        });
        bool accepted = press != kAccept;
        script.run([&] { accepted = ui::port().confirmDateRange(rt::uiText<u8"Rango fechas para reversión">, day(16, 3, 2026), day(31, 3, 2026)); });
        EXPECT_TRUE(fieldsLocked);
        EXPECT_TRUE(acceptFocused);
        EXPECT_EQ(toShown, "31-03-2026");
        EXPECT_EQ(accepted, press == kAccept);
    }
}

TEST_F(WindowPort, PayrollDateDialogHasOneButtonAndGivesTheDateAsLeft) {
    struct Case {
        const char* typed;   // null: closed with Escape, nothing typed taken
        int64_t answer;
    } cases[] = {{"20-03-2026", day(20, 3, 2026)}, {"", 0}, {nullptr, day(15, 3, 2026)}};
    for (const Case& c : cases) {
        int64_t date = day(15, 3, 2026);
        bool hasCancel = true;
        std::string shown;
        GuiScript script;
        script.waitUntil([&] { return findWindow(L"#32770", "Cambio de Fecha") != nullptr; }).then([&] {
            HWND dlg = findWindow(L"#32770", "Cambio de Fecha");
            hasCancel = GetDlgItem(dlg, kCancel) != nullptr;
            shown = textOf(GetDlgItem(dlg, kFrom));
            if (c.typed) {
                typeInto(GetDlgItem(dlg, kFrom), c.typed);
                clickButton(GetDlgItem(dlg, kAccept));
            } else {
                typeInto(GetDlgItem(dlg, kFrom), "20-03-2026");
                postKey(GetDlgItem(dlg, kFrom), VK_ESCAPE);
            }
        });
        script.run([&] { ui::port().askDate("Cambio de Fecha", date); });
        EXPECT_FALSE(hasCancel);
        EXPECT_EQ(shown, "15-03-2026");
        EXPECT_EQ(date, c.answer) << (c.typed ? c.typed : "(Escape)");
    }
}

TEST_F(WindowPort, OptionGroupsShowTheWrappedTextAndAnswerTheChoicesAccepted) {
    std::string warning;
    for (int i = 0; i < 4; ++i) warning += rt::uiText<u8"Este es un proceso que debe ser utilizado sólo al iniciar su empresa. ">;
    for (bool accept : {true, false}) {
        ui::OptionGroups d{rt::uiText<u8"Parámetros Generales">, {{{"Redondear", "Dos decimales"}, 1}, {{"Por mes", "Por quincena"}, 2}},
                           warning};
        d.acceptButton = "&Grabar";
        HWND dlg = nullptr;
        std::string message, acceptText;
        int messageHeight = 0;
        bool presetShown = false, firstChoiceFocused = false;
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", d.title)) != nullptr; }).then([&] {
            HWND text = GetDlgItem(dlg, 100);
            message = textOf(text);
            RECT r{};
            GetWindowRect(text, &r);
            messageHeight = r.bottom - r.top;
            acceptText = textOf(GetDlgItem(dlg, kAccept));
            presetShown = IsDlgButtonChecked(dlg, 101) && !IsDlgButtonChecked(dlg, 102) && !IsDlgButtonChecked(dlg, 103) &&
                          IsDlgButtonChecked(dlg, 104);
            firstChoiceFocused = GetFocus() == GetDlgItem(dlg, 101);
            clickButton(GetDlgItem(dlg, 102));
            clickButton(GetDlgItem(dlg, 103));
            clickButton(GetDlgItem(dlg, accept ? kAccept : kCancel));
        });
        bool answer = !accept;
        script.run([&] { answer = ui::port().chooseOptions(d); });
        EXPECT_EQ(message, d.message);
        EXPECT_GT(messageHeight, 3 * 13);   // wrapped on several lines
        EXPECT_EQ(acceptText, "&Grabar");
        EXPECT_TRUE(presetShown);
        EXPECT_TRUE(firstChoiceFocused);
        EXPECT_EQ(answer, accept);
        EXPECT_EQ(d.groups[0].choice, accept ? 2 : 1);
        EXPECT_EQ(d.groups[1].choice, accept ? 1 : 2);
    }
}

TEST_F(WindowPort, FieldAndOptionsAnswersTheFieldAndOptionAsLeft) {
    ui::FieldAndOptions d;
    d.title = "Manejador de Formatos";
    d.fieldPrompt = "Formato";
    d.field = std::string(12, ' ');
    d.options = {"Incluir", "Extraer", "Vaciar", "Ejecutar", "Buscar"};
    d.cancelButton = "&Salir";
    std::string prompt, shown, cancelText;
    GuiScript script;
    script.waitUntil([&] { return findWindow(L"#32770", d.title) != nullptr; }).then([&] {
        HWND dlg = findWindow(L"#32770", d.title);
        prompt = textOf(findChild(dlg, L"Static"));
        shown = textOf(GetDlgItem(dlg, kFrom));
        cancelText = textOf(GetDlgItem(dlg, kCancel));
        typeInto(GetDlgItem(dlg, kFrom), "INF023");
        clickButton(GetDlgItem(dlg, 105));   // "Ejecutar"
        clickButton(GetDlgItem(dlg, kAccept));
    });
    bool accepted = false;
    script.run([&] { accepted = ui::port().fieldAndOptions(d); });
    EXPECT_EQ(prompt, "Formato");
    EXPECT_EQ(shown, "");
    EXPECT_EQ(cancelText, "&Salir");
    EXPECT_TRUE(accepted);
    EXPECT_EQ(d.field, "INF023");
    EXPECT_EQ(d.option, 4);
}

}  // namespace
