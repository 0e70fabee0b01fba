// A modal list of rows to pick one from (record pick-lists and the company pick).
#pragma once

#include "app/shell/uiport.h"

namespace app::winport {

// The 0-based row chosen, -1 when the dialog was left without one.
int runListDialog(const ui::PickList& list);

}  // namespace app::winport
