// STUB: operators (to be written).
#include "runtime/ops.h"
namespace rt {
Value opAdd(const Value& a, const Value&) { return a; }
Value opSub(const Value& a, const Value&) { return a; }
Value opMul(const Value& a, const Value&) { return a; }
Value opDiv(const Value& a, const Value&) { return a; }
Value opMod(const Value& a, const Value&) { return a; }
Value opPow(const Value& a, const Value&) { return a; }
Value opNeg(const Value& a) { return a; }
Value opNot(const Value& a) { return a; }
Value opInc(const Value& a) { return a; }
Value opDec(const Value& a) { return a; }
Value opEqual(const Value&, const Value&) { return Value(); }
Value opExactEqual(const Value&, const Value&) { return Value(); }
Value opNotEqual(const Value&, const Value&) { return Value(); }
Value opLess(const Value&, const Value&) { return Value(); }
Value opLessEqual(const Value&, const Value&) { return Value(); }
Value opGreater(const Value&, const Value&) { return Value(); }
Value opGreaterEqual(const Value&, const Value&) { return Value(); }
Value opContains(const Value&, const Value&) { return Value(); }
int compareStrings(const std::string&, const std::string&, bool) { return 0; }
std::string numberText(const Value&, int, int) { return {}; }
std::string valueText(const Value&) { return {}; }
int64_t julianFromYMD(int, int, int) { return 0; }
void ymdFromJulian(int64_t, int& y, int& m, int& d) { y = m = d = 0; }
std::string dateText(int64_t) { return {}; }
}  // namespace rt
