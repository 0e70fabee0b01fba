// Small public functions that scripts, formats and formulas call by name: codes, amounts in
// notes and coins, calculator steps, texts of codes, and the window bounds, headings and field
// names of the older list editor's callbacks.
#pragma once

#include <string>
#include <vector>

namespace app::reports {

// PROX_SIMB: the next code; from the right the last digit or capital letter goes up, "9" to
// "0" and "Z" to "A" carrying to the next one on the left; other characters are skipped.
std::string nextCode(const std::string& code);
// DISMON: each "XX" of the mask replaced in order by the 2-wide count of notes and coins of
// 500, 100, 50, 20, 10, 5, 2, 1, 0.50, 0.25 and 0.05 (zero counts as 2 blanks).
std::string notesAndCoins(double amount, const std::string& mask);
// MATE: a op b ("%", "R", "+", "-", "*", "/", "^").
double calculate(double a, const std::string& op, double b);
// SF and FS: a text as its character codes joined by "," and back.
std::string codesOf(const std::string& text);
std::string textOfCodes(const std::string& codes);
// ESTADO: the civil status word of a code, 7 wide.
std::string civilStatus(const std::string& code);
// CCOLUMN2LETTER: a spreadsheet column's letters (1 "A", 27 "AA", 703 "AAA").
std::string columnLetters(long long column);
// CENTRAR: a text centred in a width.
std::string centred(const std::string& text, int width);

void registerSmallFunctions();

}  // namespace app::reports
