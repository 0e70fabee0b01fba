// The scripts' entry form, one-choice menu and browse on the display: a field typed and
// accepted writes its variable; the menu's radio moved by keys and "&OK" answers its number;
// the browse is a column browse over the current work area in the pick-lists' style.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/reports/scriptdialogs.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/screens.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/windowtable.h"
#include "source/browses/wbrowsedata.h"
#include "source/base/twindowdata.h"
#include "tests/gui/harness.h"
#include "tests/gui/wbrowsetests.h"

namespace scriptdialogs_test {

using namespace guitest;
using rt::Value;
namespace rep = app::reports;

// Each test opens a modal dialog of the scripts through a GuiScript, whose steps wait for a
// window, focus or text to appear and then act on it, while the call given to run holds the dialog
// open. Control ids tie the steps to the forms, and what exists only while the dialog is open is
// copied into locals before the closing click. The expectations follow once run has returned.
// dialogs() must come first, since it installs the screen that each test takes away again at its
// end.
rep::ScriptDialogsScreen* dialogs() {
    app::ui::installScreens();
    return app::ui::screen<rep::ScriptDialogsScreen>();
}

TEST(ScriptDialogsWindow, AFieldTypedAndAcceptedWritesItsVariable) {
    auto* screen = dialogs();
    ASSERT_NE(screen, nullptr);
    // Ten characters wide, and the accepted text comes back at that width: "LUIS" is expected with
    // six spaces after it.
    app::setPublic("CNOMBRE", Value::string("ANA       "));
    app::setPublic("NSUELDO", Value::integer(1000));
    rep::EntryForm form;
    form.title = "Datos del guion";
    form.width = 240;
    form.height = 80;
    form.prompts = {{"Nombre", 8, 10}, {"Sueldo", 8, 40}};
    // The second field carries a condition on its own variable, which the typed 2500 meets; the
    // first has none.
    form.fields = {{"CNOMBRE", "@K", "", 80, 8, 100}, {"NSUELDO", "999999", "NSUELDO > 0", 80, 38, 100}};
    // The steps capture these locals by reference: the first wait fills dlg and the later steps
    // use it, so they must outlive run.
    HWND dlg = nullptr;
    bool accepted = false;
    std::vector<std::string> classes;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Datos del guion")) != nullptr; })
        .then([&] {
            // Typed into each field (a field's first key clears it); the second field is typed
            // into once the Tab has given it the focus.
            for (wchar_t c : std::wstring(L"LUIS")) postKey(GetDlgItem(dlg, 101), 0, c);
            // Sent to the same control after the letters, so the field has its text before the
            // focus moves on.
            postKey(GetDlgItem(dlg, 101), VK_TAB);
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(dlg, 102); })
        .then([&] {
            // The keys may not have been handled when this step ends, so the next wait looks for
            // the digits in the field before the button is clicked.
            for (wchar_t c : std::wstring(L"2500")) postKey(GetDlgItem(dlg, 102), 0, c);
        })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 102)).find("2500") != std::string::npos; })
        .then([&] {
            // Looked up before the click, because the window handles lead to no control objects
            // once the dialog has closed.
            for (int id : {101, 102}) classes.push_back(rt::className(win::objectFromHwnd(GetDlgItem(dlg, id))));
            clickButton(GetDlgItem(dlg, 400));
        });
    script.run([&] { accepted = screen->entry(form); });
    // Checked first, so that a step that never came true is told apart from a wrong answer by the
    // form.
    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(accepted);
    EXPECT_EQ(classes, (std::vector<std::string>{"TGET", "TGET"}));
    EXPECT_EQ(app::textVar("CNOMBRE"), "LUIS      ");
    EXPECT_EQ(app::numberVar("NSUELDO"), 2500);
    app::ui::installScreen<rep::ScriptDialogsScreen>(nullptr);
}

// NMDIALGET as a script calls it: both fields typed into, then "&Cancelar": each variable has
// its value from before and the script is told to stop.
TEST(ScriptDialogsWindow, NmDialGetCancelledAfterTypingPutsBothVariablesBack) {
    // The pointer is not kept because the dialog is opened by name through the runtime, but the
    // screen still has to be installed.
    ASSERT_NE(dialogs(), nullptr);
    rep::registerScriptDialogFunctions();
    // Starts false, so the true expected at the end can only come from the cancelled call.
    app::setPublic("_EXIT", Value::logical(false));
    app::setPublic("CCIUDAD", Value::string("BOGOTA    "));
    app::setPublic("NDIAS", Value::integer(15));
    auto row = [](std::initializer_list<Value> items) { return Value::array(std::vector<Value>(items)); };
    Value prompts = row({row({Value::string("Ciudad"), Value::integer(1), Value::integer(1)}),
                         row({Value::string("Dias"), Value::integer(3), Value::integer(1)})});
    // Each field shares its first number with its prompt (1 and 1, 3 and 3) and differs in the
    // second, 12 against 1.
    Value fields = row({row({Value::string("CCIUDAD"), Value::integer(1), Value::integer(12)}),
                        row({Value::string("NDIAS"), Value::integer(3), Value::integer(12)})});
    HWND dlg = nullptr;
    std::string typedCity, typedDays;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Parametros")) != nullptr; })
        .then([&] {
            for (wchar_t c : std::wstring(L"CALI")) postKey(GetDlgItem(dlg, 101), 0, c);
            postKey(GetDlgItem(dlg, 101), VK_TAB);
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(dlg, 102); })
        .then([&] {
            for (wchar_t c : std::wstring(L"30")) postKey(GetDlgItem(dlg, 102), 0, c);
        })
        .waitUntil([&] { return textOf(GetDlgItem(dlg, 102)).find("30") != std::string::npos; })
        .then([&] {
            // Read before cancelling, to prove the typing reached both fields; without this,
            // unchanged variables would also pass if no key had arrived.
            typedCity = textOf(GetDlgItem(dlg, 101));
            typedDays = textOf(GetDlgItem(dlg, 102));
            // 401 cancels here, where 400 accepted in the test before.
            clickButton(GetDlgItem(dlg, 401));
        })
        .waitUntil([] { return findWindow(L"#32770", "Parametros") == nullptr; });
    script.run([&] {
        rt::runtime().call("NMDIALGET", {Value::integer(8), Value::integer(40), prompts, fields, Value::string("Parametros")});
    });
    EXPECT_FALSE(script.timedOut());
    EXPECT_NE(typedCity.find("CALI"), std::string::npos) << typedCity;
    EXPECT_NE(typedDays.find("30"), std::string::npos) << typedDays;
    EXPECT_EQ(app::textVar("CCIUDAD"), "BOGOTA    ");
    EXPECT_EQ(app::numberVar("NDIAS"), 15);
    EXPECT_TRUE(app::logicalVar("_EXIT"));
    app::ui::installScreen<rep::ScriptDialogsScreen>(nullptr);
}

