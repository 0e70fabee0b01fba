// The data grid's rules that need no window: field names as titles, the date search template,
// key-range bounds compared as values, and the vertical bar's scale for long tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace gridmodel {

// A field name in title case: lower-cased and trimmed, a capital first letter and after each
// blank (after each point when the name has no blank), the connectives " A ", " De ", " En ",
// " Y ", " O " in lower case ("CIUDAD DE ORIGEN" -> "Ciudad de Origen").
std::string properName(std::string_view text);

// The empty date of the incremental search: "  /  /    ".
inline constexpr std::string_view kEmptyDateText = "  /  /    ";

// One key typed into the date search text (10 characters): a digit fills the first blank;
// Backspace (8) takes back the last digit typed (the digit before a slash when the first blank
// follows one). `refused` says the key could not be taken (no blank left, not a digit).
std::string dateSearchKey(std::string text, int64_t key, bool& refused);

// Whether a key lies between the range's bounds (both included), compared as values; a
// descending range runs from `lower` down to `upper`.
bool keyInRange(const rt::Value& key, const rt::Value& lower, const rt::Value& upper, bool descending);
// Whether `a` lies past `b` in the range's direction (beyond the upper bound).
bool pastBound(const rt::Value& a, const rt::Value& b, bool descending);

// The vertical bar's scale: its maximum is capped at kBarMax; a table with more rows has its
// positions written as pos * kBarMax / rows and the thumb read back through realPos.
inline constexpr int64_t kBarMax = 65535;
int64_t barMaximum(int64_t rows);
int64_t barPosition(int64_t pos, int64_t rows);
int64_t realPos(int64_t thumb, int64_t rows);

}  // namespace gridmodel
