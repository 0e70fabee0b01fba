// Calendar functions callable by name: month bounds, month and weekday names, date texts,
// month and year differences, Mondays, month-end weeks and steps of a month or a year.
#include <string>

#include "app/shell/calendar.h"
#include "app/payroll/daycounts.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periodvars.h"
#include "app/payroll/sources.h"
#include "app/shell/globals.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Frame;
using rt::Value;

constexpr int kFirstMovableYear = 1980, kLastMovableYear = 2235;

// The date argument i, or G_FECHA when it is missing.
int64_t dateOrPayDate(const Frame& f, int i) { return f.has(i) ? dateOf(f.arg(i)) : payDate(); }

// The date text of argument i (default G_FECHA): a text as it stands, a date as "dd-mm-yyyy".
std::string dateTextArg(const Frame& f, int i) {
    const Value& v = f.has(i) ? f.arg(i) : pub::G_FECHA.get();
    if (v.isString()) return v.str();
    return payDateText(dateOf(v));
}

std::string slice(const std::string& s, size_t from, size_t n) { return from < s.size() ? s.substr(from, n) : ""; }

Value fnPriDay(Frame& f) { return Value::date(firstOfMonth(dateOf(f.arg(1)))); }
Value fnUltDay(Frame& f) { return Value::date(lastOfMonth(dateOf(f.arg(1)))); }

// ULTDIA() -> days of G_FECHA's month as text (February 29 in years divisible by 4); also MULTDIA.
Value fnUltDia(Frame&) { return Value::string(std::to_string(payMonthDays())); }

// ESBISIES(year) -> the year is divisible by 4; false for anything but a number.
Value fnEsBisies(Frame& f) {
    const Value& v = f.arg(1);
    if (!v.isNumber()) return Value::logical(false);
    if (!v.isInteger() && v.asDouble() != static_cast<double>(v.asInt64())) return Value::logical(false);
    return Value::logical(v.asInt64() % 4 == 0);
}

Value fnMes(Frame& f) { return Value::string(slice(dateTextArg(f, 1), 3, 2)); }
Value fnAno(Frame& f) { return Value::string(slice(dateTextArg(f, 1), 6, 4)); }

Value fnMesStr(Frame& f) { return Value::string(padRight(spanishMonth(ymdOf(dateOrPayDate(f, 1)).m), 10)); }
Value fnDiaStr(Frame& f) { return Value::string(padRight(spanishWeekday(weekdayOf(dateOrPayDate(f, 1))), 9)); }

// FEC_HOY(d), FECHAESC(d) -> " 5-Marzo-2024" with the month names of G_MESES.
Value fnFechaEsc(Frame& f) {
    int64_t d = dateOf(f.arg(1));
    if (d <= 0) return Value::string("");
    Ymd t = ymdOf(d);
    std::string month = spanishMonth(t.m);
    Value names = pub::G_MESES.get();
    if (names.isArray()) {
        const Value* item = names.arr()->at(t.m);
        if (item && item->deref().isString()) month = item->deref().str();
    }
    return Value::string(blankPadded(t.d, 2) + "-" + month + "-" + zeroPadded(t.y, 4));
}

std::string monthsBetween(int64_t d1, int64_t d2) { return zeroPadded(monthIndex(d2) - monthIndex(d1), 3); }

// MESES(d1, d2) -> whole months between the dates as 3 digits.
Value fnMeses(Frame& f) { return Value::string(monthsBetween(dateOf(f.arg(1)), dateOf(f.arg(2)))); }

// MESTRA() -> MESES from the current employee's hire date to G_FECHA.
Value fnMesTra(Frame&) {
    return Value::string(monthsBetween(dateOf(employeeRecord().field("FECHA_ING")), payDate()));
}

Value fnAnos(Frame& f) { return Value::integer(fullYears(dateOf(f.arg(1)), dateOf(f.arg(2)))); }

int64_t mondaysBetween(int64_t from, int64_t to) {
    if (from <= 0 || to < from) return 0;
    int64_t first = from + (2 - weekdayOf(from) + 7) % 7;
    return first > to ? 0 : (to - first) / 7 + 1;
}

Value fnNLunes(Frame& f) { return Value::integer(mondaysBetween(dateOf(f.arg(1)), dateOf(f.arg(2)))); }

