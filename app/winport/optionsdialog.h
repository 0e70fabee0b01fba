// The dialogs of radio options: groups of options under a text, and one text field with one
// group of options.
#pragma once

#include "app/shell/uiport.h"

namespace app::winport {

// True for the accept button, each group's choice then as left; the groups unchanged otherwise.
bool runOptionsDialog(ui::OptionGroups& d);
// True for the accept button, the field and option then as left; unchanged otherwise.
bool runFieldAndOptionsDialog(ui::FieldAndOptions& d);

}  // namespace app::winport
