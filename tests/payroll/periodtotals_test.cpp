// History sums over posted periods: of one employee's concepts (ACUMULAE, SUMACUM_E, ...), of
// every employee (ACUMCON) and of one employee's period (TOTAL, ASIG_DEDU, ASIGNCNS,
// DEDUCCNS); the employee counts and sums; the status clause taken out of a condition (QUITA_COND_EMP) and the
// settlement check (CHECALIQUID01).
#include <algorithm>
#include <vector>

#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "tests/payroll/posting_fixture.h"
#include "runtime/error.h"
#include "runtime/runtime.h"

namespace {

using namespace paytest;

class PeriodTotals : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        standardCompany();
        call("PERIODO");
        call("NOM0501");   // 1-15 January
        call("NOM0501");   // 16-31 January
        ASSERT_TRUE(app::openTable("NMHISTRA", "EMP1\\NMHISTRA.DBF", "S",
                                   {"EMP1\\NMHITRX1.CDX", "EMP1\\NMHITRX2.CDX", "EMP1\\NMHITRX3.CDX", "EMP1\\NMHITRX4.CDX"}));
        ASSERT_TRUE(app::openTable("NMFECNOM", "EMP1\\NMFECNOM.DBF", "S", {"EMP1\\NMFENOX1.CDX"}));
        ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
        ASSERT_TRUE(call("DBSEEK", {text("E01")}).asLogical());
    }
    const Value jan1 = dateOf(2024, 1, 1), jan10 = dateOf(2024, 1, 10), jan15 = dateOf(2024, 1, 15),
                jan20 = dateOf(2024, 1, 20), jan31 = dateOf(2024, 1, 31);
};

TEST_F(PeriodTotals, HistorySumsOfTheEmployee) {
    EXPECT_DOUBLE_EQ(call("ACUMULAE", {text("A01"), jan1, jan31}).asDouble(), 3000);
    EXPECT_DOUBLE_EQ(call("ACUMULAE", {text("A01"), jan1, jan20}).asDouble(), 1500);   // the second period ends after
    EXPECT_DOUBLE_EQ(call("ACUMULAE", {text("A02"), jan1, jan31}).asDouble(), 0);
    EXPECT_DOUBLE_EQ(call("SUMACUM_E", {text("A01 + D01"), jan1, jan31}).asDouble(), 3000 - 120);
    EXPECT_DOUBLE_EQ(call("ACUMULAM", {text("A01"), num(1)}).asDouble(), 3000);
    EXPECT_DOUBLE_EQ(call("TOTAL", {jan1, jan15}).asDouble(), 1500 + 50 + 1 - 60 - 50);
    app::setPublic("DFECINIPER", dateOf(2024, 1, 16));
    app::setPublic("G_FECHA", text("31-01-2024"));
    EXPECT_DOUBLE_EQ(call("SUMPREVPER", {text("A01")}).asDouble(), 1500);
    EXPECT_EQ(call("SELECT").asInt64(), call("SELECT", {text("NMCTATRA")}).asInt64());
    EXPECT_EQ(call("CONTAR", {text("SUELDO > 1000")}).asInt64(), 3);
    EXPECT_DOUBLE_EQ(call("SUMAR", {text("SUELDO"), text("SUELDO < 2000")}).asDouble(), 2400);
    EXPECT_EQ(rt::upperName(call("FIELDGET", {num(1)}).str()), "E01");
}

