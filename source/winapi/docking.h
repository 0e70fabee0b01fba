// Docking a child window against the edges of its parent's client area.
#pragma once

#include <windows.h>

namespace win {

// Moves the child to (x, y) of its parent's client area at that size and repaints it, unless it
// is there at that size already: a move that changes nothing still costs a round of messages.
// True when it moved.
bool moveChildUnlessPlaced(HWND h, int x, int y, int width, int height);

void dockTop(HWND h);
void dockBottom(HWND h);
void dockLeft(HWND h, HWND top, HWND bottom);
void dockRight(HWND h, HWND top, HWND bottom);
void dockClient(HWND h, HWND top, HWND bottom, HWND left, HWND right, bool mdi, int bevel);

}  // namespace win
