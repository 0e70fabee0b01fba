// The vacation functions: the new balance for each shape of the vacation rows, the writes a
// posting makes and the reversal undoes exactly, the previous-vacation question asked of an
// operator and answered alone in automatic mode, a busy vacation table or employee row
// stopping the posting cleanly, NO_VACAC and CHECKVACAC.
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/uitext.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::textVar;

// One vacation row without its employee; setVacations adds the code and stores both day counts
// with two decimals. The row closes its service period only when the days used reach the days
// earned, so a case sets `earned` and `used` together.
struct VacationRow {
    Value taken, serviceFrom, serviceTo;   // FECHNOV, PERDESDE, PERHASTA
    double earned, used;                   // DAYACUM, DAYUSAD
};

// Every test starts with an existing but empty vacation table, two employees and the period 1-15
// January 2024. E01 has 20 days accrued and a last vacation date equal to kServiceFrom; E02 has 10
// days and, unless a test adds some, no vacation rows, so the two take different paths through the
// same formula.
class VacationTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        const app::tables::TableDef* vac = app::tables::findTable("nmvVacac.tbl");
        ASSERT_NE(vac, nullptr);
        // The structure comes from the program's own table definition, so the tests run on the
        // columns it declares and not on a copy kept here. The table must exist before it can be
        // indexed.
        call("DBCREATE", {text("EMP1\\nmvVacac.tbl"), app::tables::structureOf(*vac)});
        indexTable(*vac);
        addEmployeeWithVacations("E01", 20, dateOf(2022, 1, 1));
        addEmployeeWithVacations("E02", 10, dateOf(2023, 3, 1));
        // Formulas called directly by a test, with no PERIODO before them, find the period in
        // these two public variables.
        app::setPublic("DFECINIPER", dateOf(2024, 1, 1));
        app::setPublic("DFECFINPER", dateOf(2024, 1, 15));
    }

    void addEmployeeWithVacations(const std::string& code, double accrued, Value lastVacation) {
        addRows("NMCTATRA.DBF",
                {{{"CODTRA", text(code)}, {"SUELDO", Value::number(1000, 2)}, {"FECHA_ING", dateOf(2022, 1, 1)},
                  {"DIASACVC", Value::number(accrued, 2)}, {"FVAC_ANT", lastVacation}}},
                {"NMCTTRX1.CDX", "NMCTTRX2.CDX", "NMCTTRX3.CDX", "NMCTTRX4.CDX"});
    }
    // Replaces the contents of the whole table, not just the rows of `employee`: a second call for
    // another employee would drop the first one's rows. An empty list leaves the table empty.
    void setVacations(const std::string& employee, const std::vector<VacationRow>& rows) {
        // The last argument asks for exclusive use, which a zap needs, so this must run before a
        // test holds the table open elsewhere. The index is attached before the zap so that its
        // keys go together with the rows.
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\nmvVacac.tbl"), text("Z"), Value::logical(false)});
        call("ORDLISTADD", {text("EMP1\\nmvVacac.cdx")});
        call("__DBZAP");
        call("DBCLOSEAREA");
        std::vector<std::vector<std::pair<std::string, Value>>> r;
        for (const VacationRow& v : rows)
            r.push_back({{"CODTRA", text(employee)}, {"FECHNOV", v.taken}, {"PERDESDE", v.serviceFrom},
                         {"PERHASTA", v.serviceTo}, {"DAYACUM", Value::number(v.earned, 2)},
                         {"DAYUSAD", Value::number(v.used, 2)}});
        addRows("nmvVacac.tbl", r, {"nmvVacac.cdx"});
    }
    // Reads the stored value through a second, shared opening under its own alias, so it works
    // while NMCTATRA is open and leaves that area's record where it was. An unknown code gives an
    // empty Value.
    Value employeeField(const std::string& code, const char* field) {
        Value r;
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("EF"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (rt::upperName(call("FIELDGET", {num(1)}).str()) == code)
                r = call("FIELDGET", {call("FIELDPOS", {text(field)})});
        call("DBCLOSEAREA");
        return r;
    }
    // The employee current in NMCTATRA, as a formula sees it.
    void onEmployee(const std::string& code) {
        // The table is opened on the first call only; later calls just move to another employee.
        // It is selected again each time because the helpers above change the current area. A
        // failed assertion here ends this helper, not the test that called it.
        if (!app::Table::byAlias("NMCTATRA").isOpen()) {
            ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
        }
        call("DBSELECTAREA", {text("NMCTATRA")});
        ASSERT_TRUE(call("DBSEEK", {text(code)}).asLogical());
    }
    // Plays another user of the table. It selects area 20 by number and opens there (the first
    // argument asks for no new area), so a test releases the table by selecting 20 and closing it.
    // Area 20 stays selected, so onEmployee must follow before a formula is called.
    void holdVacationTable() {
        call("DBSELECTAREA", {num(20)});
        ASSERT_TRUE(call("DBUSEAREA", {Value::logical(false), Value(), text("EMP1\\nmvVacac.tbl"), text("OTRA"),
                                       Value::logical(true)})
                        .asLogical());
    }
    // The vacation rows are added to the employee lines under a prefix, so one comparison of two
    // states also covers the vacation table.
    State fullState() {
        State s = state();
        for (const std::string& row : rowsOf("nmvVacac.tbl")) s.employees.push_back("VAC " + row);
        return s;
    }
};

