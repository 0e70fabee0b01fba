// Number text helpers shared by STR/VAL, pictures and value conversion.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt::lib {

// VAL's reading of a text: leading blanks, a sign, digits and one decimal point. An integer
// text gives an exact integer, a text with decimals a number with that many decimals.
Value numberFromText(std::string_view text);

// STR's text: width -1 is the number's own (SET FIXED applies), decimals -1 the number's own;
// a width given without decimals means no decimals.
std::string strText(const Value& n, int width, int decimals);

// ROUND's value: x rounded at `dec` decimals (negative: tens, hundreds...) half away from zero
// as the number is written in decimal, on the 15 significant digits a double holds (2.675,
// stored as 2.67499999..., rounds to 2.68). Infinite and NaN come back as they are.
double roundDecimal(double x, int dec);

}  // namespace rt::lib
