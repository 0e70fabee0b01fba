// The palette list: the bitmaps shown in windows with their palettes, and which entry owns
// the foreground palette. Entries are three 64-bit handles {window, palette, bitmap}.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win {

// Frees the slot of a picture that is being deleted, with its foreground mark.
void paletteListForget(uint64_t bitmap);
// True when palette handling is on and `palette` is the foreground entry's: the palette
// drawing then realizes it as foreground, any other as background.
bool paletteIsForeground(uint64_t palette);
// Entries in use, for leak checks.
size_t paletteListSize();

}  // namespace win
