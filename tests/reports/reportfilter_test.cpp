// IMPFAC's filters over a small indexed table: intervals, criteria on text, number and date
// fields, the employee status, typed quotes, values that are not numbers refused, and a filter
// that leaves no row; the body script lists the rows it sees.
#include <gtest/gtest.h>

#include "app/reports/extrareports.h"
#include "app/reports/reportfilter.h"
#include "app/reports/reportparams.h"
#include "app/shell/screens.h"
#include "runtime/lib/uitext.h"
#include "app/shell/selectors.h"
#include "runtime/settings.h"
#include "tests/reports/reports_fixture.h"

namespace reportstest {
namespace {

using rt::Value;

// Runs reports over a small employee table and reads from an output file which rows the filter let
// through. The parameters travel as an array of ten places: interval start and end, a field, two
// pairs of operator and value, two dates and the output. The tests pass that array to IMPFAC
// directly, have ACTLZPARAM build it, or let PANTAINF1 collect the choices through a fake dialog.
// Installed screens are shared state, so a test that installs one takes it off at its end. The
// last tests cover quoting, the form choice and the additional reports.
Value filterDate(const char* yyyymmdd) { return call("STOD", {text(yyyymmdd)}); }

class ReportFilterTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        Value fields = Value::array({Value::array({text("CODTRA"), text("C"), num(6), num(0)}),
                                     Value::array({text("NOMBRE"), text("C"), num(12), num(0)}),
                                     Value::array({text("SUELDO"), text("N"), num(10), num(2)}),
                                     Value::array({text("FECHA_ING"), text("D"), num(8), num(0)}),
                                     Value::array({text("COND_EMP"), text("C"), num(1), num(0)})});
        call("DBCREATE", {text("EMPLEA.DBF"), fields});
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMPLEA.DBF"), text("EMP"), Value::logical(false)});
        // The rows carry the awkward cases: an apostrophe in a name, a double quote in a code, and
        // one employee, C3, whose status is not "A".
        struct Row {
            const char* code;
            const char* name;
            double pay;
            const char* hired;
            const char* status;
        } rows[] = {{"A1", "ANA", 1000, "20200110", "A"},   {"B2", "O'BRIEN", 2000, "20210310", "A"},
                    {"C3", "CARLOS", 3000, "20220515", "L"}, {"D\"4", "DORA", 4000, "20230101", "A"}};
        for (const Row& r : rows) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(r.code)});
            call("FIELDPUT", {num(2), text(r.name)});
            call("FIELDPUT", {num(3), Value::number(r.pay, 2)});
            call("FIELDPUT", {num(4), filterDate(r.hired)});
            call("FIELDPUT", {num(5), text(r.status)});
        }
        // The index on CODTRA sets the order in which the codes are listed, and it is the key the
        // interval values are compared with.
        call("ORDCREATE", {text("EMPLEA.CDX"), text("CODIGO"), text("CODTRA")});
        // DBEVAL visits the rows the filter leaves, and QQOUT writes each trimmed code followed by
        // a blank, so "B2 C3 " in the file named by CSALIDA means exactly those two rows.
        script("BODY.RPO", crlf({"SET(17, .F.)", "SET(19, CSALIDA)", "SET(18, .T.)",
                                 "DBEVAL({|| QQOUT(TRIM(CODTRA) + \" \")})", "SET(18, .F.)", "SET(19, \"\")"}));
        // With lFiltEst false the status plays no part; a test that wants the status filter
        // replaces this bag.
        app::setPublic("OAINF", app::newBag({{"cElInf", text("")}, {"nElEstado", num(1)}, {"lFiltEst", Value::logical(false)}}));
    }
    // The codes the body saw; "<nada>" when it did not run.
    std::string run(std::vector<Value> params) {
        // A new file name for each run keeps the output of an earlier run from being taken for
        // this one. That is what makes a file that is not there proof that the body did not run.
        const std::string out = "vistos" + std::to_string(++runs_) + ".txt";
        app::setPublic("CSALIDA", text(out));
        // Tests name just the leading parameters; the places up to ten are filled with default
        // values.
        params.resize(10);
        call("IMPFAC", {Value::array(std::move(params)), text("BODY.RPO")});
        return std::filesystem::exists(folder() / out) ? file(out) : "<nada>";
    }
    int runs_ = 0;
};

