// BROWSAUX1 over a small employee table: the row taken, cancel, the status memory, the OAINF
// filters, seven and eight expressions, the window side and the search in the data's code page.
#include "app/shell/recordpick.h"

#include <functional>
#include <memory>

#include "app/shell/appstate.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/datetext.h"
#include "runtime/ops.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using rt::Value;

// One employee of the test table. The record number equals the position in kRows plus one, and day
// becomes the day of March 2024 in INGRESO, so a test can name a row by its number, code or date.
struct PickRow {
    const char* code;
    const char* name;
    const char* status;
    int day;
};
// The states alternate, so an "A" filter leaves records 1, 3 and 5 and an "L" filter leaves 2 and
// 4. "IA" occurs in three names, which lets the search tests tell the nearest hit from the first
// one in the table.
const PickRow kRows[] = {
    {"000001", "ANA GARCIA", "A", 1}, {"000002", "JOSE LOPEZ", "L", 2}, {"000003", rt::uiText<u8"LUIS PEÑA">, "A", 3},
    {"000004", "MARIA RUIZ", "L", 4}, {"000005", "PEDRO DIAZ", "A", 5},
};

// A field description as Table::create takes it: name, type, length and decimals, the last always
// 0 here.
Value pickField(const char* n, const char* t, int len) { return Value::array({text(n), text(t), num(len), num(0)}); }

class RecordPickTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The last status outlives a call, so it is set back to 1; otherwise the record a list
        // opens at would depend on which test ran before.
        app::appState().lastPickStatus = 1;
        app::Table::create("NMCTATRA", Value::array({pickField("CODIGO", "C", 6), pickField("NOMBRE", "C", 30),
                                                     pickField("COND_EMP", "C", 1), pickField("INGRESO", "D", 8)}));
        app::Table::open("NMCTATRA", "NMCTATRA", true, app::Table::OpenIn::FreeArea);
        // Keeps a handle on the area just opened; the tests use it to place the record before a
        // pick and to read it afterwards.
        employees = app::Table::current();
        for (const PickRow& r : kRows) {
            employees.append();
            employees.put("CODIGO", text(r.code));
            employees.put("NOMBRE", text(r.name));
            employees.put("COND_EMP", text(r.status));
            employees.put("INGRESO", Value::date(rt::julianFromYMD(2024, 3, r.day)));
        }
        employees.unlockAll();
        employees.goTop();
    }
    void TearDown() override {
        // Takes out the window a test installed, so that the next test's picks go to the scripted
        // port again.
        app::ui::installScreen<app::RecordPickScreen>(nullptr);
        app::Table::closeAll();
        AppTest::TearDown();
    }
    // BROWSAUX1 by name over CODIGO and NOMBRE.
    Value pick(const Value& current, int status = 1) {
        // The first argument is what a cancelled pick answers, and the last is the status that
        // selects the filter. CODIGO is the first expression, so a row taken answers its code.
        return call("BROWSAUX1", {current, Value::array({text("CODIGO"), text("NOMBRE")}),
                                  Value::array({text("Código"), text("Nombre")}), text("Trabajador"), num(0), num(0),
                                  Value(), num(status)});
    }
    std::string code() const { return employees.text("CODIGO"); }
    app::Table employees;
};

TEST_F(RecordPickTest, TheRowTakenGivesItsFirstExpressionAndStaysCurrent) {
    // Pick answers count from 0, so 2 takes the third row, code 000003.
    port().answer(2);
    EXPECT_EQ(pick(text("X")).str(), "000003");
    EXPECT_EQ(code(), "000003");
    EXPECT_EQ(port().last().kind, "pick");
    EXPECT_EQ(port().last().title, "Seleccione Trabajador");
}

TEST_F(RecordPickTest, CancelAnswersTheValueGivenAndKeepsTheRecord) {
    // Stands away from the first record, so that a cancel that moved the table would show.
    employees.goTo(4);
    EXPECT_EQ(pick(text("000009")).str(), "000009");   // no answer scripted: the list was closed
    EXPECT_EQ(employees.recNo(), 4);
}

