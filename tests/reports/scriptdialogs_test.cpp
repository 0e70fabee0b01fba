// The dialogs that line scripts drive: field texts split, display lengths, LEER_DATOS's form,
// NMDIALGET's cancel putting every variable back, MENUTO2's answers, and the source-script
// runner's arguments.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/reports/scriptdialogs.h"
#include "app/shell/screens.h"
#include "runtime/lib/uitext.h"
#include "script/interpreter.h"
#include "script/pcm.h"
#include "tests/app/fake_window_library.h"
#include "tests/reports/reports_fixture.h"

namespace reportstest {
namespace {

using rt::Value;
namespace rep = app::reports;

// Stands in for the real dialogs: it keeps a copy of the form it is handed, then answers as the
// test has set. The copy is taken before the answer, so lastMenu.chosen is the item the menu was
// offered on, not the one picked, and lastEntry lacks whatever onEntry changes in the form.
struct FakeDialogs : rep::ScriptDialogsScreen {
    // True means the form was accepted, false that it was left with Esc. A test replaces it to act
    // as the user while the form is open.
    std::function<bool(rep::EntryForm&)> onEntry = [](rep::EntryForm&) { return true; };
    // Number of the item picked, counted from 1; 0 stands for Esc.
    int menuAnswer = 0;
    rep::EntryForm lastEntry;
    rep::MenuForm lastMenu;
    bool entry(rep::EntryForm& f) override {
        lastEntry = f;
        return onEntry(f);
    }
    void menu(rep::MenuForm& f) override {
        lastMenu = f;
        f.chosen = menuAnswer;
    }
    void browse(rep::BrowseForm&) override {}
};

class ScriptDialogsTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        auto d = std::make_unique<FakeDialogs>();
        // The pointer is taken before the move, since ownership passes to installScreen on the
        // next line.
        dialogs_ = d.get();
        app::ui::installScreen<rep::ScriptDialogsScreen>(std::move(d));
        // Set to .F. for each test, so that stopped() reports what the call under test did.
        app::setPublic("_EXIT", Value::logical(false));
    }
    void TearDown() override {
        // Removes the fake before the base fixture is torn down; dialogs_ must not be used after
        // this.
        app::ui::installScreen<rep::ScriptDialogsScreen>(nullptr);
        ReportsTest::TearDown();
    }
    static bool stopped() { return app::logicalVar("_EXIT"); }
    // Not owned: the installed screen belongs to the screen registry.
    FakeDialogs* dialogs_ = nullptr;
};

TEST(FieldTexts, SplitAtTheFirstCommaOrSemicolon) {
    struct Case {
        const char* text;
        const char* name;
        const char* picture;
        const char* condition;
    } cases[] = {
        {"NAME", "NAME", "", ""},
        {"VALOR,@E 999,999.99", "VALOR", "@E 999,999.99", ""},
        {"VALOR,@E 999,999.99;VALOR>0", "VALOR", "@E 999,999.99", "VALOR>0"},
        {"VALOR;VALOR>0 .AND. VALOR<10", "VALOR", "", "VALOR>0 .AND. VALOR<10"},
    };
    // Only the first comma ends the name, so the comma inside 999,999.99 stays in the picture. A
    // semicolon with no comma before it leaves the picture empty, and the rest of the text is the
    // condition.
    for (const Case& c : cases) {
        rep::FieldText t = rep::splitFieldText(c.text);
        EXPECT_EQ(t.name, c.name) << c.text;
        EXPECT_EQ(t.picture, c.picture) << c.text;
        EXPECT_EQ(t.condition, c.condition) << c.text;
    }
}

TEST_F(ScriptDialogsTest, DisplayLengthsFollowTheValue) {
    EXPECT_EQ(call("LON", {text("abc")}).asInt64(), 3);
    // Texts are capped at 20, which is also the length a number gets while no picture is set.
    EXPECT_EQ(call("LON", {text(std::string(30, 'x'))}).asInt64(), 20);
    EXPECT_EQ(call("LON", {num(5)}).asInt64(), 20);
    // With PICTURE set, a number takes the length of the picture, here 6. A logical still answers
    // 10.
    app::setPublic("PICTURE", text("999.99"));
    EXPECT_EQ(call("LON", {num(5)}).asInt64(), 6);
    EXPECT_EQ(call("LON", {Value::logical(true)}).asInt64(), 10);
}

