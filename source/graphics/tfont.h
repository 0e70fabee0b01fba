// TFont as the library's C++ makes it: the typed maker its C++ callers use instead of the
// class function by name.
#pragma once

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::font {

// A new font object, as TFont():New(newArgs...) gives it: cFaceName, nWidth, nHeight,
// lFromUser, lBold, nEscapement, nOrientation, nWeight, lItalic, lUnderline, lStrikeOut,
// nCharSet, nOutPrecision, nClipPrecision, nQuality, oDevice, nPitchFamily.
rt::Value make(NewArgs newArgs);

}  // namespace win::font
