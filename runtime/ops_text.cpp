// Text forms of values: numbers in their display format and the text QOUT shows.
#include "runtime/ops.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/classes.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// At or above this magnitude a double has no reliable decimals: it is printed as it is.
constexpr double kWholeDigitsLimit = 1e15;

std::string printed(double x, int dec) {
    int n = std::snprintf(nullptr, 0, "%.*f", dec, x);
    if (n < 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, "%.*f", dec, x);   // the string's own terminator takes the null
    return out;
}

// |x| rounded half away from zero at `dec` decimals (roundedUnits below).
std::string roundedMagnitude(double x, int dec) {
    if (x >= kWholeDigitsLimit) return printed(x, dec);
    const std::string digits = roundedUnits(x, dec);
    const size_t point = digits.size() - static_cast<size_t>(dec);   // digits before the decimal point
    std::string whole = digits.substr(0, point);
    size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
    if (dec > 0) whole += '.' + digits.substr(point);
    return whole;
}

}  // namespace

std::string roundedUnits(double ax, int dec) {
    char buf[48];
    // d.dddddddddddddde+XX, the digits "%.14e" writes
    *std::to_chars(buf, buf + sizeof buf - 1, ax, std::chars_format::scientific, 14).ptr = '\0';
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 14);
    int point = std::atoi(std::strchr(buf, 'e') + 1) + 1;   // digits before the decimal point
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    const auto keep = static_cast<size_t>(point + dec);
    if (digits.size() <= keep) digits.append(keep + 1 - digits.size(), '0');
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        size_t i = keep;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i > 0) ++digits[i - 1];
        else digits.insert(0, 1, '1');
    }
    return digits;
}

namespace {

// Decimal text of a number with `dec` decimals; empty when it has none (infinite, NaN).
std::string decimalText(const Value& n, int dec) {
    if (n.isInteger()) {
        std::string s = std::to_string(n.asInt64());
        if (dec > 0) s += '.' + std::string(static_cast<size_t>(dec), '0');
        return s;
    }
    double d = n.asDouble();
    if (!std::isfinite(d)) return std::string();
    std::string s = roundedMagnitude(std::fabs(d), dec);
    // A value that rounds to zero shows no sign.
    if (std::signbit(d) && s.find_first_not_of("0.") != std::string::npos) s.insert(0, 1, '-');
    return s;
}

// Display width of a number when its own is the default (stored as 0).
int ownWidth(const Value& n) {
    if (n.width() > 0) return n.width();
    int intWidth = n.isInteger() ? defaultIntWidth(n.asInt64()) : defaultDblIntWidth(n.asDouble());
    return intWidth + (n.decimals() > 0 ? n.decimals() + 1 : 0);
}

std::string dateTimeText(int64_t ms) {
    constexpr int64_t kMsPerDay = 86400000;
    int64_t day = ms / kMsPerDay;
    int64_t rest = ms % kMsPerDay;
    if (rest < 0) {
        rest += kMsPerDay;
        --day;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d.%03d", static_cast<int>(rest / 3600000),
                  static_cast<int>(rest / 60000 % 60), static_cast<int>(rest / 1000 % 60),
                  static_cast<int>(rest % 1000));
    return dateText(day) + buf;
}

}  // namespace

std::string numberText(const Value& n0, int width, int dec) {
    const Value& n = n0.deref();
    if (!n.isNumber()) return std::string();
    int own = ownWidth(n);
    if (dec < 0) dec = runtime().settings.fixed ? runtime().settings.decimals : n.decimals();
    if (width < 0) {
        width = own;
        if (dec != n.decimals()) {
            // SET FIXED: same integer part, other decimals.
            int intWidth = own - (n.decimals() > 0 ? n.decimals() + 1 : 0);
            width = (intWidth < 1 ? 1 : intWidth) + (dec > 0 ? dec + 1 : 0);
        }
    }
    std::string text = decimalText(n, dec);
    if (text.empty() || text.size() > static_cast<size_t>(width)) return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string numberDigits(const Value& n, int dec) { return decimalText(n.deref(), dec < 0 ? 0 : dec); }

std::string valueText(const Value& v0) {
    const Value& v = v0.deref();
    switch (v.type()) {
        case Type::Nil: return "NIL";
        case Type::Logical: return v.asLogical() ? ".T." : ".F.";
        case Type::Number: return numberText(v);
        case Type::String: return v.str();
        case Type::Date: return dateText(v.julian());
        case Type::DateTime: return dateTimeText(v.millis());
        case Type::Array: return "{ Array }";
        case Type::Hash: return "{ Hash }";
        case Type::Block: return "{||...}";
        case Type::Object: {
            std::string name = className(v);
            return name.empty() ? "{ Object }" : "{ " + name + " Object }";
        }
        case Type::Pointer: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "0x%llx",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(v.ptr())));
            return buf;
        }
        case Type::ByRef: break;   // deref() never stops at a reference
    }
    return std::string();
}

}  // namespace rt
