// The MDI pieces that are Win32 alone: the frame's and the child's default procedures and the
// records that create the client and its children.
#pragma once

#include <windows.h>

#include <cstdint>

namespace win {

// The library's "default" coordinate (the 16-bit CW_USEDEFAULT): a record carries the system's
// CW_USEDEFAULT in its place.
constexpr int64_t kDefaultCoord = 32768;

// The frame's procedure for what its object leaves unhandled: DefFrameProc with the frame's
// MDI client (found by class, so a bar made after the client does not stand in for it).
LRESULT CALLBACK mdiFrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
HWND mdiClientOf(HWND frame);

// A child's creation record from an inclusive rectangle; with right 32768 the record carries
// x = left, y = top, width = right and height = bottom as given.
MDICREATESTRUCTW mdiCreateRecord(const wchar_t* cls, const wchar_t* title, int64_t top, int64_t left, int64_t bottom,
                                 int64_t right, int64_t style, LPARAM param);

// The client's creation record: the window-list submenu and the first child's command id.
CLIENTCREATESTRUCT clientCreateRecord(HMENU windowMenu, UINT firstChildId);

}  // namespace win
