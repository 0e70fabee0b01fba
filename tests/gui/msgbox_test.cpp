// Message boxes and the application's ALERT and DECIS: exact texts, buttons, answers.
#include <gtest/gtest.h>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "tests/gui/harness.h"

namespace msgbox_test {

using rt::Value;
using namespace guitest;

using rt::lib::text;

// The call that shows the box does not return until the box closes, so the script's steps have to
// find it, read it and dismiss it while run is still inside that call. The expectations come after
// run, on values the steps copied out.
TEST(MsgBox, MsgInfoShowsTheTextsAndAScreenshotHasContent) {
    HWND box = nullptr;
    std::string message;
    int colours = 0;
    GuiScript script;
    // Each wait stores what it finds as well as testing it, so later steps reuse the handle and
    // the colour count. More than four colours in the saved picture is taken as proof that the box
    // has been painted.
    script.waitUntil([&] { return (box = findWindow(L"#32770", rt::uiText<u8"Título">)) != nullptr; })
        .waitUntil([&] { return (colours = saveShown(box, "msginfo.bmp")) > 4; })
        .then([&] {
            // The text is read before OK is posted, because the handle is of no use once the box
            // has closed.
            message = messageBoxText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    // The number is made with one decimal, yet the box is expected to show six: 1.5 becomes
    // "1.500000".
    script.run([&] { rt::runtime().call("MSGINFO", {Value::number(1.5, 1), text(rt::uiText<u8"Título">)}); });
    EXPECT_EQ(message, "1.500000");
    EXPECT_GT(colours, 4);
}

// With no title argument, each function supplies its own. The MSGSTOP row also passes "Error" and
// 1 and still expects the title "Stop". A logical shows as ".T.", an array as the word "Array",
// and a missing text as an empty message.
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
            message = messageBoxText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        script.run([&] { rt::runtime().call(c.fn, std::span<const Value>(c.args)); });
        EXPECT_EQ(title, c.title) << c.fn;
        EXPECT_EQ(message, c.message) << c.fn;
    }
}

TEST(MsgBox, MsgYesNoAnswersTrueOnlyForYes) {
    // The same question is answered once with each button. Only IDYES may come back as true, so
    // the expected value is simply press == IDYES.
    for (int press : {IDYES, IDNO}) {
        GuiScript script;
        script.waitUntil([&] { return findWindow(L"#32770", "Select an option") != nullptr; }).then([&] {
            PostMessageW(findWindow(L"#32770"), WM_COMMAND, static_cast<WPARAM>(press), 0);
        });
        Value answer;
        script.run([&] { answer = rt::runtime().call("MSGYESNO", {text(rt::uiText<u8"¿Seguro?">)}); });
        EXPECT_EQ(answer.asLogical(), press == IDYES);
    }
}

// Control 100 holds the text and the buttons are numbered from 101 in array order. The answer is
// the button's position counted from 1, so pressing control 102 gives 2.
TEST(Alert, ShowsItsLinesButtonsAndTitle) {
    HWND dlg = nullptr;
    std::string shown, first, second;
    int colours = 0;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Atención.....">)) != nullptr; })
        .then([&] {
            shown = textOf(GetDlgItem(dlg, 100));
            first = textOf(GetDlgItem(dlg, 101));
            second = textOf(GetDlgItem(dlg, 102));
        })
        .waitUntil([&] { return (colours = saveShown(dlg, "alert.bmp")) > 4; })
        .then([&] { clickButton(GetDlgItem(dlg, 102)); });
    Value answer;
    script.run([&] {
        // The semicolon splits the text into lines, the trailing spaces are dropped and every line
        // ends in CR LF, the last one too. The title goes in as OEM text and is looked for as UI
        // text, so it must be converted on the way.
        answer = rt::runtime().call("ALERT", {text(rt::uiText<u8"Línea uno;Línea dos  ">), Value::array({text("&Aceptar"), text("&Cancelar")}),
                                              text(rt::oemText<u8"Atención.....">)});
    });
    EXPECT_EQ(shown, rt::uiText<u8"Línea uno\r\nLínea dos\r\n">);
    EXPECT_EQ(first, "&Aceptar");
    EXPECT_EQ(second, "&Cancelar");
    EXPECT_GT(colours, 4);
    EXPECT_EQ(answer.asInt64(), 2);
}

// Without arguments ALERT still has a title, a text and one button. Closing the window presses no
// button, which must give 0 and not the 1 of "&Aceptar".
TEST(Alert, DefaultsAndClosingAnswerZero) {
    HWND dlg = nullptr;
    std::string shown, button;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Atención...">)) != nullptr; })
        .then([&] {
            shown = textOf(GetDlgItem(dlg, 100));
            button = textOf(GetDlgItem(dlg, 101));
            PostMessageW(dlg, WM_CLOSE, 0, 0);
        });
    Value answer;
    script.run([&] { answer = rt::runtime().call("ALERT"); });
    EXPECT_EQ(shown, rt::uiText<u8"Diálogo de Alerta\r\n">);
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
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Seleccione su opción">)) != nullptr; }).then([&] {
            yes = textOf(GetDlgItem(dlg, 101));
            no = textOf(GetDlgItem(dlg, 102));
            // The "N" case closes the window instead of pressing control 102, so it shows that
            // leaving without an answer counts as no.
            if (c.yes) clickButton(GetDlgItem(dlg, 101));
            else PostMessageW(dlg, WM_CLOSE, 0, 0);
        });
        Value answer;
        script.run([&] { answer = rt::runtime().call("DECIS", {text(rt::oemText<u8"¿Seguro?">)}); });
        EXPECT_EQ(answer.str(), c.answer);
        EXPECT_EQ(yes, "   &Si   ");
        EXPECT_EQ(no, "   &No   ");
    }
}

}  // namespace msgbox_test
