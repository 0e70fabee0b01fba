// The small dialog routines natively: PARE, MSGLIST through the port, VSOPCION, COGEFECHA's
// cell arithmetic and its fallback, centimetres to pixels, and the free-standing meter that
// closes when its script ends without FINMETER3 or fails.
#include "app/shell/dialogroutines.h"

#include <functional>
#include <string>

#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "runtime/symbols.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using rt::Value;

class DialogRoutinesTest : public AppTest {};

// PARE answers 0 although the port was told to answer 1, so callers cannot learn from it which
// button was pressed.
TEST_F(DialogRoutinesTest, PareTellsAndAnswersZero) {
    port().answer(1);
    EXPECT_EQ(call("PARE", {text("Ficheros no encontrados")}).asInt64(), 0);
    EXPECT_EQ(port().last().kind, "choose");
    EXPECT_EQ(port().last().title, rt::uiText<u8"Atención.....!!!">);
    EXPECT_EQ(port().last().message, "Ficheros no encontrados");
    EXPECT_EQ(port().last().buttons, std::vector<std::string>{"&Aceptar"});
}

TEST_F(DialogRoutinesTest, MsgListAnswersTheItemChosenAndRefusesAnEmptyList) {
    // The scripted answer is a position counted from 0 while MSGLIST counts from 1: answer 1 picks
    // "dos" and gives 2. That leaves 0 free to mean closed without a choice, as the second call
    // shows. The number 3 is accepted among the texts.
    port().answer(1);
    EXPECT_EQ(call("MSGLIST", {Value::array({text("uno"), text("dos"), num(3)})}).asInt64(), 2);
    EXPECT_EQ(port().last().title, "Array list");
    EXPECT_EQ(call("MSGLIST", {Value::array({text("uno")}), text("Lista")}).asInt64(), 0);   // closed
    EXPECT_EQ(port().last().title, "Lista");
    // A missing list and an empty one are treated alike: nil, not 0, plus a message, so a caller
    // can tell a refusal from a closed dialog.
    for (Value bad : {Value(), Value::array()}) {
        EXPECT_TRUE(call("MSGLIST", {bad}).isNil());
        EXPECT_EQ(port().last().message, rt::uiText<u8"Alguno de los Parámetros pasados a MsgList es incorrecto">);
    }
}

TEST_F(DialogRoutinesTest, VsOpcionAnswersItsValue) {
    EXPECT_EQ(call("VSOPCION", {text("B")}).str(), "B");
    EXPECT_EQ(call("VSOPCION", {num(7)}).asInt64(), 7);
}

// March 2024 begins on a Friday (5): cell 5 is the 1st; September 2024 on a Sunday (7).
TEST(DialogRoutines, ACellGivesTheDayCountedFromTheMonthsFirstWeekday) {
    // The inputs are the year, the month and the cell; y, m and d are the date expected.
    struct Case {
        int year, month, cell;
        int y, m, d;
    };
    // The date is the 1st plus the cell minus the weekday of the 1st, with Monday as 1 and Sunday
    // as 7. For March 2024, cell 35 gives 1 + 35 - 5 = 31. Cells outside the month run into its
    // neighbours: cell 4 is 29 February, cell 36 is 1 April.
    const Case cases[] = {
        {2024, 3, 5, 2024, 3, 1},  {2024, 3, 35, 2024, 3, 31}, {2024, 3, 4, 2024, 2, 29},
        {2024, 3, 36, 2024, 4, 1}, {2024, 9, 7, 2024, 9, 1},   {2024, 4, 1, 2024, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::dateOfCell(c.year, c.month, c.cell), rt::julianFromYMD(c.y, c.m, c.d)) << c.month << "/" << c.cell;
}

// The result is centimetres / 2.54 × resolution as a whole number: 1 cm at 300 is 118.11, so 118.
TEST(DialogRoutines, CentimetresBecomePixelsAtTheDevicesResolution) {
    EXPECT_EQ(app::centimetresToPixels(2.54, 600), 600);
    EXPECT_EQ(app::centimetresToPixels(1.0, 300), 118);
    EXPECT_EQ(app::centimetresToPixels(0, 96), 0);
}

TEST_F(DialogRoutinesTest, CogeFechaWithoutAWindowAsksTheDateAndKeepsItWhenEmptied) {
    int64_t given = rt::julianFromYMD(2024, 3, 15), typed = rt::julianFromYMD(2024, 3, 20);
    port().typeDate(typed);
    EXPECT_EQ(call("COGEFECHA", {Value::date(given)}).julian(), typed);
    EXPECT_EQ(port().last().title, "Pulse sobre el dia que elija");
    // A typed date of 0 stands for an emptied field; COGEFECHA then returns the date it was given
    // instead of an empty one.
    port().typeDate(0);
    EXPECT_EQ(call("COGEFECHA", {Value::date(given), text("Fecha")}).julian(), given);
}

// --- MSGMETER3 with a script: its dialog closes when the script returns, whatever happened ---

void scriptWithoutEnd(const std::string&) {}
// A script whose error ended the program (the error dialog's "&Salir").
void failingScript(const std::string&) { throw rt::QuitSignal{}; }

// The script hook and OAP1 are shared state outside the fixture, so each test sets what it needs
// and TearDown puts the hook back.
class FreeStandingMeter : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The flag starts false, so finding it true afterwards shows that closing the meter set
        // it.
        app::setPublic("OAP1", app::newBag({{"lEndGauge", Value::logical(false)}}));
    }
    void TearDown() override {
        // Restores the hook before the base teardown; otherwise a later test would run this test's
        // fake script.
        app::reportHooks().runScript = runner;
        AppTest::TearDown();
    }
    void runScriptsWith(void (*script)(const std::string&)) { app::reportHooks().runScript = script; }
    // Read when the fixture object is constructed, which is before SetUp and before a test can
    // replace the hook.
    std::function<void(const std::string&)> runner = app::reportHooks().runScript;
    bool ended() { return rt::send(app::var("OAP1"), "lEndGauge").asLogical(); }
};

TEST_F(FreeStandingMeter, ClosesWhenTheScriptForgetsFinMeter3) {
    runScriptsWith(scriptWithoutEnd);
    // The caller still receives the meter object, even though its dialog is already closed by
    // then.
    EXPECT_TRUE(call("MSGMETER3", {text("informe.rpu")}).isObject());
    EXPECT_FALSE(port().meterShowing());
    EXPECT_TRUE(ended());
}

TEST_F(FreeStandingMeter, ClosesWhenTheScriptFails) {
    runScriptsWith(failingScript);
    // The quit signal must reach the caller, yet the meter has to be closed and its flag set on
    // the way out.
    EXPECT_THROW(call("MSGMETER3", {text("informe.rpu")}), rt::QuitSignal);
    EXPECT_FALSE(port().meterShowing());
    EXPECT_TRUE(ended());
}

// With no script there is no return to close on, so the caller owns the open meter and has to end
// it with FINMETER3.
TEST_F(FreeStandingMeter, WithoutAScriptStaysOpenForItsCaller) {
    Value meter = call("MSGMETER3");
    EXPECT_TRUE(port().meterShowing());
    EXPECT_FALSE(ended());
    call("FINMETER3", {meter});
    EXPECT_FALSE(port().meterShowing());
}

}  // namespace
}  // namespace apptest
