// The severance advances screen over a scripted fake: the employee's advances listed, one
// added, changed (starting from its values) and deleted after the question, a row held by
// another terminal refused with the form kept open, and the rows written by name.
#include "app/novelties/advancesform.h"
#include "app/novelties/novelties.h"
#include "app/shell/dialogs.h"
#include "app/shell/screens.h"
#include "app/shell/tableaccess.h"
#include "app/shell/scriptedscreen.h"
#include "runtime/lib/trim.h"
#include "tests/app/holder_child.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::novelties::AdvanceForm;
using app::novelties::AdvancesEntry;

// Plays the window of the severance advances: ANTICCESAN hands its entry to the fake, whose work
// function adds, changes and removes lines, while forms supplies one scripted step for each
// showing of a form. Scripts and port answers must be set before the call, because the whole
// session runs inside it. The tests then read nmvCesan.tbl back through advances(), so they check
// what was stored and not just what the entry holds. The last test leaves the screen aside and
// calls ACT_CESAN2 on a table it opens itself.
struct FakeAdvances : app::novelties::AdvancesScreen {
    std::function<void(AdvancesEntry&)> work;
    app::ui::ScriptedScreen<AdvanceForm> forms;
    void run(AdvancesEntry& entry) override {
        // Calling an empty std::function throws, so a test without work gets a screen that closes
        // at once.
        if (work) work(entry);
    }
    // As the window: "&Actualizar" saves, a refused save keeps the form open.
    bool edit(AdvanceForm& form) override {
        // A refused save goes round and shows the same form again with its typed values, so a
        // script that expects a refusal needs a further step or a leave().
        while (forms.show(form))
            if (form.save(form)) return true;
        return false;
    }
};

class AdvancesTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // The table is created from the program's own definition, which keeps names, widths and
        // decimals in step with it; the other novelty tables are passed over.
        for (const app::tables::TableDef& t : app::novelties::noveltyTables())
            if (t.file == "nmvCesan.tbl") {
                std::vector<Value> fields;
                for (const auto& f : t.fields)
                    fields.push_back(Value::array({text(f.name), text(std::string(1, f.type)), num(f.len), num(f.dec)}));
                call("DBCREATE", {text("EMP1\\" + t.file), Value::array(fields)});
                indexTable(t);
            }
        // A row appended while an index is closed is missing from that index, so the index files
        // are named along with the rows.
        addRows("NMCTATRA.DBF",
                {{{"CODTRA", text("E01")}, {"NOMBRE", text("ANA")}, {"APELLIDO", text("RUIZ")}, {"CEDULA", text("123")}},
                 {{"CODTRA", text("E02")}, {"NOMBRE", text("LUIS")}}},
                {"NMCTTRX1.CDX", "NMCTTRX2.CDX", "NMCTTRX3.CDX", "NMCTTRX4.CDX"});
        // The tests rely on these record numbers: 1 is the advance of E01, 2 that of E02. E02 has
        // no resolution, which reads back as an empty field.
        addRows("nmvCesan.tbl",
                {{{"CODTRA", text("E01")}, {"FEC_ANTI", dateOf(2024, 3, 31)}, {"RESOLUC", text("R-1")},
                  {"ANT_CES", Value::number(300000, 2)}},
                 {{"CODTRA", text("E02")}, {"FEC_ANTI", dateOf(2024, 4, 30)}, {"ANT_CES", Value::number(999, 2)}}},
                {"nmvCesan.cdx"});
        auto fake = std::make_unique<FakeAdvances>();
        // The pointer is taken before the move gives the fake away; it must not be used once
        // TearDown has installed null.
        screen = fake.get();
        app::ui::installScreen<app::novelties::AdvancesScreen>(std::move(fake));
    }
    void TearDown() override {
        app::ui::installScreen<app::novelties::AdvancesScreen>(nullptr);
        PostingTest::TearDown();
    }
    // The rows of nmvCesan.tbl, "code|date|resolution|advance|interest|", each field trimmed.
    std::vector<std::string> advances() {
        std::vector<std::string> out;
        for (const std::string& row : rowsOf("nmvCesan.tbl")) {
            std::string trimmedRow;
            // Each field ends with a bar, so the loop cuts at bars and drops whatever follows the
            // last one. "E01   |R-1  |" becomes "E01|R-1|".
            for (size_t from = 0, bar; (bar = row.find('|', from)) != std::string::npos; from = bar + 1)
                trimmedRow += rt::lib::trimmed(row.substr(from, bar - from)) + "|";
            out.push_back(trimmedRow);
        }
        return out;
    }
    FakeAdvances* screen = nullptr;
};

