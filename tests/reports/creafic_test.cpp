// The program folder's script for the optional tables' bags, run by the script runner.
#include "app/reports/reports.h"
#include "app/shell/reindex.h"
#include "tests/app/demo_fixture.h"

namespace apptest {
namespace {

using rt::Value;
namespace fs = std::filesystem;

// The report functions are registered after the demo folder is set up and before a test runs the
// script.
class CreaFicTest : public DemoFolderTest {
protected:
    void SetUp() override {
        DemoFolderTest::SetUp();
        app::reports::registerReportFunctions();
    }
};

TEST_F(CreaFicTest, RunnerBuildsTheOptionalBags) {
    ASSERT_TRUE(fs::exists(folder() / "PRUEBA" / "CreaFic.rpu"));
    // With the bags removed first, finding them later proves that the script built them.
    for (const char* bag : {"nmTurnos.cdx", "NMPRESTX.CDX", "nmvVacac.cdx"}) fs::remove(folder() / "DEMO1" / bag);
    std::string failed;
    EXPECT_TRUE(app::buildOptionalBags(failed));
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "NMPRESTX.CDX"));
    EXPECT_TRUE(fs::exists(folder() / "DEMO1" / "nmvVacac.cdx"));
    // For this table the check goes further than the file's existence: the bag is opened and must
    // hold two orders.
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\nmTurnos.dbf"), text("T"), Value::logical(true)});
    call("ORDLISTADD", {text("DEMO1\\nmTurnos.cdx")});
    EXPECT_EQ(call("ORDCOUNT").asInt64(), 2);
    call("DBCLOSEAREA");
    // SELECT gives 0 for an alias that no work area has, so the script left EL_FILE closed.
    EXPECT_EQ(call("SELECT", {text("EL_FILE")}).asInt64(), 0);
}

}  // namespace
}  // namespace apptest
