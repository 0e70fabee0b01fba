// Numeric functions: ROUND (on the decimal value), INT, ABS, MOD, MAX, MIN, SQRT, LOG, EXP.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

constexpr double kInt64Limit = 9.2e18;

// A whole number: exact when it fits, else a double without decimals.
Value wholeNumber(double d) {
    if (std::fabs(d) < kInt64Limit) return Value::integer(static_cast<int64_t>(d));
    return Value::number(d, 0);
}

// An exact integer shown with `dec` decimals.
Value integerWithDecimals(int64_t i, int dec) {
    if (dec <= 0) return Value::integer(i);
    return Value::integer(i).withFormat(defaultIntWidth(i) + dec + 1, dec);
}

// |x| rounded half away from zero at `dec` decimals, as a count of units of 10^-dec, by the
// rule a number's text follows (roundedUnits). For values whose count stays below 1e15, so
// that it is exact. Apart (not inlined) so that ROUND's usual path keeps no text on its stack.
[[gnu::noinline]] double unitsByDigits(double ax, int dec) {
    const std::string digits = roundedUnits(ax, dec);
    int64_t units = 0;   // no digits: none
    std::from_chars(digits.data(), digits.data() + digits.size(), units);
    return static_cast<double>(units);
}

}  // namespace

double roundDecimal(double x, int dec) {
    if (!std::isfinite(x)) return x;
    if (dec >= 0 && dec <= 15) {
        // Away from the half the written digits and the double round alike: the 15 digits
        // differ from |x| by at most 5e-15 of it, and the scaling adds a rounding error of
        // 1.2e-16, so a fraction further than 1e-14 of y from one half decides the same way.
        // The result is then the whole number over a power of ten, which division gives as
        // the double nearest to that decimal, as reading the digits would.
        static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double scale = kPow10[dec];
        const double y = std::fabs(x) * scale;
        // Near the half the written digits decide (unitsByDigits).
        if (y < 1e15) {
            const double whole = static_cast<double>(static_cast<int64_t>(y)), frac = y - whole;   // y >= 0: the floor
            const double k = std::fabs(frac - 0.5) > 1e-14 * y ? (frac > 0.5 ? whole + 1 : whole) : unitsByDigits(std::fabs(x), dec);
            if (k == 0) return 0.0;   // a value that rounds to zero has no sign
            return std::signbit(x) ? -(k / scale) : k / scale;
        }
    }
    if (dec >= 0) return std::strtod(numberDigits(Value::number(x, 0), dec).c_str(), nullptr);
    double scale = std::pow(10.0, -dec);
    double q = std::strtod(numberDigits(Value::number(x / scale, 0), 0).c_str(), nullptr);
    return q * scale;
}

namespace {

Value fnRound(Frame& f) {
    const Value& n = f.arg(1);
    if (!n.isNumber() || !f.arg(2).isNumber()) return raiseArgError(f, 1094);
    int dec = static_cast<int>(std::clamp<int64_t>(f.arg(2).asInt64(), -30, 30));
    if (n.isInteger() && dec >= 0) return integerWithDecimals(n.asInt64(), dec);
    double r = roundDecimal(n.asDouble(), dec);
    if (dec <= 0) return wholeNumber(r);
    return Value::number(r, dec);
}

Value fnInt(Frame& f) {
    const Value& n = f.arg(1);
    if (!n.isNumber()) return raiseArgError(f, 1090);
    if (n.isInteger()) return Value::integer(n.asInt64());
    double d = std::trunc(n.asDouble());
    if (!std::isfinite(d)) return Value::number(d, 0);
    return wholeNumber(d);
}

Value fnAbs(Frame& f) {
    const Value& n = f.arg(1);
    if (!n.isNumber()) return raiseArgError(f, 1089);
    if (n.isInteger() && n.asInt64() != std::numeric_limits<int64_t>::min())
        return Value::integer(std::llabs(n.asInt64())).withFormat(n.width(), n.decimals());
    return Value::number(std::fabs(n.asDouble()), n.decimals(), n.width());
}

// MOD(a, b): the remainder takes the sign of the divisor.
Value fnMod(Frame& f) {
    const Value& a = f.arg(1);
    const Value& b = f.arg(2);
    if (!a.isNumber() || !b.isNumber()) return raiseArgError(f, 1085);
    if (b.asDouble() == 0.0) {
        ErrorInfo e;
        e.genCode = eg::ZeroDiv;
        e.subCode = 1341;
        e.description = "Zero divisor";
        e.operation = "%";
        e.args = {a, b};
        return raiseSubst(std::move(e));
    }
    if (a.isInteger() && b.isInteger()) {
        if (b.asInt64() == -1) return Value::integer(0);   // INT64_MIN % -1 overflows
        int64_t r = a.asInt64() % b.asInt64();
        if (r != 0 && ((r < 0) != (b.asInt64() < 0))) r += b.asInt64();
        return Value::integer(r);
    }
    double r = std::fmod(a.asDouble(), b.asDouble());
    if (r != 0 && ((r < 0) != (b.asDouble() < 0))) r += b.asDouble();
    return Value::number(r, std::max(a.decimals(), b.decimals()));
}

// MAX/MIN of two numbers, dates, date-times or logicals; the winner keeps its format.
Value extreme(Frame& f, bool wantMax, int subCode) {
    const Value& a = f.arg(1);
    const Value& b = f.arg(2);
    bool aFirst;
    if (a.isNumber() && b.isNumber()) {
        aFirst = a.asDouble() >= b.asDouble();
    } else if ((a.isDate() || a.isDateTime()) && (b.isDate() || b.isDateTime())) {
        auto ms = [](const Value& v) { return v.isDate() ? v.julian() * 86400000 : v.millis(); };
        aFirst = ms(a) >= ms(b);
    } else if (a.isLogical() && b.isLogical()) {
        aFirst = a.asLogical() >= b.asLogical();
    } else {
        return raiseArgError(f, subCode);
    }
    return (aFirst == wantMax) ? a : b;
}

Value fnMax(Frame& f) { return extreme(f, true, 1093); }
Value fnMin(Frame& f) { return extreme(f, false, 1092); }

// Functions with a computed result show SET DECIMALS decimals.
Value computed(double d) { return Value::number(d, runtime().settings.decimals); }

Value fnSqrt(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, 1097);
    double d = f.arg(1).asDouble();
    return computed(d > 0 ? std::sqrt(d) : 0.0);
}

Value fnLog(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, 1095);
    double d = f.arg(1).asDouble();
    return computed(d > 0 ? std::log(d) : -HUGE_VAL);   // shown as asterisks
}

Value fnExp(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, 1096);
    return computed(std::exp(f.arg(1).asDouble()));
}

}  // namespace

void registerNumberFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ROUND", fnRound}, {"INT", fnInt}, {"ABS", fnAbs}, {"MOD", fnMod}, {"MAX", fnMax}, {"MIN", fnMin},
        {"SQRT", fnSqrt}, {"LOG", fnLog}, {"EXP", fnExp},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib
