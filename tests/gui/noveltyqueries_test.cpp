// Three menu screens of the novelties opened on the display over a demo company: the history
// query (NOM0306) shows the first posted row, the deletion of clock events (BORRDTSHORS) asks,
// takes the clock's date range and empties the events, and the events' report (INFCNTRHRS) to
// a file writes each event. Their fields are the library's edit fields: the range's dates typed
// over their mask (one not in the calendar refused with the reason on the message bar), the
// history's amount shown under its picture.
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "app/novelties/attendance.h"
#include "app/payroll/library.h"
#include "app/shell/calendar.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "tests/gui/demoscreens.h"
#include "tests/gui/maskedentry.h"

namespace guitest {
namespace noveltyqueries_test {

namespace fs = std::filesystem;
using rt::Value;

// The tests prepare tables through the runtime's functions, queue the user's actions in a
// GuiScript, and call the menu function inside script.run, so that the steps act on the dialogs
// while that call is still going on. The steps copy the controls' texts into locals captured by
// reference, and the checks compare them once run has returned. The two history tests append their
// own rows to NMHISTRA, while the deletion and report tests start from clockWithEvents. Tables are
// closed before a screen is called, and the deletions are judged by reading the events table
// again.
Value call(const char* fn, std::initializer_list<Value> args = {}) { return rt::runtime().call(fn, args); }
Value text(const std::string& s) { return Value::string(s); }

// Adds the two function sets and the clock's folder to the demo company of the base fixture; both
// the folder and the tables are relative to the current directory.
class NoveltyQueries : public FortnightScreensTest {
protected:
    // The base set-up runs first, and the functions that the tests call by name (NOM0306,
    // BORRDTSHORS, INFCNTRHRS) must be registered before a script runs.
    void SetUp() override {
        FortnightScreensTest::SetUp();
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
    }
    void TearDown() override {
        // An empty value removes the variable from the process, so a later test does not inherit
        // this clock folder. It is done before the base class takes its own set-up down.
        _putenv_s("NOMINA_CLOCK_FOLDER", "");
        FortnightScreensTest::TearDown();
    }
    // The clock's program in a folder of the test, and three events of two days in the
    // company's events table.
    void clockWithEvents() {
        fs::create_directories("CLOCK");
        // The program file holds a single byte, so it can be found in the folder but not run.
        std::ofstream("CLOCK/comunica.exe") << "x";
        _putenv_s("NOMINA_CLOCK_FOLDER", "CLOCK");
        const app::tables::TableDef* def = app::tables::findTable("nmContHr.dbf");
        // A failed ASSERT leaves only this helper, not the test that called it; a test that must
        // not go on without events has to check their count itself.
        ASSERT_NE(def, nullptr);
        // The columns come from the program's own table definition, so the file has the structure
        // that the screens expect.
        call("DBCREATE", {text("DEMO1\\nmContHr.dbf"), app::tables::structureOf(*def)});
        // Opened in a new work area under the alias HRS and not shared; this is why the area has
        // to be closed before a screen uses the file.
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\nmContHr.dbf"), text("HRS"), Value::logical(false)});
        struct Event {
            const char* code;
            int day;
            const char* event;
            // Days 10 and 11 are the first and last dates, and E000002 is the highest code; the
            // ranges proposed by the deletion and the report are checked against these values.
            const char* time;
        } events[] = {{"E000001", 10, "01", "08:10:00"}, {"E000001", 10, "02", "16:50:00"}, {"E000002", 11, "01", "07:55:00"}};
        for (const Event& e : events) {
            call("DBAPPEND");
            // Only the first pair names its type: the element type of the list is deduced from it,
            // and the other braces convert to it.
            for (auto [name, value] : {std::pair<const char*, Value>{"CODTRA", text(e.code)}, {"TNO", text("01")},
                                       {"FECHA", Value::date(app::dayOf(2024, 1, e.day))}, {"EVN", text(e.event)},
                                       {"HORA", text(e.time)}})
                call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        }
        call("DBCLOSEAREA");
    }
    // Counts the records without a deletion mark, so the answer is the same whether the deletion
    // only marks records or also removes them from the file. It opens and closes the area itself,
    // so no other area may hold the table exclusively at that moment.
    int eventsLeft() {
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\nmContHr.dbf"), text("HRS"), Value::logical(true)});
        int n = 0;
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) n += call("DELETED").asLogical() ? 0 : 1;
        call("DBCLOSEAREA");
        return n;
    }

    // Gives the text of the message bar to the typed range test, which clears it after each case
    // so that one case's reason is not read as the next one's.
    ProgramWindowBar program_;
};

// E000002 with 700 is appended before E000001 with 1234567.5, so a query that followed the order
// of the file would show the wrong employee and amount.
TEST_F(NoveltyQueries, TheHistoryQueryShowsTheFirstPostedRow) {
    // Two posted rows, the later one first in the file: the query opens on the first in its
    // order (employee, concept, period start).
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMHISTRA.DBF"), text("H"), Value::logical(true)});
    // The indexes are opened before the rows are appended, because only open orders are updated by
    // an append; the query could otherwise miss the new rows.
    for (const char* bag : {"NMHITRX1", "NMHITRX2", "NMHITRX3", "NMHITRX4"}) call("ORDLISTADD", {text(app::textVar(bag))});
    const struct {
        const char* employee;
        const char* code;
        int day;
        double amount;
    } posted[] = {{"E000002", "A01", 1, 700}, {"E000001", "A01", 1, 1234567.5}};
    for (const auto& r : posted) {
        call("DBAPPEND");
        for (auto [name, value] : {std::pair<const char*, Value>{"CODTRA", text(r.employee)}, {"CODCON", text(r.code)},
                                   {"DESDE", Value::date(app::dayOf(2024, 1, r.day))},
                                   {"HASTA", Value::date(app::dayOf(2024, 1, 15))}, {"IMPORTE", Value::number(r.amount, 2)}})
            call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
    }
    call("DBCLOSEAREA");
    const std::string code = "E000001", conceptCode = "A01";
    const int64_t from = app::dayOf(2024, 1, 1);
    const std::string title = rt::uiText<u8"Consulta del Histórico">;
    HWND dlg = nullptr;
    std::string employee, conceptShown, fromShown, amount;
    GuiScript script;
    // Finding the window is not enough, since its fields may still be empty; the second wait holds
    // the reading back until the employee and the start date have text.
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", title)) != nullptr; })
        .waitUntil([&] { return !textOf(GetDlgItem(dlg, 101)).empty() && !textOf(GetDlgItem(dlg, 103)).empty(); })
        .then([&] {
            employee = rt::lib::trimmed(textOf(GetDlgItem(dlg, 101)));
            conceptShown = rt::lib::trimmed(textOf(GetDlgItem(dlg, 102)));
            fromShown = textOf(GetDlgItem(dlg, 103));
            amount = rt::lib::trimmed(textOf(GetDlgItem(dlg, 105)));
            fs::create_directories("screenshots");
            saveShown(dlg, "screenshots/historyquery.bmp");
            // Last step, after all the fields have been copied: the controls cannot be read once
            // the window is gone.
            clickButton(GetDlgItem(dlg, 402));
        });
    script.run([] { call("NOM0306"); });
    // Checked first, because a script that stalled leaves the strings empty and explains the
    // failures after it.
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(employee, code);
    EXPECT_EQ(conceptShown, conceptCode);
    EXPECT_EQ(fromShown, app::payDateText(from));
    // 1234567.5 gains its thousands separators and a second decimal from the picture; the padding
    // at its left was trimmed when it was read.
    EXPECT_EQ(amount, "1,234,567.50");
}

TEST_F(NoveltyQueries, TheDeletionOfClockEventsAsksAndEmptiesTheRangeChosen) {
    clockWithEvents();
    // Stops here if the helper could not create the events; a final count of 0 would otherwise
    // prove nothing.
    ASSERT_EQ(eventsLeft(), 3);
    const std::string rangeTitle = "Seleccione un rango de Fechas";
    HWND ask = nullptr, range = nullptr;
    std::string question, fromShown, toShown;
    GuiScript script;
    script.waitUntil([&] { return (ask = findWindow(L"#32770", rt::uiText<u8"Atención">)) != nullptr; })
        .then([&] {
            question = textOf(GetDlgItem(ask, 100));
            clickButton(GetDlgItem(ask, 102));   // "  &Sí  "
        })
        .waitUntil([&] { return (range = findWindow(L"#32770", rangeTitle)) != nullptr; })
        .then([&] {
            // The proposed dates are read before anything is typed; they should be the days of the
            // first and last events.
            fromShown = textOf(GetDlgItem(range, 101));
            toShown = textOf(GetDlgItem(range, 102));
            // The proposal is accepted as it stands, so the range is 10 to 11 January.
            clickButton(GetDlgItem(range, 400));
        });
    script.run([] { call("BORRDTSHORS"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_NE(question.find("Seguro desea borrar datos ?"), std::string::npos) << question;
    EXPECT_EQ(fromShown, "10-01-2024");
    EXPECT_EQ(toShown, "11-01-2024");
    // Events on both limits are gone, so the range includes its first and its last day.
    EXPECT_EQ(eventsLeft(), 0);
}

// Another employee's code typed into the query: the first posted row of that employee and
// concept is shown, its amount under "@Z 999,999,999.99".
TEST_F(NoveltyQueries, AnEmployeeTypedInTheHistoryQueryShowsItsRow) {
    call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMHISTRA.DBF"), text("H"), Value::logical(true)});
    for (const char* bag : {"NMHITRX1", "NMHITRX2", "NMHITRX3", "NMHITRX4"}) call("ORDLISTADD", {text(app::textVar(bag))});
    // The two amounts must differ: the script recognises the second row by the change of the
    // amount.
    for (auto [employee, amount] : {std::pair<const char*, double>{"E000001", 5}, {"E000002", 98765.25}}) {
        call("DBAPPEND");
        for (auto [name, value] : {std::pair<const char*, Value>{"CODTRA", text(employee)}, {"CODCON", text("A01")},
                                   {"DESDE", Value::date(app::dayOf(2024, 1, 1))},
                                   {"HASTA", Value::date(app::dayOf(2024, 1, 15))}, {"IMPORTE", Value::number(amount, 2)}})
            call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
    }
    call("DBCLOSEAREA");
    HWND dlg = nullptr;
    std::string first, amount, toShown;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", rt::uiText<u8"Consulta del Histórico">)) != nullptr; })
        .waitUntil([&] { return !rt::lib::trimmed(textOf(GetDlgItem(dlg, 105))).empty(); })
        .then([&] {
            first = rt::lib::trimmed(textOf(GetDlgItem(dlg, 105)));
            typeOver(GetDlgItem(dlg, 101), "E000002");
            // Tab takes the focus out of the field, which ends the entry and makes the query look
            // for the typed employee.
            postKey(GetDlgItem(dlg, 101), VK_TAB);
        })
        .waitUntil([&] { return rt::lib::trimmed(textOf(GetDlgItem(dlg, 105))) != first; })
        .then([&] {
            amount = rt::lib::trimmed(textOf(GetDlgItem(dlg, 105)));
            toShown = textOf(GetDlgItem(dlg, 104));
            clickButton(GetDlgItem(dlg, 402));
        });
    script.run([] { call("NOM0306"); });
    // From "5.00" to "98,765.25": the same concept and dates in both rows leave the employee as
    // the only reason for the change.
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(first, "5.00");
    EXPECT_EQ(amount, "98,765.25");
    EXPECT_EQ(toShown, "15-01-2024");
}

// The deletion's range typed over the proposed dates: Home and digits replace them, a date not
// in the calendar keeps the focus with the reason on the message bar, and only the range typed
// is emptied.
TEST_F(NoveltyQueries, TheDeletionRangeIsTypedOverItsMaskAndAnImpossibleDateSaysWhy) {
    clockWithEvents();
    // One entry in a date field: the control's id, the digits typed without separators, the text
    // then shown, whether the focus stays in the field, and the reason on the message bar, empty
    // when the date is accepted.
    struct Case {
        int field;
        const char* typed;
        const char* shown;
        bool kept;
        const char* why;
    };
    // The order matters. The start becomes the 11th, the end is refused as day 32, and the same
    // field is then corrected to the 11th, which leaves a range of one day.
    const Case cases[] = {
        {101, "11012024", "11-01-2024", false, ""},
        {102, "32012024", "32-01-2024", true, rt::uiText<u8"Fecha inválida: el 32-01-2024 no existe en el calendario.">},
        {102, "11012024", "11-01-2024", false, ""},
    };
    // Sized before the script runs, because each step writes to its own index; the last reading
    // also remains for the checks if a wait times out.
    std::vector<masked::Left> seen(std::size(cases));
    HWND ask = nullptr, range = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (ask = findWindow(L"#32770", rt::uiText<u8"Atención">)) != nullptr; })
        .then([&] { clickButton(GetDlgItem(ask, 102)); })
        .waitUntil([&] { return (range = findWindow(L"#32770", "Seleccione un rango de Fechas")) != nullptr; });
    // This loop only queues steps. They run later inside script.run, when i no longer exists, so i
    // is captured by value, while cases, seen and range outlive the run and are captured by
    // reference.
    for (size_t i = 0; i < std::size(cases); ++i)
        script.then([&, i] { typeOver(GetDlgItem(range, cases[i].field), cases[i].typed); })
            // Read until it shows what the case expects, bounded by the script.
            .waitUntil([&, i] {
                return (seen[i] = masked::leftBy(GetDlgItem(range, cases[i].field), program_.message())).is(cases[i]);
            })
            .then([&] { program_.clear(); });
    // Accepted only after the third case has replaced the impossible date.
    script.then([&] { clickButton(GetDlgItem(range, 400)); });
    script.run([] { call("BORRDTSHORS"); });
    EXPECT_FALSE(script.timedOut());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i].shown, cases[i].shown) << cases[i].typed;
        EXPECT_EQ(seen[i].kept, cases[i].kept) << cases[i].typed;
        EXPECT_EQ(seen[i].why, cases[i].why) << cases[i].typed;
    }
    // Of three events, only that of E000002 on the 11th falls in the range 11 to 11 January, so 3
    // - 1 = 2.
    EXPECT_EQ(eventsLeft(), 2);   // the events of 10 January stay
}

