// The rights editor on screen over the demo's operators: the restricted operator chosen by
// keys, its items listed with their rights, each row drawn across its width on the colour of
// its right (allowed 16112346, denied 11053224), sampled on the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "app/shell/rights.h"
#include "tests/gui/cellrecorder.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/gridrows.h"

namespace rightswindow_test {

using rt::Value;
using namespace guitest;

constexpr COLORREF kAllowed = 16112346, kDenied = 11053224;

Value entry(const char* caption, const char* code) {
    return Value::array({Value::string(caption), Value::string(code), Value::string("V01")});
}

// The demo's operators, each with a row per company of two.
class RightsWindow : public DemoScreensTest {
protected:
    void SetUp() override {
        DemoScreensTest::SetUp();
        std::string error;
        ASSERT_TRUE(app::demo::writeOperators(2, error)) << error;
    }
};

TEST_F(RightsWindow, EachItemRowIsDrawnOnTheColourOfItsRight) {
    // The workers' menu: the first item is the one the restricted operator is denied.
    app::setPublic("AELMENU", Value::array({entry("Trabajadores", "0201T01"), entry("Estructura de Trabajadores", "0201T02"),
                                            entry("Expedientes", "0201T03")}));
    HWND dlg = nullptr, operators = nullptr, items = nullptr;
    std::map<std::string, std::set<int>> backs;   // a row's first cell text -> its cells' colours
    int allowedPixels = 0, deniedPixels = 0;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Usuarios del Sistema")) != nullptr; })
        .then([&] {
            operators = GetDlgItem(dlg, 150);
            items = GetDlgItem(dlg, 151);
            // ADMINISTRADOR twice (one row a company), then the restricted operator.
            postKey(operators, VK_DOWN);
            postKey(operators, VK_DOWN);
        })
        .waitUntil([&] { return cursorRow(operators) == 2; })
        .then([&] {
            CellRecorder painted;
            InvalidateRect(items, nullptr, TRUE);
            UpdateWindow(items);
            std::map<int, std::string> firstText;
            for (const CellCall& c : painted.ofKind(0))
                if (!firstText.count(c.row())) firstText[c.row()] = c.text();
            for (const CellCall& c : painted.ofKind(0)) {
                std::string first = firstText[c.row()];
                first.erase(first.find_last_not_of(' ') + 1);
                if (!first.empty()) backs[first].insert(c.back());
            }
        })
        .then([&] { RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN); })
        .waitUntil([&] {
            // Sampled until the display shows the paint (the harness bounds the wait); a redraw
            // here would put the erased background back on the screen each time.
            allowedPixels = pixelsOnScreen(items, kAllowed);
            deniedPixels = pixelsOnScreen(items, kDenied);
            return allowedPixels > 100 && deniedPixels > 100;
        })
        .then([&] {
            saveShown(dlg, "rights.bmp");
            clickButton(GetDlgItem(dlg, 203));
        });
    script.run([] { app::editRights(); });
    EXPECT_FALSE(script.timedOut());
    // The first row holds the cursor: the grid without the focus draws its bar grey over part of it.
    EXPECT_TRUE(backs["Trabajadores"].count(static_cast<int>(kDenied)));
    EXPECT_FALSE(backs["Trabajadores"].count(static_cast<int>(kAllowed)));
    EXPECT_EQ(backs["Estructura de Trabajadores"], std::set<int>{static_cast<int>(kAllowed)});
    EXPECT_EQ(backs["Expedientes"], std::set<int>{static_cast<int>(kAllowed)});
    EXPECT_GT(allowedPixels, 100) << "allowed rows on 16112346";
    EXPECT_GT(deniedPixels, 100) << "the denied row on 11053224";
}

// "Datos del Usuario" typed as a user does: code and name in small letters are stored in
// capitals, as wide as typed.
TEST_F(RightsWindow, TheOperatorsCodeAndNameAreTypedInCapitals) {
    auto* screen = app::ui::screen<app::OperatorScreen>();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const wchar_t* code;
        const wchar_t* name;
        std::string storedCode, storedName;
    };
    const Case cases[] = {
        {L"ana", L"ana p\u00e9rez", "ANA", rt::uiText<u8"ANA PÉREZ">},
        {L"jefe2", L"luis", "JEFE2", "LUIS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCode);
        app::OperatorForm form;
        form.company = "DEMO1\\";
        HWND dlg = nullptr;
        GuiScript script;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Datos del Usuario")) != nullptr; })
            .waitUntil([&] { return GetFocus() == GetDlgItem(dlg, 101); })
            .then([&] {
                for (const wchar_t* k = c.code; *k; ++k) postKey(GetDlgItem(dlg, 101), 0, *k);
                postKey(GetDlgItem(dlg, 101), VK_TAB, L'\t');
            })
            .waitUntil([&] { return GetFocus() == GetDlgItem(dlg, 102); })
            .then([&] { for (const wchar_t* k = c.name; *k; ++k) postKey(GetDlgItem(dlg, 102), 0, *k); })
            .then([] { Sleep(100); })
            .then([&] { clickButton(GetDlgItem(dlg, 201)); });
        bool saved = false;
        script.run([&] { saved = screen->edit(form); });
        EXPECT_FALSE(script.timedOut());
        EXPECT_TRUE(saved);
        EXPECT_EQ(form.code, c.storedCode);
        EXPECT_EQ(form.name, c.storedName);
        EXPECT_EQ(form.company, "DEMO1\\");
    }
}

// Each field of "Datos del Usuario" turns 16768200 while it has the focus and back when the
// focus moves on, sampled on the screen.
TEST_F(RightsWindow, TheOperatorsFieldsTurnPaleBlueWhileFocused) {
    constexpr COLORREF kFocused = 16768200;
    auto* screen = app::ui::screen<app::OperatorScreen>();
    ASSERT_NE(screen, nullptr);
    app::OperatorForm form;
    form.company = "DEMO1\\";
    HWND dlg = nullptr;
    int codeFocused = 0, nameResting = 0, nameFocused = 0, codeResting = -1;
    // What the display shows of the field, nothing redrawn (a redraw would put its erased
    // background on the screen, where no focus colour shows either): read in the waits.
    auto painted = [&](int id) { return pixelsOnScreen(GetDlgItem(dlg, id), kFocused); };
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Datos del Usuario")) != nullptr; })
        .waitUntil([&] { return GetFocus() == GetDlgItem(dlg, 101); })
        .waitUntil([&] { return (codeFocused = painted(101)) > 50 && (nameResting = painted(102)) == 0; })
        .then([&] { postKey(GetDlgItem(dlg, 101), VK_TAB, L'\t'); })
        .waitUntil([&] { return GetFocus() == GetDlgItem(dlg, 102); })
        .waitUntil([&] { return (nameFocused = painted(102)) > 50 && (codeResting = painted(101)) == 0; })
        .then([&] {
            saveShown(dlg, "operatorfocus.bmp");
            clickButton(GetDlgItem(dlg, 202));
        });
    script.run([&] { screen->edit(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_GT(codeFocused, 50);
    EXPECT_EQ(nameResting, 0);
    EXPECT_GT(nameFocused, 50);
    EXPECT_EQ(codeResting, 0);
}

}  // namespace rightswindow_test
