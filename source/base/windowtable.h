// The window table: every linked window object in a numbered slot; the slot number lives in
// the window's user data and leads the dispatcher back to the object.
#pragma once

#include <windows.h>

#include "runtime/value.h"

namespace win {

// Stores the object in the first free slot (or a new one) and returns the 1-based slot.
int64_t enterWindow(const rt::Value& obj);
// Frees the slot of the first object whose hWnd is hWnd; returns it, 0 when none.
int64_t leaveWindow(HWND hWnd);
// The live object with that handle, nil when none.
rt::Value objectFromHwnd(HWND hWnd);
// The object linked to the window through the slot in its user data, nil when none is: a
// lookup without a walk of the table.
rt::Value linkedObject(HWND hWnd);
// The default window: the last window made (GETWNDDEFAULT), where a control made without an
// owner goes; nil when none.
rt::Value& defaultWindow();

}  // namespace win
