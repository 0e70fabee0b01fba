// A fresh program folder's templates, a company created from them, and its rebuild keeping
// every row.
#include "app/shell/companytables.h"

#include "app/shell/dialogs.h"
#include "app/shell/tablebuild.h"
#include "app/shell/tabledefs.h"
#include "tests/app/company_fixture.h"

namespace apptest {
namespace {

using rt::Value;
using app::tables::TableDef;

// Runs the calls that create and rebuild a company's tables and compares the files on disk with
// the definitions in allTables. Structures are read back from the files and go through
// sameStructure, so a definition that no longer matches its template or company table fails here.
// ININOM fills EMP1 from the templates and RECO_NOM rebuilds what is there, so the rebuild case
// must run ININOM first. Both answer with a logical and leave a closing message on the port, and
// the cases check the two together.
class CompanyTablesTest : public CompanyTest {};

TEST_F(CompanyTablesTest, TemplatesFollowTheDefinitions) {
    for (const TableDef& t : app::tables::allTables()) {
        if (t.templ.empty()) continue;
        ASSERT_TRUE(std::filesystem::exists(folder() / t.templ)) << t.templ;
        EXPECT_TRUE(app::sameStructure(structureOf(t.templ), app::tables::structureOf(t))) << t.templ;
        // For an optional table, CREARDBF given the template's name must return the defined
        // structure too, so both sources of that structure agree.
        if (t.optional) {
            EXPECT_TRUE(app::sameStructure(call("CREARDBF", {text(t.templ)}), app::tables::structureOf(t))) << t.templ;
        }
    }
    EXPECT_EQ(rowsOf("NMESTTRA.INI"), 72);
}

TEST_F(CompanyTablesTest, NewCompanyHasEveryTable) {
    EXPECT_TRUE(call("ININOM").asLogical());
    EXPECT_EQ(port().last().message, "Proceso terminado.....");
    for (const char* file : {"NMGRUTRA.DBF", "NMASOCIA.DBF", "NMCONCEP.DBF", "NMDESCRI.DBF", "NMCAMTRA.DBF",
                             "NMESTTRA.DBF", "NMTRATRA.DBF", "NMCTAEXP.DBF", "NMFECNOM.DBF", "NMHISTRA.DBF",
                             "NMHTABLA.DBF", "NMRTABLA.DBF", "NMCONSTA.DBF", "NMRESPAL.DBF", "NMQRY1.QRY",
                             "NMFAMI.DBF", "NMCTATRA.DBF", "NMLIQUID.DBF", "NMUSERS.DBF"}) {
        ASSERT_TRUE(std::filesystem::exists(folder() / "EMP1" / file)) << file;
        const TableDef* def = app::tables::findTable(file);
        // Fatal because def is dereferenced next; a null would crash the run instead of failing
        // this case.
        ASSERT_NE(def, nullptr) << file;
        EXPECT_TRUE(app::sameStructure(structureOf(std::string("EMP1\\") + file), app::tables::structureOf(*def))) << file;
    }
    // The 72 rows counted in the NMESTTRA.INI template arrive in the company's table, while
    // NMCTATRA starts with none.
    EXPECT_EQ(rowsOf("EMP1\\NMESTTRA.DBF"), 72);
    EXPECT_EQ(rowsOf("EMP1\\NMCTATRA.DBF"), 0);
}

TEST_F(CompanyTablesTest, MissingTemplateFailsTheCreation) {
    std::filesystem::remove(folder() / "NMFAMI.INI");
    EXPECT_FALSE(call("ININOM").asLogical());
    bool told = false;
    // The message need not be the last one shown, so the whole list is searched; |= keeps a match
    // when later messages differ.
    for (const app::ui::Shown& s : port().shown()) told |= s.message == "Falta la plantilla NMFAMI.INI.";
    EXPECT_TRUE(told);
    EXPECT_NE(port().last().message, "Proceso terminado.....");
}

// A company whose employee code is 10 wide: the rebuild widens it to 12 and keeps every
// employee; the optional tables appear.
TEST_F(CompanyTablesTest, RebuildWidensTheEmployeeCodeAndKeepsRows) {
    ASSERT_TRUE(call("ININOM").asLogical());
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMESTTRA.DBF"), text("E"), Value::logical(false)});
    call("DBGOTOP");
    // DBGOTOP has put the area on the first row, so only that row's FIELD_LEN becomes 10.
    call("FIELDPUT", {call("FIELDPOS", {text("FIELD_LEN")}), num(10)});
    call("DBCLOSEAREA");
    Value narrow = structureOf("EMP1\\NMCTATRA.DBF");
    // Item 0 is the first field and its item 2 the length, as in the entries of DBSTRUCT: name,
    // type, length, decimals.
    narrow.arr()->items[0].arr()->items[2] = num(10);
    ASSERT_EQ(app::buildTable(narrow, "EMP1\\NMCTATRA.DBF"), app::BuildResult::Upgraded);
    call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMCTATRA.DBF"), text("C"), Value::logical(false)});
    // Both codes are exactly 10 characters, so they fill the narrowed field.
    for (const char* code : {"0000000001", "0000000002"}) {
        call("DBAPPEND");
        call("FIELDPUT", {num(1), text(code)});
    }
    call("DBCLOSEAREA");

    EXPECT_TRUE(call("RECO_NOM").asLogical());
    EXPECT_EQ(port().last().message, "Proceso terminado.....");
    Value wide = structureOf("EMP1\\NMCTATRA.DBF");
    EXPECT_EQ(wide.arr()->items[0].arr()->items[2].asInt64(), 12);
    EXPECT_EQ(rowsOf("EMP1\\NMCTATRA.DBF"), 2);
    for (const char* optional : {"NMVNOVED.TBL", "NMVVACAC.TBL", "NMTURNOS.DBF", "NMVCESAN.TBL", "NMHISLIQ.DBF",
                                 "NMPRESTM.DBF"})
        EXPECT_TRUE(std::filesystem::exists(folder() / "EMP1" / optional) ||
                    std::filesystem::exists(folder() / "EMP1" / rt::upperName(optional)))
            << optional;
}

}  // namespace
}  // namespace apptest
