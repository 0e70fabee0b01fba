// Time-clock attendance: the outside clock's events (its table Central in the clock folder,
// "\VIZIVEDE\" unless NOMINA_CLOCK_FOLDER names another) imported into the company's
// nmContHr with the lateness at entry and the early leave at exit (IMPDTSELECT, CREABASHRS),
// deleted by date range (BORRDTSHORS, BORRBASHRS) and listed (INFCNTRHRS). Each needs the
// clock's communication program "comunica.exe" in that folder; without it NOEXISTE tells so.
//
// The import and the deletion hold nmContHr exclusively from first to last: while another
// terminal has it open they are refused with a message and change nothing. An employee's
// events are those whose clock code is exactly "123456789000" followed by the trimmed
// employee code (values compared, so E1 never takes E10's events). An event already in
// nmContHr (date, stored time, clock code, event) is skipped, so a range imported twice
// adds nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app::novelties {

inline constexpr const char* kClockPrefix = "123456789000";

// The clock's folder, ending in a backslash.
std::string clockFolder();
bool clockInstalled();

// A date typed in the range dialog: kept when the clock (or nmContHr) has events on it,
// else one picked from `dates` (the pick-list "una fecha"); 0 when none is picked.
int64_t settleEventDate(const std::vector<int64_t>& dates, int64_t typed);

// "FechImport" "Seleccione un rango de Fechas": two dates preset to the first and last dates
// with events.
struct EventRange {
    int64_t from = 0, to = 0;
    std::vector<int64_t> dates;   // the dates with events, ascending
};

// The selection of INFCNTRHRS, "Entradas-Salidas receptadas por Periférico Electrónico".
struct AttendanceReportForm {
    int64_t fromDate = 0, toDate = 0;
    std::string fromTime = "00:00:00", toTime = "24:00:00";
    std::string fromCode, toCode;
    std::string fromEvent = "01", toEvent = "02";
    int order = 1;    // 1 "Fecha-Código", 2 "Código-Fecha"
    int output = 3;   // 1 printer, 2 preview, 3 file "ContHrs.txt"
};
// Why a selection is refused ("" when it is not): each range's end not below its start.
std::string reportRangeProblem(const AttendanceReportForm& f);

class AttendanceScreen {
public:
    virtual ~AttendanceScreen() = default;
    // NOEXISTE's notice "NoExiste".
    virtual void notInstalled() = 0;
    // "FechImport": true on "&Aceptar" with the range as left.
    virtual bool askRange(EventRange& range) = 0;
    // The report's selection: true on accept, the selection checked by reportRangeProblem.
    virtual bool askReport(AttendanceReportForm& form) = 0;
};

// The clock events from `from` to `to` added to nmContHr (created, with its nine tags, when
// missing); the rows added, -1 when refused (nmContHr held elsewhere, no clock data).
int importClockEvents(int64_t from, int64_t to);
// nmContHr's rows from `from` to `to` deleted and the table packed; the rows deleted, -1 when
// it cannot be had alone.
int deleteClockEvents(int64_t from, int64_t to);

// A report row of INFCNTRHRS: "TRABAJADOR", "TURNO", "FECHA", "EVENTO", "HORA", "DIFER".
std::vector<std::vector<std::string>> attendanceReportRows(const AttendanceReportForm& f);
inline constexpr const char* kAttendanceReportFile = "ContHrs.txt";

// A report's rows previewed (or printed) through the report engine, reached by name as
// kReportEngine(title, headings, rows, lPreview) when the program has it; otherwise the
// operator is told it is not there.
inline constexpr const char* kReportEngine = "REPORTROWS";
void printThroughReportEngine(const std::string& title, const std::vector<std::string>& headings,
                              const std::vector<std::vector<std::string>>& rows, bool preview = true);

// The screens' entries, as the menu calls them.
void runImport();         // IMPDTSELECT
void runDeletion();       // BORRDTSHORS
void runAttendanceReport();   // INFCNTRHRS
void tellNotInstalled();  // NOEXISTE

}  // namespace app::novelties
