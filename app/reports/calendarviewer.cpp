// MICALENDAR, NDIASMES and the year calendar's actions on its twelve month calendars.
#include "app/reports/calendarviewer.h"

#include <array>
#include <cstdio>

#include "app/shell/dialogs.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "runtime/frame.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "runtime/settings.h"

namespace app::reports {

namespace {

using rt::Value;

// Indexed by month - 1, so March (3) is at position 2.
constexpr std::array<const char*, 12> kMonths = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                                 "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
constexpr const char* kDateFormat = "dd-mm-yyyy";

// Messages to the calendar and label objects. The sendIf form is used where the receiver may be
// nil; kDDate is called directly where the object has been checked first.
const rt::Selector kChange("Change"), kIncDate("IncDate"), kSetText("SetText"), kSetFocus("SetFocus"), kDDate("dDate");

int64_t todayJulian() { return rt::lib::today(); }

struct Ymd {
    int year = 0, month = 0, day = 0;
};
Ymd ymdOf(int64_t julian) {
    Ymd d;
    rt::ymdFromJulian(julian, d.year, d.month, d.day);
    return d;
}

// The twelve calendars of an array argument (nil where one is missing).
std::array<Value, 12> calendarsOf(const Value& list) {
    // The result has twelve slots whatever the argument: an array of 3 leaves slots 3 to 11 nil,
    // and items past the twelfth are ignored. Callers can therefore index by month - 1 without
    // checking a size.
    std::array<Value, 12> out{};
    if (!list.deref().isArray()) return out;
    const std::vector<Value>& items = list.deref().arr()->items;
    for (size_t i = 0; i < out.size() && i < items.size(); ++i) out[i] = items[i].deref();
    return out;
}

// The first of month m (1-12) of `year`.
int64_t monthStart(int month, int year) {
    return rt::julianFromYMD(year, month, 1);
}

// The year is read back from the first calendar, which stands for all twelve. If that one is
// missing, the label keeps its text.
void showYear(const Value& label, const std::array<Value, 12>& calendars) {
    if (!calendars[0].isObject() || !label.isObject()) return;
    Ymd d = ymdOf(kDDate(calendars[0]).julian());
    kSetText.sendIf(label, {Value::string(std::to_string(d.year))});
}

// REVISAMES(aCalendars, oYear): each month of the current year, today in the current month.
Value fnRevisaMes(rt::Frame& f) {
    std::array<Value, 12> cals = calendarsOf(f.arg(1));
    const int64_t today = todayJulian();
    const Ymd now = ymdOf(today);
    // Month m lives in slot m - 1. On 5 March 2014, slot 2 gets 5 March, slot 0 gets 1 January and
    // slot 11 gets 1 December, all of 2014.
    for (int m = 1; m <= 12; ++m)
        kChange.sendIf(cals[static_cast<size_t>(m - 1)], {Value::date(m == now.month ? today : monthStart(m, now.year)), Value::logical(true)});
    // Must follow the loop, because the label's year comes from the date just given to the first
    // calendar.
    showYear(f.arg(2), cals);
    kSetFocus.sendIf(cals[static_cast<size_t>(now.month - 1)]);
    return Value();
}

Value fnHoyDia(rt::Frame& f) { return fnRevisaMes(f); }

Value stepYears(rt::Frame& f, int years) {
    std::array<Value, 12> cals = calendarsOf(f.arg(1));
    // Each calendar steps from its own date, not from a common one, so the twelve keep their
    // different months. The years go in the last argument; stepMonth uses the one before it for
    // months.
    for (const Value& c : cals) kIncDate.sendIf(c, {kDDate.sendIf(c), Value::integer(0), Value::integer(0), Value::integer(years)});
    showYear(f.arg(2), cals);
    return Value();
}
Value fnAnoAtras(rt::Frame& f) { return stepYears(f, -1); }
Value fnAnoAdelante(rt::Frame& f) { return stepYears(f, 1); }

// MESATRAS / MESADELANTE(oLabel, oCalendar): one calendar a month back or forward.
Value stepMonth(rt::Frame& f, int months) {
    // The arguments are the other way round from the year actions: the label is first and the
    // calendar second.
    const Value& cal = f.arg(2);
    kIncDate.sendIf(cal, {kDDate.sendIf(cal), Value::integer(0), Value::integer(months), Value::integer(0)});
    // The caption is built from the calendar's date after the step, so a move across December
    // shows the new year too.
    if (cal.isObject()) kSetText.sendIf(f.arg(1), {Value::string(calendarCaption(kDDate(cal).julian()))});
    return Value();
}
Value fnMesAtras(rt::Frame& f) { return stepMonth(f, -1); }
Value fnMesAdelante(rt::Frame& f) { return stepMonth(f, 1); }

// NDIASMES(dDate); the caller's date format is kept.
Value fnNDiasMes(rt::Frame& f) { return Value::integer(f.arg(1).isDate() ? daysInMonth(f.arg(1).julian()) : 0); }

// MICALENDAR(): the date format "dd-mm-yyyy" from now on, then the year calendar; today or the
// last day clicked.
Value fnMiCalendar(rt::Frame&) {
    rt::lib::setTextSetting(rt::setnum::DateFormat, kDateFormat);
    CalendarForm form;
    // Both start as today, so the answer is today as well when there is no screen to run.
    form.today = form.chosen = todayJulian();
    if (CalendarScreen* screen = ui::screen<CalendarScreen>()) screen->run(form);
    return Value::date(form.chosen);
}

}  // namespace

// February is worked out apart from the table. 2012 divides by 4 and gives 29; 1900 divides by 100
// but not by 400 and gives 28; 2000 divides by 400 and gives 29.
int daysInMonth(int64_t julian) {
    if (julian <= 0) return 0;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Ymd d = ymdOf(julian);
    if (d.month != 2) return kDays[d.month - 1];
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    return leap ? 29 : 28;
}

// Needs a real date, since the month indexes kMonths without a check; daysInMonth, by contrast,
// accepts an empty one. The day is padded to two digits, which fit the buffer with their
// terminator.
std::string calendarCaption(int64_t julian) {
    Ymd d = ymdOf(julian);
    char day[4];
    std::snprintf(day, sizeof day, "%02d", d.day);
    return std::string(kMonths[static_cast<size_t>(d.month - 1)]) + " " + day + " de " + std::to_string(d.year);
}

void registerCalendarViewerFunctions() {
    // DBFDBT has no code of its own here: it is bound to the library's nil answer, so scripts can
    // still call the name.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ANOADELANTE", fnAnoAdelante}, {"ANOATRAS", fnAnoAtras}, {"DBFDBT", rt::answerNil}, {"HOYDIA", fnHoyDia},
        {"MESADELANTE", fnMesAdelante}, {"MESATRAS", fnMesAtras}, {"MICALENDAR", fnMiCalendar}, {"NDIASMES", fnNDiasMes},
        {"REVISAMES", fnRevisaMes},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports
