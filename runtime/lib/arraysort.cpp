// The ascending order of values used by ASORT without a block.
#include "runtime/lib/arraysort.h"

#include "runtime/ops.h"

namespace rt::lib {

namespace {

// Ranks two values by type first and compares their contents only when the ranks match, so mixed
// arrays still sort consistently. ascendingOrder follows references, asks rankOf about both sides
// and hands matching pairs to threeWay or, for texts, to compareStrings.
constexpr int64_t kMillisPerDay = 86400000;

int rankOf(const Value& v) {
    switch (v.type()) {
        case Type::Nil: return 0;
        case Type::Logical: return 1;
        case Type::Number: return 2;
        case Type::Date:
        case Type::DateTime: return 3;
        case Type::String: return 4;
        default: return 5;
    }
}

template <class T>
int threeWay(T x, T y) { return x < y ? -1 : (y < x ? 1 : 0); }

// A date counts as midnight of its day, so that it compares with a date-time on one millisecond
// scale: day 2 becomes 172800000.
int64_t instant(const Value& v) { return v.isDate() ? v.julian() * kMillisPerDay : v.millis(); }

}  // namespace

int ascendingOrder(const Value& a0, const Value& b0) {
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    int ra = rankOf(a), rb = rankOf(b);
    if (ra != rb) return threeWay(ra, rb);
    switch (ra) {
        case 1: return threeWay(a.asLogical(), b.asLogical());
        case 2:
            // Two integers are compared as int64_t because doubles cannot tell neighbours beyond
            // 2^53 apart.
            if (a.isInteger() && b.isInteger()) return threeWay(a.asInt64(), b.asInt64());
            return threeWay(a.asDouble(), b.asDouble());
        case 3: return threeWay(instant(a), instant(b));
        case 4: return compareStrings(a.str(), b.str(), true);
        default: return 0;
    }
}

}  // namespace rt::lib