// NLUNESM(month [, year]) -> Mondays of the month (year default G_FECHA's).
Value fnNLunesM(Frame& f) {
    int64_t year = f.has(2) ? wholeNumberOf(f.arg(2)) : ymdOf(payDate()).y;
    int64_t first = firstOfMonth(year, wholeNumberOf(f.arg(1)));
    if (first == 0) return Value::integer(0);
    return Value::integer(mondaysBetween(first, lastOfMonth(first)));
}

int weekdayNamed(const std::string& text) {
    static const char* const names[7] = {"DOMINGO", "LUNES",   "MARTES", "MIERCOLES",
                                         "JUEVES",  "VIERNES", "SABADO"};
    std::string name = rt::upperName(text);
    for (int i = 0; i < 7; ++i)
        if (name == names[i]) return i + 1;
    return 0;
}

// FINMES(day) -> whether the week holding G_FECHA, starting on the named weekday, holds a
// month's last day.
Value fnFinMes(Frame& f) {
    int start = f.arg(1).isString() ? weekdayNamed(f.arg(1).str()) : 0;
    int64_t d = payDate();
    if (start == 0 || d <= 0) return Value::logical(false);
    int64_t first = d - (weekdayOf(d) - start + 7) % 7;
    return Value::logical(monthIndex(first) != monthIndex(first + 7));
}

// The same day `months` months away, stepped back until it exists; 0 outside the years
// the payroll can move to.
int64_t sameDayMonthsAway(int64_t d, int64_t months) {
    Ymd t = ymdOf(d);
    int64_t index = int64_t{t.y} * 12 + (t.m - 1) + months;
    int64_t year = index / 12;
    if (year < kFirstMovableYear || year > kLastMovableYear) return 0;
    int y = static_cast<int>(year), m = static_cast<int>(index % 12) + 1;
    int day = t.d;
    while (day > 1 && dayOf(y, m, day) == 0) --day;
    return dayOf(y, m, day);
}

// MOV_YEAR(d, dir), MOV_MES(d, dir): a year (a month) earlier for "-", else later.
Value moveDate(Frame& f, int64_t months) {
    int64_t d = dateOf(f.arg(1));
    if (d <= 0) return f.arg(1);
    bool back = f.arg(2).isString() && f.arg(2).str().substr(0, 1) == "-";
    int64_t moved = sameDayMonthsAway(d, back ? -months : months);
    if (moved == 0) {
        callIfDefined("MSGBEEP");
        return f.arg(1);
    }
    return Value::date(moved);
}

Value fnMovYear(Frame& f) { return moveDate(f, 12); }
Value fnMovMes(Frame& f) { return moveDate(f, 1); }

// CONVIFEC(): the caller's FDESDE_EL, FHASTA_EL := DESDE_EL, HASTA_EL as dates.
Value fnConviFec(Frame&) {
    setCallerVar("FDESDE_EL", Value::date(dateVar("DESDE_EL")));
    setCallerVar("FHASTA_EL", Value::date(dateVar("HASTA_EL")));
    return Value();
}

}  // namespace

int payMonthDays() {
    Ymd t = ymdOf(payDate());
    int days = t.m == 2 ? (divisibleLeap(t.y) ? 29 : 28) : realMonthDays(t.y, t.m);
    setPublic("MULTDIA", Value::string(std::to_string(days)));
    return days;
}

void registerCalendarFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PRI_DAY", fnPriDay}, {"ULT_DAY", fnUltDay}, {"ULTDIA", fnUltDia}, {"ESBISIES", fnEsBisies}, {"MES", fnMes},
        {"ANO", fnAno}, {"MESSTR", fnMesStr}, {"DIASTR", fnDiaStr}, {"FEC_HOY", fnFechaEsc}, {"FECHAESC", fnFechaEsc},
        {"MESES", fnMeses}, {"MESTRA", fnMesTra}, {"ANOS", fnAnos}, {"NLUNES", fnNLunes}, {"NLUNESM", fnNLunesM},
        {"FINMES", fnFinMes}, {"MOV_YEAR", fnMovYear}, {"MOV_MES", fnMovMes}, {"CONVIFEC", fnConviFec},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
