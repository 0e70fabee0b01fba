// The login dialog and the rights editor on the screen, driven by posted keys and clicks:
// wrong passwords told, the third closing, the dialog's colours and its button's, a right
// toggled and saved.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "app/shell/login.h"
#include "app/shell/publics.h"
#include "app/shell/rights.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/tabledefs.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "runtime/lib/uitext.h"
#include "source/base/resources.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"
#include "tests/gui/librarypictures.h"
#include "tests/support/scratch_dir.h"

namespace login_test {

using namespace guitest;
using rt::Value;

// Windows are found by their exact caption, so this text must equal the dialog's title; otherwise
// the waits on loginDialog() are never met.
constexpr const char* kLoginTitle = "Kestrune Recursos Humanos - Ingreso de Usuario";

// Gives each test a scratch folder, a real window port and an operators table holding the one
// operator ANA. The tests run a blocking dialog inside GuiScript::run, whose steps act on it
// meanwhile.
class LoginScreens : public ::testing::Test {
protected:
    // The current folder changes first, so that files written under relative names, such as the
    // screenshot, land in the scratch folder.
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(testsupport::scratchDir());
        ASSERT_NE(rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")}).asInt64(), 0);
        // installPort hands back the port it replaces; the fixture owns that one until TearDown
        // moves it back.
        previousPort_ = app::ui::installPort(app::winport::makeWindowPort());
        app::ui::installScreens();
        // Nobody is logged in at the start; the pop-up test replaces this bag with one that names
        // ANA.
        app::setPublic("OPSWUS", app::newBag({{"cUsuario", Value::string("")}}));
        app::Table::create(app::kOperatorsTable, app::tables::structureOf(*app::tables::findTable(app::kOperatorsTable)));
        app::ScopedTable t(app::kOperatorsTable, "W", false);
        t->append();
        // Stored in capitals, while the login test types "secreto": that difference is what the
        // test relies on.
        t->put("CLAVE", Value::string("SECRETO"));
        t->put("NOMBRE", Value::string("ANA"));
        t->put("CAMINO", Value::string("DEMO1\\"));
        // Five rights, all on. The rights test expects exactly one of these characters to turn to
        // 0.
        t->put("V01", Value::string("11111"));
        t->unlock();
    }
    // Undoes SetUp in reverse: tables are closed while their folder is still current, then the
    // port and the folder go back.
    void TearDown() override {
        rt::runtime().call("DBCLOSEALL");
        app::ui::installPort(std::move(previousPort_));
        std::filesystem::current_path(previousFolder_);
    }
    // LGETPASSWORD with the table open as the login has it.
    bool askPassword(std::string& typed) {
        // The table object lives until the function returns, so it spans the whole dialog. The
        // call blocks until the dialog closes and therefore belongs inside script.run.
        app::ScopedTable t(app::kOperatorsTable, "Pas", true);
        return app::getPassword(typed);
    }

private:
    // The current folder belongs to the whole process, so a test that left it changed would move
    // the relative paths of those after it.
    std::filesystem::path previousFolder_;
    std::unique_ptr<app::ui::Port> previousPort_;
};

// Looks the window up afresh at each call and gives null when there is none, so it serves both to
// wait for the dialog and to check that it has closed.
HWND loginDialog() { return findWindow(L"#32770", kLoginTitle); }

// Types `text` into the password field and presses "&Ingresar".
void typeAndEnter(HWND dlg, const std::string& text) {
    HWND field = GetDlgItem(dlg, 101);
    SetFocus(field);
    // Each byte is widened by a plain cast, which is right for ASCII text only; an accented letter
    // in UTF-8 would arrive as several wrong characters.
    for (char c : text) postKey(field, 0, static_cast<wchar_t>(c));
    clickButton(GetDlgItem(dlg, 102));
}

// The "Password incorrecto !" box: its text read, then closed.
GuiScript& wrongPasswordTold(GuiScript& s, std::vector<std::string>& told) {
    // Static because the steps run after this function has returned, when a local captured by
    // reference would be gone. Steps run one after another, so both uses can share it. The same
    // delay means `told` must outlive the script's run.
    static HWND box;
    return s.waitUntil([] { return (box = findWindow(L"#32770", rt::uiText<u8"Atención">)) != nullptr; }).then([&told] {
        told.push_back(messageBoxText(box));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
}

TEST_F(LoginScreens, TwoWrongPasswordsAreToldAndTheThirdClosesTheDialog) {
    std::vector<std::string> told;
    GuiScript script;
    script.waitUntil([] { return loginDialog() != nullptr; }).then([] { typeAndEnter(loginDialog(), "malo"); });
    // The field is emptied after a refusal. Waiting for that keeps the next word from being mixed
    // with what is left of "malo".
    wrongPasswordTold(script, told).waitUntil([] { return loginDialog() && textOf(GetDlgItem(loginDialog(), 101)).empty(); });
    script.then([] { typeAndEnter(loginDialog(), "otro"); });
    wrongPasswordTold(script, told).waitUntil([] { return loginDialog() && textOf(GetDlgItem(loginDialog(), 101)).empty(); });
    script.then([] { typeAndEnter(loginDialog(), "tercero"); });   // the dialog closes without a word
    std::string typed;
    // Starts true so that only a false returned by the login can satisfy the check below.
    bool ok = true;
    script.run([&] { ok = askPassword(typed); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_FALSE(ok);
    EXPECT_EQ(loginDialog(), nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"Password incorrecto !", "Password incorrecto !"}));
}

TEST_F(LoginScreens, TheRightPasswordInLowerCaseLogsIn) {
    GuiScript script;
    script.waitUntil([] { return loginDialog() != nullptr; }).then([] { typeAndEnter(loginDialog(), "secreto"); });
    std::string typed;
    bool ok = false;
    script.run([&] { ok = askPassword(typed); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(typed, "secreto");
    // The password matches regardless of case, yet both the returned text and the public variable
    // keep it as typed, not as stored.
    EXPECT_EQ(app::textVar("XG_CLAVE"), "secreto");
}

// The keys icon (its middle pixel as the library's icon has it) and the dialog's face, as the
// display shows them.
TEST_F(LoginScreens, TheDialogShowsItsIconsOnTheFace) {
    COLORREF iconCore = 0, face = 0;
    std::vector<COLORREF> frame;
    RECT place{};
    int colours = 0;
    // Pixel (16, 16) of the 32-pixel icon, the same offset sampled on the screen below. The
    // failure value is ruled out first because GetPixel also returns CLR_INVALID, and two failures
    // would compare equal.
    const COLORREF keysMiddle = librarypictures::iconPixel(win::resourceModule(), "LLAVES", 32, 16, 16);
    ASSERT_NE(keysMiddle, CLR_INVALID);
    // Asked of the system rather than written as numbers, so the expected frame follows the
    // display's own colours.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    GuiScript script;
    script.waitUntil([] { return loginDialog() != nullptr && IsWindowVisible(loginDialog()); })
        .then([] { RedrawWindow(loginDialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); })
        // Sampled until the display shows the redraw whole (it shows it some time later).
        .waitUntil([&] {
            HWND dlg = loginDialog();
            GetWindowRect(dlg, &place);
            RECT icon{};
            GetWindowRect(GetDlgItem(dlg, 110), &icon);
            // A null window stands for the whole screen, hence every point is turned into screen
            // coordinates before it is read.
            win::gdi::WindowContext screen(nullptr);
            iconCore = GetPixel(screen, icon.left + 16, icon.top + 16);
            RECT client{};
            GetClientRect(dlg, &client);
            POINT blank{client.right / 2, client.bottom - 4};
            ClientToScreen(dlg, &blank);
            face = GetPixel(screen, blank.x, blank.y);
            // The raised double frame: light on the left edges, shadow on the right ones.
            frame.clear();
            // The wait repeats this block, so without the clearing above the list would grow past
            // four and never match. client.right lies one past the last column: in a client 340
            // wide the right-hand samples are 339 and 337.
            for (LONG x : {0L, 2L, client.right - 1, client.right - 3}) {
                POINT p{x, client.bottom / 2};
                ClientToScreen(dlg, &p);
                frame.push_back(GetPixel(screen, p.x, p.y));
            }
            colours = saveShown(dlg, "login.bmp");
            return iconCore == keysMiddle && face == GetSysColor(COLOR_BTNFACE) &&
                   frame == std::vector<COLORREF>{light, light, shadow, shadow} && colours > 3;
        })
        .then([] { PostMessageW(loginDialog(), WM_CLOSE, 0, 0); });
    std::string typed;
    script.run([&] { askPassword(typed); });
    // The variables keep the last sample, so if the wait runs out these checks show which part
    // never came right.
    EXPECT_EQ(iconCore, keysMiddle);
    EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(frame, (std::vector<COLORREF>{light, light, shadow, shadow}));
    EXPECT_EQ(place.left, 230);
    EXPECT_EQ(place.top, 367);
    EXPECT_EQ(place.right - place.left, 352);   // the whole title shows
    EXPECT_GT(colours, 3);
}

// "&Ingresar": its caption yellow (57825) on brick red (4605650), white under the mouse.
TEST_F(LoginScreens, TheEnterButtonIsYellowOnBrickRedAndItsCaptionWhiteUnderTheMouse) {
    // A COLORREF holds red in its lowest byte: 57825 is 225 + 225*256, red 225 and green 225 with
    // no blue; 4605650 is red 210, green 70, blue 70.
    constexpr COLORREF kYellow = 57825, kBrick = 4605650, kWhite = RGB(255, 255, 255);
    HWND button = nullptr;
    struct Seen {
        int yellow = 0, brick = 0, white = 0;
    } before, over;
    // Reads `button` by reference, so it may run only after the first step has set it.
    auto look = [&](Seen& s) {
        s.yellow = pixelsOnScreen(button, kYellow);
        s.brick = pixelsOnScreen(button, kBrick);
        s.white = pixelsOnScreen(button, kWhite);
    };
    GuiScript script;
    script.waitUntil([] { return loginDialog() != nullptr && IsWindowVisible(loginDialog()); })
        .then([&] {
            button = GetDlgItem(loginDialog(), 102);
            // The cursor may rest where the button came up: off it.
            RECT r{};
            GetClientRect(button, &r);
            SetCursorPos(0, 0);
            // The coordinates are the button's own; 40 pixels beyond its right and bottom edges
            // tells it that the mouse is outside.
            PostMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(r.right + 40, r.bottom + 40));
        })
        .then([] { RedrawWindow(loginDialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); })
        // Each look sampled until the display shows all of it.
        .waitUntil([&] {
            look(before);
            // The caption covers less than its ground, so brick must outnumber yellow; no white
            // means the button is not in its under-the-mouse look.
            return before.yellow > 0 && before.brick > before.yellow && before.white == 0;
        })
        .then([&] {
            RECT r{};
            GetClientRect(button, &r);
            // The same middle point twice: `at` stays in the button's coordinates for the message,
            // `screen` is converted for the cursor.
            POINT at{r.right / 2, r.bottom / 2}, screen = at;
            ClientToScreen(button, &screen);
            SetCursorPos(screen.x, screen.y);   // the button holds the mouse: the real cursor agrees
            PostMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        })
        .waitUntil([&] {
            look(over);
            return over.yellow == 0 && over.brick > 0 && over.white > 0;
        })
        .then([&] {
            // Takes the cursor away again, so that it does not rest over a window opened by a
            // later test.
            SetCursorPos(0, 0);
            PostMessageW(loginDialog(), WM_CLOSE, 0, 0);
        });
    std::string typed;
    script.run([&] { askPassword(typed); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_GT(before.yellow, 0);
    EXPECT_GT(before.brick, before.yellow);
    EXPECT_EQ(before.white, 0);
    EXPECT_EQ(over.yellow, 0);
    EXPECT_GT(over.brick, 0);
    EXPECT_GT(over.white, 0);
}

TEST_F(LoginScreens, TogglingAnItemWritesItsRightAtItsPosition) {
    app::setPublic("G_CAMINO", Value::string(""));
    app::setPublic("USER", Value::string("ABCDEFGH.123\\"));
    auto entry = [](const char* caption, const char* code) {
        return Value::array({Value::string(caption), Value::string(code), Value::string("V01")});
    };
    // "Trabajadores" is second in the list but its code ends in 04. Changing the fourth character,
    // 11111 to 11101, shows that the position comes from the code and not from the row.
    app::setPublic("AELMENU", Value::array({entry("Empresas", "0101T01"), entry("Trabajadores", "0101T04")}));
    HWND dlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", "Usuarios del Sistema")) != nullptr; })
        .then([&] { clickButton(GetDlgItem(dlg, 101)); })
        .then([&] {
            HWND items = GetDlgItem(dlg, 151);
            SetFocus(items);
            // Down goes from "Empresas" to "Trabajadores", and Enter toggles the right of the row
            // reached.
            postKey(items, VK_DOWN);
            postKey(items, VK_RETURN);
        })
        .then([&] { clickButton(GetDlgItem(dlg, 203)); })
        .waitUntil([] { return findWindow(L"#32770", rt::uiText<u8"Atención.....">) != nullptr; })
        .then([] { clickButton(GetDlgItem(findWindow(L"#32770", rt::uiText<u8"Atención.....">), 101)); });
    script.run([&] { app::editRights(); });
    EXPECT_FALSE(script.timedOut());
    // The table is opened again after the editor has returned, so the check reads what was saved,
    // not what the window showed.
    app::ScopedTable t(app::kOperatorsTable, "R", true);
    t->goTop();
    EXPECT_EQ(t->text("V01").substr(0, 5), "11101");   // "Trabajadores" lies at position 4
    // SetUp does not reset USER, so the value would otherwise remain for the next test.
    app::setPublic("USER", Value::string(""));
}

TEST_F(LoginScreens, TheOperatorLoggedInIsShownInAPopUp) {
    // Comes first because the pop-up is called below through the runtime by its name, USUAACTUAL.
    app::registerLoginFunctions();
    app::setPublic("OPSWUS", app::newBag({{"cUsuario", Value::string("ANA")}}));
    std::string shown;
    COLORREF back = 0;
    GuiScript script;
    // The pop-up's colour sampled until the display shows it painted.
    script.waitUntil([] { return findWindow(L"#32770") != nullptr; })
        .waitUntil([&] {
            RECT r{};
            GetWindowRect(findWindow(L"#32770"), &r);
            win::gdi::WindowContext screen(nullptr);
            // A point 8 pixels in from the left and bottom edges, taken as background. The
            // expected 12627116 is red 172, green 172, blue 192.
            back = GetPixel(screen, r.left + 8, r.bottom - 8);
            return back == static_cast<COLORREF>(12627116);
        })
        .then([&] {
            HWND box = findWindow(L"#32770");
            shown = textOf(GetDlgItem(box, 101));
            clickButton(GetDlgItem(box, IDOK));
        });
    // Returns only once the pop-up is closed, which the script's last step does with its OK
    // button.
    script.run([] { rt::runtime().call("USUAACTUAL"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(shown, "Usuario: ANA");
    EXPECT_EQ(back, static_cast<COLORREF>(12627116));
}

}  // namespace login_test
