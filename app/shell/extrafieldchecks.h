// The checks of the extra-field forms of the employee table: VALCAMPO (a field's name),
// PAR_NAME (a name may not begin with a digit), and the text-mode form's DEFA_LONG (its type,
// proposing a width) and VAL_LONG (its width).
#pragma once

namespace app {

// The employee table (its open area, else its file) has a row: an extra field's type may no
// longer change.
bool employeesHaveRows();

void registerExtraFieldCheckFunctions();

}  // namespace app