// Each sum reads the history as it stands: rows appended, changed or deleted between two calls
// count at once, whichever concept or range the call before asked for.
TEST_F(PeriodTotals, HistorySumsSeeRowsWrittenBetweenCalls) {
    const app::Table history = app::Table::byAlias("NMHISTRA");
    const Value feb1 = dateOf(2024, 2, 1), feb15 = dateOf(2024, 2, 15);
    auto appendRow = [&](const char* code, double amount) {
        EXPECT_TRUE(history.append());
        history.put("CODTRA", text("E01"));
        history.put("CODCON", text(code));
        history.put("DESDE", feb1);
        history.put("HASTA", feb15);
        history.put("IMPORTE", num(amount));
    };
    auto sums = [&] {
        return std::vector<double>{call("ACUMULAE", {text("A01"), jan1, feb15}).asDouble(),
                                   call("ACUMULAM", {text("A01"), num(1)}).asDouble(),
                                   call("ACUMULAM", {text("A01"), num(2)}).asDouble(),
                                   call("SUMACUM_E", {text("A01+D01"), jan1, feb15}).asDouble()};
    };
    EXPECT_EQ(sums(), (std::vector<double>{3000, 3000, 0, 3000 - 120}));
    appendRow("A01", 700);   // left unwritten in the area's buffer: the next seek must see it
    const int64_t february = history.recNo();
    EXPECT_EQ(sums(), (std::vector<double>{3700, 3700, 700, 3700 - 120}));
    appendRow("D01", -40);
    EXPECT_EQ(sums(), (std::vector<double>{3700, 3700, 700, 3700 - 160}));
    // A change that moves no key: the row is read again, not remembered.
    history.goTo(february);
    ASSERT_TRUE(history.lock());
    history.put("IMPORTE", num(800));
    history.unlock();
    EXPECT_EQ(sums(), (std::vector<double>{3800, 3800, 800, 3800 - 160}));
    history.goTo(february);
    ASSERT_TRUE(history.lock());
    history.remove();
    history.unlock();
    EXPECT_EQ(sums(), (std::vector<double>{3000, 3000, 0, 3000 - 160}));
    EXPECT_EQ(call("ALIAS").str(), "NMCTATRA");
    EXPECT_EQ(history.currentOrder(), 1);
}

// A bad code in a list is answered by the error handler before the history is read: the handler
// finds the history in the caller's order and deleted rows as the caller hides them, may close
// and reopen it, and the sum is the one of the answered code.
TEST_F(PeriodTotals, ListCodeAnsweredByTheErrorHandler) {
    const app::Table history = app::Table::byAlias("NMHISTRA");
    history.order(2);
    const bool hideDeleted = true;   // the scan itself shows deleted rows
    const bool before = rt::runtime().settings.deleted;
    rt::runtime().settings.deleted = hideDeleted;
    const double plain = call("SUMACUM_E", {text("A01+D01"), jan1, jan31}).asDouble();
    ASSERT_DOUBLE_EQ(plain, 3000 - 120);
    for (const char* fn : {"SUMACUM_E", "SUMACUM_M", "SUMACUM_U", "SUMPREVPER"}) {
        int seenOrder = -1;
        bool seenHideDeleted = !hideDeleted;
        rt::ErrorBlockScope scope(rt::nativeBlock([&](rt::Frame&) {
            seenOrder = app::Table::byAlias("NMHISTRA").currentOrder();
            seenHideDeleted = rt::runtime().settings.deleted;
            app::closeTable("NMHISTRA");
            EXPECT_TRUE(app::openTable("NMHISTRA", "EMP1\\NMHISTRA.DBF", "S",
                                       {"EMP1\\NMHITRX1.CDX", "EMP1\\NMHITRX2.CDX", "EMP1\\NMHITRX3.CDX", "EMP1\\NMHITRX4.CDX"}));
            call("DBSELECTAREA", {text("NMCTATRA")});
            return text("D01");
        }));
        app::setPublic("DFECINIPER", dateOf(2024, 1, 16));
        app::setPublic("G_FECHA", text("31-01-2024"));
        const std::string list = "A01+D?1";
        const std::string plainList = "A01+D01";
        auto sum = [&](const std::string& l) {
            const std::string name = fn;
            if (name == "SUMACUM_E") return call(fn, {text(l.c_str()), jan1, jan31}).asDouble();
            if (name == "SUMACUM_M") return call(fn, {text(l.c_str()), num(1)}).asDouble();
            return call(fn, {text(l.c_str())}).asDouble();
        };
        const double answered = sum(list);
        EXPECT_EQ(seenOrder, 2) << fn;
        EXPECT_EQ(seenHideDeleted, hideDeleted) << fn;
        app::Table::byAlias("NMHISTRA").order(2);
        EXPECT_DOUBLE_EQ(answered, sum(plainList)) << fn;
    }
    rt::runtime().settings.deleted = before;
}

