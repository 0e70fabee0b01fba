// Shifts and time-clock attendance over a fortnightly company and a clock folder made by the
// test: shift times checked ("07:75" refused) and written, the clock's events imported with
// their lateness and early leave (a range imported twice adds nothing, an employee without a
// shift gets no time, a code never takes a longer code's events), the import and the
// deletion refused while another terminal holds nmContHr, the deletion packing, the report's
// rows and ranges, and the notice when the clock's program is missing.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/novelties/attendance.h"
#include "app/novelties/shiftsform.h"
#include "app/shell/tableaccess.h"
#include "tests/app/holder_child.h"
#include "tests/novelties/novelty_fixture.h"

namespace novtest {
namespace {

namespace fs = std::filesystem;

// Runs shift entry, clock import, deletion and report against clock events written afresh for each
// fixture test. SetUp makes the shift table, a CLOCK folder with a placeholder program and five
// events, and points NOMINA_CLOCK_FOLDER at that folder. Fake screens stand for the operator
// through callbacks, while answers to questions are queued on port() before the call that asks
// them. Results are mostly read back from nmContHr as joined text rows. A test that checks
// lateness has to define the shift before importing, because the import writes the shift's times
// and the difference into each row.
void setClockFolder(const std::string& folder) {
#ifdef _WIN32
    _putenv_s("NOMINA_CLOCK_FOLDER", folder.c_str());
#else
    setenv("NOMINA_CLOCK_FOLDER", folder.c_str(), 1);
#endif
}

// Runs `work` on the open entry in the operator's place; with no `work` set the screen opens and
// closes with nothing changed.
struct FakeShifts : nov::ShiftsScreen {
    std::function<void(nov::ShiftsEntry&)> work;
    void run(nov::ShiftsEntryForm& f) override {
        if (work) work(*f.entry);
    }
};

// The report's selection: recorded as shown, then changed by `set` as the operator would.
struct FakeAttendance : nov::AttendanceScreen {
    std::function<void(nov::AttendanceReportForm&)> set;
    nov::AttendanceReportForm shown;
    void notInstalled() override {}
    bool askRange(nov::EventRange&) override { return false; }
    bool askReport(nov::AttendanceReportForm& f) override {
        shown = f;
        // With no `set`, the selection is accepted exactly as it was preset.
        if (set) set(f);
        return true;
    }
};

// The order here is the order of the values in each string hourRows() returns, so changing it
// changes every expected row in the import test.
const std::initializer_list<const char*> kHourFields = {"CODTRA", "CODTRA2", "TNO", "DE",  "A",
                                                        "FECHA",  "EVN",     "HORA", "DIF"};

class AttendanceTest : public NoveltyTest {
protected:
    void SetUp() override {
        NoveltyTest::SetUp();
        createTable("nmTurnos.dbf");
        // Matching clock codes by their leading characters would let E0 claim E01's events as
        // well, and the expected counts of 4 and 5 imported rows would rise.
        addEmployee("E0", 1000, 0);   // a code the start of E01's
        setEmployee("E01", {{"TURNO", text("01")}});
        setEmployee("E0", {{"TURNO", text("01")}});
        fs::create_directories(folder() / "CLOCK");
        // Only the file's presence matters: the last test removes it and expects each entry point
        // to give the notice.
        std::ofstream(folder() / "CLOCK" / "comunica.exe") << "x";
        setClockFolder("CLOCK");
        // An event's code is the clock prefix and the employee's code, 15 characters for
        // "123456789000E01", so the 24-wide field holds it with trailing blanks.
        call("DBCREATE", {text("CLOCK\\Central.dbf"),
                          Value::array({Value::array({text("CODTRA"), text("C"), num(24), num(0)}),
                                        Value::array({text("EVENTO"), text("C"), num(2), num(0)}),
                                        Value::array({text("FECHA"), text("D"), num(8), num(0)}),
                                        Value::array({text("HORA"), text("C"), num(8), num(0)})})});
        // Four of the five events fall between 1 and 15 January and the last on the 20th, so
        // importing the half month gives 4 rows and the whole month 5.
        clockEvent("E01", "01", dateOf(2024, 1, 10), "08:10:00");
        clockEvent("E01", "02", dateOf(2024, 1, 10), "16:50:00");
        clockEvent("E01", "01", dateOf(2024, 1, 11), "07:50:00");
        clockEvent("E02", "01", dateOf(2024, 1, 10), "08:05:00");
        clockEvent("E01", "01", dateOf(2024, 1, 20), "08:00:00");   // outside the range imported
        auto fake = std::make_unique<FakeShifts>();
        // The plain pointer is taken before ownership moves to installScreen; use it only while
        // this fake stays installed.
        shifts = fake.get();
        app::ui::installScreen<nov::ShiftsScreen>(std::move(fake));
    }
    void TearDown() override {
        // The installed screen and the environment variable both outlive the fixture object, so
        // they are reset here before the base class tears down.
        app::ui::installScreen<nov::ShiftsScreen>(nullptr);
        setClockFolder("");
        NoveltyTest::TearDown();
    }
    void clockEvent(const std::string& employee, const char* event, Value date, const char* time) {
        // Opened in a new work area and not shared, then closed again at the end, so the clock
        // table is free when the code under test needs it.
        call("DBUSEAREA", {Value::logical(true), Value(), text("CLOCK\\Central.dbf"), text("CLK"), Value::logical(false)});
        call("DBAPPEND");
        // Each field is found by name through FIELDPOS, so the order of these pairs need not
        // follow the table's structure.
        for (auto [name, value] : {std::pair<const char*, Value>{"CODTRA", text(nov::kClockPrefix + employee)},
                                   {"EVENTO", text(event)}, {"FECHA", date}, {"HORA", text(time)}})
            call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        call("DBCLOSEAREA");
    }
    // Shift "01" from 08:00 to 17:00 through the screen.
    void defineMorningShift() {
        port().answer(0);   // "Laboral"
        // Index 0 is shift "01", and the flag chooses the start (true) or the end (false) of the
        // shift. "0800" without its colon is accepted and stored as "08:00", as the imported rows
        // show.
        shifts->work = [](nov::ShiftsEntry& e) {
            EXPECT_TRUE(e.setTime(0, true, "0800"));
            EXPECT_TRUE(e.setTime(0, false, "17:00"));
            EXPECT_TRUE(e.chooseType(0));
        };
        call("DEFTURNOS");
    }
    std::vector<std::string> hourRows() { return rows("nmContHr.dbf", kHourFields); }
    FakeShifts* shifts = nullptr;
};

TEST(ShiftTimes, FourDigitsWithinTheDay) {
    // Minutes count from midnight: "08:00" is 8 * 60 = 480, and "24:00" is still allowed as 1440.
    // Refusal 1 means there are not four digits ("7:5", "12:3 "), refusal 2 that the digits give
    // no time within the day ("07:75", "24:01"). A refused time also gives 0 minutes, as "00:00"
    // does, so a caller has to look at the refusal first.
    struct Case {
        const char* typed;
        int minutes, refusal;
    } cases[] = {{"08:00", 480, 0}, {"0800", 480, 0}, {"24:00", 1440, 0}, {"00:00", 0, 0}, {"07:75", 0, 2},
                 {"24:01", 0, 2},   {"25:00", 0, 2},  {"7:5", 0, 1},     {"  :  ", 0, 1}, {"12:3 ", 0, 1},
                 {"ab:cd", 0, 1}};
    for (const Case& c : cases) {
        nov::ShiftTime t = nov::shiftTimeOf(c.typed);
        EXPECT_EQ(t.refusal, c.refusal) << c.typed;
        EXPECT_EQ(t.minutes, c.minutes) << c.typed;
    }
}

TEST_F(AttendanceTest, TheShiftTableIsFilledCheckedAndWritten) {
    // The two refusals told; "Laboral"; "  &Si  " to clear; "  &Si  " to delete.
    port().answer(1).answer(1).answer(0).answer(2).answer(1);
    shifts->work = [](nov::ShiftsEntry& e) {
        // The lines run from "01" to "99", so index i holds shift i + 1: index 1 is "02" and index
        // 98 is "99".
        ASSERT_EQ(e.lines().size(), 99u);
        EXPECT_EQ(e.lines().front().shift, "01");
        EXPECT_EQ(e.lines().back().shift, "99");
        EXPECT_TRUE(e.setTime(1, true, "0730"));
        EXPECT_FALSE(e.setTime(1, false, "07:75"));
        EXPECT_EQ(e.lines()[1].to, "");   // the cell cleared
        EXPECT_FALSE(e.setTime(1, false, "7:3"));
        EXPECT_TRUE(e.setTime(1, false, "12:00"));
        EXPECT_TRUE(e.chooseType(1));
        EXPECT_EQ(e.lines()[1].from, "07:30");
        EXPECT_EQ(e.lines()[1].type, "Laboral");
        EXPECT_TRUE(e.clear(1));
        EXPECT_TRUE(e.remove(98));
    };
    call("DEFTURNOS");
    EXPECT_TRUE(shownText("El horario debe estar comprendido entre las 00:00h y 24:00h"));
    EXPECT_TRUE(shownText(rt::uiText<u8"Debe indicar los cuatro dígitos.">));
    EXPECT_TRUE(shownText("Seguro desea borrar bloque horario ?"));
    EXPECT_TRUE(shownText("Desea eliminar este registro ?"));
    std::vector<std::string> table = rows("nmTurnos.dbf", {"TURNO", "DE", "A", "TIPO"});
    // Removing takes the row for "99" out of the 99, while clearing keeps the row for "02" and
    // only blanks its times and type.
    ASSERT_EQ(table.size(), 98u);
    EXPECT_EQ(table[1], "02|||");
    EXPECT_FALSE(app::aliasInUse("TURNOS"));
}

TEST_F(AttendanceTest, EventsImportedWithLatenessAndEarlyLeaveOnce) {
    defineMorningShift();
    EXPECT_EQ(nov::importClockEvents(jd(2024, 1, 1), jd(2024, 1, 15)), 4);
    // The difference is negative when time is lost: in at 08:10 for 08:00, or out at 16:50 for
    // 17:00, both give -00:10. Coming in at 07:50 gives ten minutes in favour, with a blank where
    // the sign would stand.
    EXPECT_EQ(hourRows(),
              (std::vector<std::string>{
                  "E01|123456789000E01|01|08:00|17:00|10-01-2024|01|08:10:00|-00:10",
                  "E01|123456789000E01|01|08:00|17:00|10-01-2024|02|16:50:00|-00:10",
                  "E01|123456789000E01|01|08:00|17:00|11-01-2024|01|07:50:00| 00:10",
                  "E02|123456789000E02||||10-01-2024|01||",   // no shift: no time nor difference
              }));
    // Zero means the import ran and found nothing new; a refused import gives -1 instead.
    EXPECT_EQ(nov::importClockEvents(jd(2024, 1, 1), jd(2024, 1, 15)), 0);   // the same range again
    EXPECT_EQ(hourRows().size(), 4u);
    EXPECT_TRUE(fs::exists(folder() / "EMP1" / "nmContHr.cdx"));
}

TEST_F(AttendanceTest, TheImportAsksTheRangeOfTheClocksDates) {
    port().answer(1);   // "&Aceptar" on the range as proposed
    call("IMPDTSELECT");
    ASSERT_FALSE(port().shown().empty());
    bool asked = false;
    for (const auto& s : port().shown())
        if (s.kind == "range") {
            asked = true;
            // The range proposed runs from the first to the last date in the clock's table, 10 to
            // 20 January, which is why accepting it brings in all five events.
            EXPECT_EQ(s.message, app::ui::dateRangeText(jd(2024, 1, 10), jd(2024, 1, 20)));
        }
    EXPECT_TRUE(asked);
    EXPECT_EQ(hourRows().size(), 5u);
    // A date without events is replaced by one picked from the clock's dates.
    port().answer(1);
    // 12 January has no events, so a date is asked for and answer 1, counted from 0, picks the
    // second in the list. In the next call the date is in the list and comes back as it is, with
    // no answer queued.
    EXPECT_EQ(nov::settleEventDate({jd(2024, 1, 10), jd(2024, 1, 20)}, jd(2024, 1, 12)), jd(2024, 1, 20));
    EXPECT_EQ(nov::settleEventDate({jd(2024, 1, 10)}, jd(2024, 1, 10)), jd(2024, 1, 10));
}

TEST_F(AttendanceTest, ImportAndDeletionRefusedWhileAnotherTerminalHoldsTheTable) {
    // This import also creates nmContHr, which has to exist before the other terminal can hold it.
    ASSERT_EQ(nov::importClockEvents(jd(2024, 1, 1), jd(2024, 1, 31)), 5);
    auto other = std::make_unique<apptest::LockHolder>(folder(), "EMP1\\nmContHr.dbf", 1);
    ASSERT_TRUE(other->holding());
    // Here -1 tells a refusal apart from the 0 of an import with nothing to add.
    EXPECT_EQ(nov::importClockEvents(jd(2024, 1, 1), jd(2024, 1, 31)), -1);
    call("BORRDTSHORS");
    EXPECT_TRUE(shownText("Este proceso requiere abrir el archivo de Control en forma exclusiva."));
    EXPECT_FALSE(shownText("Seguro desea borrar datos ?"));   // refused before the question
    other->release();
    EXPECT_EQ(hourRows().size(), 5u);
}

TEST_F(AttendanceTest, TheDeletionRemovesTheRangeAndPacks) {
    ASSERT_EQ(nov::importClockEvents(jd(2024, 1, 1), jd(2024, 1, 31)), 5);
    // The first button declines, so the first call must leave all five rows in place.
    port().answer(1);   // "  &No  "
    call("BORRDTSHORS");
    EXPECT_EQ(hourRows().size(), 5u);
    // In the order asked: confirm, type the range, accept it. Both ends are included, so 10 to 10
    // January removes that day's three events and leaves those of the 11th and the 20th.
    port().answer(2).typeDates(jd(2024, 1, 10), jd(2024, 1, 10)).answer(1);
    call("BORRDTSHORS");
    std::vector<std::string> left = hourRows();
    ASSERT_EQ(left.size(), 2u);   // packed: no deleted rows remain
    EXPECT_NE(left[0].find("11-01-2024"), std::string::npos);
    EXPECT_NE(left[1].find("20-01-2024"), std::string::npos);
}

TEST_F(AttendanceTest, TheReportListsTheSelectionInTheOrderChosen) {
    defineMorningShift();
    ASSERT_EQ(nov::importClockEvents(jd(2024, 1, 1), jd(2024, 1, 31)), 5);
    nov::AttendanceReportForm f;
    f.fromDate = jd(2024, 1, 10);
    f.toDate = jd(2024, 1, 11);
    f.fromCode = "E01";
    f.toCode = "E02";
    // Order 2 sorts by code and then date, so E01's three rows come before the one of E02. With
    // order 1 below, E02's row of the 10th moves ahead of E01's row of the 11th, to index 2.
    f.order = 2;
    std::vector<std::vector<std::string>> rows = nov::attendanceReportRows(f);
    ASSERT_EQ(rows.size(), 4u);
    // The report turns event 01 into "Entrada" and 02 into "Salida", and drops the seconds from
    // the time.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"E01", "01 - De: 08:00  A: 17:00", "10-01-2024", "Entrada", "08:10",
                                                 "-00:10"}));
    EXPECT_EQ(rows[1][3], "Salida");
    EXPECT_EQ(rows[2][2], "11-01-2024");
    EXPECT_EQ(rows[3][0].substr(0, 3), "E02");
    f.order = 1;
    EXPECT_EQ(nov::attendanceReportRows(f)[2][0].substr(0, 3), "E02");   // by date, then code
    f.fromTime = "08:00:00";
    f.toTime = "09:00:00";
    // Only E01's 08:10 remains: 07:50 and 16:50 lie outside the hour, and E02's event was stored
    // without a time because that employee has no shift.
    EXPECT_EQ(nov::attendanceReportRows(f).size(), 1u);
    struct Range {
        std::function<void(nov::AttendanceReportForm&)> set;
        std::string problem;
    } ranges[] = {
        {[](nov::AttendanceReportForm& r) { r.toDate = r.fromDate - 1; }, "La segunda fecha debe ser igual o mayor a la primera..."},
        {[](nov::AttendanceReportForm& r) { r.toTime = "00:00:00"; r.fromTime = "01:00:00"; }, "La segunda hora debe ser igual o mayor a la primera..."},
        {[](nov::AttendanceReportForm& r) { r.toCode = "A"; }, rt::uiText<u8"El segundo código debe ser igual o mayor al primero...">},
        {[](nov::AttendanceReportForm&) {}, ""},
    };
    // Each case starts from a new form with codes E01 to E02 and changes one range, so the message
    // can only come from that change. "A" sorts before "E01", which puts the second code below the
    // first.
    for (const Range& r : ranges) {
        nov::AttendanceReportForm g;
        g.fromCode = "E01";
        g.toCode = "E02";
        r.set(g);
        EXPECT_EQ(nov::reportRangeProblem(g), r.problem);
    }
}

TEST_F(AttendanceTest, TheReportGoesToContHrsTxtOrSaysTheEngineIsMissing) {
    defineMorningShift();
    ASSERT_EQ(nov::importClockEvents(jd(2024, 1, 1), jd(2024, 1, 31)), 5);
    auto fake = std::make_unique<FakeAttendance>();
    FakeAttendance* report = fake.get();
    app::ui::installScreen<nov::AttendanceScreen>(std::move(fake));
    // Runs after the presets have been copied to `shown`, so the checks below still see 20 January
    // although the report covers the 10th alone.
    report->set = [](nov::AttendanceReportForm& f) { f.toDate = f.fromDate; };
    call("INFCNTRHRS");
    EXPECT_EQ(report->shown.fromDate, jd(2024, 1, 10));   // preset to the table's dates and codes
    EXPECT_EQ(report->shown.toDate, jd(2024, 1, 20));
    EXPECT_EQ(report->shown.fromCode, "E01");
    EXPECT_EQ(report->shown.toCode, "E02");
    EXPECT_TRUE(shownText("Informe terminado, grabado en disco como \"ContHrs.txt\""));
    std::ifstream file(folder() / "ContHrs.txt");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find(rt::uiText<u8"Listado de Entradas-Salidas receptadas por Periférico Electrónico">), std::string::npos);
    EXPECT_NE(text.find("TRABAJADOR"), std::string::npos);
    EXPECT_NE(text.find("-00:10"), std::string::npos);
    EXPECT_EQ(text.find("11-01-2024"), std::string::npos);   // outside the dates chosen
    // Only the output changes here: choice 2 needs the report engine, while the first run, with
    // the form's own default, wrote the text file.
    report->set = [](nov::AttendanceReportForm& f) { f.output = 2; };
    call("INFCNTRHRS");
    EXPECT_TRUE(shownText(rt::uiText<u8"El motor de informes no está disponible">));
    // TearDown uninstalls the shifts screen but not this one, so the test has to do it.
    app::ui::installScreen<nov::AttendanceScreen>(nullptr);
}

TEST_F(AttendanceTest, WithoutTheClocksProgramNothingRuns) {
    fs::remove(folder() / "CLOCK" / "comunica.exe");
    for (const char* fn : {"IMPDTSELECT", "BORRDTSHORS", "INFCNTRHRS", "NOEXISTE"}) call(fn);
    size_t notices = 0;
    for (const auto& s : port().shown())
        if (s.message.find(rt::uiText<u8"El programa para Control Electrónico de Entradas y Salidas no se encuentra "
                                      u8"instalado en este Computador.">) != std::string::npos)
            ++notices;
    // One notice for each of the four calls, NOEXISTE included.
    EXPECT_EQ(notices, 4u);
    // SetUp does not create nmContHr, so its absence shows that no call got as far as making it.
    EXPECT_FALSE(fs::exists(folder() / "EMP1" / "nmContHr.dbf"));
}

}  // namespace
}  // namespace novtest