// A window side that records where the area stands when it opens and what it shows, then
// plays the operator's step.
struct RecordingWindow : app::RecordPickScreen {
    // By default the operator closes the list without taking a row, so pick answers the value it
    // was given.
    std::function<bool()> step = [] { return false; };
    std::vector<app::RecordPickForm> shown;
    std::vector<int64_t> openedAt;
    std::vector<std::vector<std::string>> rows;   // the codes the grid can reach
    bool pick(const app::RecordPickForm& form) override {
        shown.push_back(form);
        app::Table t = app::Table::current();
        // Read before the walk below, which moves the record pointer to the end of the table.
        openedAt.push_back(t.recNo());
        std::vector<std::string> codes;
        // The walk goes through the area with the filter in force during the pick, so it collects
        // just the rows the operator could reach.
        for (t.goTop(); !t.eof(); t.skip()) codes.push_back(t.text("CODIGO"));
        rows.push_back(codes);
        // Puts the record back, since the caller goes on from where the window leaves the area.
        t.goTo(openedAt.back());
        return step();
    }
};

// The screen registry owns the window; the pointer returned is only for looking at it and is good
// until TearDown installs nullptr.
RecordingWindow* installRecorder() {
    auto w = std::make_unique<RecordingWindow>();
    RecordingWindow* window = w.get();
    app::ui::installScreen<app::RecordPickScreen>(std::move(w));
    return window;
}

// The list opens at the first record when the status asked differs from the last call's.
TEST_F(RecordPickTest, TheStatusChoiceIsRememberedBetweenCalls) {
    RecordingWindow* window = installRecorder();
    struct Case {
        int status;
        int64_t opensAt;
    };
    // The order matters, as each case is compared with the one before. Starting from 1, status 1
    // keeps record 4, the change to 2 opens at 1, a second 2 keeps 4, the return to 1 opens at 1
    // again, and so on.
    const Case cases[] = {{1, 4}, {2, 1}, {2, 4}, {1, 1}, {1, 4}, {3, 1}};
    for (const Case& c : cases) {
        // Record 4 is set before each call, so that opening at 4 means the place was kept and
        // opening at 1 means it was reset.
        employees.goTo(4);
        EXPECT_EQ(pick(text("V"), c.status).str(), "V");
        EXPECT_EQ(window->openedAt.back(), c.opensAt) << "status " << c.status;
    }
}

TEST_F(RecordPickTest, StatusFiltersChooseTheRowsAndAreClearedAfterwards) {
    RecordingWindow* window = installRecorder();
    // With lFiltEst true the status selects rows: 1 shows all, 2 those with "A" and 3 those with
    // "L".
    app::setPublic("OAINF", app::newBag({{"cElInf", text("")}, {"lFiltEst", Value::logical(true)}}));
    using Codes = std::vector<std::string>;
    struct Case {
        int status;
        Codes rows;
    };
    const Case cases[] = {{1, {"000001", "000002", "000003", "000004", "000005"}},
                          {2, {"000001", "000003", "000005"}},
                          {3, {"000002", "000004"}}};
    for (const Case& c : cases) {
        pick(text(""), c.status);
        EXPECT_EQ(window->rows.back(), c.rows) << c.status;
        // The filter belongs to the pick alone; left behind, it would hide employees from whatever
        // uses the area next.
        EXPECT_EQ(call("DBFILTER").str(), "") << c.status;
    }
}

TEST_F(RecordPickTest, ListedReportsKeepSettledEmployeesOutAfterThePick) {
    // Here the filter is meant to survive the pick: report "021" leaves one on the area that drops
    // the "L" rows, while "030" below leaves none.
    app::setPublic("OAINF", app::newBag({{"cElInf", text("021")}, {"lFiltEst", Value::logical(false)}}));
    pick(text(""));
    EXPECT_EQ(call("DBFILTER").str(), "Cond_Emp<>'L'");
    // Cleared by hand, so that the second check cannot be affected by the filter the first pick
    // left.
    call("DBCLEARFILTER");
    app::setPublic("OAINF", app::newBag({{"cElInf", text("030")}, {"lFiltEst", Value::logical(false)}}));
    pick(text(""));
    EXPECT_EQ(call("DBFILTER").str(), "");
}

