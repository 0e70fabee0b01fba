// The bitmap readers other modules of the library call directly (the image library's file
// loader, the picture controls). Every bitmap they make is registered "BMP".
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

// A .bmp file as a device bitmap for `dc` (the screen's when null); null when the file is
// missing, short or lies about its sizes.
HBITMAP readBitmapFile(HDC dc, const std::string& file);
// The same from the bytes of a whole .bmp file.
HBITMAP bitmapFromImage(HDC dc, std::string_view image);
// True when a 32-bit bitmap carries alpha values on a screen of 32 bits per pixel.
bool bitmapHasAlpha(HBITMAP bitmap);

}  // namespace win
