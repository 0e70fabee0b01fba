// The library's four built-in 8 x 8 pattern bitmaps, for pattern brushes ("BORLAND",
// "BRICKS", "TILED", "TABS").
#pragma once

#include <windows.h>

namespace win {

// The pattern bitmap n (1 to 4) on the screen, 4 bits per pixel with the standard colours; the
// caller owns it.
HBITMAP patternBitmap(int n);

}  // namespace win
