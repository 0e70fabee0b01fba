// Whether a stored condition or formula can see which record of NMCONCEP is current.
//
// A posting evaluates every concept for every employee, and moving NMCONCEP to each concept's
// record costs a record read. Most texts only compute with the employee's fields, public
// variables and a few functions that never look at NMCONCEP, and for them the move is skipped.
// The answer errs towards "yes": a text can see the record when it names the table, reaches a
// table through an alias ("->"), runs a macro ("&"), sends a message (":", which may run any
// method), or calls a function not listed in conceptreaders.cpp. Every listed function must
// never read NMCONCEP, never select it, and never run code or texts handed to it.
#pragma once

#include <string_view>

namespace app::payroll {

bool mayReadConceptsRecord(std::string_view text);

}  // namespace app::payroll
