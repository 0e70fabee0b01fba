// Monthly variations entry over a demo company: the value list from a concept's messages (a
// gap keeps each value on its own IMPORTE), storing, deleting when every value is zero, the
// cut date's period start, the posted values for the novelty screens, and the screen run
// through a scripted fake.
#include <algorithm>
#include <string>
#include <vector>

#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/variations.h"
#include "app/shell/scriptedscreen.h"
#include "app/shell/screens.h"
#include "runtime/lib/uitext.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

using rt::Value;
namespace pay = app::payroll;

// Runs the variations entry against a demo company, both directly through a VariationsEntry and
// through NOM0305 with scripted screens in place of the windows. Set-up adds two variable
// concepts, A90 with messages and A91 without, and installs the fake. An edit asks the amounts
// script for a value and stores it in NMTRATRA, where stored() reads it back through an area of
// its own. Answers for a screen or a pick have to be queued before the call that opens it. A test
// that opens the entry itself also closes it.
struct FakeVariations : pay::VariationsScreen {
    app::ui::ScriptedScreen<pay::VariationsForm> screen;
    app::ui::ScriptedScreen<pay::AmountForm> amounts;
    void run(pay::VariationsForm& f) override { screen.show(f); }
    bool editAmount(pay::AmountForm& f) override { return amounts.show(f); }
};

// The operator types an amount and accepts.
std::function<bool(pay::AmountForm&)> types(double amount) {
    // The amount is captured by copy because the script runs this function later, after types()
    // has returned.
    return [amount](pay::AmountForm& f) {
        f.amount = amount;
        return true;
    };
}

class VariationsTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        // The registrations come before the tests reach functions by name through call().
        pay::registerPayrollDateFunctions();
        app::novelties::attachNoveltyTables();
        pay::registerVariationEntryFunctions();
        app::setPublic("G_TIPONOM", text("Q"));
        app::setPublic("G_FECHA", text(dayText("15-01")));
        // A90: messages 1 and 3 (2 left empty); A91: none.
        addRow("DEMO1\\NMCONCEP.DBF", {{"CODCON", text("A90")}, {"NOMCON", text("HORAS EXTRA")}, {"STAT", text("V")}});
        addRow("DEMO1\\NMDESCRI.DBF", {{"CODCON", text("A90")}, {"NOMCON", text("HORAS EXTRA")}, {"MENSA1", text("Horas")},
                                       {"MENSA3", text("Monto")}});
        addRow("DEMO1\\NMCONCEP.DBF", {{"CODCON", text("A91")}, {"NOMCON", text("SIN MENSAJES")}, {"STAT", text("V")}});
        addRow("DEMO1\\NMDESCRI.DBF", {{"CODCON", text("A91")}, {"NOMCON", text("SIN MENSAJES")}});
        auto fake = std::make_unique<FakeVariations>();
        // The raw pointer is taken before the move, since installScreen receives the ownership;
        // fake_ only observes the object and must not be used once TearDown has replaced it.
        fake_ = fake.get();
        app::ui::installScreen<pay::VariationsScreen>(std::move(fake));
    }
    void TearDown() override {
        // Takes the fake out while the demo folder still exists, so that it does not stay
        // installed for a later test.
        app::ui::installScreen<pay::VariationsScreen>(nullptr);
        DemoFolderTest::TearDown();
    }

    // Leaves the entry open on the concept for the caller to edit and close. A failed ASSERT here
    // returns from this helper only, not from the test that called it.
    void openOn(const std::string& conceptCode) {
        ASSERT_TRUE(entry_.open());
        ASSERT_TRUE(entry_.goConcept(conceptCode));
        ASSERT_EQ(entry_.conceptCode(), conceptCode);
    }
    // The variation rows of the employee and concept: {IMPORTE1 .. IMPORTE5, DESDE, CORTE}.
    struct Stored {
        // Indexed from zero, so importe[2] is IMPORTE3.
        double importe[5];
        int64_t desde, corte;
    };
    // Opens the table shared and in a new area under the alias R, so it can be read while the
    // entry is still open. The rows come in the order of the walk, and an empty vector means no
    // live row matched.
    std::vector<Stored> stored(const std::string& employee, const std::string& conceptCode) {
        std::vector<Stored> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMTRATRA.DBF"), text("R"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            // A deleted record keeps its place in the file until it is packed, so without this
            // check a removed variation would still be counted.
            if (call("DELETED").asLogical()) continue;
            auto field = [](const char* n) { return call("FIELDGET", {call("FIELDPOS", {text(n)})}); };
            std::string who = field("CODTRA").str(), what = field("CODCON").str();
            // The employee code is compared without the blanks that pad its field. For an
            // all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
            // an empty text. The concept code is compared as read.
            if (who.substr(0, who.find_last_not_of(' ') + 1) != employee || what != conceptCode) continue;
            Stored s{};
            // The temporary name lives until the end of the full expression, so the pointer from
            // c_str() is valid during the call.
            for (int k = 1; k <= 5; ++k) s.importe[k - 1] = field(("IMPORTE" + std::to_string(k)).c_str()).asDouble();
            s.desde = field("DESDE").julian();
            s.corte = field("CORTE").julian();
            out.push_back(s);
        }
        call("DBCLOSEAREA");
        return out;
    }

    FakeVariations* fake_ = nullptr;
    pay::VariationsEntry entry_;
};

