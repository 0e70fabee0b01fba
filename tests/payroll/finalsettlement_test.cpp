// The settlement of a terminated employee worked out by hand: the settlement row and every
// field of its detail for a year to date, a February hire with days not worked, advances
// around a year end, a variable pay, a salary above four minimums; the transport allowance's
// threshold, the withholding's cap and fixed rate, an integral salary, a change of the date,
// one settlement per store, a row held by another terminal; the day counts; the vacation
// base over a month without days, and the period start it gives back.
#include <array>
#include <filesystem>

#include "app/novelties/novelties.h"
#include "app/novelties/settlement.h"
#include "app/novelties/settlementfigures.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/error.h"
#include "tests/app/holder_child.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::novelties::SettlementOutcome;
using app::novelties::Termination;

Value money(double d) { return Value::number(d, 2); }
std::string shown(const Value& v) { return v.isDate() ? app::payDateText(v.julian()) : std::string("?"); }

// The detail row's amounts, in the table's order.
constexpr std::array<const char*, 33> kDetailFields = {
    "SUELDO",     "SUB_TRANSP", "SLDIBC_MES", "SLDO_PER",   "S_TRNS_MES", "COMIS_PER",  "COMIS_MES",
    "HOREXT_PER", "HOREXT_MES", "OTROS_PER",  "OTROS_MES",  "PROM_CESAN", "PROM_PRIMA", "PROM_VACAC",
    "PRM_HE_AA",  "PRM_OI_AA",  "DED_SIND",   "DED_OTROS",  "DED_TR_EPS", "DED_PA_EPS", "DED_TR_PNS",
    "DED_PA_PNS", "DED_RTF",    "DED_FDO",    "DSNTRB_PER", "DSNTRB_MES", "VR_CESAN",   "VR_CJCMPS",
    "VR_INTCES",  "VR_RGSPRF",  "VR_SENA",    "VR_ICBF",    "VR_PRESTM"};
using Detail = std::array<double, kDetailFields.size()>;

