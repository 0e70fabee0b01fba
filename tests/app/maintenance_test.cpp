// Packing the company: what cannot be packed is listed and the job reports failure; the
// concepts and their descriptions are packed together or not at all.
#include "app/shell/maintenance.h"

#include "app/shell/publics.h"
#include "tests/app/company_fixture.h"

namespace apptest {
namespace {

using rt::Value;

// After ININOM succeeds, the fixture gives the concepts and the descriptions three rows each, with
// the second marked deleted. A pack must bring a table from 3 rows to 2, so a count still at 3
// shows that it was left alone.
class MaintenanceTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_TRUE(call("ININOM").asLogical());
        for (const char* table : {"EMP1\\NMCONCEP.DBF", "EMP1\\NMDESCRI.DBF"}) addRows(table, 3, 2);
    }
    // n rows, the given one deleted.
    void addRows(const char* table, int n, int deleted) {
        call("DBUSEAREA", {Value::logical(true), Value(), text(table), text("T"), Value::logical(false)});
        for (int i = 1; i <= n; ++i) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text("A0" + std::to_string(i))});
            // DBDELETE only marks the current row; it stays in the file and in the row count until
            // a pack.
            if (i == deleted) call("DBDELETE");
        }
        // A table left open here would count as in use when PACKNOM wants it.
        call("DBCLOSEAREA");
    }
};

TEST_F(MaintenanceTest, PacksEveryTable) {
    EXPECT_TRUE(call("PACKNOM").asLogical());
    EXPECT_EQ(port().last().message, "Proceso terminado.....");
    EXPECT_EQ(rowsOf("EMP1\\NMCONCEP.DBF"), 2);
    EXPECT_EQ(rowsOf("EMP1\\NMDESCRI.DBF"), 2);
}

TEST_F(MaintenanceTest, BusyTableIsListedAndItsPairLeftAlone) {
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMDESCRI.DBF"), text("OTRO"), Value::logical(true)});
    call("DBSELECTAREA", {num(1)});
    // Only NMDESCRI is held, yet both names are listed, because NMCONCEP may not be packed without
    // it.
    EXPECT_FALSE(call("PACKNOM").asLogical());
    EXPECT_EQ(port().last().message, "No se pudieron compactar (en uso):\nNMCONCEP.DBF\nNMDESCRI.DBF");
    EXPECT_EQ(rowsOf("EMP1\\NMCONCEP.DBF"), 3);   // not packed: still paired with its descriptions
}

TEST_F(MaintenanceTest, ZapRaspAndTheStationsBatch) {
    EXPECT_TRUE(call("ZAPEAR", {text("EMP1\\NMCONCEP.DBF")}).asLogical());
    EXPECT_EQ(rowsOf("EMP1\\NMCONCEP.DBF"), 0);
    writeFile(folder() / "EMP1" / "BUFTAB1.DBF", "x");
    writeFile(folder() / "EMP1" / "BUFTAB2.DBF", "x");
    // The pattern names no folder, and its matches go from EMP1; NMCONCEP.DBF does not fit it and
    // stays.
    call("RASPAR", {text("BUFTAB*.DBF")});
    EXPECT_FALSE(std::filesystem::exists(folder() / "EMP1" / "BUFTAB1.DBF"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "EMP1" / "BUFTAB2.DBF"));
    EXPECT_TRUE(std::filesystem::exists(folder() / "EMP1" / "NMCONCEP.DBF"));
    app::setPublic("ESTACION", text("Z"));
    writeFile(folder() / "PROX.BAT", "x");
    call("MAKE_FIN");
    EXPECT_FALSE(std::filesystem::exists(folder() / "PROX.BAT"));
}

}  // namespace
}  // namespace apptest
