// The demo company's novelties: a sick leave, a suspension and a termination in the first
// period, the settled employee's status and settlement rows, severance advances and the shift
// table; and the menu reaching every novelty, loan and attendance screen.
#include "runtime/lib/trim.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

using rt::Value;

class DemoNoveltiesTest : public DemoFolderTest {
protected:
    app::demo::Options options() const override { return {1, 10}; }
    // A field of every row of a table, in record order.
    std::vector<std::string> column(const std::string& table, const char* field) {
        std::vector<std::string> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("C"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            Value v = call("FIELDGET", {call("FIELDPOS", {text(field)})});
            out.push_back(v.isString() ? rt::lib::rightTrimmed(v.str()) : v.isDate() ? call("DTOS", {v}).str() : "");
        }
        call("DBCLOSEAREA");
        return out;
    }
};

TEST_F(DemoNoveltiesTest, TheCompanyHasNoveltiesASettledEmployeeAdvancesAndShifts) {
    EXPECT_EQ(column("DEMO1\\NMVNOVED.TBL", "NOV_CLA"), (std::vector<std::string>{"11", "32", "21"}));
    std::vector<std::string> codes = column("DEMO1\\NMCTATRA.DBF", "CODTRA"), status = column("DEMO1\\NMCTATRA.DBF", "COND_EMP");
    ASSERT_EQ(codes.size(), 10u);
    EXPECT_EQ(codes[5], "E000006");
    EXPECT_EQ(status[5], "L");
    EXPECT_EQ(column("DEMO1\\NMLIQUID.DBF", "CODTRA"), (std::vector<std::string>{"E000006"}));
    EXPECT_EQ(column("DEMO1\\NMLIQUID.DBF", "COND_ANT"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(column("DEMO1\\NMHISLIQ.DBF", "CODTRA"), (std::vector<std::string>{"E000006"}));
    EXPECT_EQ(column("DEMO1\\NMVCESAN.TBL", "RESOLUC").size(), 2u);
    EXPECT_FALSE(column("DEMO1\\NMPRESTM.DBF", "CODTRA").empty());
    std::vector<std::string> shifts = column("DEMO1\\NMTURNOS.DBF", "TURNO"), from = column("DEMO1\\NMTURNOS.DBF", "DE");
    ASSERT_EQ(shifts.size(), 99u);
    EXPECT_EQ(shifts.back(), "99");
    EXPECT_EQ(from[0], "08:00");
    EXPECT_EQ(column("DEMO1\\NMCTATRA.DBF", "TURNO")[0], "01");
}

TEST_F(DemoNoveltiesTest, TheMenuReachesEveryNoveltyScreen) {
    std::vector<std::string> actions = column("nmMenu.ini", "ACTION");
    for (const char* fn : {"MOV_NOVED", "ANTICCESAN", "PRESTAMOS", "NOM0306", "DEFTURNOS", "IMPDTSELECT", "BORRDTSHORS",
                           "INFCNTRHRS"}) {
        bool found = false;
        for (const std::string& a : actions) found = found || a.find(std::string(fn) + "()") != std::string::npos;
        EXPECT_TRUE(found) << fn;
    }
}

}  // namespace
}  // namespace apptest
