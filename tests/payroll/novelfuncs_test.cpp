// Formula functions over variations and novelties: the variation values posted over a range,
// a group's history, the sick-leave days and daily value of the current span, the averaged
// contribution base (months without worked days left out) and the base proposed by the
// installation's script.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/novelties/novelties.h"
#include "app/payroll/concepts.h"
#include "app/shell/tableaccess.h"
#include "runtime/error.h"
#include "runtime/lib/paths.h"
#include "script/interpreter.h"
#include "script/pcm.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;

// Each test writes rows straight into the DBF tables of a temporary company, then calls a payroll
// function by its script name and compares the figure it returns. Rows go in first; openFor then
// opens the engine's tables and makes one employee current, because the functions read the
// selected area and public variables such as G_FECHA and DFECINIPER. Many tests also check that
// the call left the caller's employee, areas and open tables as they were. Two derived fixtures
// reuse this setup: one for averaged months, one that compiles and runs a script through a
// replaceable compile step.
class NoveltyFunctionTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // The second figure is the salary, and later totals rest on it: E03's 1500 is one of the
        // terms in BeforeTheCompanyAndWithoutAnyMonth.
        addEmployee("E01", 3000, 0);
        addEmployee("E02", 900, 0);
        addEmployee("E03", 1500, 0);
    }

    // The engine's tables open, employee `code` current.
    void openFor(const std::string& code) {
        // A failed ASSERT here leaves openFor but not the test that called it, so the checks after
        // the call would still run.
        ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMTRATRA", "EMP1\\NMTRATRA.DBF", "S", {"EMP1\\NMTRTRX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMHISTRA", "EMP1\\NMHISTRA.DBF", "S",
                                   {"EMP1\\NMHITRX1.CDX", "EMP1\\NMHITRX2.CDX", "EMP1\\NMHITRX3.CDX", "EMP1\\NMHITRX4.CDX"}));
        // Opened last so that the employee table is the selected area; the DBSEEK that follows
        // names no alias and searches whichever area is current.
        ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
        ASSERT_TRUE(call("DBSEEK", {text(code)}).asLogical());
        app::setPublic("LISTA_CON", text(" "));
    }
    // The sick-leave functions get no dates as arguments; they work out the span from these two
    // publics, so a test sets them before each call whose result depends on the span.
    void company(const char* type, const char* payDate) {
        app::setPublic("G_TIPONOM", text(type));
        app::setPublic("G_FECHA", text(payDate));
    }
    // Reads CODTRA from whichever area is selected, so it notices a moved record pointer as well
    // as a different area left current.
    std::string currentEmployee() { return rt::upperName(call("FIELDGET", {call("FIELDPOS", {text("CODTRA")})}).str()); }

    void addHistory(const std::string& employee, const std::string& code, Value from, Value to, double amount,
                    double var1 = 0) {
        // The four index files are named so that the new row enters each order; a row missing from
        // one would not be found by a search through it.
        addRows("NMHISTRA.DBF",
                {{{"CODTRA", text(employee)}, {"CODCON", text(code)}, {"DESDE", from}, {"HASTA", to},
                  {"IMPORTE", Value::number(amount, 2)}, {"VARIAC_1", Value::number(var1, 2)}}},
                {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    }
    // A month's history rows of one employee: {code, amount} in one row for the whole month.
    void addMonth(const std::string& employee, int y, int m, std::initializer_list<std::pair<const char*, double>> rows) {
        // The end is worked out from the calendar, so February 2024 runs to the 29th and the row
        // covers the month whole.
        Value from = dateOf(y, m, 1), to = Value::date(app::lastOfMonth(rt::julianFromYMD(y, m, 1)));
        for (const auto& [code, amount] : rows) addHistory(employee, code, from, to, amount);
    }
    void setEmployee(const std::string& code, std::initializer_list<std::pair<const char*, Value>> fields) {
        // Opens the employee table a second time, in a new area under its own alias and not
        // shared, so this has to run before openFor opens the same file.
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("SET"), Value::logical(false)});
        call("ORDLISTADD", {text("EMP1\\NMCTTRX1.CDX")});
        ASSERT_TRUE(call("DBSEEK", {text(code)}).asLogical());
        for (const auto& [name, value] : fields) call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        call("DBCOMMIT");
        // Closing the area frees both the alias SET and the unshared hold on the file, which
        // openFor needs next.
        call("DBCLOSEAREA");
    }

    // A sick-leave novelty row of E01.
    struct Novelty {
        const char* cls;
        Value from, to;
        // These go to DIAS_ACU, DIAS_PAT and VALOR. A row with 11 days, 3 of them the employer's,
        // leaves 8 for the kind ending in B.
        double days, employerDays, base;
    };
    void addNovelties(const std::vector<Novelty>& rows) {
        // The table is created on the first call only; a later call in the same test would add its
        // rows to those already there.
        if (!call("FILE", {text("EMP1\\NMVNOVED.TBL")}).asLogical()) {
            std::vector<Value> fields;
            // The columns come from the application's own table definition, in the name, type,
            // length and decimals form DBCREATE takes, so the test table follows any change to
            // that definition.
            for (const app::tables::Field& f : app::tables::findTable("nmvNoved.tbl")->fields)
                fields.push_back(Value::array({text(f.name), text(std::string(1, f.type)), num(f.len), num(f.dec)}));
            call("DBCREATE", {text("EMP1\\NMVNOVED.TBL"), Value::array(std::move(fields))});
        }
        std::vector<std::vector<std::pair<std::string, Value>>> r;
        for (const Novelty& n : rows) {
            // MES holds the month of the first day without a year, so 20-02-2023 and 16-02-2024
            // both store 02 and only the dates tell them apart.
            int month = app::ymdOf(n.from.julian()).m;
            r.push_back({{"CODTRA", text("E01")}, {"NOV_TIP", text("1")}, {"NOV_CLA", text(n.cls)}, {"FEC_INI", n.from},
                         {"FEC_FIN", n.from}, {"DESDE", n.from}, {"HASTA", n.to}, {"DIAS_ACU", num(n.days)},
                         {"DIAS_PAT", num(n.employerDays)}, {"VALOR", Value::number(n.base, 2)},
                         {"MES", text(app::zeroPadded(month, 2))}});
        }
        addRows("NMVNOVED.TBL", r, {});
    }

    // Runs fn expecting an error that reaches the error block.
    template <class Fn>
    bool raisesError(Fn fn) {
        // With the break block installed, a run-time error surfaces as a BreakSignal that can be
        // caught here; any other exception passes through and fails the test.
        rt::ErrorBlockScope scope(rt::breakBlock());
        try {
            fn();
        } catch (const rt::BreakSignal&) {
            return true;
        }
        return false;
    }
};

