// What the three MDI classes (tmdiframe.cpp, tmdiclient.cpp, tmdichild.cpp) share.
#pragma once

#include <windows.h>

#include "runtime/value.h"

namespace win {

// The client object of a frame or of a child (its oWndClient); nil when none.
rt::Value mdiClientObject(const rt::Value& frameOrChild);
// The frame of a client or a child (its oWnd).
rt::Value mdiFrameObject(const rt::Value& clientOrChild);
// Ctrl+F4 closes and Ctrl+F6 moves to the next child, as the system's commands sent to `target`;
// true when the key was one of them.
bool mdiControlKey(HWND target, int64_t key);

}  // namespace win