TEST(ScriptDialogsWindow, TheMenuAnswersTheItemChosenByKeys) {
    auto* screen = dialogs();
    ASSERT_NE(screen, nullptr);
    rep::MenuForm form;
    form.title = "Escoja";
    form.items = {"Primera", "Segunda", "Tercera"};
    // Items count from 1 and their radio buttons from 201, so the first is 201. Down moves the
    // check to 202, and accepting turns chosen from 1 into 2.
    form.chosen = 1;
    form.width = 160;
    HWND dlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Escoja")) != nullptr; })
        .then([&] { postKey(GetDlgItem(dlg, 201), VK_DOWN); })
        .waitUntil([&] { return SendMessageW(GetDlgItem(dlg, 202), BM_GETCHECK, 0, 0) == BST_CHECKED; })
        .then([&] { clickButton(GetDlgItem(dlg, 402)); });
    // The answer comes back in form.chosen, which is why the form itself is passed and then
    // examined.
    script.run([&] { screen->menu(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(form.chosen, 2);
    app::ui::installScreen<rep::ScriptDialogsScreen>(nullptr);
}

TEST(ScriptDialogsWindow, TheBrowseIsAColumnBrowseOverTheWorkAreaInThePickListsStyle) {
    auto* screen = dialogs();
    ASSERT_NE(screen, nullptr);
    app::registerRecordPickFunctions();  // the pick-lists' style, as the program has it from its start
    // Must come before the browse opens, since the form names only fields and takes its rows from
    // the current work area, whose alias is checked below.
    wbrowsetest::openStaffTable();
    rep::BrowseForm form;
    form.title = "Personal del guion";
    form.width = 400;
    form.height = 260;
    form.columns = {{rt::uiText<u8"Código">, "CODE", 60}, {"Nombre", "NAME", 180}};
    HWND dlg = nullptr;
    // Holds the browse object past the closing of its window, so its alias and colours can still
    // be read after run.
    Value browse;
    std::vector<std::string> headings;
    std::vector<int64_t> widths;
    bool listsFont = false;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Personal del guion")) != nullptr; })
        .then([&] {
            // The browse is found by window class among the dialog's direct children, not by a
            // control id.
            for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
                if (classOf(h) == L"TCBROWSE") browse = win::objectFromHwnd(h);
            // If no browse was found or its columns are not an array, the loop is skipped and the
            // heading comparison fails instead of a null being followed.
            if (const rt::ArrayData* cols = win::getData(browse, win::CBrowseData::aColumns).arr())
                for (const Value& c : cols->items) {
                    headings.push_back(win::getData(c, win::CColumnData::cHeading).str());
                    widths.push_back(win::getData(c, win::CColumnData::nWidth).asInt64());
                }
            // Read while the browse is open: closing it lets its font go.
            listsFont = win::getData(browse, win::WindowData::oFont).identical(app::var("OFONTLBX"));
            clickButton(GetDlgItem(dlg, 404));
        });
    script.run([&] { screen->browse(form); });
    EXPECT_FALSE(script.timedOut());
    ASSERT_TRUE(browse.isObject());
    EXPECT_EQ(headings, (std::vector<std::string>{rt::uiText<u8"Código">, "Nombre"}));
    EXPECT_EQ(widths, (std::vector<int64_t>{60, 180}));
    EXPECT_EQ(win::getData(browse, win::WBrowseData::cAlias).str(), "WBRW");
    // Read as COLORREF values, with red in the low byte: 14803425 is 0xE1E1E1, a light grey; 58368
    // is 0x00E400, a green; 8388608 is 0x800000, a dark blue.
    EXPECT_EQ(win::getData(browse, win::WindowData::nClrPane).asInt64(), 14803425);
    EXPECT_EQ(win::getData(browse, win::WBrowseData::nClrBackFocus).asInt64(), 58368);
    EXPECT_EQ(win::getData(browse, win::WBrowseData::nClrBackHead).asInt64(), 8388608);
    EXPECT_TRUE(listsFont);
    // Closes the work area opened for this test, so it does not stay current for whatever runs
    // next.
    rt::runtime().call("DBCLOSEALL");
    app::ui::installScreen<rep::ScriptDialogsScreen>(nullptr);
}

}  // namespace scriptdialogs_test
