// ALERT, DECIS and the message boxes show their exact texts through the port.
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using rt::Value;

class DialogsTest : public AppTest {};

// A semicolon in the text becomes a line break. Button captions keep their padding spaces, and the
// answer comes back unchanged as the button's number, counted from 1.
TEST_F(DialogsTest, AlertSplitsLinesAndReturnsTheButton) {
    port().answer(2);
    Value buttons = Value::array({text("  &Si  "), text("  &No  ")});
    EXPECT_EQ(call("ALERT", {text("Primera;Segunda"), buttons, text(rt::uiText<u8"Atención.....">)}).asInt64(), 2);
    const app::ui::Shown& s = port().last();
    EXPECT_EQ(s.kind, "choose");
    EXPECT_EQ(s.title, rt::uiText<u8"Atención.....">);
    EXPECT_EQ(s.message, "Primera\nSegunda");
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"  &Si  ", "  &No  "}));
}

TEST_F(DialogsTest, AlertDefaults) {
    // Nothing was scripted, so the port acts as if the dialog was closed, and ALERT returns 0.
    EXPECT_EQ(call("ALERT").asInt64(), 0);   // closed without a choice
    EXPECT_EQ(port().last().message, rt::uiText<u8"Diálogo de Alerta">);
    EXPECT_EQ(port().last().title, rt::uiText<u8"Atención...">);
    EXPECT_EQ(port().last().buttons, std::vector<std::string>{"&Aceptar"});
}

TEST_F(DialogsTest, DecisAnswersSOrN) {
    // Two answers for three calls: the third finds none left. Button 1 gives S, while button 2 and
    // a closed dialog both give N, so closing counts as a refusal.
    port().answer(1).answer(2);
    EXPECT_EQ(call("DECIS", {text(rt::uiText<u8"¿ Desea reprocesar ?">)}).str(), "S");
    EXPECT_EQ(call("DECIS", {text(rt::uiText<u8"¿ Desea reprocesar ?">)}).str(), "N");
    EXPECT_EQ(call("DECIS", {text("x")}).str(), "N");   // closed
    EXPECT_EQ(port().last().title, rt::uiText<u8"Seleccione su opción">);
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{"   &Si   ", "   &No   "}));
}

TEST_F(DialogsTest, MessageBoxesTakeTheTitleOnlyFromTwoArguments) {
    // One call of a message function with the kind, text and title the port should then have
    // recorded.
    struct Case {
        const char* fn;
        std::vector<Value> args;
        const char* kind;
        const char* message;
        const char* title;
    };
    // A title is used when there are exactly two arguments. With three, as in the MSGSTOP case,
    // the given "Error" is ignored and the default "Stop" appears. Values that are not text are
    // converted: 123 stays "123", 1.5 becomes "1.500000", true is ".T.", an array is "Array", and
    // no argument gives an empty text.
    const Case cases[] = {
        {"MSGINFO", {}, "info", "", "Information"},
        {"MSGINFO", {num(123)}, "info", "123", "Information"},
        {"MSGINFO", {Value::number(1.5, 1)}, "info", "1.500000", "Information"},
        {"MSGINFO", {Value::logical(true)}, "info", ".T.", "Information"},
        {"MSGINFO", {Value::array({num(1)})}, "info", "Array", "Information"},
        {"MSGALERT", {text("Usuario NO autorizado para esta Empresa"), text(rt::uiText<u8"Atención.....">)}, "alert",
         "Usuario NO autorizado para esta Empresa", rt::uiText<u8"Atención.....">},
        {"MSGSTOP", {text("x"), text("Error"), num(1)}, "stop", "x", "Stop"},
    };
    for (const Case& c : cases) {
        // Calls the runtime directly because the arguments are in a vector.
        rt::runtime().call(c.fn, std::span<const Value>(c.args));
        EXPECT_EQ(port().last().kind, c.kind) << c.fn;
        EXPECT_EQ(port().last().message, c.message) << c.fn;
        EXPECT_EQ(port().last().title, c.title) << c.fn;
    }
}

TEST_F(DialogsTest, WaitMessageOpensChangesAndCloses) {
    call("MIMENSAJ", {text(rt::uiText<u8"Borrando las novedades de nómina...   ">)});
    // The trailing spaces of the text passed in are gone from what is shown.
    EXPECT_EQ(port().waitTextNow(), rt::uiText<u8"Borrando las novedades de nómina...">);
    // The wait message is reached through the memvars OSAYMSG1 (its text) and ODLGMSG1 (its
    // dialog), which MIMENSAJ leaves set for later code to change or close it.
    rt::send(rt::runtime().memvars.get("OSAYMSG1"), "SetText", {text("Otra")});
    EXPECT_EQ(port().waitTextNow(), "Otra");
    rt::send(rt::runtime().memvars.get("ODLGMSG1"), "Close");
    EXPECT_EQ(port().waitTextNow(), "");
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The action gets the meter, the label, the dialog and the end flag; the port follows them.
rt::Value meterAction(rt::Frame& f) {
    rt::send(f.arg(1), "Set", {num(4)});
    rt::send(f.arg(2), "SetText", {text("Compactando NMHISTRA")});
    // The end flag is passed by reference, so this writes to the variable of the meter routine
    // that called the action.
    f.setRef(4, rt::Value::logical(true));
    return text("hecho");
}

TEST_F(DialogsTest, MeterRunsTheActionWithItsObjects) {
    rt::Value action = rt::nativeBlock(meterAction);
    // MSGMETER hands back the action's own result; MSGMETER2, further down, returns nil for the
    // same action.
    EXPECT_EQ(call("MSGMETER", {action}).str(), "hecho");
    // Two records: one from opening the dialog with the default texts and one from the action's
    // SetText. The next dialog therefore starts at index 2, because the port keeps adding to the
    // same list.
    ASSERT_EQ(port().shown().size(), 2u);
    EXPECT_EQ(port().shown()[0].kind, "meter");
    EXPECT_EQ(port().shown()[0].title, "Por favor espere");
    EXPECT_EQ(port().shown()[0].message, "Procesando...");
    EXPECT_EQ(port().shown()[1].message, "Compactando NMHISTRA");
    EXPECT_EQ(port().meterDone(), 4);
    // The arguments after the action are the message and then the title.
    EXPECT_TRUE(call("MSGMETER2", {action, text("Reindexando"), text("Mantenimiento")}).isNil());
    EXPECT_EQ(port().shown()[2].title, "Mantenimiento");
    EXPECT_EQ(port().shown()[2].message, "Reindexando");
}

TEST_F(DialogsTest, FreeStandingMeterEndsThroughFinMeter3) {
    // The flag starts true here, so reading false after MSGMETER3 proves that opening the meter
    // cleared it. FINMETER3 then sets it again, which is how waiting code sees the end.
    app::setPublic("OAP1", app::newBag({{"lEndGauge", rt::Value::logical(true)}}));
    rt::Value meter = call("MSGMETER3");
    EXPECT_FALSE(rt::send(rt::runtime().memvars.get("OAP1"), "lEndGauge").asLogical());
    EXPECT_TRUE(rt::runtime().memvars.get("OMETEREXT").isObject());
    EXPECT_EQ(port().last().title, "Por favor espere.....");
    rt::send(meter, "SetTotal", {num(20)});
    rt::send(meter, "Set", {num(7)});
    EXPECT_EQ(port().meterDone(), 7);
    call("FINMETER3", {meter});
    EXPECT_TRUE(rt::send(rt::runtime().memvars.get("OAP1"), "lEndGauge").asLogical());
}

}  // namespace
}  // namespace apptest