TEST_F(ScriptDialogsTest, LeerDatosShowsAPlainFieldWithoutAMessageAndEndsOnTheLastRow) {
    app::setPublic("NAME", text("ANA"));
    app::setPublic("EDAD", num(30));
    Value rows = Value::array({Value::array({text("Nombre"), text("NAME")}),
                               Value::array({text("Edad"), text("EDAD;EDAD>17")})});
    call("LEER_DATOS", {rows, text("Datos")});
    EXPECT_TRUE(port().shown().empty());
    EXPECT_FALSE(stopped());
    const rep::EntryForm& f = dialogs_->lastEntry;
    ASSERT_EQ(f.fields.size(), 2u);
    EXPECT_EQ(f.fields[0].variable, "NAME");
    EXPECT_EQ(f.fields[0].condition, "");
    // LEER_DATOS adds its own clause to the last row, after the caller's condition. Once EDAD>17
    // holds, the clause ends the dialog, unless the last key was 38, when it answers .T. and
    // leaves the dialog open. The first row gets no such clause.
    EXPECT_EQ(f.fields[1].condition, "EDAD>17.and.iif(oDlgLeerD:nLastKey==38,.T.,oDlgLeerD:End())");
    EXPECT_EQ(f.prompts[0].text, "Nombre");
    // Prompts are padded to the longest one, so Edad gets two blanks to match the six letters of
    // Nombre.
    EXPECT_EQ(f.prompts[1].text, "Edad  ");
    // Has to be the variable named in the clause added to the last row, which reaches the dialog
    // through it; the case of the letters makes no difference.
    EXPECT_EQ(f.dialogVariable, "ODLGLEERD");

    dialogs_->onEntry = [](rep::EntryForm&) { return false; };   // left with Esc
    // Leaving the form answers nil and also sets _EXIT, which is how the script is stopped.
    EXPECT_TRUE(call("LEER_DATOS", {rows, text("Datos")}).isNil());
    EXPECT_TRUE(stopped());
}

TEST_F(ScriptDialogsTest, NmDialGetCancelledPutsBackEveryVariableAndStopsTheScript) {
    app::setPublic("CNOMBRE", text("ANA"));
    app::setPublic("NSUELDO", num(1000));
    dialogs_->onEntry = [](rep::EntryForm& f) {
        // The rows passed below give no picture for NSUELDO, so this one is supplied by NMDIALGET
        // for a numeric variable.
        EXPECT_EQ(f.fields[1].picture, "###############.##");
        // Writes to the variables as typing in the form would, so the old values can come back
        // only from what NMDIALGET saved before showing it.
        rt::runtime().memvars.assign("CNOMBRE", Value::string("LUIS"));
        rt::runtime().memvars.assign("NSUELDO", Value::integer(2000));
        return false;
    };
    Value prompts = Value::array({Value::array({text("Nombre"), num(1), num(2)}), Value::array({text("Sueldo"), num(3), num(2)})});
    Value fields = Value::array({Value::array({text("CNOMBRE"), num(1), num(20)}), Value::array({text("NSUELDO"), num(3), num(20)})});
    call("NMDIALGET", {num(10), num(60), prompts, fields, text("Datos")});
    EXPECT_EQ(app::textVar("CNOMBRE"), "ANA");
    EXPECT_EQ(app::numberVar("NSUELDO"), 1000);
    EXPECT_TRUE(stopped());
}

TEST_F(ScriptDialogsTest, NmDialGetWithoutFieldsSaysSoAndStops) {
    call("NMDIALGET", {num(10), num(60), Value::array({}), Value::array({}), text("Datos")});
    EXPECT_EQ(port().last().message, rt::uiText<u8"Error en la creaciøn del Diálogo o alguno de sus componentes">);
    EXPECT_TRUE(stopped());
}

TEST_F(ScriptDialogsTest, MenuTo2AnswersTheNumberOrStoresTheItem) {
    Value items = Value::array({text("Primera"), text("Segunda"), text("Tercera")});
    dialogs_->menuAnswer = 0;   // Esc
    app::setPublic("COPCION", text("Segunda"));
    // Esc answers 0 and leaves the variable as it was, although one is named.
    EXPECT_EQ(call("MENUTO2", {items, text("Menu"), Value(), Value(), text("COPCION")}).asInt64(), 0);
    EXPECT_EQ(app::textVar("COPCION"), "Segunda");
    EXPECT_EQ(dialogs_->lastMenu.chosen, 2);   // offered on the variable's item
    dialogs_->menuAnswer = 3;
    // With a variable named, a choice answers .T. and the item's text goes into the variable. The
    // sixth argument limits its length: Tercera cut to 3 is Ter.
    EXPECT_TRUE(call("MENUTO2", {items, text("Menu"), Value(), Value(), text("COPCION"), num(3)}).asLogical());
    EXPECT_EQ(app::textVar("COPCION"), "Ter");
    dialogs_->menuAnswer = 2;
    // With no variable named, the answer is the item's number itself.
    EXPECT_EQ(call("MENUTO2", {items, text("Menu")}).asInt64(), 2);
}

