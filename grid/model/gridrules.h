// The data grid's rules that need no window: field names as titles, the search texts of date
// and number orders, key-range bounds compared as values and a row's place in a range, and the
// vertical bar's scale for long tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The keys of a number order whose text begins with a search text typed digit by digit ("4"
// on the way to "450"), as spans of values, nearest first: the number itself with its decimals,
// then the keys one digit longer (text x 10 .. text x 10 + 9), two digits longer, and so on up
// to kNumberKeyDigits digits; a text with a point gives the one span its decimals start. For a
// text with a minus sign the spans mirror below zero, and "-" alone is every negative key. A
// text no number is written with (a second sign or point, a leading zero before a digit) gives
// none.
struct NumberSpan {
    double low = 0, high = 0;
    bool lowIncluded = true, highIncluded = false;
    bool holds(double key) const {
        return (lowIncluded ? key >= low : key > low) && (highIncluded ? key <= high : key < high);
    }
};
inline constexpr int kNumberKeyDigits = 15;   // the digits a double holds exactly
std::vector<NumberSpan> numberKeySpans(std::string_view typed);

// Whether a key lies between the range's bounds (both included), compared as values; a
// descending range runs from `lower` down to `upper`.
bool keyInRange(const rt::Value& key, const rt::Value& lower, const rt::Value& upper, bool descending);
// Whether `a` lies past `b` in the range's direction (beyond the upper bound).
bool pastBound(const rt::Value& a, const rt::Value& b, bool descending);

// A row's place in a key range from its key number: counted from the key number just outside
// the range's top (nFirstKey), downward when the range runs backwards. keyBeforeRange gives
// that number from the key number of the range's first row.
int64_t rowOfKey(int64_t key, int64_t keyBefore, bool descending);
int64_t keyBeforeRange(int64_t firstKey, bool descending);

// The vertical bar's scale: its maximum is capped at kBarMax; a table with more rows has its
// positions written as pos * kBarMax / rows and the thumb read back through realPos.
inline constexpr int64_t kBarMax = 65535;
int64_t barMaximum(int64_t rows);
int64_t barPosition(int64_t pos, int64_t rows);
int64_t realPos(int64_t thumb, int64_t rows);

}  // namespace gridmodel
