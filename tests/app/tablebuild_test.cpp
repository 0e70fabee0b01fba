// Creating and upgrading a table keeps every row, also when the upgrade is cut short.
#include "app/shell/tablebuild.h"

#include "app/shell/dialogs.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/uitext.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using rt::Value;

// Makes one structure entry; decimals default to 0, as for the character, date and memo fields
// here.
Value field(const char* name, const char* type, int len, int dec = 0) {
    return Value::array({text(name), text(type), num(len), num(dec)});
}

TEST(StructureText, ReadAsALiteralArrayOnly) {
    // Blanks around and between the parts are accepted, and so are both kinds of quotes.
    std::optional<Value> s = app::parseStructureText(" {{\"CODTRA\",\"C\",12,0}, { 'FECHA' , 'D' , 8 , 0 }} ");
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(app::sameStructure(*s, Value::array({field("CODTRA", "C", 12), field("FECHA", "D", 8)})));
    // An empty list is a valid structure, distinct from the missing value that marks a text that
    // could not be read.
    EXPECT_TRUE(app::parseStructureText("{}").has_value());
    // The refused texts include missing and surplus braces, an entry without decimals and an
    // unclosed quote. Eval(x) and QUIT() show that the text is read as data and never run.
    for (const char* bad : {"", "{", "{{\"CODTRA\",\"C\",12,0}", "{{\"CODTRA\",\"C\",12,0}}}",
                            "{{\"A\",\"C\",Eval(x),0}}", "{{\"A\",\"C\",12}}", "{{\"A,\"C\",12,0}}", "QUIT()"})
        EXPECT_FALSE(app::parseStructureText(bad).has_value()) << bad;
}

TEST(StructureText, SameStructureComparesEveryField) {
    Value a = Value::array({field("CODTRA", "C", 12), field("IMPORTE", "N", 14, 2)});
    // Names match in any case, and a type written out as "Character" equals "C". Length, decimals
    // and the number of fields must agree exactly, as the next three checks show.
    EXPECT_TRUE(app::sameStructure(a, Value::array({field("codtra", "Character", 12), field("IMPORTE", "N", 14, 2)})));
    EXPECT_FALSE(app::sameStructure(a, Value::array({field("CODTRA", "C", 10), field("IMPORTE", "N", 14, 2)})));
    EXPECT_FALSE(app::sameStructure(a, Value::array({field("CODTRA", "C", 12), field("IMPORTE", "N", 14, 0)})));
    EXPECT_FALSE(app::sameStructure(a, Value::array({field("CODTRA", "C", 12)})));
}

// Fixture with a three-row NOVED.TBL whose memo texts live in a separate file, NOVED.fpt, so an
// upgrade has two files to carry over.
class TableBuildTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        call("ERRORSYS");
        call("DBCREATE", {text("NOVED.TBL"), Value::array({field("CODTRA", "C", 10), field("NOTA", "M", 10)})});
        call("DBUSEAREA", {Value::logical(true), Value(), text("NOVED.TBL"), text("N"), Value::logical(false)});
        for (const char* code : {"E1", "E2", "E3"}) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text(code)});
            call("FIELDPUT", {num(2), text(std::string("nota de ") + code)});
        }
        call("DBCLOSEAREA");
    }
    // Differs from the table on disk in two ways: CODTRA grows from 10 to 12 and DIAS is new.
    Value wanted() { return Value::array({field("CODTRA", "C", 12), field("NOTA", "M", 10), field("DIAS", "N", 5)}); }
    // Opens and closes the table itself, so it must be closed when this is called. Character
    // fields come back padded to their full width.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text("NOVED.TBL"), text("R"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            out.push_back(call("FIELDGET", {num(1)}).str() + "|" + call("FIELDGET", {num(2)}).str());
        call("DBCLOSEAREA");
        return out;
    }
    bool there(const char* name) { return std::filesystem::exists(folder() / name); }
};

TEST_F(TableBuildTest, UpgradeKeepsEveryRowAndItsMemo) {
    EXPECT_EQ(app::buildTable(wanted(), "NOVED.TBL"), app::BuildResult::Upgraded);
    // E1 is followed by ten blanks, which shows the new width of 12 as well as the kept value.
    EXPECT_EQ(rows(), (std::vector<std::string>{"E1          |nota de E1", "E2          |nota de E2",
                                                "E3          |nota de E3"}));
    call("DBUSEAREA", {Value::logical(true), Value(), text("NOVED.TBL"), text("R"), Value::logical(true)});
    EXPECT_TRUE(app::sameStructure(call("DBSTRUCT"), wanted()));
    call("DBCLOSEAREA");
    // A finished upgrade leaves neither the working copy, TEMPORAL, nor the old table and memo
    // that were set aside as NOVED.OLD and NOVED.OFP.
    for (const char* leftover : {"TEMPORAL.DBF", "TEMPORAL.fpt", "NOVED.OLD", "NOVED.OFP"}) EXPECT_FALSE(there(leftover)) << leftover;
}

