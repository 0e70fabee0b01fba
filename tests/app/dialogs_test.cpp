// ALERT, DECIS and the message boxes show their exact texts through the port.
#include "app/shell/dialogs.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using rt::Value;

class DialogsTest : public AppTest {};

TEST_F(DialogsTest, AlertSplitsLinesAndReturnsTheButton) {
    port().answer(2);
    Value buttons = Value::array({text("  &Si  "), text("  &No  ")});
    EXPECT_EQ(call("ALERT", {text("Primera;Segunda"), buttons, text("Atenci\xf3n.....")}).asInt64(), 2);
    const app::ui::Shown& s = port().last();
    EXPECT_EQ(s.kind, "choose");
    EXPECT_EQ(s.title, "Atenci\xf3n.....");
    EXPECT_EQ(s.message, "Primera\nSegunda");
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"  &Si  ", "  &No  "}));
}

TEST_F(DialogsTest, AlertDefaults) {
    EXPECT_EQ(call("ALERT").asInt64(), 0);   // closed without a choice
    EXPECT_EQ(port().last().message, "Di\xe1logo de Alerta");
    EXPECT_EQ(port().last().title, "Atenci\xf3n...");
    EXPECT_EQ(port().last().buttons, std::vector<std::string>{"&Aceptar"});
}

TEST_F(DialogsTest, DecisAnswersSOrN) {
    port().answer(1).answer(2);
    EXPECT_EQ(call("DECIS", {text("\xbf Desea reprocesar ?")}).str(), "S");
    EXPECT_EQ(call("DECIS", {text("\xbf Desea reprocesar ?")}).str(), "N");
    EXPECT_EQ(call("DECIS", {text("x")}).str(), "N");   // closed
    EXPECT_EQ(port().last().title, "Seleccione su opci\xf3n");
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{"   &Si   ", "   &No   "}));
}

TEST_F(DialogsTest, MessageBoxesTakeTheTitleOnlyFromTwoArguments) {
    struct Case {
        const char* fn;
        std::vector<Value> args;
        const char* kind;
        const char* message;
        const char* title;
    };
    const Case cases[] = {
        {"MSGINFO", {}, "info", "", "Information"},
        {"MSGINFO", {num(123)}, "info", "123", "Information"},
        {"MSGINFO", {Value::number(1.5, 1)}, "info", "1.500000", "Information"},
        {"MSGINFO", {Value::logical(true)}, "info", ".T.", "Information"},
        {"MSGINFO", {Value::array({num(1)})}, "info", "Array", "Information"},
        {"MSGALERT", {text("Usuario NO autorizado para esta Empresa"), text("Atenci\xf3n.....")}, "alert",
         "Usuario NO autorizado para esta Empresa", "Atenci\xf3n....."},
        {"MSGSTOP", {text("x"), text("Error"), num(1)}, "stop", "x", "Stop"},
    };
    for (const Case& c : cases) {
        rt::runtime().call(c.fn, std::span<const Value>(c.args));
        EXPECT_EQ(port().last().kind, c.kind) << c.fn;
        EXPECT_EQ(port().last().message, c.message) << c.fn;
        EXPECT_EQ(port().last().title, c.title) << c.fn;
    }
}

TEST_F(DialogsTest, WaitMessageOpensChangesAndCloses) {
    call("MIMENSAJ", {text("Borrando las novedades de n\xf3mina...   ")});
    EXPECT_EQ(port().waitTextNow(), "Borrando las novedades de n\xf3mina...");
    rt::send(rt::runtime().memvars.get("OSAYMSG1"), "SetText", {text("Otra")});
    EXPECT_EQ(port().waitTextNow(), "Otra");
    rt::send(rt::runtime().memvars.get("ODLGMSG1"), "Close");
    EXPECT_EQ(port().waitTextNow(), "");
}

}  // namespace
}  // namespace apptest