// SUMPREVPER sums the month's earlier days only for a posted period that is not the month's
// first, and of the employee current at each call.
TEST_F(PeriodTotals, PreviousPeriodOfTheMonth) {
    struct Case {
        Value periodStart;
        const char *payDate, *employee;
        double expected;
    };
    const Case cases[] = {
        {dateOf(2024, 1, 16), "31-01-2024", "E01", 1500},
        {dateOf(2024, 1, 16), "31-01-2024", "E03", 750},
        {dateOf(2024, 1, 16), "31-01-2024", "E01", 1500},   // back to the first employee
        {jan1, "15-01-2024", "E01", 0},                     // the month's first period
        {dateOf(2024, 1, 16), "15-02-2024", "E01", 0},      // paid in another month
        {dateOf(2024, 1, 17), "31-01-2024", "E01", 0},      // no posted period starts that day
    };
    for (const Case& c : cases) {
        app::setPublic("DFECINIPER", c.periodStart);
        app::setPublic("G_FECHA", text(c.payDate));
        ASSERT_TRUE(call("DBSEEK", {text(c.employee)}).asLogical());
        EXPECT_DOUBLE_EQ(call("SUMPREVPER", {text("A01")}).asDouble(), c.expected) << c.employee << ' ' << c.payDate;
    }
}

// The sums are of the employee current at each call, and leave the history in the order it
// was in.
TEST_F(PeriodTotals, HistorySumsFollowTheCurrentEmployee) {
    const app::Table history = app::Table::byAlias("NMHISTRA");
    const std::pair<const char*, double> employees[] = {{"E01", 3000}, {"E03", 1500}, {"E02", 900}, {"E01", 3000}};
    for (int order : {1, 2, 0}) {
        history.order(order);
        for (const auto& [code, january] : employees) {
            ASSERT_TRUE(call("DBSEEK", {text(code)}).asLogical());
            EXPECT_DOUBLE_EQ(call("ACUMULAE", {text("A01"), jan1, jan31}).asDouble(), january) << code;
            EXPECT_DOUBLE_EQ(call("ACUMULAM", {text("A01"), num(1)}).asDouble(), january) << code;
            EXPECT_DOUBLE_EQ(call("SUMACUM_E", {text("A01+A01"), jan1, jan31}).asDouble(), 2 * january) << code;
            EXPECT_EQ(history.currentOrder(), order);
        }
    }
}

// A table of the history's layout named by the call is read by its own fields, wherever they
// lie in its records; the history is read by its own again at the next call. Its deleted rows
// and other employees' rows count for nothing.
TEST_F(PeriodTotals, HistorySumsReadTheNamedTableByItsOwnFields) {
    call("DBSELECTAREA", {text("NMHISTRA")});
    std::vector<Value> fields = call("DBSTRUCT").arr()->items;
    std::reverse(fields.begin(), fields.end());
    call("DBCREATE", {text("EMP1\\HISTB.DBF"), Value::array(fields)});
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\HISTB.DBF"), text("HISTB"), Value::logical(true)});
    call("ORDCREATE", {text("EMP1\\HISTB.CDX"), text("BYCON"), text("CODTRA+CODCON+DTOS(DESDE)")});
    const app::Table other = app::Table::byAlias("HISTB");
    struct Row {
        const char *employee, *code;
        Value from, to;
        double amount;
        bool deleted;
    };
    const Row rows[] = {{"E01", "A01", jan1, jan15, 100, false}, {"E01", "A01", dateOf(2024, 1, 16), jan31, 200, false},
                        {"E01", "A01", jan10, jan15, 1000, true}, {"E02", "A01", jan1, jan15, 5, false},
                        {"E01", "A02", jan1, jan15, 7, false}};
    for (const Row& r : rows) {
        ASSERT_TRUE(other.append());
        other.put("CODTRA", text(r.employee));
        other.put("CODCON", text(r.code));
        other.put("DESDE", r.from);
        other.put("HASTA", r.to);
        other.put("IMPORTE", num(r.amount));
        if (r.deleted) other.remove();
        other.unlock();
    }
    call("DBSELECTAREA", {text("NMCTATRA")});
    struct Case {
        const char* alias;
        Value to;
        double expected;
    };
    const Case cases[] = {{"HISTB", jan31, 300}, {"", jan31, 3000}, {"HISTB", jan20, 100},
                          {"HISTB", jan31, 300}, {"", jan20, 1500}};
    for (const Case& c : cases) {
        const Value sum = *c.alias ? call("ACUMULAE", {text("A01"), jan1, c.to, text(c.alias)})
                                   : call("ACUMULAE", {text("A01"), jan1, c.to});
        EXPECT_DOUBLE_EQ(sum.asDouble(), c.expected) << c.alias;
        EXPECT_EQ(call("ALIAS").str(), "NMCTATRA");
    }
}