// The concept list is the concepts' area itself, in code order, showing the variable ones
// only: a fixed concept is never on it, one stored after the screen opened is there at once.
TEST_F(VariationsTest, TheConceptListIsTheConceptsAreaShowingTheVariableOnes) {
    addRow("DEMO1\\NMCONCEP.DBF", {{"CODCON", text("A89")}, {"NOMCON", text("SUELDO FIJO")}, {"STAT", text("F")}});
    ASSERT_TRUE(entry_.open());
    addRow("DEMO1\\NMCONCEP.DBF", {{"CODCON", text("A92")}, {"NOMCON", text("NUEVO")}, {"STAT", text("V")}});
    // This is the area the entry itself works on, so it is looked up after open(), and moving it
    // here moves the entry's list.
    app::Table concepts = app::Table::byAlias(pay::VariationsEntry::kConceptsAlias);
    std::vector<std::string> listed;
    for (concepts.goTop(); !concepts.eof(); concepts.skip()) listed.push_back(concepts.text("CODCON"));
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "A89"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "A90"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "A92"), 1);
    // A89 is in the table but fixed, so it cannot be reached by its code either.
    EXPECT_FALSE(entry_.goConcept("A89"));
    // The list's move is the screen's concept.
    concepts.goTop();
    while (!concepts.eof() && concepts.text("CODCON") != "A90") concepts.skip();
    // Takes no code: the concept comes from the row where the area stands, so the move has to be
    // done first.
    entry_.conceptMoved();
    EXPECT_EQ(entry_.conceptCode(), "A90");
    EXPECT_EQ(entry_.conceptName(), "HORAS EXTRA");
    EXPECT_EQ(entry_.values().size(), 2u);
    entry_.close();
}

TEST_F(VariationsTest, EachRowKeepsTheNumberOfItsMessage) {
    openOn("A90");
    // Two rows for three message numbers: the last member of a row is the message's number, so the
    // row at index 1 carries 3. Values are texts right-aligned in 12 characters.
    ASSERT_EQ(entry_.values().size(), 2u);
    EXPECT_EQ(entry_.values()[0], (pay::ValueRow{"Horas", "        0.00", 1}));
    EXPECT_EQ(entry_.values()[1], (pay::ValueRow{"Monto", "        0.00", 3}));
    // The second row is MENSA3's: its value goes to IMPORTE3.
    fake_->amounts.then(types(250));
    // The argument is the row's index from zero. Index 1 is Monto, whose number 3 sends the 250 to
    // IMPORTE3, while IMPORTE1 and IMPORTE2 stay at 0.
    ASSERT_TRUE(entry_.editValue(1, *fake_));
    EXPECT_EQ(fake_->amounts.shown().back().title, rt::uiText<u8"Actualización de Novedad :   HORAS EXTRA">);
    EXPECT_EQ(fake_->amounts.shown().back().caption, "Monto");
    auto rows = stored(entry_.employee(), "A90");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].importe[0], 0);
    EXPECT_EQ(rows[0].importe[1], 0);
    EXPECT_EQ(rows[0].importe[2], 250);
    EXPECT_EQ(rows[0].corte, app::payroll::dateVar("DFECHNOV"));
    // Read back as the list.
    EXPECT_EQ(pay::conceptValues(entry_.employee(), "A90")[1].value, "      250.00");
    // The variable is also numbered by message, not by row: VAR3, not VAR2.
    EXPECT_DOUBLE_EQ(app::numberVar("VAR3"), 250);
    entry_.close();
}

TEST_F(VariationsTest, OnlyEveryValueZeroDeletesTheVariation) {
    openOn("A90");
    std::string employee = entry_.employee();
    // Builds the list in the shape RPLNOV takes: caption, value as text, message number.
    auto list = [](const char* a, const char* b) {
        return Value::array({Value::array({text("Horas"), text(a), num(1)}), Value::array({text("Monto"), text(b), num(3)})});
    };
    EXPECT_TRUE(call("RPLNOV", {text(employee), text("A90"), list("5", "-5")}).asLogical());
    ASSERT_EQ(stored(employee, "A90").size(), 1u);   // a zero sum is still a variation
    EXPECT_EQ(stored(employee, "A90")[0].importe[2], -5);
    // With both values at zero the row stored above goes away, and the answer is still true.
    EXPECT_TRUE(call("RPLNOV", {text(employee), text("A90"), list("0", "0")}).asLogical());
    EXPECT_TRUE(stored(employee, "A90").empty());
    // Zero values for a variation that does not exist write nothing.
    EXPECT_TRUE(call("RPLNOV", {text(employee), text("A90"), list("0", "0")}).asLogical());
    EXPECT_TRUE(stored(employee, "A90").empty());
    entry_.close();
}

