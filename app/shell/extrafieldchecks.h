// The checks of the extra-field forms of the employee table: VALCAMPO (a field's name),
// PAR_NAME (a name may not begin with a digit), and the text-mode form's DEFA_LONG (its type,
// proposing a width) and VAL_LONG (its width).
#pragma once

namespace app {

void registerExtraFieldCheckFunctions();

}  // namespace app