// From 1 January to 30 December there are twelve months of 30 days, 360 in all, and the cases
// expect this to count as a whole year; to 30 November there are 330, which does not. The posting
// then moves FVAC_ANT to the day after the period's end, 31 December.
const Value kServiceFrom = dateOf(2022, 1, 1), kWholeYearEnd = dateOf(2022, 12, 30), kShortEnd = dateOf(2022, 11, 30);

// The balance a posting of 1-15 January 2024 would leave for E01 (20 days accrued), given its
// vacation rows: the days taken unless a service period of whole years closes, in which case
// the accrued days less the days used and lost plus the 0.625 days the fortnight earns.
TEST_F(VacationTest, NewBalanceForEachShapeOfTheVacationRows) {
    struct Case {
        const char* what;
        std::vector<VacationRow> rows;
        double daysOffVariation;
        double expected;
    };
    // The fortnight's 0.625 equals 15 × 15 / 360, and 48 days off cost 48 × 15 / 360 = 2, which
    // leaves 3.625. The earlier row still helps to close the year (8 + 7 of 15 days), but only the
    // 7 days taken inside the posted period are subtracted: 13.625. With the row of 20 January
    // left out, 10 of 15 days are used, the year stays open and the plain 15 comes back.
    const Case cases[] = {
        {"no vacation rows", {}, 0, 15},
        {"whole year, every day used", {{dateOf(2024, 1, 8), kServiceFrom, kWholeYearEnd, 15, 15}}, 0, 20 - 15 + 0.625},
        {"service period short of a year", {{dateOf(2024, 1, 8), kServiceFrom, kShortEnd, 15, 15}}, 0, 15},
        {"days left to use", {{dateOf(2024, 1, 8), kServiceFrom, kWholeYearEnd, 15, 10}}, 0, 15},
        {"two rows in the period",
         {{dateOf(2024, 1, 2), kServiceFrom, kWholeYearEnd, 15, 8}, {dateOf(2024, 1, 9), kServiceFrom, kWholeYearEnd, 15, 7}},
         0,
         20 - 15 + 0.625},
        {"an earlier row outside the period",
         {{dateOf(2023, 12, 20), kServiceFrom, kWholeYearEnd, 15, 8}, {dateOf(2024, 1, 9), kServiceFrom, kWholeYearEnd, 15, 7}},
         0,
         20 - 7 + 0.625},
        {"48 days off lose 2", {{dateOf(2024, 1, 8), kServiceFrom, kWholeYearEnd, 15, 15}}, 48, 20 - 15 - 2 + 0.625},
        {"a row taken after the payroll date",
         {{dateOf(2024, 1, 8), kServiceFrom, kWholeYearEnd, 15, 10}, {dateOf(2024, 1, 20), kServiceFrom, kWholeYearEnd, 15, 5}},
         0,
         15},
    };
    // The loop zaps this table, which needs exclusive use, hence "E" where the other openings here
    // use "S".
    ASSERT_TRUE(app::openTable("NMTRATRA", "EMP1\\NMTRATRA.DBF", "E", {"EMP1\\NMTRTRX1.CDX"}));
    for (const Case& c : cases) {
        // Each case starts without variations; otherwise the D10 row of the 48-day case would
        // remain for the case after it.
        call("DBSELECTAREA", {text("NMTRATRA")});
        call("__DBZAP");
        if (c.daysOffVariation != 0) {
            call("DBAPPEND");
            call("FIELDPUT", {call("FIELDPOS", {text("CODTRA")}), text("E01")});
            call("FIELDPUT", {call("FIELDPOS", {text("CODCON")}), text("D10")});
            call("FIELDPUT", {call("FIELDPOS", {text("CORTE")}), dateOf(2024, 1, 15)});
            call("FIELDPUT", {call("FIELDPOS", {text("IMPORTE1")}), Value::number(c.daysOffVariation, 2)});
            call("DBCOMMIT");
        }
        // The employee is selected last because replacing the vacation rows opens and closes
        // another area, and the functions work on the current NMCTATRA record.
        setVacations("E01", c.rows);
        onEmployee("E01");
        // ACTUCAMPACVC gives the new balance, while ACTUALVC hands back the days it was given, 15,
        // whatever the rows are. Both must return with NMCTATRA selected and the vacation table
        // closed, since a formula goes on reading the employee afterwards.
        EXPECT_NEAR(call("ACTUCAMPACVC", {text("15"), text("DIASACVC")}).asDouble(), c.expected, 1e-9) << c.what;
        EXPECT_NEAR(call("ACTUALVC", {text("15"), text("DIASACVC")}).asDouble(), 15, 1e-9) << c.what;
        EXPECT_EQ(call("SELECT").asInt64(), call("SELECT", {text("NMCTATRA")}).asInt64());
        EXPECT_FALSE(app::Table::byAlias("VACAC").isOpen()) << c.what;
    }
    // Days not worked in the service period and in the posted period where the next one began.
    call("DBSELECTAREA", {text("NMTRATRA")});
    call("__DBZAP");
    setVacations("E01", {{dateOf(2024, 1, 8), kServiceFrom, kWholeYearEnd, 15, 15}});
    // The same 48 days as in the D10 case, now from history in two halves of 24. The first lies
    // inside the service period; the second runs to 31 December, one day past its end, and counts
    // through the NMFECNOM period added below, which contains that day. The loss is again 2.
    addRows("NMHISTRA.DBF",
            {{{"CODTRA", text("E01")}, {"CODCON", text("H10")}, {"DESDE", dateOf(2022, 3, 1)}, {"HASTA", dateOf(2022, 3, 15)},
              {"IMPORTE", Value::number(24, 2)}},
             {{"CODTRA", text("E01")}, {"CODCON", text("H10")}, {"DESDE", dateOf(2022, 12, 16)}, {"HASTA", dateOf(2022, 12, 31)},
              {"IMPORTE", Value::number(24, 2)}}},
            {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    addRows("NMFECNOM.DBF", {{{"FECHA_DES", dateOf(2022, 12, 16)}, {"FECHA_HAS", dateOf(2022, 12, 31)}}}, {"NMFENOX1.CDX"});
    ASSERT_TRUE(app::openTable("NMHISTRA", "EMP1\\NMHISTRA.DBF", "S", {"EMP1\\NMHITRX1.CDX"}));
    onEmployee("E01");
    EXPECT_NEAR(call("ACTUCAMPACVC", {text("15"), text("DIASACVC")}).asDouble(), 20 - 15 - 2 + 0.625, 1e-9);
    EXPECT_FALSE(app::Table::byAlias("NMFECNOM").isOpen());

    // Outside a posting nothing is written.
    EXPECT_DOUBLE_EQ(employeeField("E01", "DIASACVC").asDouble(), 20);
    EXPECT_EQ(employeeField("E01", "FVAC_ANT").julian(), dateOf(2022, 1, 1).julian());
    // A number given as text is rounded to three decimals: 2.34567 becomes 2.346.
    EXPECT_EQ(call("ACTUALVC", {text("2.34567"), text("DIASACVC")}).decimals(), 3);
    EXPECT_DOUBLE_EQ(call("ACTUALVC", {text("2.34567"), text("DIASACVC")}).asDouble(), 2.346);
}

TEST_F(VacationTest, PostingWritesTheBalancesAndTheReversalPutsThemBack) {
    setVacations("E01", {{dateOf(2024, 1, 8), kServiceFrom, kWholeYearEnd, 15, 15}});
    // H20 has no condition, so it runs for both employees. E01 closes a year and gets 20 - 15 +
    // 0.625 = 5.625; E02 has no vacation rows and gets 10 - 15 = -5, so a balance may go below
    // zero.
    addConcepts({{"A01", "", "SUELDO/2"}, {"H20", "", "ACTUALVC('15','DIASACVC')"}});
    call("PERIODO");
    // Taken after PERIODO, so that only what the posting changes has to be undone.
    State before = fullState();
    call("NOM0501");
    EXPECT_EQ(amount("E01", "H20"), 15);
    // The field keeps two decimals, so the tolerance accepts 5.62 as well as 5.63.
    EXPECT_NEAR(employeeField("E01", "DIASACVC").asDouble(), 5.625, 0.006);
    EXPECT_EQ(employeeField("E01", "FVAC_ANT").julian(), dateOf(2022, 12, 31).julian());
    EXPECT_DOUBLE_EQ(employeeField("E02", "DIASACVC").asDouble(), -5);
    std::vector<std::string> vac = rowsOf("nmvVacac.tbl");
    ASSERT_EQ(vac.size(), 1u);
    EXPECT_NE(vac[0].find("|20.00|01-01-2022|"), std::string::npos) << vac[0];   // ANTDIAACVC, ANTFVACANT
    call("NOM0502");
    EXPECT_EQ(fullState(), before);
    // The reversal leaves no table of its own open: the period posts again alike.
    call("NOM0501");
    // One row with a blank mark means a single, complete posting; a posting that stopped shows "I"
    // there in the tests below.
    EXPECT_EQ(rowsOf("NMFECNOM.DBF"), std::vector<std::string>{"01-01-2024|15-01-2024| |"});
    EXPECT_EQ(employeeField("E01", "FVAC_ANT").julian(), dateOf(2022, 12, 31).julian());
}

TEST_F(VacationTest, ThePreviousVacationQuestionIsAskedOnlyOfAnOperator) {
    const Value newDate = dateOf(2023, 12, 31);
    automatic(false);
    onEmployee("E01");
    // Counting from here separates this question from messages shown earlier. Answers are button
    // numbers from 1, so 1 is "No" and 2 is "Sí".
    size_t shown = port().shown().size();
    port().answer(1);   // "No"
    EXPECT_EQ(call("ACCTATRAVC", {text("31-12-2023")}).asInt64(), 0);
    ASSERT_EQ(port().shown().size(), shown + 1);
    EXPECT_EQ(port().last().title, rt::uiText<u8"Atención">);
    EXPECT_EQ(port().last().message, "Desea actualizar campo FVac_Ant,\n\"Fecha Vacaciones Anteriores\" ?");
    EXPECT_EQ(port().last().buttons, (std::vector<std::string>{"  &No  ", rt::uiText<u8"  &Sí  ">}));
    EXPECT_EQ(employeeField("E01", "FVAC_ANT").julian(), dateOf(2022, 1, 1).julian());
    port().answer(2);   // "Sí"
    // The date is accepted as a Value here and as text above.
    call("ACCTATRAVC", {newDate});
    EXPECT_EQ(port().shown().size(), shown + 2);
    EXPECT_EQ(employeeField("E01", "FVAC_ANT").julian(), newDate.julian());
    call("DBCLOSEALL");

    // In automatic mode the posting asks nothing, writes, and the reversal undoes the write.
    automatic(true);
    // The condition limits the write to E02, and the formula serves only for its effect: no H21
    // amount comes of it.
    addConcepts({{"A01", "", "SUELDO/2"}, {"H21", "TRIM(CODTRA)=='E02'", "ACCTATRAVC('31-12-2023')"}});
    call("PERIODO");
    State before = fullState();
    size_t shownBefore = port().shown().size();
    call("NOM0501");
    // Other messages may appear during a posting; only those of kind "choose" would wait for an
    // operator.
    for (size_t i = shownBefore; i < port().shown().size(); ++i) EXPECT_NE(port().shown()[i].kind, "choose");
    EXPECT_EQ(employeeField("E02", "FVAC_ANT").julian(), newDate.julian());
    EXPECT_FALSE(amount("E02", "H21"));
    call("NOM0502");
    EXPECT_EQ(fullState(), before);
}

TEST_F(VacationTest, ABusyVacationTableAsksTheOperatorAndStopsAnAutomaticPosting) {
    setVacations("E01", {{dateOf(2024, 1, 8), kServiceFrom, kWholeYearEnd, 15, 15}});
    holdVacationTable();
    automatic(false);
    onEmployee("E01");
    port().answer(2);   // do not retry
    // Even when the operator gives up on the table, the formula still gets its 15 days.
    EXPECT_DOUBLE_EQ(call("ACTUALVC", {text("15"), text("DIASACVC")}).asDouble(), 15);
    EXPECT_EQ(port().last().message, rt::uiText<u8"FICHERO nmvVacac NO ESTA DISPONIBLE. ¿ Desea reintentar ?">);
    app::closeTable("NMCTATRA");

    automatic(true);
    addConcepts({{"A01", "", "SUELDO/2"}, {"H20", "", "ACTUALVC('15','DIASACVC')"}});
    call("PERIODO");
    State before = fullState();
    size_t questions = port().shown().size();
    call("NOM0501");
    EXPECT_TRUE(shownText(rt::uiText<u8"Actualización incompleta. Ud. debe cancelar actualización.">));
    EXPECT_EQ(rowsOf("NMFECNOM.DBF"), std::vector<std::string>{"01-01-2024|15-01-2024|I|"});
    for (size_t i = questions; i < port().shown().size(); ++i) EXPECT_NE(port().shown()[i].kind, "choose");
    EXPECT_DOUBLE_EQ(employeeField("E01", "DIASACVC").asDouble(), 20);
    // Closing area 20 frees the vacation table, so the reversal of the incomplete posting runs
    // with nothing held.
    call("DBSELECTAREA", {num(20)});
    call("DBCLOSEAREA");
    call("NOM0502");
    EXPECT_EQ(fullState(), before);
}

TEST_F(VacationTest, ALockedEmployeeRowStopsAnAutomaticPostingCleanly) {
    setVacations("E01", {{dateOf(2024, 1, 8), kServiceFrom, kWholeYearEnd, 15, 15}});
    addConcepts({{"A01", "", "SUELDO/2"}, {"H20", "", "ACTUALVC('15','DIASACVC')"}});
    call("PERIODO");
    State before = fullState();
    // The second opening has no index and stands on the first record, E01's, so that is the row
    // RLOCK takes. The lock belongs to area 20 and lasts until that area is closed, before the
    // reversal.
    call("DBSELECTAREA", {num(20)});
    ASSERT_TRUE(call("DBUSEAREA", {Value::logical(false), Value(), text("EMP1\\NMCTATRA.DBF"), text("OTRA"),
                                   Value::logical(true)})
                    .asLogical());
    ASSERT_TRUE(call("RLOCK").asLogical());   // another screen holds E01's row
    call("NOM0501");
    EXPECT_TRUE(shownText(rt::uiText<u8"Actualización incompleta.">));
    EXPECT_EQ(rowsOf("NMFECNOM.DBF"), std::vector<std::string>{"01-01-2024|15-01-2024|I|"});
    call("DBSELECTAREA", {num(20)});
    call("DBCLOSEAREA");
    call("NOM0502");
    EXPECT_EQ(fullState(), before);
}

TEST_F(VacationTest, NoVacacComparesTheVacationDaysWithThePeriod) {
    // The period has 15 days: 14 vacation days fall short of it and give true, 15 fill it and give
    // false.
    addConcepts({{"HV8", "", "IIF(TRIM(CODTRA)=='E01', 14, 15)"}});
    ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
    onEmployee("E01");
    EXPECT_TRUE(call("NO_VACAC").asLogical());
    onEmployee("E02");
    EXPECT_FALSE(call("NO_VACAC").asLogical());
}

TEST_F(VacationTest, CheckVacacFindsAOneDayWholePeriodVacation) {
    const app::tables::TableDef* nov = app::tables::findTable("nmvNoved.tbl");
    ASSERT_NE(nov, nullptr);
    call("DBCREATE", {text("EMP1\\nmvNoved.tbl"), app::tables::structureOf(*nov)});
    // Rows pile up from call to call, so each expectation also sees the earlier ones. The result
    // turns from 2 to 1 only with the third row, the first that has both class "51" and the
    // whole-period mark.
    auto novelty = [&](const char* cls, Value start, Value repeated, const char* month, bool whole) {
        addRows("nmvNoved.tbl",
                {{{"CODTRA", text("E01")}, {"NOV_TIP", text("5")}, {"NOV_CLA", text(cls)}, {"FEC_INI", start},
                  {"FEC_FIN", repeated}, {"MES", text(month)}, {"LINCPARFVC", Value::logical(whole)}}},
                {});
    };
    novelty("51", dateOf(2024, 1, 10), dateOf(2024, 1, 10), "01", false);
    onEmployee("E01");
    EXPECT_EQ(call("CHECKVACAC", {dateOf(2024, 1, 1), dateOf(2024, 1, 15)}).asInt64(), 2);   // not the whole period
    novelty("52", dateOf(2024, 1, 11), dateOf(2024, 1, 11), "01", true);
    EXPECT_EQ(call("CHECKVACAC", {dateOf(2024, 1, 1), dateOf(2024, 1, 15)}).asInt64(), 2);   // vacation paid in money
    novelty("51", dateOf(2024, 1, 12), dateOf(2024, 1, 12), "01", true);
    EXPECT_EQ(call("CHECKVACAC", {dateOf(2024, 1, 1), dateOf(2024, 1, 15)}).asInt64(), 1);
    EXPECT_EQ(call("CHECKVACAC", {text("01-01-2024"), text("11-01-2024")}).asInt64(), 2);     // after the range
    EXPECT_EQ(call("CHECKVACAC", {dateOf(2024, 2, 1), dateOf(2024, 2, 15)}).asInt64(), 2);   // another month
    onEmployee("E02");
    EXPECT_EQ(call("CHECKVACAC", {dateOf(2024, 1, 1), dateOf(2024, 1, 15)}).asInt64(), 2);
    EXPECT_FALSE(app::Table::byAlias("NOVEDAD").isOpen());
}

// HV8 reads vacation days from the novelty table through TABLA2; a novelty that runs to the
// end of a period ending on its month's last day is counted in a month of 30 days.
TEST_F(VacationTest, Tabla2CountsHv8NoveltyDaysInMonthsOf30) {
    const app::tables::TableDef* nov = app::tables::findTable("nmvNoved.tbl");
    ASSERT_NE(nov, nullptr);
    call("DBCREATE", {text("EMP1\\nmvNoved.tbl"), app::tables::structureOf(*nov)});
    // The employee code serves as the name of the case, and each row holds 16 days, so a result
    // shows the correction directly.
    auto novelty = [&](const char* code, Value to, const char* month, const char* year) {
        addRows("nmvNoved.tbl",
                {{{"CODTRA", text(code)}, {"HASTA", to}, {"MES", text(month)}, {"ANIO", text(year)},
                  {"DIAS_ACU", Value::number(16, 0)}}},
                {});
    };
    novelty("J24", dateOf(2024, 1, 31), "01", "2024");
    novelty("F23", dateOf(2023, 2, 28), "02", "2023");
    novelty("F24", dateOf(2024, 2, 29), "02", "2024");
    novelty("A24", dateOf(2024, 4, 30), "04", "2024");
    novelty("S24", dateOf(2024, 1, 20), "01", "2024");
    addConcepts({{"A01", "", "SUELDO/2"}, {"HV8", "", "TABLA2('NOVED', TRIM(CODTRA), 'DIAS_ACU', 'CODTRA')"}});
    ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
    struct Case {
        const char* novelty;
        Value periodEnd;
        const char* code;
        double expected;
    };
    // The correction is 30 less the month's last day: 16 - 1 = 15 for January, 16 + 2 = 18 for
    // February 2023, 16 + 1 = 17 for February 2024, and none for April.
    const Case cases[] = {
        {"J24", dateOf(2024, 1, 31), "HV8", 15},   // a 31-day month
        {"J24", dateOf(2024, 1, 31), "A01", 16},   // another concept reads the days as they are
        {"J24", dateOf(2024, 1, 15), "HV8", 16},   // the period does not end the month
        {"S24", dateOf(2024, 1, 31), "HV8", 16},   // the novelty ends before the period
        {"F23", dateOf(2023, 2, 28), "HV8", 18},   // February of a common year
        {"F24", dateOf(2024, 2, 29), "HV8", 17},   // of a leap year
        {"A24", dateOf(2024, 4, 30), "HV8", 16},   // a 30-day month
    };
    for (const Case& c : cases) {
        // Only the end of the period changes; DFECINIPER keeps the 1 January 2024 of SetUp in
        // every case.
        app::setPublic("DFECFINPER", c.periodEnd);
        // The current NMCONCEP record tells TABLA2 which concept is being worked out, so seeking
        // A01 instead of HV8 is enough to get the days uncorrected.
        call("DBSELECTAREA", {text("NMCONCEP")});
        ASSERT_TRUE(call("DBSEEK", {text(c.code)}).asLogical());
        EXPECT_DOUBLE_EQ(call("TABLA2", {text("NOVED"), text(c.novelty), text("DIAS_ACU"), text("CODTRA")}).asDouble(),
                         c.expected)
            << c.novelty << " " << c.code;
    }
}

}  // namespace
