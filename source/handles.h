// Handles and pointers as run-time numbers: every handle travels as an exact 64-bit integer.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/frame.h"
#include "runtime/value.h"

namespace win {

template <class H>
rt::Value handleValue(H h) {
    return rt::Value::handle(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h)));
}

template <class H = HWND>
H toHandle(const rt::Value& v) {
    return reinterpret_cast<H>(static_cast<uintptr_t>(v.deref().asHandle()));
}

inline HWND toHwnd(const rt::Value& v) { return toHandle<HWND>(v); }
// Argument i of a function callable by name as a window handle.
inline HWND hwndArg(const rt::Frame& f, int i = 1) { return toHwnd(f.arg(i)); }
// A Win32 BOOL as a logical value.
inline rt::Value logicalOf(BOOL b) { return rt::Value::logical(b != 0); }

// A function callable by name that runs a command on the window its first argument names and
// answers NIL.
template <void (*Command)(HWND)>
rt::Value windowCommand(rt::Frame& f) {
    Command(toHwnd(f.arg(1)));
    return rt::Value();
}

// 16-bit halves of a message parameter, unsigned and signed.
inline int64_t loWord(int64_t v) { return v & 0xFFFF; }
inline int64_t hiWord(int64_t v) { return (v >> 16) & 0xFFFF; }
inline int64_t signedWord(int64_t w) { return static_cast<int16_t>(static_cast<uint16_t>(w)); }

}  // namespace win
