// TBtnBmp's files: the behaviour (tbtnbmp.cpp) adds the painting methods of tbtnbmp_paint.cpp.
#pragma once

#include "runtime/runtime.h"

namespace win {

void addBtnBmpPaintMethods(rt::ClassBuilder& b);

}  // namespace win
