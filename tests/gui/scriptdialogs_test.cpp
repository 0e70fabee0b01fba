// The scripts' entry form and one-choice menu on the display: a field typed and accepted
// writes its variable; the menu's radio moved by keys and "&OK" answers its number.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/reports/scriptdialogs.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "runtime/runtime.h"
#include "tests/gui/harness.h"

namespace {

using namespace guitest;
using rt::Value;
namespace rep = app::reports;

rep::ScriptDialogsScreen* dialogs() {
    app::ui::installScreens();
    return app::ui::screen<rep::ScriptDialogsScreen>();
}

TEST(ScriptDialogsWindow, AFieldTypedAndAcceptedWritesItsVariable) {
    auto* screen = dialogs();
    ASSERT_NE(screen, nullptr);
    app::setPublic("CNOMBRE", Value::string("ANA       "));
    app::setPublic("NSUELDO", Value::integer(1000));
    rep::EntryForm form;
    form.title = "Datos del guion";
    form.width = 240;
    form.height = 80;
    form.prompts = {{"Nombre", 8, 10}, {"Sueldo", 8, 40}};
    form.fields = {{"CNOMBRE", "@K", "", 80, 8, 100}, {"NSUELDO", "999999", "NSUELDO > 0", 80, 38, 100}};
    HWND dlg = nullptr;
    bool accepted = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Datos del guion")) != nullptr; })
        .then([&] {
            SetWindowTextW(GetDlgItem(dlg, 101), L"LUIS");
            SetWindowTextW(GetDlgItem(dlg, 102), L"2500");
            clickButton(GetDlgItem(dlg, 400));
        });
    script.run([&] { accepted = screen->entry(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(accepted);
    EXPECT_EQ(app::textVar("CNOMBRE"), "LUIS      ");
    EXPECT_EQ(app::numberVar("NSUELDO"), 2500);
    app::ui::installScreen<rep::ScriptDialogsScreen>(nullptr);
}

TEST(ScriptDialogsWindow, TheMenuAnswersTheItemChosenByKeys) {
    auto* screen = dialogs();
    ASSERT_NE(screen, nullptr);
    rep::MenuForm form;
    form.title = "Escoja";
    form.items = {"Primera", "Segunda", "Tercera"};
    form.chosen = 1;
    form.width = 160;
    HWND dlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Escoja")) != nullptr; })
        .then([&] { postKey(GetDlgItem(dlg, 201), VK_DOWN); })
        .waitUntil([&] { return SendMessageW(GetDlgItem(dlg, 202), BM_GETCHECK, 0, 0) == BST_CHECKED; })
        .then([&] { clickButton(GetDlgItem(dlg, 402)); });
    script.run([&] { screen->menu(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(form.chosen, 2);
    app::ui::installScreen<rep::ScriptDialogsScreen>(nullptr);
}

}  // namespace