TEST_F(RecordPickTest, SevenExpressionsShowSevenColumnsEightOnlyTheFirst) {
    for (size_t n : {7u, 8u}) {
        std::vector<Value> exprs(n, text("NOMBRE"));
        // The first expression is still the code, so the row taken answers "000001" in both
        // rounds, whatever number of columns is shown.
        exprs[0] = text("CODIGO");
        port().answer(0);
        Value got = call("BROWSAUX1", {text(""), Value::array(exprs), Value::array(exprs), text("x")});
        EXPECT_EQ(got.str(), "000001");
        // For a pick the port's buttons hold the columns shown: seven expressions give 7, eight
        // fall back to 1.
        EXPECT_EQ(port().last().buttons.size(), n == 7 ? 7u : 1u) << n;
    }
}

// The window side: the operator searches "PEÑA" (typed in the program's code page) and takes it.
struct SearchingWindow : app::RecordPickScreen {
    std::string typed;
    std::vector<app::RecordPickForm> shown;
    bool found = false;
    bool pick(const app::RecordPickForm& form) override {
        shown.push_back(form);
        // Expression 1 is NOMBRE. A hit leaves the area on the record found, and returning true
        // takes that record.
        found = app::searchRecords(form.expressions[1], typed);
        return found;
    }
};

TEST_F(RecordPickTest, TheWindowSearchFindsAnAccentedNameInTheData) {
    auto w = std::make_unique<SearchingWindow>();
    SearchingWindow* window = w.get();
    app::ui::installScreen<app::RecordPickScreen>(std::move(w));
    // The second text has blanks around it and small letters, so the search must trim it and
    // ignore case, also for the accented letter.
    for (const char* typed : {rt::uiText<u8"PEÑA">, rt::uiText<u8"  peña ">}) {
        // The round before ended on record 3, where the search would succeed without moving.
        employees.goTop();
        window->typed = typed;
        EXPECT_EQ(pick(text("X")).str(), "000003") << typed;
        EXPECT_TRUE(window->found);
    }
    ASSERT_FALSE(window->shown.empty());
    EXPECT_EQ(window->shown[0].title, "Seleccione Trabajador");
    EXPECT_EQ(window->shown[0].titles, (std::vector<std::string>{"Código", "Nombre"}));
}

TEST_F(RecordPickTest, SearchStartsAtTheCurrentRecordWrapsAndRestoresWhenNotFound) {
    struct Case {
        int64_t from;
        const char* expression;
        const char* typed;
        bool found;
        int64_t lands;
    };
    // The search looks for the text anywhere in the expression, beginning with the current record.
    // From record 2, "IA" finds MARIA at 4 before it could wrap to GARCIA at 1; from record 5, "L"
    // wraps past record 1 and stops at 2.
    const Case cases[] = {
        {1, "NOMBRE", "Q", false, 1},         // not found: the record from before
        {4, "NOMBRE", "garcia", true, 1},     // wraps to the first record
        {2, "NOMBRE", "IA", true, 4},         // the next hit from the current record: MARIA
        {1, "INGRESO", "04-03", true, 4},     // a date as SET DATE shows it
        {5, "COND_EMP", "L", true, 2},
        {3, "NOMBRE", rt::uiText<u8"PEÑA">, true, 3},   // the current record itself
    };
    // Fixes the date text, so that 4 March 2024 reads "04-03-2024" and the typed "04-03" finds it.
    rt::lib::DateFormatScope format("dd-mm-yyyy", true);
    for (const Case& c : cases) {
        employees.goTo(c.from);
        EXPECT_EQ(app::searchRecords(c.expression, c.typed), c.found) << c.typed;
        EXPECT_EQ(employees.recNo(), c.lands) << c.typed;
    }
}

}  // namespace
}  // namespace apptest
