// The road of a message to its window object: the common window procedure, the dispatcher
// _LXH and the guard that keeps C++ exceptions inside the procedure.
#pragma once

#include <windows.h>

#include <functional>

#include "runtime/value.h"

namespace win {

LRESULT CALLBACK commonWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs fn; an exception that would leave it is handed to the error block (C++ and run-time
// errors) or kept for the loop to rethrow (BREAK, QUIT). Returns nil then.
rt::Value guarded(const std::function<rt::Value()>& fn) noexcept;

// A handler's answer as a message result: a number unchanged, a logical as 1 or 0.
LRESULT messageResult(const rt::Value& v);

}  // namespace win
