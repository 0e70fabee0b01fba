// The payroll's dates and numbers from variables and function arguments.
#include "app/payroll/payvars.h"

#include <cstdlib>

#include "app/shell/calendar.h"
#include "app/payroll/periods.h"
#include "app/shell/globals.h"
#include "runtime/lib/datetext.h"
#include "runtime/runtime.h"

namespace app::payroll {

int64_t dateVar(std::string_view name) { return dateOf(var(name)); }

int64_t dateOf(const rt::Value& value) {
    const rt::Value& v = value.deref();
    if (v.isDate()) return v.julian();
    if (v.isDateTime()) {
        int64_t day = 0, ms = 0;
        rt::lib::splitDateTime(v.millis(), day, ms);
        return day;
    }
    if (v.isString()) return payDateFromText(v.str());
    return 0;
}

int64_t wholeNumberOf(const rt::Value& value) {
    const rt::Value& v = value.deref();
    if (v.isNumber()) return v.asInt64();
    if (v.isString()) return std::atoll(v.str().c_str());
    return 0;
}

// Read for every employee and concept: the variables are found once (the same visible ones).
char payType() {
    static const PublicVar type("G_TIPONOM");
    return payTypeLetter(type.get().str());
}

int64_t currentPeriodStart() {
    static const PublicVar start("DFECINIPER");
    return dateOf(start.get());
}

int64_t currentPeriodEnd() {
    static const PublicVar end("DFECFINPER");
    return dateOf(end.get());
}

int64_t payDate() {
    static const PublicVar date("G_FECHA");
    const rt::Value& v = date.get();
    if (!v.isString()) return dateOf(v);
    // Every concept reads it: the text read last is remembered with its date (and the
    // epoch a two-digit year would be read with).
    static std::string lastText;
    static int64_t lastDate = 0;
    static int lastEpoch = 0;
    const int epoch = rt::runtime().settings.epoch;
    if (v.str() != lastText || lastText.empty() || epoch != lastEpoch) {
        lastDate = payDateFromText(v.str());
        lastText = v.str();
        lastEpoch = epoch;
    }
    return lastDate;
}

}  // namespace app::payroll
