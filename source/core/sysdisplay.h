// What the display tells, the typed face of the display functions callable by name
// (sysdisplay.cpp). The Windows version by name is winapi's windowsVersionText (winfuncs.h).
#pragma once

namespace win {

// True with large fonts (120 dots per inch): LARGEFONTS.
bool largeFonts();

}  // namespace win
