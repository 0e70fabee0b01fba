// Running dialogs: modal ones inside the system's dialog loop with the binding stack that
// leads each dialog's messages to its object, modeless ones through a pending binding.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/value.h"

namespace win {

// Modal dialog from a resource (name, or number as an integer id); 65535 when it could not
// be created, also when the nesting limit is reached (coreState().modalStackFull then says so).
int dialogBox(HINSTANCE module, const rt::Value& name, HWND owner, const rt::Value& dialog);
int dialogBoxIndirect(const std::string& templ, HWND owner, const rt::Value& dialog);
HWND createDialog(HINSTANCE module, const rt::Value& name, HWND owner, const rt::Value& dialog);
HWND createDialogIndirect(const std::string& templ, HWND owner, const rt::Value& dialog);

}  // namespace win
