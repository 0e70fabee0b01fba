// TFont as the library's C++ makes it: the typed maker its C++ callers use instead of the
// class function by name.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win::font {

// A new font object, as TFont():New(newArgs...) gives it: cFaceName, nWidth, nHeight,
// lFromUser, lBold, nEscapement, nOrientation, nWeight, lItalic, lUnderline, lStrikeOut,
// nCharSet, nOutPrecision, nClipPrecision, nQuality, oDevice, nPitchFamily.
rt::Value make(NewArgs newArgs);

// What a font object holds: its handle (null when none), its face and the height it was asked
// for (nInpHeight, negative: the character's height).
HFONT handleOf(const rt::Value& font);
std::string faceName(const rt::Value& font);
int64_t inputHeight(const rt::Value& font);

}  // namespace win::font

namespace win {

// What TFont's New takes, by name, as the screens ask for a font: the face, the height in
// logical units (negative: the character's height), bold and underlined.
struct FontOptions {
    std::string face = {};
    int height = 0;
    bool bold = false;
    bool underline = false;
};
rt::Value makeFont(const FontOptions& options);

}  // namespace win
