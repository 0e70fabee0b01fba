// Operators on values and their text forms.
//
// Arithmetic propagates display width and decimals the classic way: a sum or difference
// keeps the larger decimals, a product adds them, a quotient and a power take SET DECIMALS;
// integers stay exact until they overflow. A type mismatch raises an argument error
// (generic code 1) with the operator as operation and both operands as arguments; the
// error block's substituted value becomes the result. Objects answer operators through
// operator methods; a string combined with an object goes to the class attached to the
// character type.
#pragma once

#include <string>

#include "runtime/value.h"

namespace rt {

Value opAdd(const Value& a, const Value& b);      // numbers, strings (concatenate), date + n
Value opSub(const Value& a, const Value& b);      // numbers, strings (trailing blanks moved to the end), date - n, date - date
Value opMul(const Value& a, const Value& b);
Value opDiv(const Value& a, const Value& b);      // zero divisor: generic 5, substitution allowed
Value opMod(const Value& a, const Value& b);
Value opPow(const Value& a, const Value& b);
Value opNeg(const Value& a);
Value opNot(const Value& a);
Value opInc(const Value& a);                      // ++ on numbers and dates
Value opDec(const Value& a);

Value opEqual(const Value& a, const Value& b);        // '=': non-exact for strings unless SET EXACT
Value opExactEqual(const Value& a, const Value& b);   // '=='
Value opNotEqual(const Value& a, const Value& b);     // '!=', '<>', '#'
Value opLess(const Value& a, const Value& b);
Value opLessEqual(const Value& a, const Value& b);
Value opGreater(const Value& a, const Value& b);
Value opGreaterEqual(const Value& a, const Value& b);
Value opContains(const Value& a, const Value& b);     // '$': a is a substring of b

// String comparison for '=' and ordering: < 0, 0, > 0. With `exact` false (and SET EXACT
// off) a right side that is a prefix of the left compares equal.
int compareStrings(const std::string& a, const std::string& b, bool exact);

// Number as text in a field of `width` columns with `dec` decimals (negative: the value's
// own; under SET FIXED the decimals are SET DECIMALS). Rounds half away from zero as the
// number is written (2.675 -> "2.68"); too wide for the field gives asterisks.
std::string numberText(const Value& n, int width = -1, int dec = -1);
// The same digits without a field: "-2.68" for -2.675 at 2 decimals; empty for infinities and NaN.
std::string numberDigits(const Value& n, int dec);
// |x| (not negative, below 1e15) rounded half away from zero at `dec` (0 or more) decimals,
// as the decimal digits of its count of units of 10^-dec (empty for none). Decided on the 15
// significant digits a double holds, so 2.675 (stored as 2.67499999...) rounds as written:
// the one rule for a number's text and for ROUND near the half.
std::string roundedUnits(double ax, int dec);
// The text QOUT and the error log show for any value: numbers with their width, dates by
// SET DATE (a date-time adds " hh:mm:ss.fff"), logicals ".T."/".F.", NIL as "NIL", arrays
// "{ Array }", hashes "{ Hash }", blocks "{||...}", objects "{ CLASSNAME Object }",
// pointers "0x" and hex digits.
std::string valueText(const Value& v);

// Dates: Julian day numbers (0 = empty date).
int64_t julianFromYMD(int y, int m, int d);       // 0 for an invalid date
void ymdFromJulian(int64_t jd, int& y, int& m, int& d);
std::string dateText(int64_t jd);                 // by SET DATE/CENTURY; blanks for the empty date

}  // namespace rt