TEST_F(VariationsTest, ANewCutDateTakesThePeriodStartOfItsPick) {
    openOn("A90");
    // Read before the pick, because pickCutDate() replaces XDESDE and the typed date further down
    // is checked against the original start.
    int64_t currentStart = app::payroll::dateVar("XDESDE");
    // The pick offers the payroll dates and the next period: the first row is chosen.
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMFECNOM.DBF"), text("F"), Value::logical(true)});
    call("DBGOTOP");
    bool anyPosted = !call("EOF").asLogical();
    // Works out what the pick's first row should be: the first record's two dates, or the current
    // period when the table is empty.
    int64_t firstStart = anyPosted ? call("FIELDGET", {num(1)}).julian() : currentStart;
    int64_t firstEnd = anyPosted ? call("FIELDGET", {num(2)}).julian() : app::payroll::dateVar("XHASTA");
    call("DBCLOSEAREA");
    port().answer(0);
    entry_.pickCutDate();
    EXPECT_EQ(app::payroll::dateVar("DFECHNOV"), firstEnd);
    EXPECT_EQ(app::payroll::dateVar("XDESDE"), firstStart);
    fake_->amounts.then(types(3));
    ASSERT_TRUE(entry_.editValue(0, *fake_));
    auto rows = stored(entry_.employee(), "A90");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].desde, firstStart);
    EXPECT_EQ(rows[0].corte, firstEnd);
    // A typed date takes the current period's start.
    ASSERT_TRUE(entry_.typeCutDate("31-12-2030"));
    fake_->amounts.then(types(4));
    ASSERT_TRUE(entry_.editValue(0, *fake_));
    rows = stored(entry_.employee(), "A90");
    // The same employee and concept under another cut date make a second row; the first one is not
    // overwritten.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].desde, currentStart);
    entry_.close();
}

TEST_F(VariationsTest, AConceptWithoutMessagesTakesNothing) {
    openOn("A91");
    EXPECT_TRUE(entry_.values().empty());
    // Refused before an amount is asked for: nothing is queued in the script and nothing is shown.
    EXPECT_FALSE(entry_.editValue(0, *fake_));
    EXPECT_TRUE(fake_->amounts.shown().empty());
    EXPECT_TRUE(call("RPLNOV", {text(entry_.employee()), text("A91"), Value::array()}).asLogical());
    EXPECT_TRUE(stored(entry_.employee(), "A91").empty());
    entry_.close();
}

TEST_F(VariationsTest, PostedValuesComeFromTheHistory) {
    // The history columns follow the message numbers too, so the 9 in VARIAC_3 comes back in the
    // second row.
    addRow("DEMO1\\NMHISTRA.DBF", {{"CODTRA", text("E000002")}, {"CODCON", text("A90")}, {"DESDE", day("0101")},
                                    {"HASTA", day("0115")}, {"VARIAC_1", num(7)}, {"VARIAC_3", num(9)}});
    // The history is opened under its own alias before CHEKMENS is called.
    ASSERT_TRUE(call("ABRIR", {text("NMHISTRA"), text("DEMO1\\NMHISTRA.DBF"), text("S"), text("DEMO1\\NMHITRX1.CDX")}).asLogical());
    Value list = call("CHEKMENS", {text("E000002"), text("A90")});
    pay::ValueList rows = pay::valueListOf(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value, "        7.00");
    EXPECT_EQ(rows[1].value, "        9.00");
    // An employee with no history added here still gets the concept's rows, with zero values.
    EXPECT_EQ(pay::valueListOf(call("CHEKMENS", {text("E000003"), text("A90")}))[1].value, "        0.00");
}

TEST_F(VariationsTest, TheScreenWritesTheValueTypedAndClosesItsTables) {
    // Runs inside the NOM0305 call below, while the form is up, so capturing by reference is
    // sound. The lower-case code must end up stored as E000002.
    fake_->screen.then([&](pay::VariationsForm& f) {
        f.entry->typeEmployee("e000002");
        EXPECT_TRUE(f.entry->goConcept("A90"));
        fake_->amounts.then(types(12.5));
        return f.entry->editValue(0, *fake_);
    });
    call("NOM0305");
    EXPECT_EQ(fake_->screen.shown().size(), 1u);
    auto rows = stored("E000002", "A90");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].importe[0], 12.5);
    // SELECT answers 0 for an alias that is not in use, which shows that NOM0305 closed the table.
    // The read above used the alias R and does not disturb this.
    EXPECT_EQ(call("SELECT", {text("NMTRATRA")}).asInt64(), 0);
}

TEST_F(VariationsTest, AnUnknownCodeOpensTheEmployeePick) {
    openOn("A90");
    // Queued first, because typeEmployee() opens the pick itself when the code is not found.
    port().answer(2);   // the third employee
    entry_.typeEmployee("NOSUCH");
    EXPECT_EQ(port().last().kind, "pick");
    EXPECT_EQ(port().last().title, "Seleccione un Trabajador");
    EXPECT_EQ(entry_.employee(), "E000003");
    EXPECT_FALSE(entry_.employeeName().empty());
    entry_.close();
}

}  // namespace
}  // namespace apptest