class FinalSettlement : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const app::tables::TableDef& t : app::novelties::noveltyTables())
            if (t.file == "nmvCesan.tbl" || t.file == "NMHISLIQ.DBF" || t.file == "NMPRESTM.DBF" || t.file == "NMLIQUID.DBF")
                makeTable(t);
        call("DBCREATE", {text("EMP1\\NMVRETFT.TBL"), Value::array({fieldOf("BASICO", "N", 12, 2),
                                                                    fieldOf("PORCENTAJE", "N", 8, 4),
                                                                    fieldOf("VALOR", "N", 12, 2)})});
        addRows("NMVRETFT.TBL",
                {{{"BASICO", money(0)}, {"PORCENTAJE", money(0)}, {"VALOR", money(0)}},
                 {{"BASICO", money(95)}, {"PORCENTAJE", Value::number(0.19, 4)}, {"VALOR", money(0)}},
                 {{"BASICO", money(150)}, {"PORCENTAJE", Value::number(0.28, 4)}, {"VALOR", money(10)}}},
                {});
        const std::pair<const char*, double> constants[] = {
            {"S_MINIMO", 1300000}, {"SUB_TRANS", 162000}, {"VALOR_UVT", 47065}, {"INT_CESANT", 0.01},
            {"APPAARP", 0.00522},  {"APPACJAC", 0.04},    {"APPAEPS", 0.08},    {"APPAICBF", 0.03},
            {"APPAPNS", 0.12},     {"APPASEN", 0.02},     {"APTREPS", 0.04},    {"APTRFDO", 0.01},
            {"APTRPNS", 0.04}};
        for (const auto& [name, value] : constants) app::setPublic(name, Value::number(value, 5));
        app::setPublic("G_FECHA_INI", dateOf(2020, 1, 1));
        period(dateOf(2024, 6, 16), dateOf(2024, 6, 30));
        addConcepts({{"A00", "", "SUELDO/2"}});
        addRows("NMPRESTM.DBF",
                {{{"CODTRA", text("E01")}, {"SALDO_PRM", money(200000)}},
                 {{"CODTRA", text("E01")}, {"SALDO_PRM", money(0)}},
                 {{"CODTRA", text("E02")}, {"SALDO_PRM", money(50000)}}},
                {"NMPRESTX.CDX"});
    }

    static Value fieldOf(const char* name, const char* type, int len, int dec) {
        return Value::array({text(name), text(type), num(len), num(dec)});
    }
    void makeTable(const app::tables::TableDef& t) {
        std::string file = "EMP1\\" + t.file;
        if (call("FILE", {text(file)}).asLogical()) return;
        std::vector<Value> fields;
        for (const auto& f : t.fields) fields.push_back(fieldOf(f.name.c_str(), std::string(1, f.type).c_str(), f.len, f.dec));
        call("DBCREATE", {text(file), Value::array(fields)});
        indexTable(t);
    }
    void period(Value from, Value to) {
        app::setPublic("G_FECHA", text(app::payDateText(to.julian())));
        app::setPublic("DFECINIPER", from);
        app::setPublic("DFECFINPER", to);
    }
    void employee(const std::string& code, std::vector<std::pair<std::string, Value>> fields) {
        fields.insert(fields.begin(), {{"CODTRA", text(code)}, {"COND_EMP", text("A")}, {"SITVIVE", text("N")}});
        addRows("NMCTATRA.DBF", {fields}, {"NMCTTRX1.CDX", "NMCTTRX2.CDX", "NMCTTRX3.CDX", "NMCTTRX4.CDX"});
    }
    void history(const char* code, Value from, Value to, double amount) {
        addRows("NMHISTRA.DBF",
                {{{"CODTRA", text("E01")}, {"CODCON", text(code)}, {"DESDE", from}, {"HASTA", to}, {"IMPORTE", money(amount)}}},
                {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"});
    }
    // A whole month's row of a concept.
    void month(const char* code, int y, int m, double amount) {
        int64_t first = rt::julianFromYMD(y, m, 1);
        history(code, Value::date(first), Value::date(app::lastOfMonth(first)), amount);
    }
    // Months of salary and days worked, `salary` each, from (y, m) for `count` months.
    void paidMonths(int y, int m, int count, double salary) {
        for (int i = 0; i < count; ++i, m = m == 12 ? (++y, 1) : m + 1) {
            month("HA0", y, m, salary);
            month("H11", y, m, 30);
        }
    }
    // The first fortnight of the termination month: salary, month salary and days.
    void firstFortnight(int y, int m, double half) {
        for (const char* code : {"HA0", "HB0"}) history(code, dateOf(y, m, 1), dateOf(y, m, 15), half);
        history("H11", dateOf(y, m, 1), dateOf(y, m, 15), 15);
    }
    // The year-to-date employee of most cases: hired in 2020, last vacation on 1 September
    // 2023, paid `salary` a month from September 2023, overtime in August 2023 and March 2024.
    void yearToDate(double salary, std::vector<std::pair<std::string, Value>> fields = {}) {
        fields.push_back({"SUELDO", money(salary)});
        fields.push_back({"FECHA_ING", dateOf(2020, 1, 15)});
        fields.push_back({"FVAC_ANT", dateOf(2023, 9, 1)});
        employee("E01", fields);
        paidMonths(2023, 9, 9, salary);
        firstFortnight(2024, 6, salary / 2);
        month("H01", 2023, 8, 240000);
        month("H01", 2024, 3, 120000);
    }
    void advance(const char* code, Value date, double severance, double interest = 0) {
        addRows("nmvCesan.tbl",
                {{{"CODTRA", text(code)}, {"FEC_ANTI", date}, {"ANT_CES", money(severance)}, {"ANT_INT", money(interest)}}},
                {"nmvCesan.cdx"});
    }

    SettlementOutcome settle(Value date, Value previous = Value(), const std::string& code = "E01") {
        Termination t;
        t.employee = code;
        t.date = date.julian();
        t.previous = previous.isDate() ? previous.julian() : 0;
        return app::novelties::settleTermination(t);
    }

    // The rows of a table of an employee, each read as field -> value.
    std::vector<std::map<std::string, Value>> rowsFor(const std::string& file, const std::string& code = "E01") {
        std::vector<std::map<std::string, Value>> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\" + file), text("READ"), Value::logical(true)});
        int64_t fields = call("FCOUNT").asInt64();
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            if (call("DELETED").asLogical() || rt::upperName(call("FIELDGET", {num(1)}).str()) != code) continue;
            std::map<std::string, Value> row;
            for (int64_t i = 1; i <= fields; ++i) row[call("FIELDNAME", {num(i)}).str()] = call("FIELDGET", {num(i)});
            out.push_back(row);
        }
        call("DBCLOSEAREA");
        return out;
    }
    void expectSettlement(Value date, Value periodFrom, Value periodTo, const Detail& want) {
        auto settlements = rowsFor("NMLIQUID.DBF");
        ASSERT_EQ(settlements.size(), 1u);
        EXPECT_EQ(shown(settlements[0]["FEC_LIQ"]), shown(date));
        EXPECT_EQ(shown(settlements[0]["FINI_PER"]), shown(periodFrom));
        EXPECT_EQ(shown(settlements[0]["FFIN_PER"]), shown(periodTo));
        EXPECT_EQ(rt::upperName(settlements[0]["COND_ANT"].str()), "A");
        auto details = rowsFor("NMHISLIQ.DBF");
        ASSERT_EQ(details.size(), 1u);
        EXPECT_EQ(shown(details[0]["FECH_LIQ"]), shown(date));
        for (size_t i = 0; i < kDetailFields.size(); ++i)
            EXPECT_DOUBLE_EQ(details[0][kDetailFields[i]].asDouble(), want[i]) << kDetailFields[i];
        EXPECT_EQ(conditionOf(), "L");
    }
    std::string conditionOf() {
        auto rows = rowsFor("NMCTATRA.DBF");
        return rows.empty() ? std::string() : rt::upperName(rows[0]["COND_EMP"].str());
    }
    double detailOf(const char* field, const std::string& code = "E01") {
        auto rows = rowsFor("NMHISLIQ.DBF", code);
        return rows.empty() ? -1 : rows[0][field].asDouble();
    }
};