// VARIAC adds the VARIAC_1 figures of the current employee's rows that lie wholly inside the
// range: January gives 4 + 2 = 6, and up to 15 February 4 + 2 + 6 = 12. Starting on 2 January
// drops the first row and leaves 2 + 6 = 8. E02's 9 must not appear in any sum.
TEST_F(NoveltyFunctionTest, PostedVariationsOverARange) {
    addHistory("E01", "A03", dateOf(2024, 1, 1), dateOf(2024, 1, 15), 50, 4);
    addHistory("E01", "A03", dateOf(2024, 1, 16), dateOf(2024, 1, 31), 25, 2);
    addHistory("E01", "A03", dateOf(2024, 2, 1), dateOf(2024, 2, 15), 75, 6);
    addHistory("E02", "A03", dateOf(2024, 1, 1), dateOf(2024, 1, 15), 99, 9);
    openFor("E01");
    const struct { Value from, to; double sum; } cases[] = {
        {dateOf(2024, 1, 1), dateOf(2024, 1, 31), 6},   {text("01-01-2024"), text("15-02-2024"), 12},
        {dateOf(2024, 1, 2), dateOf(2024, 2, 15), 8},   // from the first row on or after the start
        {dateOf(2024, 1, 1), dateOf(2024, 2, 10), 6},   // a period ending after the range is left out
        {dateOf(2024, 3, 1), dateOf(2024, 3, 31), 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(call("VARIAC", {text("A03"), text("1"), c.from, c.to}).asDouble(), c.sum) << paytextOf(c.from);
    // The variation may be given as a number as well as text.
    EXPECT_DOUBLE_EQ(call("VARIAC", {text("A03"), num(1), dateOf(2024, 1, 1), dateOf(2024, 1, 15)}).asDouble(), 4);
    // Asking for variation 7 has to end in an error, not in a quiet zero.
    EXPECT_TRUE(raisesError([&] { call("VARIAC", {text("A03"), text("7"), dateOf(2024, 1, 1), dateOf(2024, 1, 15)}); }));
}

// G1 links E01 and E03, so January gives 1500 + 1500 + 750 = 3750, and stopping on the 15th drops
// the second fortnight to give 2250. G10 begins with the same characters as G1 and must stay
// separate. A link to an unknown employee and a group with no links both give 0.
TEST_F(NoveltyFunctionTest, GroupSumsItsMembersHistory) {
    addRows("NMASOCIA.DBF",
            {{{"CODGRUPO", text("G1")}, {"CODTRA", text("E01")}},
             {{"CODGRUPO", text("G1")}, {"CODTRA", text("E03")}},
             {{"CODGRUPO", text("G10")}, {"CODTRA", text("E02")}},
             {{"CODGRUPO", text("G2")}, {"CODTRA", text("E09")}}},   // no such employee
            {"NMASCIX1.CDX", "NMASCIX2.CDX"});
    addHistory("E01", "A01", dateOf(2024, 1, 1), dateOf(2024, 1, 15), 1500);
    addHistory("E01", "A01", dateOf(2024, 1, 16), dateOf(2024, 1, 31), 1500);
    addHistory("E02", "A01", dateOf(2024, 1, 1), dateOf(2024, 1, 15), 450);
    addHistory("E03", "A01", dateOf(2024, 1, 1), dateOf(2024, 1, 15), 750);
    openFor("E02");
    const struct { const char* group; Value to; double sum; } cases[] = {
        {"G1", dateOf(2024, 1, 31), 3750}, {"G1", dateOf(2024, 1, 15), 2250}, {"G10", dateOf(2024, 1, 31), 450},
        {"G2", dateOf(2024, 1, 31), 0},    {"G3", dateOf(2024, 1, 31), 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(call("ACUMGRU", {text(c.group), text("A01"), dateOf(2024, 1, 1), c.to}).asDouble(), c.sum) << c.group;
    // E02 is not a member of G1 or G2, so a call that stayed on the last member it visited would
    // show here.
    EXPECT_EQ(currentEmployee(), "E02");          // the caller's employee stays current
    EXPECT_FALSE(app::aliasInUse("NMASOCIA"));    // opened for the call and closed again

    // Areas an earlier screen borrowed a table in stay marked; the links are closed all the same.
    rt::ArrayData* borrowed = app::var("ABIERTA").arr();
    // Stops the test before the loops below would follow a null pointer if ABIERTA were not an
    // array.
    ASSERT_NE(borrowed, nullptr);
    for (Value& v : borrowed->items) v = Value::logical(true);
    EXPECT_DOUBLE_EQ(call("ACUMGRU", {text("G1"), text("A01"), dateOf(2024, 1, 1), dateOf(2024, 1, 31)}).asDouble(), 3750);
    EXPECT_FALSE(app::aliasInUse("NMASOCIA"));
    // The marks are taken off again so that the next part starts with the areas unmarked.
    for (Value& v : borrowed->items) v = Value::logical(false);

    // Links the caller has open are used and stay open.
    int64_t area = call("SELECT").asInt64();
    ASSERT_TRUE(app::openTable("NMASOCIA", "EMP1\\NMASOCIA.DBF", "S", {"EMP1\\NMASCIX1.CDX"}));
    // Goes back to the employee table, because both the function and currentEmployee work from the
    // selected area.
    call("DBSELECTAREA", {num(area)});
    EXPECT_DOUBLE_EQ(call("ACUMGRU", {text("G10"), text("A01"), dateOf(2024, 1, 1), dateOf(2024, 1, 31)}).asDouble(), 450);
    EXPECT_TRUE(app::aliasInUse("NMASOCIA"));
    EXPECT_EQ(currentEmployee(), "E02");
}

TEST_F(NoveltyFunctionTest, ALinksTableWhoseIndexCannotBeSetIsNotLeftOpen) {
    addRows("NMASOCIA.DBF", {{{"CODGRUPO", text("G1")}, {"CODTRA", text("E01")}}}, {"NMASCIX1.CDX", "NMASCIX2.CDX"});
    openFor("E01");
    // The index path is taken from this public. Pointing it at a file that does not exist makes
    // the call fail after the table itself can be opened, which is the moment when an open area
    // could be left behind.
    app::setPublic("NMASCIX1", text("EMP1\\NOSUCH.CDX"));
    // The error is let through to the catch and ignored there; what counts is the state left
    // afterwards, not whether the call raised.
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        call("ACUMGRU", {text("G1"), text("A01"), dateOf(2024, 1, 1), dateOf(2024, 1, 31)});
    } catch (const rt::BreakSignal&) {
    }
    EXPECT_FALSE(app::aliasInUse("NMASOCIA"));
    EXPECT_EQ(currentEmployee(), "E01");
}

// For 1 to 15 February the class 11 row has 6 days, 3 of them the employer's, so 11A and 11B give
// 3 each, while plain 11 gives 0. A row counts only if the span holds it whole: 10 to 20 April
// gives nothing in either fortnight, but in the monthly span 11B gets 11 - 3 = 8.
TEST_F(NoveltyFunctionTest, SickLeaveDaysOfTheCurrentSpan) {
    addNovelties({{"11", dateOf(2024, 2, 5), dateOf(2024, 2, 10), 6, 3, 0},
                  {"13", dateOf(2024, 2, 16), dateOf(2024, 2, 29), 14, 0, 0},
                  {"12", dateOf(2023, 2, 20), dateOf(2023, 2, 28), 9, 0, 0},
                  {"14", dateOf(2024, 3, 1), dateOf(2024, 3, 31), 30, 0, 0},
                  {"11", dateOf(2024, 4, 10), dateOf(2024, 4, 20), 11, 3, 0}});   // crosses the fortnight
    openFor("E01");
    const struct { const char* type; const char* payDate; const char* kind; double days; } cases[] = {
        {"Q", "15-02-2024", "11A", 3}, {"Q", "15-02-2024", "11B", 3}, {"Q", "15-02-2024", "11", 0},
        {"Q", "29-02-2024", "13", 14},  // leap February: the span runs to the 29th
        {"Q", "28-02-2023", "12", 9},   {"Q", "28-02-2024", "12", 0},   // same month, another year
        {"M", "31-03-2024", "14", 30},  {"Q", "31-03-2024", "14", 0},   // the fortnight does not hold it
        {"M", "29-02-2024", "11A", 3},  {"M", "29-02-2024", "13", 14},
        {"Q", "15-04-2024", "11A", 0},  {"Q", "30-04-2024", "11A", 0},  {"M", "30-04-2024", "11B", 8},
        {"Q", "15-02-2024", "15", 0},   {"Q", "15-02-2024", "", 0}};
    for (const auto& c : cases) {
        company(c.type, c.payDate);
        EXPECT_DOUBLE_EQ(call("CALCULADIASINCAPAC", {text(c.kind)}).asDouble(), c.days)
            << c.type << " " << c.payDate << " " << c.kind;
    }
    company("Q", "15-02-2024");
    // Called for what it leaves in ATABLINC2, not for its result: an array of four entries,
    // although five rows were added.
    call("CALCULADIASINCAPAC", {text("11A")});
    rt::Value keys = app::var("ATABLINC2");
    ASSERT_TRUE(keys.isArray());
    EXPECT_EQ(call("LEN", {keys}).asInt64(), 4);
    EXPECT_EQ(currentEmployee(), "E01");
    // QNOVED is the alias of the novelty rows during the call and must be free again afterwards.
    EXPECT_FALSE(app::aliasInUse("QNOVED"));
}

// The base is divided by 30: 900000 gives 30000 a day, which class 13 gets whole and class 11 at
// two thirds, 20000. The minimum divided by 30 is a floor applied after that cut, so 1200000 lifts
// both classes to 40000. With no row of the class, 600000 gives 20000 and a minimum of 0 gives 0.
TEST_F(NoveltyFunctionTest, SickLeaveDailyValue) {
    addConcepts({{"A00", "", "SUELDO/2"}});
    addNovelties({{"11", dateOf(2024, 2, 1), dateOf(2024, 2, 10), 10, 3, 900000},
                  {"13", dateOf(2024, 2, 1), dateOf(2024, 2, 15), 15, 0, 900000}});
    openFor("E01");
    company("Q", "15-02-2024");
    const struct { double minimum; const char* cls; double value; } cases[] = {
        {0, "11", 20000}, {0, "13", 30000}, {1200000, "11", 40000}, {1200000, "13", 40000},
        {0, "12", 0},     {600000, "12", 20000}};   // none in the span: a day of the minimum
    for (const auto& c : cases) {
        app::setPublic("S_MINIMO", Value::number(c.minimum, 2));
        EXPECT_DOUBLE_EQ(call("VALDIAIBCINCAPAC", {text(c.cls)}).asDouble(), c.value) << c.minimum << " " << c.cls;
    }
}

TEST_F(NoveltyFunctionTest, MissingNoveltyTableIsReportedOncePerPosting) {
    // Removing a file that is not there is no error, so the test does not depend on whether the
    // fixture created it.
    std::filesystem::remove(rt::paths::resolve("EMP1\\NMVNOVED.TBL"));
    // The added 1 and 2 show that each formula carried on with 0 days after the table was found
    // missing, and they keep the two amounts apart.
    addConcepts({{"A20", "", "CALCULADIASINCAPAC('12') + 1"}, {"A21", "", "CALCULADIASINCAPAC('13') + 2"}});
    call("PERIODO");
    call("NOM0501");
    EXPECT_EQ(amount("E01", "A20"), 1);
    EXPECT_EQ(amount("E03", "A21"), 2);
    // Two formulas over several employees meet the missing table more than once, yet only one
    // message naming it may be shown.
    int reports = 0;
    for (const auto& s : port().shown())
        if (s.message.find("NOVED") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

class AveragedBaseTest : public NoveltyFunctionTest {
protected:
    // The employee is passed as an argument, so the one asked about may differ from the one that
    // is current.
    double base(const char* employee) { return call("PROMEDIBCLIQUID3333", {text(employee)}).asDouble(); }
};

// A month's H amounts are brought to 30 days. December is 2000 + 1000 over 30 days, 3000. February
// is 3600 over 20 - 5 = 15 days, 7200. The month in which the period starts is itself left out, so
// a start on 1 or 16 February sees December's 3000 and not February's figure.
TEST_F(AveragedBaseTest, MonthsWithoutWorkedDaysAreLeftOut) {
    app::setPublic("G_FECHA_INI", dateOf(2023, 1, 1));
    // The type V makes the function average the months; the next test leaves the type alone and
    // gets a single month.
    setEmployee("E01", {{"TIPOSLDO", text("V")}});
    addMonth("E01", 2023, 12, {{"H00", 2000}, {"H01", 1000}, {"H11", 30}});
    addMonth("E01", 2024, 1, {{"H00", 500}, {"H11", 0}});                      // no day worked
    addMonth("E01", 2024, 2, {{"H00", 3000}, {"H02", 600}, {"H11", 20}, {"HM0", 5}});   // 15 days: 7200
    addMonth("E02", 2024, 2, {{"H00", 900}, {"H11", 30}});
    openFor("E02");
    const struct { const char* periodStart; double value; } cases[] = {
        {"01-03-2024", 5100},   // (3000 + 7200) / 2: January and the months without rows are left out
        {"01-02-2024", 3000},   // December alone
        {"16-02-2024", 3000}};
    for (const auto& c : cases) {
        app::setPublic("DFECINIPER", text(c.periodStart));
        EXPECT_DOUBLE_EQ(base("E01"), c.value) << c.periodStart;
    }
    EXPECT_EQ(currentEmployee(), "E02");   // the caller's employee stays current
}

// January's 400 over 10 days becomes 400 / 10 * 30 = 1200. For a March period the answer is
// February's 300, not the average of 750. The period start is given here as a date, where the
// previous test gives it as text.
TEST_F(AveragedBaseTest, FixedSalaryTakesTheLastMonth) {
    app::setPublic("G_FECHA_INI", dateOf(2023, 1, 1));
    addMonth("E01", 2024, 1, {{"H00", 300}, {"H01", 100}, {"H11", 10}});
    addMonth("E01", 2024, 2, {{"H00", 300}, {"H11", 30}});
    openFor("E01");
    app::setPublic("DFECINIPER", dateOf(2024, 2, 1));
    EXPECT_DOUBLE_EQ(base("E01"), 1200);   // January: 400 over 10 days
    app::setPublic("DFECINIPER", dateOf(2024, 3, 16));
    EXPECT_DOUBLE_EQ(base("E01"), 300);
}

TEST_F(AveragedBaseTest, BeforeTheCompanyAndWithoutAnyMonth) {
    app::setPublic("G_FECHA_INI", dateOf(2024, 1, 15));
    // These three fields make up the base brought forward: 1000 + 200 + 50 = 1250.
    setEmployee("E01", {{"BASEPREST", num(1000)}, {"INGEXTIBC", num(200)}, {"INGOTRIBC", num(50)}});
    // Constant formulas, so that the last fallback can be added up by hand: 70 + 1500 + 40 + 2 =
    // 1612 for E03.
    addConcepts({{"H01", "", "40"}, {"H02", "", "2"}});
    addMonth("E03", 2024, 3, {{"H00", 70}});
    openFor("E01");
    app::setPublic("G_FECHA", text("31-03-2024"));
    app::setPublic("DFECINIPER", dateOf(2024, 1, 1));
    EXPECT_DOUBLE_EQ(base("E01"), 1250);   // December is before the company's start
    app::setPublic("DFECINIPER", dateOf(2024, 3, 1));
    EXPECT_DOUBLE_EQ(base("E01"), 1250);   // February has no worked days: the base brought forward
    // No month with a figure and nothing brought forward: the month's history, the salary and H01 + H02.
    EXPECT_DOUBLE_EQ(base("E03"), 70 + 1500 + 40 + 2);
    EXPECT_DOUBLE_EQ(base("E99"), 0);      // no such employee
}

// The script's module is compiled by COMPILA (here a stand-in that compiles with the
// run-time's compiler, or fails) and run with the employee's code.
class ProposedBaseTest : public NoveltyFunctionTest {
protected:
    void SetUp() override {
        NoveltyFunctionTest::SetUp();
        // The stream in script() does not create folders, so this one has to exist before a test
        // writes its source.
        std::filesystem::create_directories(folder() / "SCRIPTS");
        compiles = true;
        compileCalls = 0;
        // The lambda captures the fixture, so it reads compiles at the time of each call and a
        // test can switch to failure halfway through.
        compile = [this](const std::string& file) {
            ++compileCalls;
            std::string module, error;
            return compiles && file == "INCAPAC01.PRG" &&
                   script::compileModuleFile(rt::paths::resolve(".\\SCRIPTS\\INCAPAC01.PRG"), module, error);
        };
        script::registerScriptFunctions();
    }
    void script(const std::string& source) {
        // Truncating replaces the previous source, and the temporary stream closes at the end of
        // the statement, so the file is complete before it is compiled.
        std::ofstream(folder() / "SCRIPTS" / "INCAPAC01.PRG", std::ios::binary | std::ios::trunc) << source;
    }
    double proposed() { return app::novelties::proposedSickLeaveBase(text("E01"), compile).asDouble(); }

    bool compiles = true;
    int compileCalls = 0;
    // Handed over on each call to proposed(), so a test may replace it altogether, as the damaged
    // module case does.
    app::novelties::ScriptCompile compile;
};

TEST_F(ProposedBaseTest, TheScriptsResultWithItsTablesOpen) {
    // The result carries two answers: 1000 if the three tables are open while the script runs,
    // otherwise 1, and 234 more if it was given the code E01.
    script("FUNCTION Incapac01( cCod )\n"
           "RETURN IIF( Select('NMHISTRA') > 0 .AND. Select('NMCONCEP') > 0 .AND. Select('NMTRATRA') > 0, 1000, 1 ) + "
           "IIF( cCod == 'E01', 234, 0 )\n");
    call("DBSELECTAREA", {num(7)});
    EXPECT_DOUBLE_EQ(proposed(), 1234);
    EXPECT_EQ(compileCalls, 1);
    // This test never calls openFor, so the tables were closed before and must be closed again.
    for (const char* alias : {"NMHISTRA", "NMCONCEP", "NMTRATRA"}) EXPECT_FALSE(app::aliasInUse(alias)) << alias;
    EXPECT_EQ(call("SELECT").asInt64(), 7);   // the caller's area is current again
}

TEST_F(ProposedBaseTest, TablesTheCallerHasOpenAreLentAndGivenBackAsTheyWere) {
    addHistory("E01", "A01", dateOf(2024, 1, 1), dateOf(2024, 1, 15), 1500);
    addHistory("E02", "A01", dateOf(2024, 1, 1), dateOf(2024, 1, 15), 450);
    // A third row makes the bottom of the file differ from record 2, where the caller will stand,
    // so a pointer that was not put back shows.
    addHistory("E03", "A01", dateOf(2024, 1, 1), dateOf(2024, 1, 15), 750);
    openFor("E01");
    // The script moves the history the caller is reading.
    script("FUNCTION Incapac01( cCod )\n"
           "LOCAL nArea := Select()\n"
           "DbSelectArea( 'NMHISTRA' )\n"
           "OrdSetFocus( 0 )\n"
           "DbGoBottom()\n"
           "DbSelectArea( nArea )\n"
           "RETURN IIF( Select('NMHISTRA') > 0 .AND. Select('NMCONCEP') > 0 .AND. Select('NMTRATRA') > 0, 1000, 1 )\n");
    call("DBSELECTAREA", {text("NMHISTRA")});
    // The caller stands on order 2 and record 2; the script switches to order 0 and goes to the
    // bottom, and both have to be undone.
    call("ORDSETFOCUS", {num(2)});
    call("DBGOTO", {num(2)});
    call("DBSELECTAREA", {text("NMCTATRA")});
    size_t shown = port().shown().size();
    EXPECT_DOUBLE_EQ(proposed(), 1000);
    EXPECT_EQ(port().shown().size(), shown);   // nothing to tell
    for (const char* alias : {"NMHISTRA", "NMCONCEP", "NMTRATRA"}) EXPECT_TRUE(app::aliasInUse(alias)) << alias;
    EXPECT_EQ(currentEmployee(), "E01");
    call("DBSELECTAREA", {text("NMHISTRA")});
    EXPECT_EQ(call("INDEXORD").asInt64(), 2);
    EXPECT_EQ(call("RECNO").asInt64(), 2);
}

TEST_F(ProposedBaseTest, FailuresGiveZero) {
    size_t before = port().shown().size();
    script("FUNCTION Incapac01( cCod )\nRETURN 'mil'\n");
    EXPECT_DOUBLE_EQ(proposed(), 0);   // not a number
    compiles = false;
    // The first call left a compiled module behind; without removing it, this case could not tell
    // a failed compile from a run of the old module.
    std::filesystem::remove(folder() / "SCRIPTS" / "INCAPAC01.PCM");
    EXPECT_DOUBLE_EQ(proposed(), 0);   // did not compile
    EXPECT_EQ(port().shown().size(), before);   // COMPILA tells of its own failures
    // Compiled, but the module left behind is damaged.
    compile = [](const std::string&) {
        // The lambda captures nothing, so it cannot use folder() and finds the scripts folder
        // through the path resolver instead.
        std::ofstream(std::filesystem::path(rt::paths::resolve(".\\SCRIPTS")) / "INCAPAC01.PCM", std::ios::binary) << "NPCM??";
        return true;
    };
    EXPECT_DOUBLE_EQ(proposed(), 0);
    // Unlike the two failures above, this one is reported, and the message names the module file.
    EXPECT_TRUE(shownText("INCAPAC01.PCM"));
}

}  // namespace
