// The picture rules of the get object's edit buffer: which positions take input, what each
// accepts, and how a value becomes a buffer and back.
//
// Templates: 9 # X ! A N L Y (and $ * for numbers); every other template character is a
// literal. Functions: @K (typing at the start clears the buffer), @R (texts: literals are not
// part of the value), @! (upper case), @S<n> (shown n columns wide), @E (numbers: decimal comma
// and thousands point; dates: day/month/year). A date's template comes from SET DATE and SET
// CENTURY; without a template a text takes its length, a number its width and decimals.
//
// This is the get object's own small picture engine; the shared picture engine replaces it
// once both live in one tree.
#pragma once

#include <string>

#include "runtime/value.h"

namespace rt::getmask {

struct Mask {
    char type = 'U';             // C, N, D or L; anything else edits nothing
    std::string funcs;           // function letters, upper case, without '@' ("R!", "KS40")
    std::string tmpl;            // one template character per buffer position
    int scroll = 0;              // @S width, 0 when absent
    int decimalAt = -1;          // numbers: 0-based position of the decimal point, -1 none
    int dayAt = -1, monthAt = -1, yearAt = -1, yearDigits = 0;   // dates: 0-based fields

    bool has(char function) const;
    size_t size() const { return tmpl.size(); }
    bool editable(int i) const;
    int decimals() const;         // editable positions after the decimal point
    // Editable positions: first, last, the next after / previous before i; -1 when none.
    int first() const;
    int last() const;
    int next(int i) const;
    int prev(int i) const;
    // Bounds of the run of editable positions holding i (between two literals).
    int runStart(int i) const;
    int runEnd(int i) const;
};

// The type letter a get edits a value as: C (texts and memos), N, D, L, or U.
char editType(const Value& v);
// Splits the picture and lays its template over `value`'s type.
Mask build(const std::string& picture, const Value& value);
// Upper case of a byte (ASCII and the Western accented letters).
char upperChar(char c);

// The buffer showing a value: every position of the template, literals in place.
std::string toBuffer(const Mask& m, const Value& value);
// A buffer with every editable position blank.
std::string blankBuffer(const Mask& m);
// The buffer converted back to a value of the mask's type; a text keeps the part of
// `original` beyond what the buffer holds.
Value fromBuffer(const Mask& m, const std::string& buffer, const Value& original);
// Whether position i takes the typed character, and the character as stored there.
bool accepts(const Mask& m, int i, char typed, char& stored);
// A date buffer holding something that is no date (an empty one is a valid empty date).
bool badDate(const Mask& m, const std::string& buffer);

}  // namespace rt::getmask
