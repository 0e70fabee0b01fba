// Comparison operators and string comparison under SET EXACT.
#include "runtime/ops.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "runtime/ops_dispatch.h"
#include "runtime/ops_numbers.h"
#include "runtime/runtime.h"

namespace rt {

using opdetail::mismatch;
using opdetail::operatorMethod;

namespace {

int sign(int64_t d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Needs nothing but `<`, so it serves logicals (false before true) and unsigned lengths, where a
// subtraction would wrap around.
template <class T>
int threeWay(T x, T y) { return x < y ? -1 : (y < x ? 1 : 0); }

// Order of two values of a type that has one (numbers, strings, dates, date-times,
// logicals); nothing for any other pairing.
std::optional<int> orderOf(const Value& a, const Value& b) {
    // Numbers are settled before the switch, which has no case for them. Two integers compare
    // exactly; a mixed pair compares as doubles.
    if (a.isNumber() && b.isNumber()) return numbers::order(a, b);
    if (a.type() != b.type()) return std::nullopt;
    switch (a.type()) {
        // Passing false leaves the choice to SET EXACT, so with it off the result depends on which
        // operand stands left.
        case Type::String: return sign(compareStrings(a.str(), b.str(), false));
        case Type::Date:
        case Type::DateTime: return threeWay(a.millis(), b.millis());
        case Type::Logical: return threeWay(a.asLogical(), b.asLogical());
        default: return std::nullopt;
    }
}

// '=' and its negation: NIL equals only NIL and compares with anything without error;
// pointers compare by address.
std::optional<bool> looseEqual(const Value& a, const Value& b) {
    // NIL = 0 is therefore false, not an error. Pointers need their own test next because orderOf
    // has no order for them.
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    if (a.isPointer() && b.isPointer()) return a.ptr() == b.ptr();
    if (std::optional<int> c = orderOf(a, b)) return *c == 0;
    return std::nullopt;
}

std::optional<bool> exactEqual(const Value& a, const Value& b) {
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    // Length and trailing blanks count here whatever SET EXACT says: "A " == "A" is false. Strings
    // never reach orderOf below.
    if (a.isString() && b.isString()) return a.str() == b.str();
    // These types have no order, so without this step two arrays would end in the argument error,
    // as they do under '='.
    if (a.type() == b.type() && (a.isArray() || a.isHash() || a.isBlock() || a.isObject() || a.isPointer()))
        return a.identical(b);
    if (std::optional<int> c = orderOf(a, b)) return *c == 0;
    return std::nullopt;
}

// Shared body of the four ordering operators: `test` turns the -1, 0 or 1 of orderOf into the
// answer. An operator method goes first and its result is returned as it is, logical or not. A NaN
// orders as 0, so it passes `<=` and `>=` but fails `<` and `>`.
template <class Test>
Value ordering(const Value& a0, const Value& b0, std::string_view op, int subCode, Test test) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (std::optional<Value> r = operatorMethod(op, a, b)) return std::move(*r);
    if (std::optional<int> c = orderOf(a, b)) return Value::logical(test(*c));
    return mismatch(subCode, op, {a, b});
}

}  // namespace

int compareStrings(const std::string& a, const std::string& b, bool exact) {
    if (exact || runtime().settings.exact) {
        // Whole strings, trailing blanks ignored.
        size_t la = a.find_last_not_of(' ') + 1;   // npos + 1 == 0 for all blanks
        // "AB  " against "AB" gives la = lb = 2 and so 0; "AB" against "ABC" gives 2 and 3, hence
        // -1.
        size_t lb = b.find_last_not_of(' ') + 1;
        int c = std::memcmp(a.data(), b.data(), std::min(la, lb));
        if (c != 0) return c < 0 ? -1 : 1;
        return threeWay(la, lb);
    }
    // The right side decides how much is compared: a prefix of the left compares equal.
    int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    // "ABC" against "AB" gives 0, but "AB" against "ABC" gives -1, so callers must keep the
    // operand order. An empty right side equals any left side, and a longer left side alone never
    // yields 1.
    return a.size() >= b.size() ? 0 : -1;
}

Value opEqual(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (std::optional<Value> r = operatorMethod("=", a, b)) return std::move(*r);
    if (std::optional<bool> eq = looseEqual(a, b)) return Value::logical(*eq);
    return mismatch(1071, "=", {a, b});
}

Value opNotEqual(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    // The method looked up is "!=", while the error below names the operator "<>". An object that
    // answers only "=" is not asked, so its result is not negated here.
    if (std::optional<Value> r = operatorMethod("!=", a, b)) return std::move(*r);
    if (std::optional<bool> eq = looseEqual(a, b)) return Value::logical(!*eq);
    return mismatch(1072, "<>", {a, b});
}

Value opExactEqual(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (std::optional<Value> r = operatorMethod("==", a, b)) return std::move(*r);
    if (std::optional<bool> eq = exactEqual(a, b)) return Value::logical(*eq);
    return mismatch(1070, "==", {a, b});
}

Value opLess(const Value& a, const Value& b) {
    return ordering(a, b, "<", 1073, [](int c) { return c < 0; });
}

Value opLessEqual(const Value& a, const Value& b) {
    return ordering(a, b, "<=", 1074, [](int c) { return c <= 0; });
}

Value opGreater(const Value& a, const Value& b) {
    return ordering(a, b, ">", 1075, [](int c) { return c > 0; });
}

Value opGreaterEqual(const Value& a, const Value& b) {
    return ordering(a, b, ">=", 1076, [](int c) { return c >= 0; });
}

Value opContains(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (std::optional<Value> r = operatorMethod("$", a, b)) return std::move(*r);
    // The left text is sought inside the right one. The length test makes an empty left text
    // false, since find would report it at position 0.
    if (a.isString() && b.isString())
        return Value::logical(a.strLen() > 0 && b.str().find(a.str()) != std::string::npos);
    return mismatch(1109, "$", {a, b});
}

}  // namespace rt
