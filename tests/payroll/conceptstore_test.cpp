// The concept store: rows added, changed and deleted in pairs, refusals that store nothing,
// rows left unpaired put right, VARACT and the account-code test.
#include "app/payroll/checker.h"
#include "app/payroll/conceptstore.h"
#include "app/payroll/conceptviews.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/uitext.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::payroll::ConceptEntry;
using app::payroll::kBadExpression;
using app::payroll::kBadType;
using app::payroll::storeConcept;

// Gives the tests one small payroll: employee E01 earning 2400, concepts A10, A11 and D01 in
// records 1 to 3 of NMCONCEP, and their descriptions in the same records of NMDESCRI. Tests store
// or delete through the payroll calls, then read both tables back raw with conceptRows and
// descriptionRows and compare by record position. The two tables belong together by record number,
// so a change to the order or number of the setup rows breaks the indexed expectations.
class ConceptStoreTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        addEmployee("E01", 2400, 0);
        // A10 and A11 refer to each other: a cycle stored before the checker refused them.
        addConcepts({{"A10", "", "CON_A11 + 1"}, {"A11", "", "CON_A10"}, {"D01", "", "SUELDO * 0.04"}});
        // Same order as the concepts above, so that record n describes concept n.
        addDescriptions({"A10", "A11", "D01"});
    }

    // Fills CODCON and nothing else. Called without a matching addConcepts, it leaves a
    // description with no concept, which the pairing test relies on.
    void addDescriptions(const std::vector<std::string>& codes) {
        std::vector<std::vector<std::pair<std::string, Value>>> rows;
        for (const std::string& c : codes) rows.push_back({{"CODCON", text(c)}});
        addRows("NMDESCRI.DBF", rows, {"NMDECRX1.CDX"});
    }

    // Must run before goToConcept, which selects the NMCONCEP alias opened here. A failed ASSERT
    // leaves this helper but not the calling test, so later steps still run and fail in their
    // turn.
    void openConcepts() {
        ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMDESCRI", "EMP1\\NMDESCRI.DBF", "S", {"EMP1\\NMDECRX1.CDX"}));
    }
    // Leaves NMCONCEP selected and standing on the concept, the position that the changes,
    // deletions and views in these tests start from.
    void goToConcept(const char* code) {
        call("DBSELECTAREA", {text("NMCONCEP")});
        ASSERT_TRUE(call("DBSEEK", {text(code)}).asLogical()) << code;
    }

    // Every row of a table in record order, deleted ones marked with "*", as "field|field|".
    std::vector<std::string> allRows(const std::string& file, std::initializer_list<const char*> fields) {
        std::vector<std::string> out;
        // Without this, deleted records would be skipped, and the tests could not tell a row
        // marked as deleted from one that was never written.
        call("SET", {num(11), Value::logical(false)});   // deleted rows shown
        // A separate area under its own alias, opened with no index: the walk follows record
        // numbers, and areas a test already holds stay open.
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\" + file), text("ALL"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            std::string row = call("DELETED").asLogical() ? "*" : "";
            // Text is put in upper case, so expected rows are too, whatever case was typed. An
            // empty field still adds its "|", which keeps the columns countable.
            for (const char* f : fields) row += rt::upperName(paytextOf(call("FIELDGET", {call("FIELDPOS", {text(f)})}))) + "|";
            out.push_back(row);
        }
        call("DBCLOSEAREA");
        // The setting is shared by the whole runtime; left off, code run later in the same test
        // would see deleted rows.
        call("SET", {num(11), Value::logical(true)});
        return out;
    }
    std::vector<std::string> conceptRows() { return allRows("NMCONCEP.DBF", {"CODCON", "COND", "FORMULA", "STAT", "CODCONTAB"}); }
    // CALC holds the formula as typed, with its {prompts}, while FORMULA in the concept row holds
    // the converted one.
    std::vector<std::string> descriptionRows() {
        return allRows("NMDESCRI.DBF", {"CODCON", "NOMCON", "CALC", "MENSA1", "MENSA2", "RESUMEN"});
    }
    // Refusals may carry details after the first line. With no line break, find gives npos and
    // substr returns the whole text.
    static std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }
};

// The prompt {Horas} is typed twice but takes one slot: both places become VAR1, MENSA1 holds the
// name once and MENSA2 stays empty. STAT is "V" for this formula with a prompt.
TEST_F(ConceptStoreTest, AddedConceptHasItsDescriptionOnTheSameRecord) {
    ConceptEntry e{"a20", "Horas extra", "SUELDO > 100", "{Horas} * SUELDO / 240 + {Horas} * 0", "Recargo", "51050501"};
    ASSERT_TRUE(storeConcept(e, 'I'));
    EXPECT_EQ(conceptRows().back(), "A20|SUELDO > 100|VAR1 * SUELDO / 240 + VAR1 * 0|V|51050501|");
    EXPECT_EQ(descriptionRows().back(), "A20|HORAS EXTRA|{HORAS} * SUELDO / 240 + {HORAS} * 0|HORAS||RECARGO|");
    EXPECT_EQ(conceptRows().size(), 4u);
    EXPECT_EQ(descriptionRows().size(), 4u);
    // Stored as checked, the concept evaluates.
    openConcepts();
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    EXPECT_DOUBLE_EQ(call("PCONCEP", {text("A20")}).asDouble(), 0);   // no variation: VAR1 is 0
    // 2400 * 0.04 = 96, expected with a minus sign for D01.
    EXPECT_DOUBLE_EQ(call("PCONCEP", {text("D01")}).asDouble(), -96);
}

TEST_F(ConceptStoreTest, RefusedEntriesStoreNothing) {
    // Apart from the last two rows, which test the code itself, the entries use the free code A20,
    // so the refusal comes from the condition or formula.
    const struct {
        const char* code;
        const char* condition;
        const char* formula;
        std::string refusal;
    } cases[] = {
        {"A20", "", "SUELDO +* 2", kBadExpression},                            // does not compile
        {"A20", "SUELDO * 2", "SUELDO", kBadType},                             // condition not logical
        {"A20", "", "SUELDO > 2", kBadType},                                   // formula not numeric
        {"A20", "", "", kBadExpression},                                       // a formula is required
        {"A20", "", "NOEXISTE * 2", kBadExpression},                           // unknown name
        {"A20", "", "SUBSTR(SUELDO, 1) + 1", kBadExpression},                  // run-time error in the trial
        {"A20", "SUBSTR(SUELDO, 1) = 'X'", "1", kBadExpression},               // the same in the condition
        {"A20", "", "CON_D01 / 0 + NOHAYFUNCION(1)", kBadExpression},          // trial of a concept reference
        {"A20", "", "{a}+{b}+{c}+{d}+{e}+{f}", kBadExpression},                // six prompts
        {"A20", "", "CON_A20 + 1", kBadExpression},                            // refers to itself
        {"D01", "", "1", "Concepto ya existe"},                                // code taken
        {"  ", "", "1", rt::uiText<u8"El código del concepto no puede quedar vacío.">},
    };
    // Taken before the loop and compared whole after it. Deleted records are included, so a row
    // added and then deleted on refusal would also show.
    std::vector<std::string> concepts = conceptRows(), descriptions = descriptionRows();
    for (const auto& c : cases) {
        size_t shown = port().shown().size();
        EXPECT_FALSE(storeConcept({c.code, "x", c.condition, c.formula, "", ""}, 'I')) << c.formula;
        // Exactly one message per refusal. The ASSERT stops the test here, since last() would
        // otherwise return the message of an earlier case.
        ASSERT_EQ(port().shown().size(), shown + 1) << c.formula;
        EXPECT_EQ(firstLine(port().last().message), c.refusal) << c.formula;
        EXPECT_EQ(port().last().kind, "stop");
    }
    EXPECT_EQ(conceptRows(), concepts);
    EXPECT_EQ(descriptionRows(), descriptions);
}

// The ending brings the typed text to 206 characters and the converted one to 257, because each
// {x} of three characters becomes a four-character VARn. Two distinct prompts keep the case clear
// of the refusal for six.
TEST_F(ConceptStoreTest, PromptsThatWouldOverflowTheFormulaFieldAreRefused) {
    std::string formula;
    for (int i = 0; i < 50; ++i) formula += "{a}+";   // 200 characters typed, 250 converted
    formula += "{b}*10";
    EXPECT_FALSE(storeConcept({"A20", "x", "", formula, "", ""}, 'I'));
    EXPECT_EQ(firstLine(port().last().message), kBadExpression);
}

// A prompt with no variation counts as 0, so these formulas would divide by zero if tried with
// that value. They must be accepted all the same, both directly and after a concept reference.
TEST_F(ConceptStoreTest, DivisionByAPromptIsAccepted) {
    EXPECT_TRUE(storeConcept({"A20", "x", "", "SUELDO / {Horas}", "", ""}, 'I')) << port().last().message;
    EXPECT_TRUE(storeConcept({"A21", "x", "", "CON_D01 / {Horas}", "", ""}, 'I')) << port().last().message;
}

TEST_F(ConceptStoreTest, ChangeRewritesTheSameRecords) {
    openConcepts();
    goToConcept("A11");
    // The stored cycle A10 > A11 > A10 goes away with A11's new formula.
    ASSERT_TRUE(storeConcept({"A11", "Sueldo", "", "SUELDO / 2", "", "2505"}, 'M'));
    // Closes the concept tables too, hence the second openConcepts before the next seek.
    call("DBCLOSEALL");
    std::vector<std::string> rows = conceptRows();
    // Deleted records count here, so three rows show that the change was written in place and not
    // as a deletion plus a new row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], "A11||SUELDO / 2||2505|");
    EXPECT_EQ(descriptionRows()[1], "A11|SUELDO|SUELDO / 2||||");
    // Changing into another concept's code is refused.
    openConcepts();
    goToConcept("A11");
    // The current record is A11 while the entry says D01, which record 3 already uses.
    EXPECT_FALSE(storeConcept({"D01", "", "", "1", "", ""}, 'M'));
    EXPECT_EQ(port().last().message, "Concepto ya existe");
}

// A10 is used by a history row and A11 by a variation, so each source is shown to block deletion
// by itself. D01 has neither and reaches the question.
TEST_F(ConceptStoreTest, DeletionMarksBothRowsUnlessTheConceptHasRows) {
    addRows("NMHISTRA.DBF",
            {{{"CODTRA", text("E01")}, {"CODCON", text("A10")}, {"DESDE", dateOf(2024, 1, 1)}, {"HASTA", dateOf(2024, 1, 15)},
              {"IMPORTE", num(5)}}},
            {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    addVariation("E01", "A11", dateOf(2024, 1, 15), 3);
    openConcepts();
    for (const char* used : {"A10", "A11"}) {
        goToConcept(used);
        EXPECT_FALSE(app::payroll::deleteCurrentConcept()) << used;
        EXPECT_EQ(port().last().message, rt::uiText<u8"Este Concepto no puede ser borrado por tener movimientos registrados\nen "
                                         "Novedades o en el Histórico de algún trabajador.\nElimine primero dichos movimientos">);
    }
    goToConcept("D01");
    // Answers are set before the call that asks: 2 makes ADDCONCEPT return false, 1 makes it
    // delete and return true.
    port().answer(2);   // "No": nothing deleted
    EXPECT_FALSE(call("ADDCONCEPT", {text("B")}).asLogical());
    port().answer(1);
    EXPECT_TRUE(call("ADDCONCEPT", {text("B")}).asLogical());
    EXPECT_EQ(port().last().message, app::payroll::kAskDeleteConcept);
    call("DBCLOSEALL");
    std::vector<std::string> c = conceptRows(), d = descriptionRows();
    EXPECT_EQ(c[0].substr(0, 4), "A10|");
    EXPECT_EQ(c[1].substr(0, 4), "A11|");
    EXPECT_EQ(c[2].substr(0, 5), "*D01|");
    // The description must carry the mark as well; a concept deleted alone would leave its pair
    // behind.
    EXPECT_EQ(d[2].substr(0, 5), "*D01|");
    EXPECT_EQ(d[1].substr(0, 4), "A11|");
}

// Before the store there are three concepts and four descriptions. Z99 is marked deleted and a
// blank deleted concept fills record 4 opposite it, so A20 lands on record 5 in both tables.
// Without that filler A20 would be concept 4 and description 5.
TEST_F(ConceptStoreTest, RowsLeftUnpairedArePairedBeforeTheNextStore) {
    addDescriptions({"Z99"});   // a description whose concept was never written
    ASSERT_TRUE(storeConcept({"A20", "Nuevo", "", "2", "", ""}, 'I'));
    std::vector<std::string> c = conceptRows(), d = descriptionRows();
    ASSERT_EQ(c.size(), 5u);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[3].substr(0, 5), "*Z99|");
    EXPECT_EQ(c[3].substr(0, 2), "*|");
    EXPECT_EQ(c[4].substr(0, 4), "A20|");
    EXPECT_EQ(d[4].substr(0, 4), "A20|");
}

// The opposite gap: four concepts and three descriptions. P01 gets its description in record 4
// first, which leaves record 5 for A20 in both tables.
TEST_F(ConceptStoreTest, AConceptWithoutDescriptionGetsOne) {
    addConcepts({{"P01", "", "SUELDO"}});   // written by hand, no description row
    ASSERT_TRUE(storeConcept({"A20", "Nuevo", "", "2", "", ""}, 'I'));
    std::vector<std::string> d = descriptionRows();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[3].substr(0, 4), "P01|");
    EXPECT_EQ(d[4].substr(0, 4), "A20|");
}

