// A tool bar (TBar, TSBar) floating in a small tool window of its own: a TWindow without title
// nor border, with a caption and a system menu, owned by the bar's window (the MDI client's for
// an MDI frame). Its system menu and its right-click pop-up (the bar's FloatClick) offer the
// free sides; choosing one moves the buttons back into the bar, ends the tool window and docks
// the bar there with its Go method. A close message, whoever sends it, docks the bar back too
// (at the side it left while free, else the first free one), so no button goes down with the
// tool window.
#pragma once

#include <windows.h>

#include <array>

#include "runtime/value.h"

namespace win {

// The sides as both bars number them (nMode); 5 is floating.
enum BarSide { kSideTop = 1, kSideLeft = 2, kSideRight = 3, kSideBottom = 4 };

// What differs between the bar kinds. Kept in static storage: tool windows point to it.
struct FloatRules {
    // Whether a side of the bar's parent is free for the bar.
    bool (*sideFree)(const rt::Value& bar, int side);
    // A separator ahead of the sides in the tool window's system menu.
    bool sysMenuSeparator;
    // The sides of FloatClick's pop-up menu, in order.
    std::array<int, 4> popupSides;
};

// Float's tool window for a bar that has already left its side (`formerSide`, where closing the
// window docks it back while free): made, given its system menu and right-click block, the
// buttons moved in and placed, sized `size` at the bar's client point (30, 30), the bar hidden,
// the parent resized, the window shown and focused. Answers the tool window object, nil when
// the bar or its parent has no window.
rt::Value floatBar(const rt::Value& bar, int formerSide, SIZE size, const FloatRules& rules);

// FloatClick(nRow, nCol, oFloatWnd): the pop-up of the sides at the tool window's client point;
// the one chosen docks the bar. The window may come as its object or its handle; one that is
// not this bar's tool window does nothing.
rt::Value floatClick(const rt::Value& bar, POINT at, const rt::Value& toolWindow);

// The tool window height for `rows` rows of buttons `rowStep` apart: the caption, one pixel,
// the rows and 10 pixels.
int floatHeight(int rows, int rowStep);

// A bar being ended while it floats: its tool window is ended with it.
void endFloatWindow(HWND bar);

}  // namespace win