TEST_F(ReportFilterTest, IntervalsCriteriaAndStatusSelectTheRows) {
    EXPECT_EQ(run({text("B2"), text("")}), "A1 B2 C3 D\"4 ");   // one interval value: no interval
    // Both ends of the interval belong to it.
    EXPECT_EQ(run({text("B2"), text("C3")}), "B2 C3 ");
    EXPECT_EQ(run({text("C3"), text("D\"4")}), "C3 D\"4 ");      // a key holding a double quote
    // The two conditions must both hold: the hiring dates of B2 (10 March 2021) and C3 (15 May
    // 2022) lie between the limits, while A1 is too early and "D\"4" too late.
    EXPECT_EQ(run({text(""), text(""), text("FECHA_ING"), text(">="), filterDate("20210101"), text("<="), filterDate("20221231")}),
              "B2 C3 ");
    // Quotes and brackets typed around a value are dropped, so the limits are CARLOS and DORA; ANA
    // comes before them and O'BRIEN after.
    EXPECT_EQ(run({text(""), text(""), text("NOMBRE"), text(">="), text("\"CARLOS\""), text("<="), text("[DORA]")}),
              "C3 D\"4 ");
    // A limit for a numeric field may come as text or as a number; 2000 and 3000 lie between 1500
    // and 3500.
    EXPECT_EQ(run({text(""), text(""), text("SUELDO"), text(">"), text("1500"), text("<"), num(3500)}), "B2 C3 ");
    // Status 2 with the flag on keeps the rows marked "A", which leaves out C3.
    app::setPublic("OAINF", app::newBag({{"cElInf", text("")}, {"nElEstado", num(2)}, {"lFiltEst", Value::logical(true)}}));
    EXPECT_EQ(run({}), "A1 B2 D\"4 ");
}

TEST_F(ReportFilterTest, AScriptBuildsTheParameterArrayByNameAndTheFilterTakesIt) {
    // A value typed for a date field becomes a date; the output is the preview unless told.
    const Value format = call("SET", {Value::integer(rt::setnum::DateFormat), text("dd-mm-yyyy")});
    // Nine arguments give an array of ten: the output place is filled in as "P" when it is not
    // passed.
    Value params = call("ACTLZPARAM", {text(""), text(""), text("FECHA_ING"), text(">="), text("01-01-2021"), text("<="),
                                       filterDate("20221231"), filterDate("20240131"), filterDate("20240229")});
    ASSERT_TRUE(params.isArray());
    const std::vector<Value>& p = params.arr()->items;
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(p[2].str(), "FECHA_ING");
    EXPECT_TRUE(p[4].isDate());
    EXPECT_EQ(p[4].julian(), filterDate("20210101").julian());
    EXPECT_EQ(p[6].julian(), filterDate("20221231").julian());
    EXPECT_EQ(p[8].julian(), filterDate("20240229").julian());
    EXPECT_EQ(p[9].str(), "P");
    EXPECT_EQ(run(p), "B2 C3 ");
    // False as the tenth argument turns the output into "I". The field name is empty, so the
    // interval alone selects the rows.
    Value printer = call("ACTLZPARAM", {text("B2"), text("C3"), text(""), Value(), Value(), Value(), Value(), Value(), Value(),
                                        Value::logical(false)});
    EXPECT_EQ(printer.arr()->items[9].str(), "I");
    EXPECT_EQ(printer.arr()->items[2].str(), "");
    EXPECT_EQ(run(printer.arr()->items), "B2 C3 ");
    call("SET", {Value::integer(rt::setnum::DateFormat), format});
}

TEST_F(ReportFilterTest, ValuesThatAreNotWhatTheFieldHoldsAreRefused) {
    // The value starts with a digit but is not a number. Placed in the condition as it stands it
    // would hold for every row, so it has to be refused before the filter is built.
    EXPECT_EQ(run({text(""), text(""), text("SUELDO"), text("="), text("0.OR..T."), text("="), text("1")}), "<nada>");
    EXPECT_EQ(port().last().message, rt::uiText<u8"El valor del criterio debe ser un número.">);
    // The operator place is checked too: text that is not a comparison stops the report before the
    // body runs.
    EXPECT_EQ(run({text(""), text(""), text("SUELDO"), text(").OR.(.T."), text("1"), text("="), text("1")}), "<nada>");
    // This condition is well formed but matches no row; the body is not run, and the message tells
    // this case from a refused value.
    EXPECT_EQ(run({text(""), text(""), text("NOMBRE"), text("="), text("NADIE"), text("="), text("NADIE")}), "<nada>");
    EXPECT_EQ(port().last().message, rt::uiText<u8"Condición no se cumple">);
}

// The parameter dialog answered by a fake: the interval typed and found by key, the status
// chosen; "&Imprimir" runs the body over the rows the filter leaves.
struct FakeParameters : app::reports::ReportDialogScreen {
    std::function<bool(app::reports::ReportDialogForm&)> answer;
    app::reports::ReportDialogForm seen;
    bool run(app::reports::ReportDialogForm& f) override {
        bool print = answer(f);
        seen = f;
        return print;
    }
};

