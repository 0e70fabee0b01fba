// Areas and fields remembered between calls answer as a fresh search would after the table
// under an alias was closed and another opened in its place.
#include "app/payroll/remembered.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::payroll::RememberedArea;
using app::payroll::RememberedField;
using app::Table;

Value field(const char* name) { return Value::array({text(name), text("C"), num(2), num(0)}); }

class RememberedTest : public PostingTest {
protected:
    // A table of the fields named, open under the alias RMB, with one row holding each
    // field's own name.
    void openAs(const std::string& file, std::vector<const char*> names, int area = 0) {
        std::vector<Value> fields;
        for (const char* n : names) fields.push_back(field(n));
        call("DBCREATE", {text(file), Value::array(std::move(fields))});
        call("DBSELECTAREA", {num(area)});
        call("DBUSEAREA", {Value::logical(false), Value(), text(file), text("RMB"), Value::logical(false)});
        call("DBAPPEND");
        for (size_t i = 0; i < names.size(); ++i) call("FIELDPUT", {num(static_cast<double>(i + 1)), text(names[i])});
    }
    void closeIt() { call("DBCLOSEAREA"); }
};

TEST_F(RememberedTest, AnotherTableUnderTheAliasIsFoundAgain) {
    const RememberedArea area("RMB");
    const RememberedField b("BB"), c("CC");
    openAs("RMB1.DBF", {"AA", "BB", "CC"}, 5);
    EXPECT_EQ(area.get().area(), 5);
    EXPECT_EQ(b.of(area.get()).str(), "BB");
    EXPECT_EQ(c.in(area.get()), 3);
    closeIt();
    EXPECT_FALSE(area.get().isOpen());
    EXPECT_EQ(b.in(area.get()), 0);
    openAs("RMB2.DBF", {"CC", "BB"}, 7);   // other area, other layout
    EXPECT_EQ(area.get().area(), 7);
    EXPECT_EQ(b.of(area.get()).str(), "BB");
    EXPECT_EQ(c.in(area.get()), 1);
    closeIt();
    openAs("RMB3.DBF", {"AA"}, 7);         // same area, the fields gone
    EXPECT_EQ(c.in(area.get()), 0);
    EXPECT_TRUE(b.of(area.get()).isNil());
    closeIt();
}

// A date read from its stored bytes is the day the field's value holds, in whatever place the
// field lies in each table, blank or not; a table without the field gives 0.
TEST_F(RememberedTest, ADateFromItsStoredBytesIsTheFieldsOwnDay) {
    const RememberedField day("DIA");
    for (const char* file : {"RMD1.DBF", "RMD2.DBF"}) {
        const bool first = std::string(file) == "RMD1.DBF";
        std::vector<Value> fields{Value::array({text("DIA"), text("D"), num(8), num(0)})};
        fields.insert(first ? fields.end() : fields.begin(), field("AA"));
        call("DBCREATE", {text(file), Value::array(std::move(fields))});
        call("DBUSEAREA", {Value::logical(true), Value(), text(file), text("RMD"), Value::logical(false)});
        const Table t = Table::byAlias("RMD");
        call("DBAPPEND");
        EXPECT_EQ(day.julianOf(t), 0) << file;
        EXPECT_EQ(day.julianOf(t), day.of(t).julian()) << file;
        call("FIELDPUT", {call("FIELDPOS", {text("DIA")}), dateOf(2024, 2, 29)});
        EXPECT_EQ(day.julianOf(t), dateOf(2024, 2, 29).julian()) << file;
        EXPECT_EQ(day.julianOf(t), day.of(t).julian()) << file;
        closeIt();
    }
    openAs("RMD3.DBF", {"AA"});
    EXPECT_EQ(day.julianOf(Table::byAlias("RMB")), 0);
    closeIt();
}

}  // namespace
