// The year calendar (MICALENDAR): twelve month calendars of one year with year stepping and a
// jump to today; and NDIASMES, the days of a date's month.
#pragma once

#include <cstdint>
#include <string>

namespace app::reports {

// Days in the month of a julian date; 0 for an empty date.
int daysInMonth(int64_t julian);
// The caption line: "Marzo 05 de 2014".
std::string calendarCaption(int64_t julian);

struct CalendarForm {
    int64_t today = 0;
    int64_t chosen = 0;   // the last day clicked; today when none
};

struct CalendarScreen {
    virtual ~CalendarScreen() = default;
    virtual void run(CalendarForm& form) = 0;
};

// MICALENDAR, NDIASMES, DBFDBT and the dialog's actions REVISAMES, HOYDIA, ANOATRAS,
// ANOADELANTE, MESATRAS, MESADELANTE.
void registerCalendarViewerFunctions();

}  // namespace app::reports
