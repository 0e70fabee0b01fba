// The demo company's novelties: a sick leave, a suspension and a termination in the first
// period, the settled employee's status and settlement rows, severance advances and the shift
// table; and the menu reaching every novelty, loan and attendance screen.
#include <cmath>
#include <map>

#include "app/novelties/library.h"
#include "app/novelties/settlement.h"
#include "app/payroll/library.h"
#include "app/shell/calendar.h"
#include "runtime/lib/trim.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

using rt::Value;

// Relies on DemoFolderTest to build the demo from options() and to supply call, text and port; the
// tests then look at the result through the runtime's own table functions.
class DemoNoveltiesTest : public DemoFolderTest {
protected:
    // One company with ten employees: the tests find the company in DEMO1 and count ten records in
    // NMCTATRA.DBF. E000006, the sixth of them, is the settled one, so a smaller staff would break
    // the first test.
    app::demo::Options options() const override { return {1, 10}; }
    // A field of every row of a table, in record order.
    std::vector<std::string> column(const std::string& table, const char* field) {
        // Character fields lose their trailing padding, dates become yyyymmdd text through DTOS,
        // and values of other types become an empty string. A numeric column is therefore good for
        // counting rows but not for comparing values.
        std::vector<std::string> out;
        // Opens the table shared, in a new work area, with the default driver and the alias C.
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("C"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            Value v = call("FIELDGET", {call("FIELDPOS", {text(field)})});
            out.push_back(v.isString() ? rt::lib::rightTrimmed(v.str()) : v.isDate() ? call("DTOS", {v}).str() : "");
        }
        // Frees the alias C, which the next call needs again; several statements below call column
        // twice.
        call("DBCLOSEAREA");
        return out;
    }
};