TEST_F(PeriodTotals, AcumConSumsEveryEmployeeMeetingTheCriterion) {
    // A01 is half the salary: E01 1500, E02 450, E03 750 each fortnight; E04 hired later.
    struct Case {
        Value from, to;
        Value criterion;
        double expected;
    };
    const Case cases[] = {
        {jan1, jan31, Value(), 2 * (1500 + 450 + 750)},
        {jan1, jan20, Value(), 1500 + 450 + 750},                      // the second period ends after
        {jan10, jan31, Value(), 1500 + 450 + 750},                     // starts at the first period on or after
        {jan1, jan31, text("TRIM(CODTRA) == 'E01'"), 3000},          // the criterion reads the history row
        {jan1, jan31, text("IMPORTE < 1000 .AND. ACUMULAE('A01', DESDE, HASTA) >= 0"), 2 * (450 + 750)},
        {jan1, jan31, text("  "), 2 * (1500 + 450 + 750)},
        {jan1, jan31, text("FHASTA_EL - HASTA >= 16 .AND. HASTA_EL == FHASTA_EL"), 1500 + 450 + 750},   // sees the range
    };
    for (const Case& c : cases) {
        std::vector<Value> args{text("A01"), c.from, c.to};
        if (!c.criterion.isNil()) args.push_back(c.criterion);
        rt::Value r = rt::runtime().call("ACUMCON", std::span<const Value>(args));
        EXPECT_DOUBLE_EQ(r.asDouble(), c.expected) << (c.criterion.isNil() ? "" : c.criterion.str());
    }
    EXPECT_DOUBLE_EQ(call("ACUMCON", {text("A77"), jan1, jan31}).asDouble(), 0);
    EXPECT_EQ(call("SELECT").asInt64(), call("SELECT", {text("NMCTATRA")}).asInt64());
    call("DBSELECTAREA", {text("NMHISTRA")});
    EXPECT_EQ(call("INDEXORD").asInt64(), 1);   // the history's order is left as it was
}

TEST_F(PeriodTotals, EarningsAndDeductionsOfOnePeriod) {
    // E01, first period: A01 1500, A03 50, A04 1; D01 -60, D02 -50. Second: A01 1500, A04 1; D01 -60, D02 -50.
    EXPECT_DOUBLE_EQ(call("ASIGNCNS", {jan1, jan15}).asDouble(), 1551);
    EXPECT_DOUBLE_EQ(call("DEDUCCNS", {jan1, jan15}).asDouble(), -110);
    EXPECT_DOUBLE_EQ(call("ASIGNCNS", {jan10, jan31}).asDouble(), 1501);   // the first period on or after the 10th
    EXPECT_DOUBLE_EQ(call("ASIGNCNS", {jan1, jan10}).asDouble(), 0);      // that period ends after the range
    EXPECT_DOUBLE_EQ(call("ASIGNCNS", {dateOf(2024, 2, 1), dateOf(2024, 2, 15)}).asDouble(), 0);
    app::setPublic("DESDE_EL", text("16-01-2024"));
    app::setPublic("HASTA_EL", jan31);
    EXPECT_DOUBLE_EQ(call("ASIG_DEDU", {text("D")}).asDouble(), -110);
    EXPECT_DOUBLE_EQ(call("ASIG_DEDU", {text("H")}).asDouble(), 1500 - 60 - 50);   // H01
    call("DBSELECTAREA", {text("NMHISTRA")});
    EXPECT_EQ(call("INDEXORD").asInt64(), 1);
}