TEST_F(AdvancesTest, AddChangeAndDeleteAnEmployeesAdvances) {
    // The steps are used in order: the first by add, the second by change(0). Removing a line
    // shows no form.
    screen->forms
        .then([](AdvanceForm& f) {
            f.date = rt::julianFromYMD(2024, 8, 31);
            f.resolution = "r-2";
            f.severance = 200000;
            f.interest = 24000;
            return true;
        })
        .then([](AdvanceForm& f) {
            EXPECT_EQ(f.resolution, "R-1");   // a change starts from the row's values
            EXPECT_DOUBLE_EQ(f.severance, 300000);
            f.severance = 350000;
            return true;
        });
    port().answer(1).answer(2);   // "  &No  ", then "  &Si  "
    screen->work = [](AdvancesEntry& e) {
        EXPECT_EQ(e.employee(), "E01");
        EXPECT_EQ(e.employeeName(), "ANA RUIZ");
        // A failed ASSERT inside the lambda leaves the lambda alone; the checks after the call
        // still run.
        ASSERT_EQ(e.lines().size(), 1u);
        EXPECT_TRUE(e.add(*app::ui::screen<app::novelties::AdvancesScreen>()));
        ASSERT_EQ(e.lines().size(), 2u);
        EXPECT_TRUE(e.change(0, *app::ui::screen<app::novelties::AdvancesScreen>()));
        // Lines count from 0, so 1 is the advance just added, and the changed one stays at 0.
        EXPECT_FALSE(e.remove(1));   // no
        EXPECT_EQ(e.lines().size(), 2u);
        EXPECT_TRUE(e.remove(1));    // yes
        EXPECT_EQ(e.lines().size(), 1u);
        // The lower-case code finds E02, and the lines are replaced by that employee's single
        // advance of 999.
        e.typeEmployee("e02");
        EXPECT_EQ(e.lines().size(), 1u);
        EXPECT_DOUBLE_EQ(e.lines()[0].severance, 999);
    };
    call("ANTICCESAN");
    ASSERT_EQ(screen->forms.shown().size(), 2u);
    EXPECT_EQ(screen->forms.shown()[0].title, rt::uiText<u8"Anticipo sobre Cesantías de   "> + std::string("ANA RUIZ"));
    EXPECT_TRUE(shownText("Seguro desea eliminar Anticipo ?"));
    std::vector<std::string> rows = advances();
    ASSERT_EQ(rows.size(), 2u);
    // The date and resolution are as first stored, since the change touched the severance alone.
    // The added advance of 31-08-2024 is gone after its deletion.
    EXPECT_EQ(rows[0], "E01|31-03-2024|R-1|350000.00|0.00|");
    EXPECT_EQ(rows[1], "E02|30-04-2024||999.00|0.00|");
    EXPECT_FALSE(app::aliasInUse("CESANTIA"));   // closed with the screen
}

TEST_F(AdvancesTest, ARowHeldElsewhereKeepsTheForm) {
    apptest::LockHolder other(folder(), "EMP1\\nmvCesan.tbl", 1);
    // Without the lock the save would go through and the test would prove nothing, so it stops
    // here if the row is not held.
    ASSERT_TRUE(other.holding());
    screen->forms
        .then([](AdvanceForm& f) {
            f.severance = 1;
            return true;
        })
        .leave();
    screen->work = [](AdvancesEntry& e) { EXPECT_FALSE(e.change(0, *app::ui::screen<app::novelties::AdvancesScreen>())); };
    call("ANTICCESAN");
    EXPECT_EQ(screen->forms.shown().size(), 2u);   // shown again with what was typed
    // Index 1 is the second showing; the 1 in it was typed in the first step and survived the
    // refusal.
    EXPECT_DOUBLE_EQ(screen->forms.shown()[1].severance, 1);
    EXPECT_TRUE(shownText("en uso en otra terminal"));
    other.release();
    // The row still has its 300000.00, so the refused save wrote no part of the form.
    EXPECT_EQ(advances()[0], "E01|31-03-2024|R-1|300000.00|0.00|");
}

TEST_F(AdvancesTest, AnAdvanceWithoutADateIsRefusedWithTheFormKept) {
    screen->forms
        .then([](AdvanceForm& f) {
            f.severance = 150000;   // no date typed
            return true;
        })
        .leave();
    screen->work = [](AdvancesEntry& e) {
        EXPECT_FALSE(e.add(*app::ui::screen<app::novelties::AdvancesScreen>()));
        // The refused advance is not left in the list either: the one line is the stored advance
        // of E01.
        EXPECT_EQ(e.lines().size(), 1u);
    };
    call("ANTICCESAN");
    ASSERT_EQ(screen->forms.shown().size(), 2u);   // shown again with what was typed
    EXPECT_DOUBLE_EQ(screen->forms.shown()[1].severance, 150000);
    EXPECT_TRUE(shownText("indique la fecha del anticipo"));
    EXPECT_EQ(advances().size(), 2u);   // nothing written
}

TEST_F(AdvancesTest, RowsWrittenByName) {
    ASSERT_TRUE(app::openTable("CESANTIA", "EMP1\\nmvCesan.tbl", "S", {"EMP1\\nmvCesan.cdx"}));
    // "I" appends a row and leaves the table on it, as record 3. The resolution typed as x9 is
    // stored as X9.
    EXPECT_TRUE(call("ACT_CESAN2", {text("I"), text("E02"), dateOf(2024, 9, 1), text("x9"), num(5), num(6)}).asLogical());
    // "M" rewrites the row the table stands on, so it has to be moved from the new record back to
    // 1 first.
    call("DBGOTO", {num(1)});
    EXPECT_TRUE(call("ACT_CESAN2", {text("M"), text("E01"), dateOf(2024, 3, 30), text("R-1"), num(7), num(8)}).asLogical());
    call("DBCLOSEALL");
    std::vector<std::string> rows = advances();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "E01|30-03-2024|R-1|7.00|8.00|");
    EXPECT_EQ(rows[2], "E02|01-09-2024|X9|5.00|6.00|");
}

}  // namespace
