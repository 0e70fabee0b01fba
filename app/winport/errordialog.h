// The error dialog: the error's name, the call lines and the ways out the error allows.
#pragma once

#include "app/shell/uiport.h"

namespace app::winport {

ui::ErrorChoice runErrorDialog(const ui::ErrorDialog& d);

}  // namespace app::winport
