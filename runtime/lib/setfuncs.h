// SET and the SET functions for C++ callers: a numbered setting (settings.h, rt::setnum) read
// or put in force through its type, as SET(n [, x]) reads and writes it, and __SETCENTURY and
// SETCURSOR. setfuncs.cpp registers the same bodies by name. Each setter answers the value in
// force before; a value the setting refuses (a negative number, say) raises SET's argument
// error and leaves the setting as it was.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt::lib {

// SET(n): the setting's value; nil for a number that names no setting.
Value setting(int n);
bool logicalSetting(int n);
int numberSetting(int n);
std::string textSetting(int n);

// SET(n, x): logical settings (SET EXACT, SET DELETED, ...), numbers (SET DECIMALS, SET
// EPOCH, ...), texts (SET DATE, whose year digits set SET CENTURY; SET DEFAULT, ...) and the
// output files (SET ALTERNATE TO, ...; opened on their next use).
bool setLogicalSetting(int n, bool on);
int setNumberSetting(int n, int value);
std::string setTextSetting(int n, std::string_view text);
std::string setOutputFile(int n, std::string_view name, bool additive = false);

// __SETCENTURY: the century flag; setting it rewrites the year of SET DATE's format.
bool setCentury(bool on);
// SETCURSOR: the cursor shape (0 hidden).
int setCursorShape(int shape);

}  // namespace rt::lib
