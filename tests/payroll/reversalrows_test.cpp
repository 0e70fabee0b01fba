// The rows a reversal deletes: those of the period (start and end both), in or out of file
// order, and a blank row at the table's tail; none of another period, also one that starts
// on the same day.
#include "app/payroll/reversalrows.h"

#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;

class ReversalRowsTest : public PostingTest {
protected:
    void addHistory(const char* employee, const char* code, Value from, Value until) {
        addRows("NMHISTRA.DBF", {{{"CODTRA", text(employee)}, {"CODCON", text(code)}, {"DESDE", from}, {"HASTA", until},
                                  {"IMPORTE", Value::number(10, 2)}}},
                kBags);
    }
    // The employee and concept of every row left, in record order.
    std::vector<std::string> rowsLeft() {
        std::vector<std::string> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMHISTRA.DBF"), text("LEFT"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            out.push_back(rt::upperName(call("FIELDGET", {num(1)}).str()) + "|" + rt::upperName(call("FIELDGET", {num(2)}).str()));
        call("DBCLOSEAREA");
        return out;
    }
    // A history of two periods and a blank tail; the second period reversed, its file locked
    // (as the reversal holds it) or not.
    void reverseSecondPeriod(bool held) {
        const Value jan1 = dateOf(2024, 1, 1), jan15 = dateOf(2024, 1, 15), jan16 = dateOf(2024, 1, 16);
        const Value jan20 = dateOf(2024, 1, 20), jan31 = dateOf(2024, 1, 31);
        addHistory("E01", "A01", jan1, jan15);
        addHistory("E01", "A01", jan16, jan31);
        addHistory("E02", "A01", jan16, jan31);
        addHistory("E01", "A02", jan16, jan20);   // another period starting the same day
        addHistory("E02", "A02", jan16, jan31);
        addHistory("E03", "A01", jan1, jan15);    // an earlier period's row after the period's
        addHistory("E03", "A02", jan16, jan31);
        addRows("NMHISTRA.DBF", {{}}, kBags);     // an append whose values never reached the file
        std::vector<std::string> bags;
        for (const std::string& b : kBags) bags.push_back("EMP1\\" + b);
        ASSERT_TRUE(app::openTable("NMHISTRA", "EMP1\\NMHISTRA.DBF", "S", bags));
        app::Table history = app::Table::byAlias("NMHISTRA");
        if (held) {
            ASSERT_TRUE(history.lockFile());
        }
        EXPECT_TRUE(app::payroll::deletePeriodRows(history, {jan16.julian(), jan31.julian()}, true));
        if (held) history.unlockFile();
        call("DBCLOSEALL");
        EXPECT_EQ(rowsLeft(), (std::vector<std::string>{"E01|A01", "E01|A02", "E03|A01"}));
    }
    static inline const std::vector<std::string> kBags = {"NMHITRX1.CDX", "NMHITRX2.CDX", "NMHITRX3.CDX", "NMHITRX4.CDX"};
};

TEST_F(ReversalRowsTest, OnlyThePeriodsRowsAndABlankTailGoRowByRow) { reverseSecondPeriod(false); }

TEST_F(ReversalRowsTest, OnlyThePeriodsRowsAndABlankTailGoUnderTheFileLock) { reverseSecondPeriod(true); }

}  // namespace