TEST_F(ReportFilterTest, TheParameterDialogBuildsTheFilterAndRunsTheBody) {
    auto fake = std::make_unique<FakeParameters>();
    // The raw pointer is taken before the move, which leaves fake empty. It is used to change the
    // answers while the screen stays installed.
    FakeParameters* dialog = fake.get();
    app::ui::installScreen<app::reports::ReportDialogScreen>(std::move(fake));
    app::setPublic("CCUERPO", text("BODY.RPO"));
    app::setPublic("CSALIDA", text("dialogo.txt"));
    app::setPublic("OAINF", app::newBag({{"cElInf", text("001")}, {"nElEstado", num(1)}, {"lFiltEst", Value::logical(false)}}));
    dialog->answer = [](app::reports::ReportDialogForm& f) {
        EXPECT_TRUE(f.statusShown);
        f.from = "A1";
        // The number passed to pickKey goes with the end of the interval just typed: 1 after from,
        // 2 after to.
        f.pickKey(f, 1);   // a typed key found by the order
        f.to = "B2";
        f.pickKey(f, 2);
        f.status = 2;
        return true;
    };
    Value orders = Value::array({text(rt::uiText<u8"Código">)});
    EXPECT_TRUE(call("PANTAINF1", {orders, Value::array({text("CODTRA")}), Value::array({text("Codigo")}), text("Prueba"),
                                   Value::array({text("SUELDO")})})
                    .asLogical());
    EXPECT_EQ(dialog->seen.title, std::string(rt::uiText<u8"Interface Preimpresión  :  ">) + "Prueba");
    EXPECT_EQ(file("dialogo.txt"), "A1 B2 ");
    // The dialog chose a status, yet the flag in the bag is false again after the run, so the
    // choice does not carry over to the next report.
    EXPECT_FALSE(app::sel::Get(app::var("OAINF"), {text("lFiltEst")}).asLogical());

    // A report without the status choice.
    app::setPublic("OAINF", app::newBag({{"cElInf", text("004")}, {"nElEstado", num(1)}, {"lFiltEst", Value::logical(false)}}));
    // Report "004" gets no status choice where "001" did, and a dialog left without printing makes
    // PANTAINF1 answer false.
    dialog->answer = [](app::reports::ReportDialogForm& f) {
        EXPECT_FALSE(f.statusShown);
        return false;
    };
    EXPECT_FALSE(call("PANTAINF1", {orders, Value::array({text("CODTRA")}), Value::array({text("Codigo")}), text("Prueba"),
                                    Value::array({})})
                     .asLogical());
    app::ui::installScreen<app::reports::ReportDialogScreen>(nullptr);
}

TEST(ReportFilterTexts, QuotesAndLiterals) {
    // Both kinds of quote and the brackets go, and so do the outer blanks; the blank between the
    // words stays.
    EXPECT_EQ(app::reports::withoutQuotes("  \"O'BRIEN\" [x] "), "OBRIEN x");
    EXPECT_EQ(app::reports::textLiteral("ABC"), "\"ABC\"");
    // The literal takes the first delimiter that the text does not contain: double quotes, then
    // single quotes, then brackets. Text holding both quotes and a closing bracket cannot be
    // written as one literal, so there is no value.
    EXPECT_EQ(app::reports::textLiteral("A\"B"), "'A\"B'");
    EXPECT_EQ(app::reports::textLiteral("A\"B'C"), "[A\"B'C]");
    EXPECT_FALSE(app::reports::textLiteral("A\"B'C]").has_value());
}

}  // namespace
}  // namespace reportstest

namespace reportstest {
namespace {

struct FakeFormChoice : app::reports::FormChoiceScreen {
    int answer = 0;
    int choose(const std::string&, const std::string&) override { return answer; }
};

TEST_F(ReportsTest, TheFormChoiceAndTheAdditionalReports) {
    auto fake = std::make_unique<FakeFormChoice>();
    FakeFormChoice* choice = fake.get();
    app::ui::installScreen<app::reports::FormChoiceScreen>(std::move(fake));
    // _EXIT starts false so that the change is visible: choosing form 2 leaves it alone, while
    // answer 0 sets it.
    app::setPublic("_EXIT", rt::Value::logical(false));
    choice->answer = 2;
    EXPECT_EQ(call("SELECCFRM", {text("Carta"), text("Oficio")}).asInt64(), 2);
    EXPECT_FALSE(app::logicalVar("_EXIT"));
    choice->answer = 0;
    call("SELECCFRM", {text("Carta"), text("Oficio")});
    EXPECT_TRUE(app::logicalVar("_EXIT"));
    app::ui::installScreen<app::reports::FormChoiceScreen>(nullptr);

    // An additional report the library lacks is told, and nothing runs.
    rt::Value fields = rt::Value::array({rt::Value::array({text("NOMINF"), text("C"), num(8), num(0)}),
                                         rt::Value::array({text("DESCRIP"), text("C"), num(60), num(0)})});
    call("DBCREATE", {text("NMINFAD.INI"), fields});
    call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text("NMINFAD.INI"), text("I"), rt::Value::logical(false)});
    call("DBAPPEND");
    // The name is stored in lower case, and the message below quotes it in capitals.
    call("FIELDPUT", {num(1), text("nomina9")});
    call("ORDCREATE", {text("NMINFAX1.CDX"), text("NMINFAX1"), text("NOMINF")});
    call("ORDCREATE", {text("NMINFAX2.CDX"), text("NMINFAX2"), text("DESCRIP")});
    // The table and its two indexes are only prepared here; the area is closed so that EMIINFAD
    // finds them as files on disk.
    call("DBCLOSEAREA");
    port().answer(0);   // the first row of the pick-list
    EXPECT_FALSE(call("EMIINFAD").asLogical());
    EXPECT_NE(port().last().message.find("\"NOMINA9\""), std::string::npos) << port().last().message;
}

}  // namespace
}  // namespace reportstest
