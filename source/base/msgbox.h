// The library's standard message boxes over the system message box.
#pragma once

#include <span>
#include <string>

#include "runtime/value.h"

namespace win {

// The text a message box shows for any value (strings as they are).
std::string msgValueText(const rt::Value& v);
// A system message box owned by the active window; texts in code page 1252.
int messageBox(const std::string& text, const std::string& title, unsigned style);
// The library's alert box ("Alert", exclamation) for its own failures.
void showAlert(const std::string& text);
// MSGYESNO's work: a question box with Yes and No; true for Yes.
bool askYesNo(const std::string& text, const std::string& title = "Select an option");
// WQOUT's work: the texts of the values, each on a line of its own, in an alert box.
void showValues(std::span<const rt::Value> values);

}  // namespace win
