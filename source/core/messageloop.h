// The one message loop (WINRUN), its non-waiting twin (SYSREFRESH) and its timed one (SYSWAIT),
// the modeless-dialog registry whose dialogs get their dialog keys inside the loop, and the
// accelerator table.
#pragma once

#include <windows.h>

namespace win {

// Runs until WM_QUIT; hWnd, when not null, is the application window meanwhile.
void runMessageLoop(HWND hWnd);
// Dispatches what is waiting; false when it took WM_QUIT.
bool sysRefresh();
// Dispatches what is waiting up to the first keyboard or mouse message, which stays queued:
// inside a menu's own tracking loop, keys typed ahead belong to that loop.
void sysRefreshKeepingInput();
// Dispatches what comes until `seconds` have passed, or until the loop takes WM_QUIT (passed on).
void sysWait(double seconds = 0.1);

bool registerDialog(HWND hDlg);
bool deregisterDialog(HWND hDlg);
bool canRegisterDialog();

}  // namespace win
