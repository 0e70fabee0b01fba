// The company's named constants (NMCONSTA): the screen that lists them (NOM0312), the form
// that adds, changes or deletes one (ADDCONST) and the write (GRABACONST). A numeric
// constant is kept as TRANSFORM(value, "999999999999.999999") trimmed, a date in the date
// format, a text as typed. A name must be a variable name (the constants become public
// variables) and unique; nothing is written while any check refuses.
#pragma once

#include <cstdint>
#include <string>

#include "app/shell/constantsform.h"

namespace app {

// "Numérico" / "Alfanumérico" / "Date" for "N" / "C" / "D", and back ("" for a word that is
// none of them).
std::string constantTypeWord(const std::string& letter);
std::string constantTypeLetter(const std::string& word);

// The text a value is kept as for a type letter.
std::string constantValueText(const std::string& letter, const rt::Value& value);

// A name the constants may take: a letter or "_" first, then letters, digits or "_",
// at most 10 characters.
bool isConstantName(const std::string& name);

// NOM0312: the list over NMCONSTA; the constants are loaded again when it closes.
void constantsScreen();
// ADDCONST on the current area's record (NMCONSTA): true when something was written.
bool editConstant(char mode);
// GRABACONST: checks the form and writes it (appended for 'I', the record `editing` for
// 'M', under a bounded lock); false, with the reason shown, when nothing was written.
bool saveConstant(const ConstantForm& form, int64_t editing);

void registerConstantsFunctions();

}  // namespace app
