// The grid's pop-up menus are the library's pop-up choices over TMenu.
#pragma once

#include "source/bars/popupchoice.h"

namespace win::grid {

using win::choosePopup;
using win::PopupLine;

}  // namespace win::grid