// Hired in 2020, terminated on 20 June 2024 in the fortnight 16-30 June: 5 days of the
// period (166,667), 500,000 posted in the month: IBC 666,667. Severance days 1 January to
// 20 June: 170; the three months equal month 1 (1,000,000): base 1,000,000 + transport
// 162,000 = 1,162,000; severance round(1,162,000 / 360 × 170) = 548,722; interest
// round(1,162,000 × 170/360 × 0.12 × 170/360) = 31,094. Withholding base 480,000 (10.20
// units): the first bracket, no tax.
TEST_F(FinalSettlement, YearToDateBelowTwoMinimums) {
    yearToDate(1000000);
    ASSERT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::Stored);
    expectSettlement(dateOf(2024, 6, 20), dateOf(2024, 6, 16), dateOf(2024, 6, 30),
                     {1000000, 162000, 666667, 166667, 108000,   // salary, transport, IBC, period, 162,000 / 30 × 20
                      0, 0, 0, 0, 0, 0,                          // commissions, overtime, other income
                      1000000, 1020000, 1000000,                 // bonus: + 120,000 / 6 months; vacation: 10 months
                      30000, 0,                                  // 360,000 of overtime over 12 months
                      0, 0, 26667, 53333, 26667, 80000, 0, 0,    // deductions and contributions
                      0, 0,                                      // days not worked
                      548722, 26667, 31094, 3480, 13333, 20000, 200000});
    EXPECT_EQ(shown(app::var("DFECHRET")), "20-06-2024");
}

// Hired on 20 February 2024 (a February hire: 10 real days, then 110 commercial ones to
// 20 June: 120 severance days); 3 days not worked in April and 2 in the period: the year's
// 5 leave 115. Month 3 (April) is 900,000, so the three months (966,666.67) differ from
// month 1 and the year figure stands: round(3,733,333 / 115 × 30) = 973,913.
TEST_F(FinalSettlement, HiredInLateFebruaryWithDaysNotWorked) {
    employee("E01", {{"SUELDO", money(1000000)}, {"FECHA_ING", dateOf(2024, 2, 20)}});
    history("HA0", dateOf(2024, 2, 16), dateOf(2024, 2, 29), 333333);
    history("H11", dateOf(2024, 2, 16), dateOf(2024, 2, 29), 10);
    month("HA0", 2024, 3, 1000000);
    month("H11", 2024, 3, 30);
    month("HA0", 2024, 4, 900000);
    month("H11", 2024, 4, 27);
    month("H10", 2024, 4, 3);
    month("HA0", 2024, 5, 1000000);
    month("H11", 2024, 5, 30);
    firstFortnight(2024, 6, 500000);
    addVariation("E01", "D10", dateOf(2024, 6, 30), 2, dateOf(2024, 6, 16));
    ASSERT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::Stored);
    expectSettlement(dateOf(2024, 6, 20), dateOf(2024, 6, 16), dateOf(2024, 6, 30),
                     {1000000, 162000,
                      600000,                       // 3 days worked in the period (100,000) + 500,000
                      166667,                       // 500,000 / 15 × (3 + 2)
                      97200,                        // 162,000 / 30 × (20 - 2)
                      0, 0, 0, 0, 0, 0,
                      973913,
                      971429,                       // from the hire: 3,400,000 / 105 days × 30
                      980000,                       // (999,999 + 1,000,000 + 900,000 + 1,000,000 + 1,000,000) / 5
                      0, 0, 0, 0, 24000, 48000, 24000, 72000, 0, 0,
                      2, 2,
                      362861,                       // 1,135,913 / 360 × 115
                      24000,
                      13910,                        // 1,135,913 × 115/360 × 0.12 × 115/360
                      3132, 12000, 18000, 200000});
}

// Terminated on 31 December 2024 with advances of 300,000 on 31 March and 200,000 on 31
// August (one of 2023 and one without severance are not counted). Base 1,162,000; 360
// days, 2 not worked (in May): L0 = 1,155,544, L = 1,162,000. Spans: 1 January - 31 March,
// 90 days: accrued 290,500, interest 8,715; 1 April - 31 August, 150 - 2 days: accrued
// round(1,162,000 × 148 / 360) = 477,711, carried -9,500, interest round(468,211 × 0.12 ×
// 148 / 360) = 23,098; to 31 December, 120 days: carried 268,211 + the rest 387,333, interest
// 26,222. Severance 1,155,544 - 500,000.
TEST_F(FinalSettlement, AdvancesAndInterestBySpansAtTheYearEnd) {
    period(dateOf(2024, 12, 16), dateOf(2024, 12, 31));
    employee("E01", {{"SUELDO", money(1000000)}, {"FECHA_ING", dateOf(2020, 1, 15)}, {"FVAC_ANT", dateOf(2024, 1, 15)}});
    paidMonths(2024, 1, 4, 1000000);
    month("HA0", 2024, 5, 933333);
    month("H11", 2024, 5, 28);
    month("H10", 2024, 5, 2);
    paidMonths(2024, 6, 6, 1000000);
    firstFortnight(2024, 12, 500000);
    advance("E01", dateOf(2023, 11, 10), 100000);
    advance("E01", dateOf(2024, 3, 31), 300000);
    advance("E02", dateOf(2024, 5, 5), 999);
    advance("E01", dateOf(2024, 8, 31), 200000);
    advance("E01", dateOf(2024, 10, 10), 0, 50000);
    ASSERT_EQ(settle(dateOf(2024, 12, 31)), SettlementOutcome::Stored);
    expectSettlement(dateOf(2024, 12, 31), dateOf(2024, 12, 16), dateOf(2024, 12, 31),
                     {1000000, 162000, 1000000, 500000, 162000, 0, 0, 0, 0, 0, 0,
                      1000000, 1000000,
                      994444,                       // 11 months of 1,000,000 but May's 933,333, over 12
                      0, 0, 0, 0, 40000, 80000, 40000, 120000, 0, 0, 0, 0,
                      655544, 40000,
                      58035,                        // 8,715 + 23,098 + 26,222
                      5220, 20000, 30000, 200000});
    Value paid = app::var("A4ANTICCES");
    ASSERT_TRUE(paid.isArray());
    EXPECT_DOUBLE_EQ(call("ATAIL", {paid}).asDouble(), 58035);
    EXPECT_EQ(rowsFor("nmvCesan.tbl").size(), 4u);   // the year before's advance stays
}

// Overtime (A15: 60,000 posted in June, 90,000 in the period), commissions (A02: 25,000
// and 40,000), union dues and other deductions. Month 1 = 1,000,000 + 60,000 + 130,000;
// month 2 = 1,150,000, month 3 = 1,000,000: the three months (1,113,333.33) differ, so the
// year figure: 1,000,000 + round(490,000 / 6) = 1,081,667.
TEST_F(FinalSettlement, VariablePayTakesTheYearFigure) {
    yearToDate(1000000);
    addConcepts({{"A15", "", "90000"}, {"A02", "", "40000"}, {"D25", "", "5000"}, {"D27", "", "3000"}});
    history("A15", dateOf(2024, 6, 1), dateOf(2024, 6, 15), 60000);
    history("H01", dateOf(2024, 6, 1), dateOf(2024, 6, 15), 60000);
    history("A02", dateOf(2024, 6, 1), dateOf(2024, 6, 15), 25000);
    month("H01", 2024, 5, 150000);
    month("H01", 2024, 2, 30000);
    ASSERT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::Stored);
    expectSettlement(dateOf(2024, 6, 20), dateOf(2024, 6, 16), dateOf(2024, 6, 30),
                     {1000000, 162000,
                      726667,                       // 166,667 + 500,000 + 60,000 of overtime posted
                      166667, 108000,
                      40000, 65000, 90000, 150000, 0, 0,
                      1081667,
                      1081667,                      // 1,000,000 + round(490,000 / 6)
                      1004000,                      // June: 1,000,000 + 40,000 of commissions
                      57500,                        // (540,000 posted + 150,000 in June) / 12
                      5417,                         // 65,000 of commissions / 12
                      5000, 3000, 29067, 58133, 29067, 87200, 0, 0, 0, 0,
                      587287,                       // round(1,243,667 / 360 × 170)
                      29067,
                      33280,                        // 1,243,667 × 170/360 × 0.12 × 170/360
                      3793, 14533, 21800, 200000});
    EXPECT_DOUBLE_EQ(app::numberVar("NPCONCEPH01"), 90000);
    EXPECT_DOUBLE_EQ(app::numberVar("NPCONCEPH02"), 40000);
}

// 12,000,000 a month, above four minimums (5,200,000): no transport, the fund's share
// (80,000) deducted and not taxable. IBC 8,000,000: not taxable 400,000, subtotal 7,600,000,
// less a quarter: 5,700,000, less 100,000 of deductions: 5,600,000 = 118.98 units, in the
// bracket of 95 at 19 %: round(23.98 × 0.19 × 47,065) to thousands = 214,000.
TEST_F(FinalSettlement, AboveFourMinimumsTheFundIsNotTaxable) {
    yearToDate(12000000, {{"DED4RTFTE", money(100000)}, {"TIPORETFT", text("1")}});
    ASSERT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::Stored);
    expectSettlement(dateOf(2024, 6, 20), dateOf(2024, 6, 16), dateOf(2024, 6, 30),
                     {12000000, 0, 8000000, 2000000, 0, 0, 0, 0, 0, 0, 0,
                      12000000, 12020000, 12000000, 30000, 0,
                      0, 0, 320000, 640000, 320000, 960000,
                      214000, 80000,
                      0, 0,
                      5666667,                      // 12,000,000 / 360 × 170
                      320000,
                      321111,                       // 12,000,000 × 170/360 × 0.12 × 170/360
                      41760, 160000, 240000, 200000});
}

TEST_F(FinalSettlement, TransportOnlyBelowTwoMinimumsForThoseLivingOut) {
    const struct {
        double salary;
        const char* livesOut;
        double transport;
    } cases[] = {
        {3900000, "N", 0},        // three minimums
        {2600000, "N", 0},        // exactly two
        {2599999, "N", 162000},
        {1000000, "S", 0},        // lives where he works
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string code = "T" + std::to_string(++n);
        employee(code, {{"SUELDO", money(c.salary)}, {"FECHA_ING", dateOf(2020, 1, 15)}, {"SITVIVE", text(c.livesOut)}});
        ASSERT_EQ(settle(dateOf(2024, 6, 20), Value(), code), SettlementOutcome::Stored);
        EXPECT_DOUBLE_EQ(detailOf("SUB_TRANSP", code), c.transport) << c.salary;
        EXPECT_DOUBLE_EQ(detailOf("S_TRNS_MES", code), c.transport / 30 * 20) << c.salary;
    }
}

