// The posting's look at one employee's variations: a code the employee has no row of is
// answered without a seek only while the order in use is the variation key, however spelled.
#include "app/payroll/employeevariations.h"

#include <functional>

#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::Table;
using app::payroll::EmployeeVariations;

class EmployeeVariationsTest : public PostingTest {
protected:
    // Variations of employee "E01" for `codes` (A01 and D02), in an order keyed by `key`, from
    // the table `file`, under the alias VARS.
    Table openVariations(const std::string& key, std::initializer_list<const char*> codes = {"A01", "D02"},
                         const std::string& file = "VARS") {
        call("DBCREATE", {text(file + ".DBF"), Value::array({Value::array({text("CODTRA"), text("C"), num(6), num(0)}),
                                                              Value::array({text("CODCON"), text("C"), num(3), num(0)}),
                                                              Value::array({text("CORTE"), text("D"), num(8), num(0)})})});
        call("DBUSEAREA", {Value::logical(true), Value(), text(file + ".DBF"), text("VARS"), Value::logical(false)});
        for (const char* code : codes) {
            call("DBAPPEND");
            call("FIELDPUT", {num(1), text("E01")});
            call("FIELDPUT", {num(2), text(code)});
            call("FIELDPUT", {num(3), dateOf(2024, 1, 15)});
        }
        call("ORDCREATE", {text(file + ".CDX"), text("VARS1"), text(key)});
        return Table::byAlias("VARS");
    }
};

TEST_F(EmployeeVariationsTest, AnswersWithoutASeekOnlyForTheVariationKeyHoweverSpelled) {
    struct Case {
        const char* key;
        bool walked;
    } cases[] = {
        {"CODTRA+CODCON+DTOS(CORTE)", true},
        {"codtra + codcon + dtos( corte )", true},
        {"_FIELD->CODTRA+CODCON+DTOS(CORTE)", true},
        {"CODTRA+CODCON", false},
        {"CODCON+CODTRA+DTOS(CORTE)", false},
    };
    for (const Case& c : cases) {
        Table vars = openVariations(c.key);
        EmployeeVariations look;
        EXPECT_TRUE(look.mayHave(vars, "E01   ", "A01")) << c.key;   // a row of it: sought as before
        EXPECT_EQ(look.mayHave(vars, "E01   ", "B05"), !c.walked) << c.key;
        if (c.walked) {
            EXPECT_TRUE(vars.eof()) << c.key;   // where a failed seek leaves it
        }
        EXPECT_TRUE(look.mayHave(vars, "E01   ", "D02")) << c.key;
        call("DBCLOSEAREA");
    }
}

// A miss puts the table where a failed seek would, whatever moved it since the last miss; when
// nothing did, it stays there.
TEST_F(EmployeeVariationsTest, AMissLeavesTheTableWhereAFailedSeekWouldWhateverMovedItBefore) {
    Table vars = openVariations("CODTRA+CODCON+DTOS(CORTE)");
    EmployeeVariations look;
    const struct {
        const char* move;
        std::function<void()> run;
    } moves[] = {
        {"nothing", [] {}},
        {"to the top", [&] { vars.goTop(); }},
        {"a seek that finds", [&] { EXPECT_TRUE(vars.seek(text("E01   D02"), true)); }},
        {"to the last record", [&] { vars.goTo(2); }},
    };
    for (const auto& m : moves) {
        m.run();
        EXPECT_FALSE(look.mayHave(vars, "E01   ", "B05")) << m.move;
        EXPECT_TRUE(vars.eof()) << m.move;
        EXPECT_EQ(vars.recNo(), vars.recCount() + 1) << m.move;
        EXPECT_FALSE(call("FOUND").asLogical()) << m.move;
        EXPECT_EQ(vars.text("CODCON"), "") << m.move;
    }
    call("DBCLOSEAREA");
}

// A code the walk did not meet is sought again once anything it was made from changed: a key
// written (stored, or still waiting in the record), a row appended, another order, another
// table under the alias.
TEST_F(EmployeeVariationsTest, AnythingTheWalkWasMadeFromChangedSendsTheLookupToTheIndex) {
    const struct {
        const char* change;
        std::function<void()> run;
        bool found;   // whether a seek of B05 then finds a row
    } changes[] = {
        {"a key written and stored",
         [] {
             call("DBGOTO", {num(1)});
             call("FIELDPUT", {num(2), text("B05")});
             call("DBCOMMIT");
         },
         true},
        {"a key written, not yet stored",
         [] {
             call("DBGOTO", {num(1)});
             call("FIELDPUT", {num(2), text("B05")});
         },
         true},
        {"a row appended",
         [] {
             call("DBAPPEND");
             call("FIELDPUT", {num(1), text("E01")});
             call("FIELDPUT", {num(2), text("B05")});
             call("FIELDPUT", {num(3), dateOf(2024, 1, 15)});
             call("DBCOMMIT");
         },
         true},
        {"no order", [] { call("ORDSETFOCUS", {num(0)}); }, false},
        {"another table under the alias",
         [this] {
             call("DBCLOSEAREA");
             openVariations("CODTRA+CODCON+DTOS(CORTE)", {"A01", "B05"}, "OTHER");
         },
         true},
    };
    for (const auto& c : changes) {
        Table vars = openVariations("CODTRA+CODCON+DTOS(CORTE)");
        EmployeeVariations look;
        ASSERT_TRUE(look.mayHave(vars, "E01   ", "A01")) << c.change;
        ASSERT_FALSE(look.mayHave(vars, "E01   ", "B05")) << c.change;   // walked: not sought
        c.run();
        vars = Table::byAlias("VARS");
        EXPECT_TRUE(look.mayHave(vars, "E01   ", "B05")) << c.change;
        if (c.found) {
            EXPECT_TRUE(vars.seek(text("E01   B05"), true)) << c.change;
        }
        call("DBCLOSEAREA");
    }
}

}  // namespace
