// The instalment schedule of a loan, for the loan screen and callable by name.
#include "app/novelties/loanschedule.h"

#include <cmath>

#include "app/payroll/daycounts.h"
#include "app/payroll/payvars.h"
#include "app/payroll/periods.h"
#include "app/shell/calendar.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app::novelties {

namespace {

using rt::Value;

// Rounds to the nearest cent; a plain cast would cut a product such as 28.999999 down to 28.
int64_t cents(double v) { return std::llround(v * 100); }

double numberArg(rt::Frame& f, int i) { return f.arg(i).isNumber() ? f.arg(i).asDouble() : 0; }

Value fnCalculNumCuotas(rt::Frame& f) { return Value::integer(instalmentCount(numberArg(f, 1), numberArg(f, 2))); }

Value fnCalcVlUltCta(rt::Frame& f) { return Value::number(lastInstalmentValue(numberArg(f, 1), numberArg(f, 2)), 2); }

// CALC_FE_ULT_CTA(amount, instalment, frequency, number, date)
Value fnCalcFeUltCta(rt::Frame& f) {
    std::string freq = f.arg(3).isString() ? f.arg(3).str() : std::string("Q");
    // A count that is given is used as it stands; otherwise it follows from the amount and the
    // instalment.
    int count = f.arg(4).isNumber() ? static_cast<int>(f.arg(4).asInt64())
                                    : instalmentCount(numberArg(f, 1), numberArg(f, 2));
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented letters can be.
    char letter = freq.empty() ? 'Q' : static_cast<char>(std::toupper(static_cast<unsigned char>(freq[0])));
    return Value::date(lastInstalmentDate(letter, count, payroll::dateOf(f.arg(5)), payroll::payType()));
}

}  // namespace

int instalmentCount(double amount, double instalment) {
    int64_t a = cents(amount), c = cents(instalment);
    if (c <= 0 || a <= 0) return 0;
    // 1000.00 at 300.00 is 100000 / 30000 = 3 with 10000 left over, so 4 instalments.
    return static_cast<int>(a / c + (a % c > 0 ? 1 : 0));
}

double lastInstalmentValue(double amount, double instalment) {
    int64_t a = cents(amount), c = cents(instalment);
    if (c <= 0 || a <= 0) return 0;
    // For the same loan the remainder is 10000 cents, so 100.00.
    return static_cast<double>(a % c) / 100.0;
}

int64_t lastInstalmentDate(char frequency, int count, int64_t loanDate, char payType) {
    if (count <= 0 || loanDate <= 0) return 0;
    // Three monthly instalments from 15 January reach April; the day before 1 April gives 31
    // March.
    if (frequency == 'M') return firstOfMonth(payroll::addMonths(loanDate, count, 0)) - 1;
    int64_t end = payroll::cutDate('Q', loanDate);
    // After the loop `end` lies `count` fortnight ends past the first one and `before` one fewer.
    // With one instalment `before` is the end of the loan's own fortnight.
    int64_t before = end;
    for (int i = 0; i < count; ++i) {
        before = end;
        // The day after a fortnight's end falls in the next fortnight, so each pass moves on by
        // exactly one.
        end = payroll::cutDate('Q', end + 1);
    }
    int64_t start = payroll::periodStartOf(payType, end);
    // Open periods have no start: the last fortnight end reached stands.
    return start > 0 ? start - 1 : before;
}

void registerLoanScheduleFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CALCULNUMCUOTAS", fnCalculNumCuotas}, {"CALC_VL_ULT_CTA", fnCalcVlUltCta}, {"CALC_FE_ULT_CTA", fnCalcFeUltCta}};
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties
