// The bitmap readers other modules of the library call directly (the image library's file
// loader, the picture controls). Every bitmap they make is registered "BMP".
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace win {

// A .bmp file as a device bitmap for `dc` (the screen's when null); null when the file is
// missing, short or lies about its sizes.
HBITMAP readBitmapFile(HDC dc, const std::string& file);
// The same from the bytes of a whole .bmp file.
HBITMAP bitmapFromImage(HDC dc, std::string_view image);
// True when a 32-bit bitmap carries alpha values on a screen of 32 bits per pixel.
bool bitmapHasAlpha(HBITMAP bitmap);

// A bitmap with its palette, {hBitmap, hPalette}, as PALBMPREAD, PALBMPLOAD and PALBMPFREE
// give them: from a .bmp file for `dc`, from a bitmap of the current resource module (by name
// or number); freed with both handles and the palette list's entry.
rt::Value readPaletteBitmap(HDC dc, const rt::Value& file);
rt::Value loadPaletteBitmap(const rt::Value& resource);
void freePaletteBitmap(const rt::Value& bitmap, const rt::Value& palette);

}  // namespace win
