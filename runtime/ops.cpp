// Arithmetic operators: numbers with their display format, strings, dates and date-times.
#include "runtime/ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "runtime/error.h"
#include "runtime/ops_dispatch.h"
#include "runtime/ops_numbers.h"
#include "runtime/runtime.h"

namespace rt {

using opdetail::methodOrMismatch;
using opdetail::mismatch;
using opdetail::zeroDivisor;

namespace {

constexpr double kMsPerDay = 86400000.0;

using numbers::integerResult;

// Days (possibly fractional) as milliseconds for date-time arithmetic.
int64_t daysAsMillis(const Value& n) { return std::llround(n.asDouble() * kMsPerDay); }

// A result in its operand's format, one column wider when it no longer fits that format
// while the operand did (the sign of -1.50, 9 + 1 in a one-column field).
Value inFormatOf(const Value& r, const Value& a) {
    Value out = r.withFormat(a.width(), a.decimals());
    if (numberText(out).starts_with('*') && !numberText(a).starts_with('*'))
        out = out.withFormat(a.width() + 1, a.decimals());
    return out;
}

// Same number one step up or down, keeping its width and decimals.
Value stepNumber(const Value& a, int delta) {
    int64_t r;
    if (a.isInteger() && !__builtin_add_overflow(a.asInt64(), static_cast<int64_t>(delta), &r))
        return inFormatOf(Value::integer(r), a);
    return inFormatOf(Value::number(a.asDouble() + delta, a.decimals()), a);
}

// ++ and --: numbers keep their format, dates and date-times move by one day.
Value step(const Value& a0, int delta, std::string_view op, int subCode) {
    const Value& a = a0.deref();
    if (a.isNumber()) return stepNumber(a, delta);
    if (a.isDate()) return Value::date(a.julian() + delta);
    if (a.isDateTime()) return Value::dateTime(a.millis() + delta * static_cast<int64_t>(kMsPerDay));
    return mismatch(subCode, op, {a});
}

// A text that + or - joins from `a` and `b`, made by `join`: longer than the run-time's limit
// it is a string overflow, refused memory is "Memory low"; either error's answer is the result.
template <class Join>
Value joinedTexts(std::string_view op, int subCode, const Value& a, const Value& b, Join join) {
    if (static_cast<int64_t>(a.strLen() + b.strLen()) > runtime().limits.maxTextLength)
        return opdetail::stringOverflow(subCode, op, a, b);
    try {
        return join();
    } catch (const std::bad_alloc&) {
    }
    return raiseMemoryLow(op, {a, b});
}

}  // namespace

Value opAdd(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (a.isNumber() && b.isNumber()) return numbers::add(a, b);
    if (a.isString() && b.isString())
        return joinedTexts("+", 1209, a, b, [&] { return Value::string(a.str() + b.str()); });
    if (a.isDate() && b.isNumber()) return Value::date(a.julian() + b.asInt64());
    if (a.isNumber() && b.isDate()) return Value::date(b.julian() + a.asInt64());
    if (a.isDateTime() && b.isNumber()) return Value::dateTime(a.millis() + daysAsMillis(b));
    if (a.isNumber() && b.isDateTime()) return Value::dateTime(b.millis() + daysAsMillis(a));
    return methodOrMismatch("+", 1081, a, b);
}

Value opSub(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (a.isNumber() && b.isNumber()) return numbers::sub(a, b);
    if (a.isString() && b.isString()) {
        return joinedTexts("-", 1210, a, b, [&] {
            // The left side's trailing blanks move to the end of the result.
            const std::string& left = a.str();
            size_t last = left.find_last_not_of(' ');
            size_t keep = last == std::string::npos ? 0 : last + 1;
            std::string out;
            out.reserve(left.size() + b.strLen());
            out.append(left, 0, keep);
            out += b.str();
            out.append(left.size() - keep, ' ');
            return Value::string(std::move(out));
        });
    }
    if (a.isDate() && b.isNumber()) return Value::date(a.julian() - b.asInt64());
    if (a.isDate() && b.isDate()) return Value::integer(a.julian() - b.julian());
    if (a.isDateTime() && b.isNumber()) return Value::dateTime(a.millis() - daysAsMillis(b));
    return methodOrMismatch("-", 1082, a, b);
}

Value opMul(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (a.isNumber() && b.isNumber()) return numbers::mul(a, b);
    return methodOrMismatch("*", 1083, a, b);
}

Value opDiv(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (a.isNumber() && b.isNumber()) {
        if (b.asDouble() == 0.0) return zeroDivisor(1340, "/", a, b);
        return numbers::div(a, b, runtime().settings.decimals);
    }
    return methodOrMismatch("/", 1084, a, b);
}

Value opMod(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (a.isNumber() && b.isNumber()) {
        if (b.asDouble() == 0.0) return zeroDivisor(1341, "%", a, b);
        int dec = std::max(a.decimals(), b.decimals());
        if (a.isInteger() && b.isInteger()) {
            // C's % keeps the dividend's sign; x % -1 is 0 (and must not trap for INT64_MIN).
            int64_t d = b.asInt64();
            return integerResult(d == -1 ? 0 : a.asInt64() % d, dec);
        }
        return Value::number(std::fmod(a.asDouble(), b.asDouble()), dec);
    }
    return methodOrMismatch("%", 1085, a, b);
}

Value opPow(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (a.isNumber() && b.isNumber())
        return Value::number(std::pow(a.asDouble(), b.asDouble()), runtime().settings.decimals);
    return methodOrMismatch("^", 1088, a, b);
}

Value opNeg(const Value& a0) {
    const Value& a = a0.deref();
    if (a.isInteger() && a.asInt64() != INT64_MIN) return inFormatOf(Value::integer(-a.asInt64()), a);
    if (a.isNumber()) return inFormatOf(Value::number(-a.asDouble(), a.decimals()), a);
    return mismatch(1080, "-", {a});
}

Value opNot(const Value& a0) {
    const Value& a = a0.deref();
    if (a.isLogical()) return Value::logical(!a.asLogical());
    return mismatch(1077, ".NOT.", {a});
}

Value opInc(const Value& a) { return step(a, 1, "++", 1086); }
Value opDec(const Value& a) { return step(a, -1, "--", 1087); }

}  // namespace rt