TEST_F(PostingTest, QuitaCondEmpTakesOutTheStatusClause) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ".T."},
        {"   ", ".T."},
        {"SUELDO > 0", "SUELDO>0"},
        {"COND_EMP=\"A\" .AND. SUELDO>0", "SUELDO>0"},
        {"COND_EMP = \"A\" .OR. SUELDO>0", "SUELDO>0"},
        {"SUELDO>0 .AND. COND_EMP=\"A\"", "SUELDO>0"},
        {"SUELDO>0.OR.COND_EMP='V'", "SUELDO>0"},
        {"SUELDO>0 .AND. COND_EMP=\"A\" .AND. GRUPO('X')", "SUELDO>0.AND.GRUPO('X')"},
        {"SUELDO>0 .OR. COND_EMP=\"V\" .AND. DEPTO='A'", "SUELDO>0.AND.DEPTO='A'"},
        {"COND_EMP=\"A\"", ".T."},
        {"cond_emp=\"a\".and.sueldo>0", "sueldo>0"},
        {"SUELDO>0 .and. cond_emp=\"a\"", "SUELDO>0"},
        {"COND_EMP", "COND_EMP"},
    };
    for (const auto& [condition, expected] : cases)
        EXPECT_EQ(call("QUITA_COND_EMP", {text(condition)}).str(), expected) << condition;
}

TEST_F(PostingTest, ChecaLiquid01FindsTheSettlement) {
    addEmployee("E01", 1000, 0);
    addEmployee("E02", 1000, 0);
    addRows("NMLIQUID.DBF", {{{"CODTRA", text("E02")}, {"FEC_LIQ", dateOf(2024, 1, 10)}}}, {"NMLIQUIX.CDX"});
    ASSERT_TRUE(app::openTable("NMCTATRA", "EMP1\\NMCTATRA.DBF", "S", {"EMP1\\NMCTTRX1.CDX"}));
    Value bag = app::var("OALIQ");
    struct Case {
        const char* employee;
        bool settled;
        Value date;
    };
    for (const Case& c : {Case{"E02", true, dateOf(2024, 1, 10)}, Case{"E01", false, dateOf(9999, 12, 31)}}) {
        ASSERT_TRUE(call("DBSEEK", {text(c.employee)}).asLogical());
        EXPECT_EQ(call("CHECALIQUID01").asLogical(), c.settled) << c.employee;
        EXPECT_EQ(rt::send(bag, "dFechLiq").julian(), c.date.julian()) << c.employee;
        EXPECT_FALSE(app::Table::byAlias("LIQUIDAC").isOpen());   // opened for the look only
        EXPECT_EQ(call("ALIAS").str(), "NMCTATRA");
    }
    // Held open by the caller, it stays open.
    ASSERT_TRUE(app::openTable("LIQUIDAC", "EMP1\\NMLIQUID.DBF", "S", {"EMP1\\NMLIQUIX.CDX"}));
    call("DBSELECTAREA", {text("NMCTATRA")});
    ASSERT_TRUE(call("DBSEEK", {text("E02")}).asLogical());
    EXPECT_TRUE(call("CHECALIQUID01").asLogical());
    EXPECT_TRUE(app::Table::byAlias("LIQUIDAC").isOpen());
}

}  // namespace
