// Formula functions of the sick-leave concepts: the days (CALCULADIASINCAPAC) and the daily
// value (VALDIAIBCINCAPAC) of the current employee's sick leave in the current fortnight or
// month, read from the novelty table NOVED (NMVNOVED.TBL) as a user table, so a missing
// table gives 0 and is reported once per posting.
#include "app/novelties/novelties.h"

#include <string>

#include "app/payroll/concepts.h"
#include "app/payroll/periodvars.h"
#include "app/shell/calendar.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/usertable.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::novelties {

namespace {

using namespace payroll;

using rt::Value;

constexpr const char* kSickLeaveType = "1";

struct DaySpan {
    int64_t from = 0, to = 0;
};

// The current span: the 1st (monthly payrolls or the first fortnight) or the 16th, to the
// 15th (first fortnight of a fortnightly payroll) or the month's last day as ULTDIA counts it,
// in G_FECHA's month.
DaySpan currentSpan() {
    Ymd pay = ymdOf(payDate());
    if (pay.y == 0) return {};
    bool firstHalf = pay.d <= 15;
    int lastDay = payroll::payMonthDays();
    int from = payType() == 'M' || firstHalf ? 1 : 16;
    int to = payType() == 'Q' && firstHalf ? 15 : lastDay;
    return {dayOf(pay.y, pay.m, from), dayOf(pay.y, pay.m, to)};
}

// A class given as text ("11") or as a number.
std::string classArg(const Value& v) {
    return v.isNumber() ? std::to_string(v.asInt64()) : rt::upperName(v.str());
}

bool sameText(const Table& t, const char* field, const std::string& want) {
    return rt::upperName(t.text(field)) == want;
}

// The employee's sick-leave novelty of `cls` lying within the span, current in the user table;
// the key list (pairs {value, field}) is published under `keyList` as the look-up's record.
bool findSickLeave(const UserTable& u, const std::string& cls, const char* keyList) {
    Table employees = Table::byAlias("NMCTATRA");
    std::string employee = employees.isOpen() ? rt::upperName(employees.text("CODTRA")) : std::string();
    std::string month = zeroPadded(ymdOf(payDate()).m, 2);
    auto pair = [](const std::string& value, const char* field) {
        return Value::array({Value::string(value), Value::string(field)});
    };
    setPublic(keyList, Value::array({pair(employee, "CODTRA"), pair(month, "MES"), pair(kSickLeaveType, "NOV_TIP"),
                                     pair(cls, "NOV_CLA")}));
    DaySpan span = currentSpan();
    if (!u.isOpen() || employee.empty() || span.from == 0) return false;
    for (const char* f : {"CODTRA", "MES", "NOV_TIP", "NOV_CLA", "DESDE", "HASTA"}) u.requireField(f);
    const Table& t = u.table();
    for (t.goTop(); !t.eof(); t.skip()) {
        if (!sameText(t, "CODTRA", employee) || !sameText(t, "MES", month) || !sameText(t, "NOV_TIP", kSickLeaveType) ||
            !sameText(t, "NOV_CLA", cls))
            continue;
        int64_t from = t.date("DESDE"), to = t.date("HASTA");
        if (from >= span.from && to > 0 && to <= span.to) return true;
    }
    return false;
}

// CALCULADIASINCAPAC(kind): "11A" employer days of a general sick leave, "11B" the rest of
// its days, "12" .. "14" the days of that class; 0 for any other kind or when none lies in
// the span.
Value fnSickLeaveDays(rt::Frame& f) {
    std::string kind = classArg(f.arg(1));
    bool general = kind == "11A" || kind == "11B";
    if (!general && kind != "12" && kind != "13" && kind != "14") return Value::integer(0);
    std::string cls = general ? std::string("11") : kind;
    UserTable u("NOVED");
    if (!findSickLeave(u, cls, "ATABLINC2")) return Value::integer(0);
    const Table& t = u.table();
    double days = kind == "11A" ? t.number("DIAS_PAT")
                : kind == "11B" ? t.number("DIAS_ACU") - t.number("DIAS_PAT")
                                : t.number("DIAS_ACU");
    return Value::number(days, 0);
}

// VALDIAIBCINCAPAC(class): the daily value of the sick leave's base: two thirds of a day of
// it for classes 11 and 12, a whole day for 13 and 14; never below a day of S_MINIMO.
Value fnSickLeaveDayValue(rt::Frame& f) {
    std::string cls = classArg(f.arg(1));
    payroll::evaluateConceptAlone("A00", payroll::Evaluator::Single);
    double base = 0;
    {
        UserTable u("NOVED");
        if (findSickLeave(u, cls, "ATABLINC3")) base = u.table().number("VALOR");
    }
    double value = 0;
    if (cls == "11" || cls == "12") value = base / 30 * 2 / 3;
    else if (cls == "13" || cls == "14") value = base / 30;
    double floor = numberVar("S_MINIMO") / 30;
    return Value::number(value < floor ? floor : value, 2);
}

}  // namespace

void registerSickLeaveFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CALCULADIASINCAPAC", fnSickLeaveDays}, {"VALDIAIBCINCAPAC", fnSickLeaveDayValue},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties
