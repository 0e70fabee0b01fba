// The format library's dialog MAKEQVFTE through the UI port, and the start script run by
// the start-up.
#include "runtime/lib/uitext.h"
#include "tests/reports/reports_fixture.h"

#include <deque>

#include "app/shell/startup.h"

namespace reportstest {
namespace {

// Answers the field-and-options dialog from a list of {field, option}; then leaves it.
class FormatDialogPort : public app::ui::ScriptedPort {
public:
    // Queues one reply and returns the port, so replies can be chained in the order the dialogs
    // will appear.
    FormatDialogPort& accept(const std::string& field, int option) {
        steps_.push_back({field, option});
        return *this;
    }
    // The dialog is recorded before it is filled in, so seen holds what the program proposed and
    // not the reply. With no replies left it returns false, which leaves the dialog; a full run
    // therefore records one more dialog than there are replies.
    bool fieldAndOptions(app::ui::FieldAndOptions& d) override {
        seen.push_back(d);
        if (steps_.empty()) return false;
        d.field = steps_.front().first;
        d.option = steps_.front().second;
        steps_.pop_front();
        return true;
    }
    std::vector<app::ui::FieldAndOptions> seen;

private:
    std::deque<std::pair<std::string, int>> steps_;
};

class FormatDialogTest : public ReportsTest {
protected:
    // The base set-up runs first; its port is then swapped for this one and kept for TearDown. The
    // raw pointer is taken before ownership moves to installPort, and is valid only while this
    // port is installed.
    void SetUp() override {
        ReportsTest::SetUp();
        auto p = std::make_unique<FormatDialogPort>();
        dialog_ = p.get();
        previous_ = app::ui::installPort(std::move(p));
        app::reports::createLibrary();
    }
    void TearDown() override {
        // The earlier port goes back before the base tear-down, which undoes the set-up in reverse
        // order.
        app::ui::installPort(std::move(previous_));
        ReportsTest::TearDown();
    }
    FormatDialogPort& dialog() { return *dialog_; }

private:
    FormatDialogPort* dialog_ = nullptr;
    std::unique_ptr<app::ui::Port> previous_;
};

TEST_F(FormatDialogTest, OptionsRunTheLibraryOperationsAndThePickFillsTheField) {
    script("UNO.RPU", "NX := 9");
    // NX starts at 0, so a 9 afterwards can only come from running the script.
    app::setPublic("NX", num(0));
    app::setPublic("_FORM", rt::Value::array({text("UNO")}));
    dialog().answer(2);   // "   &Si   " to the caution question
    dialog().answer(0);   // the pick-list: its first row
    // The first reply names the script in lower case, and the later ones find it as UNO.RPU. The
    // second reply leaves the field empty and opens the pick-list, whose choice appears in the
    // third dialog.
    dialog().accept("uno.rpu", 1).accept("", 5).accept("UNO.RPU", 4).accept("UNO.RPU", 2);
    call("MAKEQVFTE");
    EXPECT_EQ(app::var("_FORM").arr()->items[0].str(), "EXT");
    // Four replies and the final dialog that is left make five.
    ASSERT_EQ(dialog().seen.size(), 5u);
    // The picked name comes padded with blanks to 12 characters: 7 of name and 5 spaces.
    EXPECT_EQ(dialog().seen[2].field, "UNO.RPU     ");   // put there by the pick
    EXPECT_EQ(dialog().seen[0].acceptButton, "&Aceptar");
    EXPECT_EQ(dialog().seen[0].cancelButton, "&Salir");
    EXPECT_EQ(app::var("NX").asInt64(), 9);              // run from the library
    EXPECT_EQ(scriptText("UNO.RPU"), "NX := 9");            // extracted again
    EXPECT_EQ(dialog().shown()[0].title, rt::uiText<u8"Precaución............">);
    EXPECT_EQ(dialog().shown()[1].kind, "pick");
}

// Reply 1 declines the caution, so the function must return before the first dialog.
TEST_F(FormatDialogTest, CautionAnsweredNoShowsNoDialog) {
    dialog().answer(1);
    call("MAKEQVFTE");
    EXPECT_TRUE(dialog().seen.empty());
}

// ESTATICA with two arguments stores a value under a name, and with one reads it back. Had
// KEYBOARD stuffed the Enter key, INKEY would have stored 13 instead of 0.
TEST_F(ReportsTest, KeyF9RunsTheTestScriptAndKeyboardStuffingIsIgnored) {
    script("PRUEBAS.RPU", crlf({"KEYBOARD(CHR(13))", "ESTATICA(\"F9\", INKEY())"}));
    call("SETKEYPRUEBAS");
    EXPECT_EQ(call("ESTATICA", {text("F9")}).asInt64(), 0);
}

TEST_F(ReportsTest, StartUpRunsTheStartScriptWhenPresent) {
    // The script must be in the folder before declareWindowGlobals, which is the call that runs
    // it.
    writeFile(folder() / "nmInici.qv", "ESTATICA(\"INICIO\", \"corrido\")\r\n");
    app::declareWindowGlobals();
    EXPECT_EQ(call("ESTATICA", {text("INICIO")}).str(), "corrido");
}

}  // namespace
}  // namespace reportstest
