// TBrush and TPen as the library's C++ makes them: the typed makers its C++ callers use instead
// of the class functions by name, and the brushes by what they are made of that the screens ask
// for. Each answers the shared object New hands back (an equal one already live comes back with
// its count raised); release gives a count back.
#pragma once

#include <cstdint>
#include <string>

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

// A brush of the resource library's bitmap `name`; of the bitmap file `path`; of a colour (BGR).
rt::Value brushFromResource(const std::string& name);
rt::Value brushFromFile(const std::string& path);
rt::Value solidBrush(int64_t colour);

// End: a brush's, pen's or font's count given back (its handle goes at 0).
void release(const rt::Value& object);

}  // namespace win

namespace win::trect {
// TRect as the library's C++ makes it, instead of the class function by name.
// A new TRect object, as TRect():New(newArgs...) gives it (nTop, nLeft, nBottom, nRight).
rt::Value make(NewArgs newArgs);
}  // namespace win::trect
