// TBtnBmp's files: the behaviour (tbtnbmp.cpp) adds the painting methods of tbtnbmp_paint.cpp,
// the bar button's constructor of tbtnbmp_bar.cpp and the focus and keys of tbtnbmp_focus.cpp.
#pragma once

#include <windows.h>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/base/newargs.h"

namespace win {

// Repainted at the next paint, without erasing (the painting covers the whole button).
inline void repaintButton(const rt::Value& button) {
    if (HWND h = windowOf(button)) InvalidateRect(h, nullptr, FALSE);
}

// A flat button: made without a border (its window has none) outside the 2007 look. It shows
// its border only while the pointer is over it.
inline bool flatButton(const rt::Value& button) {
    HWND h = windowOf(button);
    return h && !getData(button, BtnBmpData::l2007).asLogical() && !(GetWindowLongPtrW(h, GWL_STYLE) & WS_BORDER);
}

// The flat button's border shown or hidden. The pointer's leaving is heard through the leave
// notification the first move asks for, not by holding the mouse: a button holding it would
// keep every click of the window for itself after a move it never saw (a bar button disabled or
// hidden under the pointer, input that does not come from the pointer).
inline void showFlatBorder(const rt::Value& button, bool on) {
    if (getData(button, BtnBmpData::lBorder).asLogical() == on) return;
    setData(button, BtnBmpData::lBorder, rt::Value::logical(on));
    repaintButton(button);
}

void addBtnBmpPaintMethods(rt::ClassBuilder& b);
// NewBar, the button made on a button bar (tbtnbmp_bar.cpp).
void addBtnBmpBarMethods(rt::ClassBuilder& b);
// Focus, arrow keys, the ellipse outlines and SetColor (tbtnbmp_focus.cpp).
void addBtnBmpFocusMethods(rt::ClassBuilder& b);

}  // namespace win

namespace win::tbtnbmp {
// TBtnBmp as the library's C++ makes it, instead of the class function by name.
// A bare TBtnBmp object, as TBtnBmp() gives it, for a constructor other than New.
rt::Value bare();
}  // namespace win::tbtnbmp