TEST_F(DemoNoveltiesTest, TheCompanyHasNoveltiesASettledEmployeeAdvancesAndShifts) {
    // The classes come back in record order, so this also pins the order in which the three
    // novelties are stored.
    EXPECT_EQ(column("DEMO1\\NMVNOVED.TBL", "NOV_CLA"), (std::vector<std::string>{"11", "32", "21"}));
    // Two separate passes over the same table, so index i in both lists means the same record.
    std::vector<std::string> codes = column("DEMO1\\NMCTATRA.DBF", "CODTRA"), status = column("DEMO1\\NMCTATRA.DBF", "COND_EMP");
    // Fatal on purpose: the next lines index element 5, which a shorter list does not have.
    ASSERT_EQ(codes.size(), 10u);
    EXPECT_EQ(codes[5], "E000006");
    EXPECT_EQ(status[5], "L");
    EXPECT_EQ(column("DEMO1\\NMLIQUID.DBF", "CODTRA"), (std::vector<std::string>{"E000006"}));
    // The settlement row holds A in COND_ANT while the employee's own COND_EMP has become L.
    EXPECT_EQ(column("DEMO1\\NMLIQUID.DBF", "COND_ANT"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(column("DEMO1\\NMHISLIQ.DBF", "CODTRA"), (std::vector<std::string>{"E000006"}));
    EXPECT_EQ(column("DEMO1\\NMVCESAN.TBL", "RESOLUC").size(), 2u);
    EXPECT_FALSE(column("DEMO1\\NMPRESTM.DBF", "CODTRA").empty());
    std::vector<std::string> shifts = column("DEMO1\\NMTURNOS.DBF", "TURNO"), from = column("DEMO1\\NMTURNOS.DBF", "DE");
    // Stops the test before back() and from[0] could touch an empty list.
    ASSERT_EQ(shifts.size(), 99u);
    EXPECT_EQ(shifts.back(), "99");
    EXPECT_EQ(from[0], "08:00");
    EXPECT_EQ(column("DEMO1\\NMCTATRA.DBF", "TURNO")[0], "01");
}

// A demo employee settled by the settlement routine over the demo's constants: each
// contribution is its rate (a fraction) of the month's base, and the severance interest is at
// most a year's rate (12 times the monthly one) of the severance accrued.
TEST_F(DemoNoveltiesTest, ASettlementChargesEachContributionAtItsRateOfTheBase) {
    // The three registrations come first because PUTINIFIN, INICONST and PERIODO are later called
    // by name through the runtime.
    app::payroll::registerPayrollDateFunctions();
    app::payroll::registerPayrollEngineFunctions();
    app::novelties::registerNoveltyEngineFunctions();
    // The year is taken from the runtime's clock and used for all the dates below, so the period
    // start (1 January), the period date (15 January) and the termination (12 January) stay
    // consistent in whatever year the test runs.
    const int year = static_cast<int>(call("YEAR", {call("DATE")}).asInt64());
    app::setPublic("G_TIPONOM", text("Q"));
    app::setPublic("G_FECHA", text("15-01-" + std::to_string(year)));
    // A real date made by STOD from yyyymmdd, unlike G_FECHA above, which is dd-mm-yyyy text.
    app::setPublic("G_FECHA_INI", call("STOD", {text(std::to_string(year) + "0101")}));
    app::setPublic("G_REDONDEO", Value::logical(true));
    app::setPublic("G_ACTSAL", Value::logical(false));
    app::setPublic("REV_ACTUAL", Value::logical(false));
    // Starts as a failure value, so the later check for Stored passes only if settleTermination
    // returned it.
    app::novelties::SettlementOutcome outcome = app::novelties::SettlementOutcome::NotOpened;
    try {
        for (const char* fn : {"PUTINIFIN", "INICONST", "PERIODO"}) call(fn);
        outcome = app::novelties::settleTermination({"E000002", app::dayOf(year, 1, 12), 0});
    } catch (...) {
        // When the routines throw, the dialogs they had shown are reported as failures to explain
        // the cause, and the exception then goes on.
        for (const app::ui::Shown& s : port().shown()) ADD_FAILURE() << s.kind << ": " << s.title << ": " << s.message;
        throw;
    }
    ASSERT_EQ(outcome, app::novelties::SettlementOutcome::Stored);
    // Fields that were not read come out of this map as 0. If the employee had several rows, the
    // last one would win.
    std::map<std::string, double> row;
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMHISLIQ.DBF"), text("H"), Value::logical(true)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        if (rt::lib::rightTrimmed(call("FIELDGET", {call("FIELDPOS", {text("CODTRA")})}).str()) == "E000002")
            for (const char* f : {"SLDIBC_MES", "DED_TR_EPS", "DED_PA_EPS", "DED_TR_PNS", "DED_PA_PNS", "VR_CJCMPS",
                                  "VR_RGSPRF", "VR_SENA", "VR_ICBF", "VR_CESAN", "VR_INTCES", "SUELDO"})
                row[f] = call("FIELDGET", {call("FIELDPOS", {text(f)})}).asDouble();
    call("DBCLOSEAREA");
    const double ibc = row["SLDIBC_MES"];
    // A missing row leaves both sides at 0, and 0 > 0 fails here. Without this stop the rate
    // checks below would pass on zeros, since the rounded share of 0 is 0.
    ASSERT_GT(ibc, row["SUELDO"] / 30) << "the base holds at least a day of salary";
    const struct {
        const char* field;
        double rate;
    } shares[] = {{"DED_TR_EPS", 0.04}, {"DED_PA_EPS", 0.085}, {"DED_TR_PNS", 0.04}, {"DED_PA_PNS", 0.12},
                  {"VR_CJCMPS", 0.04},  {"VR_RGSPRF", 0.00522}, {"VR_SENA", 0.02},   {"VR_ICBF", 0.03}};
    // Shares are rounded to whole units: a base of 1,234,567 at 0.085 gives 104,938.195, stored as
    // 104,938.
    for (const auto& sh : shares) EXPECT_DOUBLE_EQ(row[sh.field], std::round(ibc * sh.rate)) << sh.field << " of " << ibc;
    // Sums the employee's severance advances, which are added to VR_CESAN to get the amount that
    // bounds the interest.
    double advances = 0;
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMVCESAN.TBL"), text("C"), Value::logical(true)});
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
        if (rt::lib::rightTrimmed(call("FIELDGET", {call("FIELDPOS", {text("CODTRA")})}).str()) == "E000002")
            advances += call("FIELDGET", {call("FIELDPOS", {text("ANT_CES")})}).asDouble();
    call("DBCLOSEAREA");
    EXPECT_GT(row["VR_CESAN"], 0);
    EXPECT_GT(row["VR_INTCES"], 0);
    // Monthly 0.01 times 12 is 0.12: severance of 100,000 with advances of 50,000 allows 18,000,
    // plus 1 for rounding.
    EXPECT_LE(row["VR_INTCES"], std::round((row["VR_CESAN"] + advances) * 12 * 0.01) + 1)
        << "severance " << row["VR_CESAN"] << ", advances " << advances;
}

TEST_F(DemoNoveltiesTest, TheMenuReachesEveryNoveltyScreen) {
    // The menu file is opened as a table like the others, despite its extension.
    std::vector<std::string> actions = column("nmMenu.ini", "ACTION");
    for (const char* fn : {"MOV_NOVED", "ANTICCESAN", "PRESTAMOS", "NOM0306", "DEFTURNOS", "IMPDTSELECT", "BORRDTSHORS",
                           "INFCNTRHRS"}) {
        bool found = false;
        // The search includes the parentheses, so an action whose name merely begins with fn does
        // not count. The text may stand anywhere in the action.
        for (const std::string& a : actions) found = found || a.find(std::string(fn) + "()") != std::string::npos;
        EXPECT_TRUE(found) << fn;
    }
}

}  // namespace
}  // namespace apptest
