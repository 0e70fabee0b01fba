// The demo's operators: a row per company for each, the restricted one denied the employee
// files at the menu item's field and position.
#include "app/demo/demo.h"
#include "app/shell/login.h"
#include "app/shell/loginform.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

class DemoOperatorsTest : public DemoFolderTest {
protected:
    // Two companies, which is why each operator is expected twice below, for DEMO1 and for DEMO2.
    app::demo::Options options() const override { return {2, 0, true}; }
};

// Stands in for the login window: it presses the button once with the typed password and reports
// success only if the login answers Close, so a refused password is not tried again.
struct OnePassword : app::LoginScreen {
    std::string typed;
    bool run(const std::function<app::LoginPress(const std::string&)>& press) override {
        return press(typed) == app::LoginPress::Close;
    }
};

TEST_F(DemoOperatorsTest, EachOperatorHasARowPerCompanyAndTheRestrictedOneLacksTheEmployeeFiles) {
    // Each record becomes operator@company:flags. The first three characters of V01 are kept
    // untrimmed because their position carries the meaning: 011 differs from 111 in the first
    // place.
    call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(app::kOperatorsTable), text("R"), rt::Value::logical(true)});
    std::vector<std::string> rows;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        rows.push_back(rt::lib::trimmed(call("FIELDGET", {num(1)}).str()) + "@" + rt::lib::trimmed(call("FIELDGET", {num(3)}).str()) +
                       ":" + call("FIELDGET", {call("FIELDPOS", {text("V01")})}).str().substr(0, 3));
    call("DBCLOSEAREA");
    EXPECT_EQ(rows, (std::vector<std::string>{"KESTRUNE@DEMO1\\:111", "KESTRUNE@DEMO2\\:111", "CONSULTA@DEMO1\\:011",
                                              "CONSULTA@DEMO2\\:011"}));
    // The password is set before the move, because installScreen takes over the screen. The screen
    // must be in place before login() runs, and nullptr removes it afterwards so that it does not
    // stay for later tests.
    auto screen = std::make_unique<OnePassword>();
    screen->typed = "consulta";
    app::ui::installScreen<app::LoginScreen>(std::move(screen));
    app::setPublic("OPSWUS", app::newBag({{"cUsuario", text("")}}));
    app::login();
    app::ui::installScreen<app::LoginScreen>(nullptr);
    // G_PRIOR is a list of name and value pairs. If V01 is not among them the string stays empty,
    // and the comparison fails without an exception.
    std::string v01;
    for (const rt::Value& pair : app::var("G_PRIOR").arr()->items)
        if (pair.arr()->items[0].str() == "V01") v01 = pair.arr()->items[1].str();
    EXPECT_EQ(v01.substr(0, 2), "01");
}

}  // namespace
}  // namespace apptest