TEST_F(FinalSettlement, IntegralSalaryHasNoSeverance) {
    yearToDate(12000000, {{"SALINTG", text("S")}, {"FACTPRST", money(30)}});
    ASSERT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::Stored);
    EXPECT_DOUBLE_EQ(detailOf("VR_CESAN"), 0);
    EXPECT_DOUBLE_EQ(detailOf("SLDIBC_MES"), 1400000 + 4200000);   // 70 % of 2,000,000 and of 6,000,000
}

TEST_F(FinalSettlement, WithholdingCapAndFixedRate) {
    auto noTable = [](double) { return -1.0; };
    app::novelties::WithholdingInput in;
    in.ibc = 60000000;
    in.salary = 60000000;
    in.minimum = 1300000;
    in.pensionRate = 0;
    in.taxUnit = 47065;
    auto w = app::novelties::withholdingOf(in, noTable);
    EXPECT_DOUBLE_EQ(w.subtotal2, 60000000 - 240 * 47065);   // a quarter would be 15,000,000
    EXPECT_DOUBLE_EQ(w.tax, -1);                             // by the table
    in.ibc = in.salary = 12345678;
    in.taxUnit = 0;
    in.fixedRate = true;
    in.rate = 4;
    EXPECT_DOUBLE_EQ(app::novelties::withholdingOf(in, noTable).tax, 494000);
    in.salary = 4 * 1300000;                                 // not above four minimums: no fund share
    in.fundRate = 0.01;
    EXPECT_DOUBLE_EQ(app::novelties::withholdingOf(in, noTable).fund, 0);
    in.salary += 1;
    EXPECT_DOUBLE_EQ(app::novelties::withholdingOf(in, noTable).fund, 123457);
}

// A change of the date rewrites the same two rows, keeps the stored transport allowance and
// the status before the termination.
TEST_F(FinalSettlement, AChangeOfTheDateRewritesTheSameRows) {
    yearToDate(1000000);
    ASSERT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::Stored);
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("SET"), Value::logical(false)});
    call("FIELDPUT", {call("FIELDPOS", {text("SUELDO")}), money(3000000)});
    call("DBCLOSEAREA");
    ASSERT_EQ(settle(dateOf(2024, 6, 25), dateOf(2024, 6, 20)), SettlementOutcome::Stored);
    auto settlements = rowsFor("NMLIQUID.DBF");
    ASSERT_EQ(settlements.size(), 1u);
    EXPECT_EQ(shown(settlements[0]["FEC_LIQ"]), "25-06-2024");
    EXPECT_EQ(rt::upperName(settlements[0]["COND_ANT"].str()), "A");
    auto details = rowsFor("NMHISLIQ.DBF");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(shown(details[0]["FECH_LIQ"]), "25-06-2024");
    EXPECT_DOUBLE_EQ(details[0]["SUELDO"].asDouble(), 3000000);
    EXPECT_DOUBLE_EQ(details[0]["SUB_TRANSP"].asDouble(), 162000);
    EXPECT_DOUBLE_EQ(details[0]["S_TRNS_MES"].asDouble(), 135000);   // 162,000 / 30 × 25
}

TEST_F(FinalSettlement, OncePerStoreAndByName) {
    yearToDate(1000000);
    app::setPublic("NVECESLIQ", num(1));
    // As the termination novelty calls it: the employee current, its row and both tables held.
    ASSERT_TRUE(app::openTable("LIQUIDAC", "EMP1\\NMLIQUID.DBF", "S", {"EMP1\\NMLIQUIX.CDX"}));
    ASSERT_TRUE(call("FLOCK").asLogical());
    ASSERT_TRUE(app::openTable("HISTLIQ", "EMP1\\NMHISLIQ.DBF", "S", {"EMP1\\NMHISLIX.CDX"}));
    ASSERT_TRUE(call("FLOCK").asLogical());
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    ASSERT_TRUE(call("DBSEEK", {text("E01")}).asLogical());
    ASSERT_TRUE(call("RLOCK").asLogical());
    EXPECT_TRUE(call("LIQUIDARETIRO", {text("I"), dateOf(2024, 6, 20), Value::date(0)}).asLogical());
    EXPECT_TRUE(call("DBRLOCKLIST").isArray() && call("LEN", {call("DBRLOCKLIST")}).asInt64() == 1);   // the caller's lock stays
    EXPECT_EQ(rt::upperName(call("FIELDGET", {call("FIELDPOS", {text("CODTRA")})}).str()), "E01");
    call("DBCLOSEALL");
    EXPECT_EQ(app::var("NVECESLIQ").asInt64(), 2);
    EXPECT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::AlreadyDone);
    EXPECT_EQ(rowsFor("NMLIQUID.DBF").size(), 1u);
    EXPECT_EQ(rowsFor("NMHISLIQ.DBF").size(), 1u);
}

TEST_F(FinalSettlement, ARowHeldElsewhereRefusesTheWholeSettlement) {
    yearToDate(1000000);
    {
        apptest::LockHolder other(folder(), "EMP1\\NMCTATRA.DBF", 1);
        ASSERT_TRUE(other.holding());
        EXPECT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::Busy);
    }
    EXPECT_TRUE(rowsFor("NMLIQUID.DBF").empty());
    EXPECT_TRUE(rowsFor("NMHISLIQ.DBF").empty());
    EXPECT_EQ(conditionOf(), "A");
    EXPECT_TRUE(shownText("en uso en otra terminal"));

    ASSERT_EQ(settle(dateOf(2024, 6, 20)), SettlementOutcome::Stored);
    {
        apptest::LockHolder other(folder(), "EMP1\\NMHISLIQ.DBF", 1);
        ASSERT_TRUE(other.holding());
        EXPECT_EQ(settle(dateOf(2024, 6, 25), dateOf(2024, 6, 20)), SettlementOutcome::Busy);
    }
    EXPECT_EQ(shown(rowsFor("NMLIQUID.DBF")[0]["FEC_LIQ"]), "20-06-2024");
    EXPECT_EQ(shown(rowsFor("NMHISLIQ.DBF")[0]["FECH_LIQ"]), "20-06-2024");
}

class SettlementFigures : public FinalSettlement {
protected:
    void openForE01() {
        ASSERT_TRUE(app::openTable("NMCONCEP", "EMP1\\NMCONCEP.DBF", "S", {"EMP1\\NMCOCEX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMHISTRA", "EMP1\\NMHISTRA.DBF", "S",
                                   {"EMP1\\NMHITRX1.CDX", "EMP1\\NMHITRX2.CDX", "EMP1\\NMHITRX3.CDX", "EMP1\\NMHITRX4.CDX"}));
        ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
        ASSERT_TRUE(call("DBSEEK", {text("E01")}).asLogical());
    }
    void hired(Value date) {
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("SET"), Value::logical(false)});
        call("FIELDPUT", {call("FIELDPOS", {text("FECHA_ING")}), date});
        call("DBCLOSEAREA");
    }
};

