// Showing a hidden main window maximised with its children laid out once.
#pragma once

#include <windows.h>

namespace win {

// Shows the window maximised. A hidden top-level window first takes, still hidden, the place
// it will have maximised: its WM_SIZE then lays the children out unseen, and the show paints
// each of them once where it stays instead of painting them, moving them and painting them
// again. The place the window is restored to stays the one it had. Any other window is simply
// shown maximised.
void showMaximized(HWND h);

}  // namespace win
