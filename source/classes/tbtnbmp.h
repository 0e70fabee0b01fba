// TBtnBmp's files: the behaviour (tbtnbmp.cpp) adds the painting methods of tbtnbmp_paint.cpp
// and the bar button's constructor of tbtnbmp_bar.cpp.
#pragma once

#include "runtime/runtime.h"

namespace win {

void addBtnBmpPaintMethods(rt::ClassBuilder& b);
// NewBar, the button made on a button bar (tbtnbmp_bar.cpp).
void addBtnBmpBarMethods(rt::ClassBuilder& b);

}  // namespace win
