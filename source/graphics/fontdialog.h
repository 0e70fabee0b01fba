// The system's font dialog, exchanging fonts as the 14-element arrays a LOGFONT makes (height,
// width, escapement, orientation, weight, italic, underline, strike out, character set, output
// and clip precision, quality, pitch and family, face name): CHOOSEFONT's body (registered by the
// core), kept here so that TFont's Choose, below the core, shows it too.
#pragma once

#include <windows.h>

#include <optional>

#include "runtime/value.h"

namespace win {

struct FontChoice {
    rt::Value font = {};                       // the array to start from; anything else: none
    std::optional<COLORREF> colour = {};       // given: the effects too (colour, underline, strike out),
                                               // and the colour chosen comes back here
    HDC printer = nullptr;                     // the printer's fonts too
    DWORD flags = 0;                           // not 0: these flags instead of the ones made above
};

// The chosen font's array; none when the dialog was cancelled.
std::optional<rt::Value> chooseFont(FontChoice& choice);

}  // namespace win
