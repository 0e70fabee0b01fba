// Pop-up choices over the library's TMenu (the bars' docking menus, the grid's header menu):
// built from lines, shown at a window's client point; the answer is the id of the line chosen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/value.h"

namespace win {

struct PopupLine {
    UINT id;           // 0: separator
    std::string text;  // code page 1252
    bool enabled;
};

// Shows the menu of `lines` (and, when `sub` has lines, a separator and the submenu `subTitle`)
// at the client point of `window`, a window object; the id chosen, 0 when none.
UINT choosePopup(const rt::Value& window, POINT at, const std::vector<PopupLine>& lines,
                 const std::string& subTitle = std::string(), const std::vector<PopupLine>& sub = {});

}  // namespace win
