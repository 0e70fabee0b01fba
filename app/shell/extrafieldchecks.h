// The checks of the extra-field forms of the employee table: VALCAMPO (a field's name),
// PAR_NAME (a name may not begin with a digit), and the text-mode form's DEFA_LONG (its type,
// proposing a width) and VAL_LONG (its width).
#pragma once

#include <string>

namespace app {

// VALCAMPO(name): the extra field's name may be used (not an employee field already unless
// modifying, not another extra field's, not starting with a digit); the operator told why not.
// With the Up arrow as the last key the form goes back and nothing is checked.
bool extraFieldNameUsable(const std::string& name);
// PAR_NAME(name): the name does not begin with a digit.
bool fieldNameStartsRight(const std::string& name);

// The employee table (its open area, else its file) has a row: an extra field's type may no
// longer change.
bool employeesHaveRows();

void registerExtraFieldCheckFunctions();

}  // namespace app