TEST_F(TableBuildTest, SameStructureLeavesTheFileUntouched) {
    ASSERT_EQ(app::buildTable(wanted(), "NOVED.TBL"), app::BuildResult::Upgraded);
    // The whole file is compared, so rewriting it with the same rows would be noticed if any byte
    // changed.
    std::string before = readFile(folder() / "NOVED.TBL");
    EXPECT_EQ(app::buildTable(wanted(), "NOVED.TBL"), app::BuildResult::Unchanged);
    EXPECT_EQ(readFile(folder() / "NOVED.TBL"), before);
    EXPECT_EQ(app::buildTable(wanted(), "NUEVA.DBF"), app::BuildResult::Created);
}

// The swap cannot start (a folder stands where the old copy goes): nothing is lost, nothing
// is left behind.
TEST_F(TableBuildTest, FailureBeforeTheSwapKeepsTheOldTable) {
    std::string before = readFile(folder() / "NOVED.TBL");
    // The folder holds another one, so it cannot be removed like a file or an empty folder, and
    // the old table cannot be moved to that name.
    std::filesystem::create_directories(folder() / "NOVED.OLD" / "x");
    EXPECT_EQ(app::buildTable(wanted(), "NOVED.TBL"), app::BuildResult::Failed);
    EXPECT_EQ(readFile(folder() / "NOVED.TBL"), before);
    EXPECT_EQ(rows().size(), 3u);
    // The working copy is cleared away after a failure too.
    EXPECT_FALSE(there("TEMPORAL.DBF"));
}

// A swap cut short after the old table was moved aside: the next run puts it back first.
TEST_F(TableBuildTest, SwapCutShortIsRecovered) {
    // Sets up the state between the two halves of the swap: the table and its memo are under their
    // old-copy names and nothing is called NOVED.TBL.
    std::filesystem::rename(folder() / "NOVED.TBL", folder() / "NOVED.OLD");
    std::filesystem::rename(folder() / "NOVED.fpt", folder() / "NOVED.OFP");
    // An unusable working copy from the interrupted run must not be taken for the new table.
    writeFile(folder() / "TEMPORAL.DBF", "half");
    // Upgraded, not Created, shows that the old copy was put back and then converted. Creating the
    // missing table afresh would have lost the three rows.
    EXPECT_EQ(app::buildTable(wanted(), "NOVED.TBL"), app::BuildResult::Upgraded);
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[1], "E2          |nota de E2");
}

TEST_F(TableBuildTest, TemplateStructureComesFromTheStructureTable) {
    const app::tables::TableDef* bases = app::tables::findTable("NMBASES.INI");
    call("DBCREATE", {text("NMBASES.INI"), app::tables::structureOf(*bases)});
    call("DBUSEAREA", {Value::logical(true), Value(), text("NMBASES.INI"), text("B"), Value::logical(false)});
    call("DBAPPEND");
    call("FIELDPUT", {num(1), text("NMVNOVED.INI")});
    call("FIELDPUT", {num(2), text("{{\"CODTRA\",\"C\",12,0},{\"NOTA\",\"M\",10,0},{\"DIAS\",\"N\",5,0}}")});
    call("DBAPPEND");
    // This entry lacks its last closing brace, so its structure cannot be read.
    call("FIELDPUT", {num(1), text("NMROTO.INI")});
    call("FIELDPUT", {num(2), text("{{\"CODTRA\",\"C\",12,0}")});
    // The table was opened exclusively here, so it is closed before CREARDBF and CREA_FIC need it.
    call("DBCLOSEAREA");

    // The template is stored in capitals and asked for in mixed case, and is still found.
    EXPECT_TRUE(app::sameStructure(call("CREARDBF", {text("nmvNoved.ini")}), wanted()));
    // NOVED.TBL already exists, so this upgrades it to the template's structure and keeps its
    // rows.
    EXPECT_TRUE(call("CREA_FIC", {text("nmvNoved.ini"), text("NOVED.TBL")}).asLogical());
    EXPECT_EQ(rows().size(), 3u);
    // A broken entry gives an empty structure and a message. CREA_FIC then returns false and
    // creates no file.
    EXPECT_EQ(call("CREARDBF", {text("NMROTO.INI")}).arr()->size(), 0u);
    EXPECT_EQ(port().last().message, rt::uiText<u8"La estructura de NMROTO.INI en NMBASES.INI no es válida.">);
    EXPECT_FALSE(call("CREA_FIC", {text("NMROTO.INI"), text("OTRA.DBF")}).asLogical());
    EXPECT_FALSE(there("OTRA.DBF"));
}

}  // namespace
}  // namespace apptest
