// The DDE client (TDde, tdde.cpp) as a window's events reach it: the typed face of DDEACK and
// DDETERMINATE, which share these bodies.
#pragma once

#include <windows.h>

namespace win::dde {

// A server's acknowledgement: of the initiate, the conversation made last goes active with that
// server; of an execute, its status is kept and the packed parameter freed.
void acknowledged(HWND server, LPARAM packed);
// A server's terminate: the answer to one of ours closes the exchange; else the conversation
// with that server ends, or a stray terminate is answered.
void terminated(HWND from);

}  // namespace win::dde
