// A bounded wait that keeps the message loop served: timers fire, sent messages are answered
// and windows repaint while the caller waits for an answer from another window or process.
#pragma once

#include <windows.h>

#include <functional>

namespace win {

enum class WaitEnd { Done, Signalled, TimedOut, Quit };

// Serves the queue (SYSREFRESH's pass) until `done` holds, `object` (when given) is signalled,
// `limitMs` has passed, or a WM_QUIT was taken (SYSREFRESH hands it on to a running loop).
// `done` is checked after every pass and at least every `pollMs`.
WaitEnd serveMessagesUntil(const std::function<bool()>& done, DWORD limitMs, HANDLE object = nullptr,
                           DWORD pollMs = INFINITE);

}  // namespace win
