// The picture engine: values formatted by a picture (TRANSFORM) and the template rules an
// edit field edits under.
//
// A picture is "@<functions> <template>" or a bare template. Functions (case-insensitive):
//   B  numbers left-justified          C  " CR" after positive numbers
//   D  dates by SET DATE               E  European: numbers 1.234,56, dates dd/mm/yy
//   K  edit: the first key clears      R  template literals are inserted, not laid over
//   S<n> edit: a window of n columns   T  date-times with their time
//   X  " DB" after negative numbers    Z  zero (or an empty date) as blanks
//   (  negative numbers in parentheses !  letters upper-cased
//   A  edit: letters only
// Template characters: 9 # digit positions (text: any character); $ * digit positions whose
// leading blanks show as "$" / "*"; . the decimal point; , a thousands separator (shown
// after a digit only); A N X ! L Y character positions (! upper-cases; L gives T/F, Y gives
// Y/N for logicals). Any other character is a literal.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt::picture {

struct Picture {
    std::string functions;   // function letters, upper-cased, without the S and its number
    int scrollWidth = 0;     // @S<n>; 0 when absent
    std::string mask;        // the template; empty when the picture has none
    bool has(char function) const { return functions.find(function) != std::string::npos; }
};

Picture parse(std::string_view picture);

// TRANSFORM: text, memo, number, date, date-time or logical formatted by the picture.
std::string format(const Value& v, const Picture& pic);
std::string format(const Value& v, std::string_view picture);
// TRANSFORM as the function by name answers it: format()'s text for a text, number, date,
// date-time or logical; for any other value the argument error (BASE/1122) it raises, whose
// substitute's text is the answer.
std::string transform(const Value& v, std::string_view picture);

// --- editing (the get object) ---

// The template an edit field uses: the picture's own, or the default for the value:
// text one "X" per character, numbers "9"s with "." where the number's text has its point,
// dates "9"s in the layout of the date format in force (@E: dd/mm/yy), logicals "L".
std::string editMask(const Value& v, const Picture& pic);

// The edit buffer: the value formatted under its edit mask, without the display-only
// functions (B, C, X and parentheses).
std::string editBuffer(const Value& v, const Picture& pic);

// Whether the template character at a position takes typed characters, for the type letters
// C (and M), N, D and L.
bool isEditable(char maskChar, char type);

// A typed character checked against the template character at the cursor: the character to
// store (upper-cased under "!", "@!", L and Y), or 0 when the position refuses it.
char acceptChar(char typed, char maskChar, char type, const Picture& pic);

// The edit buffer turned back into a value of type C, N, D or L (UnTransform): text keeps
// only the editable positions under @R; numbers drop separators and read the sign and the
// decimal point (a comma under @E); dates are read by the date format in force (@E:
// dd/mm/yy); logicals are true for T or Y.
Value untransform(std::string_view buffer, const Picture& pic, char type);

// Character classes shared by the template readers and the edit rules.
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isDigitPlaceholder(char c) { return c == '9' || c == '#' || c == '$' || c == '*'; }

}  // namespace rt::picture