// With a variable named and Enter held down as it is called, MENUTO2 answers .T. at once.
TEST_F(ScriptDialogsTest, MenuTo2WithEnterHeldAnswersAtOnce) {
    auto windows = std::make_unique<apptest::FakeWindowLibrary>();
    windows->keysHeld.insert(13);   // VK_RETURN
    app::ui::installScreen<app::ui::WindowLibrary>(std::move(windows));
    Value items = Value::array({text("Primera"), text("Segunda")});
    app::setPublic("COPCION", text("Segunda"));
    // Were the menu shown, item 1 would put Primera in COPCION; the variable still holding Segunda
    // shows that it was not.
    dialogs_->menuAnswer = 1;
    EXPECT_TRUE(call("MENUTO2", {items, text("Menu"), Value(), Value(), text("COPCION")}).asLogical());
    EXPECT_TRUE(dialogs_->lastMenu.items.empty());   // no menu shown
    EXPECT_EQ(app::textVar("COPCION"), "Segunda");
    EXPECT_EQ(call("MENUTO2", {items, text("Menu")}).asInt64(), 1);   // without a variable it asks
    EXPECT_EQ(dialogs_->lastMenu.items.size(), 2u);
    // Taken out again so that the held key does not reach the tests that follow.
    app::ui::installScreen<app::ui::WindowLibrary>(nullptr);
}

TEST_F(ScriptDialogsTest, TheSourceRunnerPassesExactlyTheArgumentsGiven) {
    script::registerScriptFunctions();
    writeFile(folder() / "cuenta.prg", "FUNCTION Main(a, b, c)\r\nRETURN PCOUNT()\r\n");
    // Main declares three parameters but PCOUNT() is 2: the missing one is not filled in with a
    // nil. The result is also left in XRESP.
    EXPECT_EQ(call("XQVPCMPPRUN", {text((folder() / "cuenta.prg").string()), num(1), text("dos")}).asInt64(), 2);
    EXPECT_EQ(app::var("XRESP").asInt64(), 2);
}

// HACEEXTERN runs the library script it names (here without a window: the script alone).
TEST_F(ScriptDialogsTest, HaceExternRunsTheScriptItNames) {
    script("Marca.rpu", "MEMOWRIT(\"marca.txt\", \"hecho\")\r\n");
    std::filesystem::remove(folder() / "marca.txt");
    call("HACEEXTERN", {text("Marca.rpu"), text("Creando archivos"), text("Por favor espere")});
    // Compares the first five characters, so whatever MEMOWRIT may write after the text does not
    // matter.
    EXPECT_EQ(readFile(folder() / "marca.txt").substr(0, 5), "hecho");
}

// The compiled module gets arguments 2 to 9 of XQVPCMDO, a nil, then arguments 10 and 11.
TEST_F(ScriptDialogsTest, TheModuleRunnerPassesItsArgumentsInTheirOrderWithANilBeforeTheLastTwo) {
    script::registerScriptFunctions();
    // Eco returns its argument count followed by its eleven parameters, so element k of the result
    // is parameter k and element 0 the count.
    writeFile(folder() / "ECO.PRG",
              "FUNCTION Eco(a, b, c, d, e, f, g, h, i, j, k)\r\nRETURN {PCOUNT(), a, b, c, d, e, f, g, h, i, j, k}\r\n");
    std::string module, error;
    ASSERT_TRUE(script::compileModuleFile((folder() / "ECO.PRG").string(), module, error)) << error;
    std::vector<Value> args{text(module)};
    for (int n = 2; n <= 11; ++n) args.push_back(num(n));
    Value got = rt::runtime().call("XQVPCMDO", std::span<const Value>(args));
    ASSERT_TRUE(got.isArray());
    const std::vector<Value>& items = got.arr()->items;
    ASSERT_EQ(items.size(), 12u);
    // Eight arguments (2 to 9), the nil and the last two make 11.
    EXPECT_EQ(items[0].asInt64(), 11);
    // The module itself is argument 1 and is not handed on, so argument n arrives as parameter n -
    // 1: the 2 is at index 1 and the 9 at index 8.
    for (int n = 2; n <= 9; ++n) EXPECT_EQ(items[static_cast<size_t>(n - 1)].asInt64(), n) << n;
    EXPECT_TRUE(items[9].isNil());
    EXPECT_EQ(items[10].asInt64(), 10);
    EXPECT_EQ(items[11].asInt64(), 11);
}

}  // namespace
}  // namespace reportstest
