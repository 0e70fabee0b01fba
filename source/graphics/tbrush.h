// TBrush and TPen as the library's C++ makes them: the typed makers its C++ callers use instead
// of the class functions by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win {

namespace brush {
// A new TBrush object, as TBrush():New(newArgs...) gives it (cStyle, nRGBColor, cBmpFile, cBmpRes, hBitmap).
rt::Value make(NewArgs newArgs);
}  // namespace brush

namespace pen {
// A new TPen object, as TPen():New(newArgs...) gives it (nStyle, nWidth, nRGBColor).
rt::Value make(NewArgs newArgs);
}  // namespace pen

}  // namespace win

namespace win::trect {
// TRect as the library's C++ makes it, instead of the class function by name.
// A new TRect object, as TRect():New(newArgs...) gives it (nTop, nLeft, nBottom, nRight).
rt::Value make(NewArgs newArgs);
}  // namespace win::trect
