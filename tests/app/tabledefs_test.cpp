// The table definitions keep DBF limits, unique field names and keys over their own fields,
// and the widths the application relies on.
#include "app/shell/tabledefs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "runtime/symbols.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using namespace app::tables;

// Compares names exactly, case included, so callers pass the definition's own spelling. The result
// points into the table's field list, or is null when the field is missing; test for that before
// reading through it.
const Field* fieldOf(const TableDef& t, const std::string& name) {
    for (const Field& f : t.fields)
        if (f.name == name) return &f;
    return nullptr;
}

// The names in an expression that are neither functions nor the field qualifier.
std::vector<std::string> fieldNamesIn(const std::string& expr) {
    // A function used in a key but absent here would be taken for a field and fail the key check,
    // so a new function in a definition has to be added. The entries are upper case because each
    // name is upper-cased before the look-up.
    static const std::set<std::string> notFields{"DTOS", "UPPER", "DELETED", "EMPTY", "_FIELD", "STR"};
    std::vector<std::string> names;
    // The loop header moves nothing: each branch advances i, past a whole name or past one other
    // character. "DTOS(FECHA)+CODTRA" gives FECHA and CODTRA; DTOS is dropped as a function.
    for (size_t i = 0; i < expr.size();) {
        if (std::isalpha(static_cast<unsigned char>(expr[i])) || expr[i] == '_') {
            size_t j = i;
            while (j < expr.size() && (std::isalnum(static_cast<unsigned char>(expr[j])) || expr[j] == '_')) ++j;
            std::string name = rt::upperName(expr.substr(i, j - i));
            if (!notFields.count(name)) names.push_back(name);
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

// Every table: the payroll's and the novelties' lists attached, as the program attaches them.
class TableDefs : public ::testing::Test {
protected:
    // Runs before every test, so attaching repeats within one process. A second attach must not
    // list a table again, or the check for repeated files would fail when that test is not the
    // first.
    void SetUp() override {
        app::payroll::attachPayrollTables();
        app::novelties::attachNoveltyTables();
    }
};

TEST_F(TableDefs, EveryTableKeepsTheLimitsAndItsKeysNameItsFields) {
    std::set<std::string> files;
    for (const TableDef& t : allTables()) {
        EXPECT_TRUE(files.insert(rt::upperName(t.file)).second) << "twice: " << t.file;
        EXPECT_FALSE(t.fields.empty()) << t.file;
        std::set<std::string> names;
        // Starts at 1 for the deletion flag byte that begins every DBF record: fields of 3 and 30
        // give a length of 34.
        int recordLength = 1;
        for (const Field& f : t.fields) {
            EXPECT_TRUE(names.insert(f.name).second) << t.file << ": " << f.name << " twice";
            EXPECT_EQ(fieldProblem(f), "") << t.file << ": " << f.name;
            recordLength += f.len;
        }
        EXPECT_LE(recordLength, 4000) << t.file;
        for (const Tag& tag : t.tags) {
            EXPECT_FALSE(tag.bag.empty() || tag.name.empty() || tag.key.empty()) << t.file;
            EXPECT_LE(tag.name.size(), 10u) << t.file << ": " << tag.name;
            // The filter may be empty, and then it yields no names; the key was required above.
            // Names come back in upper case, so a field defined in lower case would not match its
            // own key.
            for (const std::string& expr : {tag.key, tag.forExpr})
                for (const std::string& name : fieldNamesIn(expr))
                    EXPECT_TRUE(names.count(name)) << t.file << ": " << tag.name << " names " << name;
        }
    }
}

TEST_F(TableDefs, WidthsTheApplicationReliesOn) {
    struct Want {
        const char* table;
        const char* field;
        char type;
        int len;
    };
    const Want wants[] = {
        {"NMCONCEP.DBF", "CODCON", 'C', 3},     {"NMCONCEP.DBF", "NOMCON", 'C', 30},
        {"NMCONCEP.DBF", "COND", 'C', 250},     {"NMCONCEP.DBF", "FORMULA", 'C', 250},
        {"NMCONCEP.DBF", "CODCONTAB", 'C', 20}, {"NMDESCRI.DBF", "CALC", 'C', 250},
        {"NMDESCRI.DBF", "MENSA1", 'C', 65},    {"NMDESCRI.DBF", "MENSA5", 'C', 65},
        {"NMDESCRI.DBF", "RESUMEN", 'M', 10},   {"SACLAVES.ORG", "CLAVE", 'C', 10},
        {"SACLAVES.ORG", "V05", 'C', 40},       {"SACLAVES.ORG", "V30", 'C', 25},
        {"NMCOM.NOM", "CAMINO", 'C', 30},       {"NMCONSTA.DBF", "DETALLE", 'C', 60},
        {"Error.Dbf", "ERROR", 'C', 50},        {"Error.Dbf", "TEXTO", 'M', 10},
        {"nmContHr.dbf", "CODTRA", 'C', 12},    {"nmContHr.dbf", "CODTRA2", 'C', 16},
        {"nmvCesan.tbl", "RESOLUC", 'C', 10},   {"nmTurnos.dbf", "TIPO", 'C', 10},
    };
    for (const Want& w : wants) {
        // A missing table or field ends the test here, since what follows reads through the
        // pointer; a wrong type or width is only recorded and the remaining rows are still
        // compared.
        const TableDef* t = findTable(w.table);
        ASSERT_NE(t, nullptr) << w.table;
        const Field* f = fieldOf(*t, w.field);
        ASSERT_NE(f, nullptr) << w.table << " " << w.field;
        EXPECT_EQ(f->type, w.type) << w.table << " " << w.field;
        EXPECT_EQ(f->len, w.len) << w.table << " " << w.field;
    }
}

// An employee code is the same width wherever it is kept.
TEST_F(TableDefs, EmployeeCodeIsTwelveWideEverywhereInTheCompany) {
    int tables = 0;
    for (const TableDef& t : allTables()) {
        const Field* f = fieldOf(t, "CODTRA");
        if (!f || t.place != Place::Company) continue;
        ++tables;
        EXPECT_EQ(f->len, 12) << t.file;
    }
    // Without a lower bound the test would pass with no table matched at all.
    EXPECT_GE(tables, 12);
}

TEST_F(TableDefs, EmployeeTableIsTheStandardThenTheFixedExtraFields) {
    EXPECT_EQ(employeeStandardFields().size(), 52u);   // NCAMPCTATRB
    EXPECT_EQ(employeeFixedExtraFields().size(), 20u); // NCAMPCTTRFIJOS
    const TableDef* t = findTable("nmctatra.dbf");
    ASSERT_NE(t, nullptr);
    // Must stop on a wrong count, as index 52 is read below. The 52 standard fields fill 0 to 51,
    // so FVAC_ANT at 52 is the first of the 20 extra ones.
    ASSERT_EQ(t->fields.size(), 72u);
    EXPECT_EQ(t->fields[0].name, "CODTRA");
    EXPECT_EQ(t->fields[52].name, "FVAC_ANT");
    EXPECT_EQ(t->tags[1].key, "APELLIDO+APELLIDO2+NOMBRE+NOMBRE2");
}

TEST_F(TableDefs, FoundByTemplateNameAndOptionalOnesAreMarked) {
    // The name asked for ends in .INI while the definition's file is nmvNoved.tbl, so findTable
    // has to match a second name besides the file, and without regard to case.
    const TableDef* noved = findTable("NMVNOVED.INI");
    ASSERT_NE(noved, nullptr);
    EXPECT_EQ(noved->file, "nmvNoved.tbl");
    EXPECT_TRUE(noved->optional);
    for (const char* optional : {"nmvVacac.ini", "nmTurnos.ini", "nmvCesan.ini", "nmHisLiq.ini", "nmPrestm.ini",
                                 "nmUsers.ini"}) {
        const TableDef* t = findTable(optional);
        ASSERT_NE(t, nullptr) << optional;
        EXPECT_TRUE(t->optional) << optional;
    }
    EXPECT_EQ(findTable("NOSUCH.DBF"), nullptr);
    const TableDef* contHr = findTable("nmContHr.dbf");
    ASSERT_NE(contHr, nullptr);
    EXPECT_EQ(contHr->tags.size(), 9u);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

class TableCreationTest : public AppTest {};

// The table engine makes every table as defined: same fields, types, widths and decimals.
TEST_F(TableCreationTest, EveryDefinitionCreatesItsTable) {
    int n = 0;
    for (const TableDef& t : allTables()) {
        std::string file = "T" + std::to_string(++n) + ".DBF";
        call("DBCREATE", {text(file), structureOf(t)});
        ASSERT_TRUE(call("DBUSEAREA", {rt::Value::logical(true), rt::Value(), text(file), text("T"),
                                       rt::Value::logical(false)})
                        .asLogical())
            << t.file;
        rt::Value made = call("DBSTRUCT");
        // Stops on a different count because the loop indexes the made structure by the
        // definition's positions. Each DBSTRUCT row holds name, type, length and decimals in that
        // order.
        ASSERT_EQ(made.arr()->size(), t.fields.size()) << t.file;
        for (size_t i = 0; i < t.fields.size(); ++i) {
            rt::ArrayData* row = made.arr()->items[i].arr();
            EXPECT_EQ(row->items[0].str(), t.fields[i].name) << t.file;
            EXPECT_EQ(row->items[1].str(), std::string(1, t.fields[i].type)) << t.file << " " << t.fields[i].name;
            EXPECT_EQ(row->items[2].asInt64(), t.fields[i].len) << t.file << " " << t.fields[i].name;
            EXPECT_EQ(row->items[3].asInt64(), t.fields[i].dec) << t.file << " " << t.fields[i].name;
        }
        // The alias T is used again for the next table, so the area has to be closed first.
        call("DBCLOSEAREA");
    }
}

}  // namespace
}  // namespace apptest
