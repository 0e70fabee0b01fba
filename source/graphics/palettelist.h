// The palette list: the bitmaps shown in windows with their palettes, and which entry owns
// the foreground palette. Entries are three 64-bit handles {window, palette, bitmap}.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "runtime/value.h"

namespace win {

// Frees the slot of a picture that is being deleted, with its foreground mark.
void paletteListForget(uint64_t bitmap);
// True when palette handling is on and `palette` is the foreground entry's: the palette
// drawing then realizes it as foreground, any other as background.
bool paletteIsForeground(uint64_t palette);
// Entries in use, for leak checks.
size_t paletteListSize();

// PALBMPNEW's work: the bitmap entered with its window and palette (its own entry, else the
// first free one, else a new one; with a window and a palette it becomes the foreground
// entry); the entry's number from 1, 0 for no bitmap.
int paletteListAdd(HWND window, HBITMAP bitmap, HPALETTE palette);
// SETFOREBMP's work: the bitmap's entry, when it has a window and a palette, becomes the
// foreground one; {hBitmap, hPalette} of the foreground entry before, nil when there was none.
rt::Value paletteListSetForeground(HBITMAP bitmap, HPALETTE palette);
// QRYNEWPALEVENT's work: palette handling on and the foreground palette realized in its
// window; the colours it mapped (0 for none).
int paletteQueryNew();
// PALCHGEVENT's work: another program's change (from `changed`) switches handling off; every
// other picture with a palette repaints.
void paletteChanged(HWND changed);

}  // namespace win
