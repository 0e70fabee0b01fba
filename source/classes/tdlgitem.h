// TDlgItem: a dialog item whose behaviour comes from its blocks (bAction on a click), the
// control of any window class that has no control class of its own yet. Built into an
// in-memory template as a record of its window class (cWinClass), or bound to a template
// item by id (Redefine).
#pragma once

namespace win {

void registerTDlgItem();

}  // namespace win