TEST_F(SettlementFigures, SeveranceAndMonthDays) {
    employee("E01", {{"SUELDO", money(1000000)}});
    const struct {
        Value hire, r;
        double severance, month, notWorked, worked;
    } cases[] = {
        {dateOf(2020, 1, 15), dateOf(2024, 6, 20), 170, 2, 0, 18},
        {dateOf(2024, 2, 20), dateOf(2024, 6, 20), 120, 0, 0, 20},   // 10 real days of February, then 110
        {dateOf(2024, 6, 18), dateOf(2024, 6, 20), 3, 0, 0, 3},      // hired within the termination period
        {dateOf(2024, 6, 16), dateOf(2024, 6, 20), 5, 0, 0, 5},      // on its first day
        {dateOf(2024, 3, 5), dateOf(2024, 6, 20), 106, 0, 0, 20},    // 11 real days of its fortnight, then 95
        {dateOf(2023, 2, 20), dateOf(2024, 6, 20), 170, 0, 0, 20},   // February, but not of the termination year
        {dateOf(2024, 6, 5), dateOf(2024, 6, 20), 16, 0, 0, 16},     // 11 real days, then 5
        {dateOf(2020, 1, 15), dateOf(2024, 5, 31), 150, 0, 0, 30},
        {dateOf(2020, 1, 15), dateOf(2024, 6, 20), 170, 25, 0, 0},   // never below nothing
    };
    for (const auto& c : cases) {
        hired(c.hire);
        openForE01();
        EXPECT_DOUBLE_EQ(call("CALCDIAS4CESAN", {c.r}).asDouble(), c.severance) << shown(c.hire) << " " << shown(c.r);
        EXPECT_DOUBLE_EQ(call("CALCDIASTRBINMES", {c.r, num(static_cast<int64_t>(c.month))}).asDouble(), c.worked)
            << shown(c.hire) << " " << shown(c.r);
        call("DBCLOSEALL");
    }
    period(dateOf(2024, 2, 16), dateOf(2024, 2, 29));
    hired(dateOf(2024, 2, 20));
    openForE01();
    EXPECT_DOUBLE_EQ(call("CALCDIASTRBINMES", {dateOf(2024, 2, 29), num(0)}).asDouble(), 10);
}

// A month without days worked or not worked has no figure: it leaves the total and the
// count (September 1,200,000, October to May 1,000,000 but November, June 1,000,000: nine
// months, not ten). The period start is the termination's while it works, and back after.
TEST_F(SettlementFigures, VacationBaseLeavesOutAMonthWithoutDays) {
    employee("E01", {{"SUELDO", money(1000000)}, {"FECHA_ING", dateOf(2020, 1, 15)}, {"FVAC_ANT", dateOf(2023, 9, 1)}});
    paidMonths(2023, 9, 1, 1200000);
    paidMonths(2023, 10, 1, 1000000);
    paidMonths(2023, 12, 6, 1000000);
    openForE01();
    app::setPublic("DFECINIPER", dateOf(2024, 6, 1));
    EXPECT_DOUBLE_EQ(call("PROMEDVACAC4LIQ", {dateOf(2024, 6, 20)}).asDouble(), 1022222);   // 9,200,000 / 9
    EXPECT_EQ(shown(app::var("DFECINIPER")), "01-06-2024");

    call("DBCLOSEALL");
    addConcepts({{"A02", "", "NOSUCHFUNCTION()"}});
    openForE01();
    bool raised = false;
    {
        rt::ErrorBlockScope scope(rt::breakBlock());
        try {
            call("PROMEDVACAC4LIQ", {dateOf(2024, 5, 20)});
        } catch (const rt::BreakSignal&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(shown(app::var("DFECINIPER")), "01-06-2024");
}

TEST_F(SettlementFigures, TwelveMonthsOfOvertimeAndIncome) {
    yearToDate(1000000, {{"INGEXTIBC", money(60000)}, {"INGOTRIBC", money(24000)}});
    month("H02", 2024, 1, 36000);
    openForE01();
    app::setPublic("G_FECHA_INI", dateOf(2023, 9, 1));   // July and August 2023 come from the employee's file
    app::setPublic("DFECHRET", dateOf(2024, 6, 20));
    // July, August: 60,000 each; March 120,000; June the amount given.
    EXPECT_DOUBLE_EQ(call("GRBPRM12MESANTH01", {dateOf(2024, 6, 20), num(36000)}).asDouble(), 23000);
    EXPECT_DOUBLE_EQ(call("GRBPRM12MESANTH02", {dateOf(2024, 6, 20), num(0)}).asDouble(), 7000);
    EXPECT_DOUBLE_EQ(call("PROM12MESANTH01").asDouble(), 20000);   // June from the history: nothing
    EXPECT_DOUBLE_EQ(call("PROM12MESANTH02").asDouble(), 7000);
    call("DBCLOSEALL");
    hired(dateOf(2024, 3, 10));                                   // under a year: from the hire month
    openForE01();
    EXPECT_DOUBLE_EQ(call("GRBPRM12MESANTH01", {dateOf(2024, 6, 20), num(36000)}).asDouble(), 39000);
}

}  // namespace
