// Message boxes and the application's ALERT and DECIS: exact texts, buttons, answers.
#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "tests/gui/harness.h"

namespace {

using rt::Value;
using namespace guitest;

Value text(const char* s) { return Value::string(s); }

// The text of the box's message: the static control that is not the icon.
std::string messageText(HWND box) {
    for (int i = 0; HWND s = findChild(box, L"Static", i); ++i)
        if (!(GetWindowLongPtrW(s, GWL_STYLE) & SS_ICON) && !textOf(s).empty()) return textOf(s);
    return std::string();
}

TEST(MsgBox, MsgInfoShowsTheTextsAndAScreenshotHasContent) {
    HWND box = nullptr;
    std::string message;
    int colours = 0;
    GuiScript script;
    script.waitUntil([&] { return (box = findWindow(L"#32770", "T\xedtulo")) != nullptr; })
        .then([&] {
            message = messageText(box);
            colours = saveScreenshot(box, "msginfo.bmp");
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    script.run([&] { rt::runtime().call("MSGINFO", {Value::number(1.5, 1), text("T\xedtulo")}); });
    EXPECT_EQ(message, "1.500000");
    EXPECT_GT(colours, 4);
}

TEST(MsgBox, DefaultTitlesAndValueTexts) {
    struct Case {
        const char* fn;
        std::vector<Value> args;
        std::string title, message;
    } cases[] = {
        {"MSGINFO", {}, "Information", ""},
        {"MSGSTOP", {text("x"), text("Error"), Value::integer(1)}, "Stop", "x"},
        {"MSGALERT", {Value::logical(true)}, "Alert", ".T."},
        {"MSGINFO", {Value::array({Value::integer(1)})}, "Information", "Array"},
        {"MSGINFO", {Value::integer(-123)}, "Information", "-123"},
    };
    for (const Case& c : cases) {
        std::string title, message;
        GuiScript script;
        script.waitUntil([&] { return findWindow(L"#32770") != nullptr; }).then([&] {
            HWND box = findWindow(L"#32770");
            title = textOf(box);
            message = messageText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        script.run([&] { rt::runtime().call(c.fn, std::span<const Value>(c.args)); });
        EXPECT_EQ(title, c.title) << c.fn;
        EXPECT_EQ(message, c.message) << c.fn;
    }
}

TEST(MsgBox, MsgYesNoAnswersTrueOnlyForYes) {
    for (int press : {IDYES, IDNO}) {
        GuiScript script;
        script.waitUntil([&] { return findWindow(L"#32770", "Select an option") != nullptr; }).then([&] {
            PostMessageW(findWindow(L"#32770"), WM_COMMAND, static_cast<WPARAM>(press), 0);
        });
        Value answer;
        script.run([&] { answer = rt::runtime().call("MSGYESNO", {text("\xbfSeguro?")}); });
        EXPECT_EQ(answer.asLogical(), press == IDYES);
    }
}

TEST(Alert, ShowsItsLinesButtonsAndTitle) {
    HWND dlg = nullptr;
    std::string shown, first, second;
    int colours = 0;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Atenci\xf3n.....")) != nullptr; })
        .then([&] {
            shown = textOf(GetDlgItem(dlg, 100));
            first = textOf(GetDlgItem(dlg, 101));
            second = textOf(GetDlgItem(dlg, 102));
            colours = saveScreenshot(dlg, "alert.bmp");
            clickButton(GetDlgItem(dlg, 102));
        });
    Value answer;
    script.run([&] {
        answer = rt::runtime().call("ALERT", {text("L\xednea uno;L\xednea dos  "), Value::array({text("&Aceptar"), text("&Cancelar")}),
                                              text("Atenci\xa2n.....")});
    });
    EXPECT_EQ(shown, "L\xednea uno\r\nL\xednea dos\r\n");
    EXPECT_EQ(first, "&Aceptar");
    EXPECT_EQ(second, "&Cancelar");
    EXPECT_GT(colours, 4);
    EXPECT_EQ(answer.asInt64(), 2);
}

TEST(Alert, DefaultsAndClosingAnswerZero) {
    HWND dlg = nullptr;
    std::string shown, button;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Atenci\xf3n...")) != nullptr; })
        .then([&] {
            shown = textOf(GetDlgItem(dlg, 100));
            button = textOf(GetDlgItem(dlg, 101));
            PostMessageW(dlg, WM_CLOSE, 0, 0);
        });
    Value answer;
    script.run([&] { answer = rt::runtime().call("ALERT"); });
    EXPECT_EQ(shown, "Di\xe1logo de Alerta\r\n");
    EXPECT_EQ(button, "&Aceptar");
    EXPECT_EQ(answer.asInt64(), 0);
}

TEST(Alert, DecisAnswersSOnlyForSi) {
    struct Case {
        bool yes;
        const char* answer;
    } cases[] = {{true, "S"}, {false, "N"}};
    for (const Case& c : cases) {
        HWND dlg = nullptr;
        std::string yes, no;
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Seleccione su opci\xf3n")) != nullptr; }).then([&] {
            yes = textOf(GetDlgItem(dlg, 101));
            no = textOf(GetDlgItem(dlg, 102));
            if (c.yes) clickButton(GetDlgItem(dlg, 101));
            else PostMessageW(dlg, WM_CLOSE, 0, 0);
        });
        Value answer;
        script.run([&] { answer = rt::runtime().call("DECIS", {text("\xa8Seguro?")}); });
        EXPECT_EQ(answer.str(), c.answer);
        EXPECT_EQ(yes, "   &Si   ");
        EXPECT_EQ(no, "   &No   ");
    }
}

}  // namespace