TEST_F(ConceptStoreTest, DescriptionsHeldElsewhereRefuseTheStore) {
    // A second area with a file lock plays the other user. It has to stay open until the store has
    // been tried.
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMDESCRI.DBF"), text("OTHER"), Value::logical(true)});
    ASSERT_TRUE(call("FLOCK").asLogical());
    std::vector<std::string> concepts = conceptRows();
    automatic(false);
    EXPECT_FALSE(storeConcept({"A20", "Nuevo", "", "2", "", ""}, 'I'));   // the retry question answered "No"
    EXPECT_NE(port().last().message.find("en uso por otro usuario"), std::string::npos);
    // The lock is on the descriptions, yet the concept must not be written either, or it would be
    // left without its pair.
    EXPECT_EQ(conceptRows(), concepts);
}

TEST_F(ConceptStoreTest, VarActAndAccountCodes) {
    addVariation("E01", "A10", dateOf(2024, 1, 15), 7);
    ASSERT_TRUE(app::openTable("NMTRATRA", "EMP1\\NMTRATRA.DBF", "S", {"EMP1\\NMTRTRX1.CDX"}));
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    EXPECT_DOUBLE_EQ(call("VARACT", {text("A10")}).asDouble(), 7);
    EXPECT_DOUBLE_EQ(call("VARACT", {text("A10"), text("2")}).asDouble(), 0);
    EXPECT_DOUBLE_EQ(call("VARACT", {text("A11")}).asDouble(), 0);
    // The variation is dated 15-01-2024, so moving G_FECHA to another date makes the same call
    // give 0 instead of 7.
    app::setPublic("G_FECHA", text("31-01-2024"));
    EXPECT_DOUBLE_EQ(call("VARACT", {text("A10")}).asDouble(), 0);

    // Three outcomes: a blank code is refused, a full eight-digit code accepted, and one ending in
    // a period refused with the detail-account message.
    EXPECT_FALSE(call("VALIDACODICONTAB", {text("  ")}).asLogical());
    EXPECT_TRUE(call("VALIDACODICONTAB", {text("51050501")}).asLogical());
    EXPECT_FALSE(call("VALIDACODICONTAB", {text("5105.")}).asLogical());
    EXPECT_EQ(port().last().message, app::payroll::kNotDetailAccount);
    EXPECT_EQ(port().last().title, "Error.....");
}

TEST_F(ConceptStoreTest, ViewAndTrialResult) {
    openConcepts();
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    goToConcept("D01");
    // Takes no argument: the concept shown is the one goToConcept left current.
    call("MUESTRACOND");
    EXPECT_EQ(port().last().title, rt::uiText<u8"Condición  D01">);
    EXPECT_EQ(port().last().buttons, std::vector<std::string>{"Cerrar"});
    // Here code, condition and formula are passed as texts. The empty condition does not stop the
    // calculation, and the result has two decimals.
    call("CALCULOVIRTUAL", {text("D01"), text(""), text("SUELDO * 0.04")});
    EXPECT_EQ(port().last().message, rt::uiText<u8"Concepto   :  D01\n\nTrabajador :  E01\n\nResultado  :  -96.00\n\n"
                                     "Condición  :  \n\nFórmula    :  SUELDO * 0.04">);
}

}  // namespace