TEST_F(NoveltyQueries, TheReportOfClockEventsToAFileListsEachEvent) {
    clockWithEvents();
    // A report left by an earlier run would satisfy the checks below; removing a file that does
    // not exist is not an error.
    fs::remove(app::novelties::kAttendanceReportFile);
    const std::string title = rt::uiText<u8"Entradas-Salidas receptadas por Periférico Electrónico">;
    HWND dlg = nullptr;
    std::string fromShown, toCode, told;
    GuiScript script;
    script.waitUntil([&] { return (dlg = findWindow(L"#32770", title)) != nullptr; })
        .then([&] {
            fromShown = textOf(GetDlgItem(dlg, 101));
            toCode = rt::lib::trimmed(textOf(GetDlgItem(dlg, 106)));
            // The next step waits until this choice shows as checked, so the report is not
            // accepted while it still has another destination.
            clickButton(GetDlgItem(dlg, 122));   // to a file
        })
        .waitUntil([&] { return IsDlgButtonChecked(dlg, 122) == BST_CHECKED; })
        .then([&] { clickButton(GetDlgItem(dlg, 400)); });
    // Queues the steps that answer the closing notice and keep its text in told; like the others,
    // they must be in the script before it runs.
    readNotice(script, told);
    script.run([] { call("INFCNTRHRS"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(fromShown, "10-01-2024");
    EXPECT_EQ(toCode, "E000002");
    EXPECT_NE(told.find("ContHrs.txt"), std::string::npos) << told;
    std::ifstream in(app::novelties::kAttendanceReportFile, std::ios::binary);
    // Stream buffer iterators keep blanks and line ends, and a file that could not be opened gives
    // an empty string, which fails the searches below.
    std::string report((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(report.find("TRABAJADOR"), std::string::npos) << report;
    // Hours and minutes are enough: the stored "08:10:00" is looked for as "08:10", so the check
    // does not depend on whether seconds are printed.
    EXPECT_NE(report.find("08:10"), std::string::npos) << report;
    EXPECT_NE(report.find("16:50"), std::string::npos) << report;
    EXPECT_NE(report.find("07:55"), std::string::npos) << report;
}

}  // namespace noveltyqueries_test
}  // namespace guitest
