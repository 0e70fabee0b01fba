// TBtnBmp's files: the behaviour (tbtnbmp.cpp) adds the painting methods of tbtnbmp_paint.cpp,
// the bar button's constructor of tbtnbmp_bar.cpp and the focus and keys of tbtnbmp_focus.cpp.
#pragma once

#include <windows.h>

#include "runtime/runtime.h"
#include "source/classes/objdata.h"

namespace win {

// Repainted at the next paint, without erasing (the painting covers the whole button).
inline void repaintButton(const rt::Value& button) {
    if (HWND h = windowOf(button)) InvalidateRect(h, nullptr, FALSE);
}

void addBtnBmpPaintMethods(rt::ClassBuilder& b);
// NewBar, the button made on a button bar (tbtnbmp_bar.cpp).
void addBtnBmpBarMethods(rt::ClassBuilder& b);
// Focus, arrow keys, the ellipse outlines and SetColor (tbtnbmp_focus.cpp).
void addBtnBmpFocusMethods(rt::ClassBuilder& b);

}  // namespace win
