// The message loop's one accelerator table, as TAccTable and SETACCTABLE build and replace it.
#pragma once

#include <windows.h>

#include "runtime/value.h"

namespace win {

// The table of the entries {nVirtKey, nFlags, nId}; nullptr when none is whole.
HACCEL buildAccelTable(const rt::ArrayData& items);
// Makes `table` the loop's, destroying the one it replaces.
void replaceLoopAccelTable(HACCEL table);

}  // namespace win
