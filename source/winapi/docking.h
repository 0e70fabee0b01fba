// Docking a child window against the edges of its parent's client area.
#pragma once

#include <windows.h>

namespace win {

void dockTop(HWND h);
void dockBottom(HWND h);
void dockLeft(HWND h, HWND top, HWND bottom);
void dockRight(HWND h, HWND top, HWND bottom);
void dockClient(HWND h, HWND top, HWND bottom, HWND left, HWND right, bool mdi, int bevel);

}  // namespace win
