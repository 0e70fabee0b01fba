// Bitmaps put on a device context: plain and stretched copies, one colour left out (monochrome
// mask, XOR-AND-XOR stretch, recolouring), grey and checkered looks, alpha blending, resizing
// and the embossed look of a disabled control. Bitmaps returned belong to the caller.
#pragma once

#include <windows.h>

#include <vector>

namespace win::bitmaps {

SIZE sizeOf(HBITMAP bmp);
COLORREF topLeftColour(HBITMAP bmp);

// The bitmap's pixels as 32-bit BGRA rows from the top, read through `through` (the screen
// when none); empty for no bitmap, or when not every row can be read that way (a metafile).
std::vector<RGBQUAD> pixels(HBITMAP bmp, SIZE size, HDC through = nullptr);

// A new 32-bit top-down DIB section; `bits` (when given) points at its pixels.
HBITMAP newSection(int width, int height, RGBQUAD** bits = nullptr);

// The 8 x 8 one-bit checkerboard (rows 0xAA, 0x55) behind checked pictures and dotted frames.
HBITMAP newCheckerPattern();

// At natural size with `rop`; when width and height are both given, first stretched (with
// `rop`) into a temporary bitmap of that size, which is then copied with `rop`.
void blt(HDC dc, HBITMAP bmp, int x, int y, int width, int height, DWORD rop);

// The bitmap with the colour of its top-left pixel left out.
void drawMasked(HDC dc, HBITMAP bmp, int x, int y);
// The same over the checker pattern in button-highlight and button-face: a checked picture.
void drawChecked(HDC dc, HBITMAP bmp, int x, int y);
// Every pixel not of the top-left colour in grey; those of that colour left untouched.
void drawGray(HDC dc, HBITMAP bmp, int x, int y);
// Grey level of a pixel in drawGray.
int grayOf(BYTE red, BYTE green, BYTE blue);

// Stretched to width x height at (x, y), the pixels of `transparent` left out (XOR, AND with
// the mask, XOR); the target's background colour must be white.
void drawTransparent(HDC dc, HBITMAP bmp, SIZE source, COLORREF transparent, int x, int y, int width, int height);

// AlphaBlend of a premultiplied 32-bit bitmap times `alpha`, looked up in its library at each
// call; false when the library or the entry point is missing.
bool alphaBlend(HDC dc, int x, int y, HBITMAP bmp, BYTE alpha);

// A new bitmap of the same format holding the bitmap stretched to width x height.
HBITMAP stretched(HBITMAP bmp, int width, int height, bool halftone);
// A new 32-bit bitmap of width x height by nearest pixel: source row r * 100 / vScale and
// column c * 100 / hScale (scales in percent).
HBITMAP nearestResized(HBITMAP bmp, int width, int height, int hScale, int vScale);

// Turns every pixel of `from` in the rectangle of a memory context into `to`.
void recolour(HDC memDC, const RECT& r, COLORREF from, COLORREF to);

// The embossed look of a disabled control over r: the pixels neither button-face nor
// button-highlight, in button-highlight one pixel right and down, then in button-shadow.
void embossDisabled(HDC dc, const RECT& r);

// The pixels of `from` behind the window `control`, copied into dc at (0, 0) over the
// control's client size.
void copyBehind(HWND control, HWND from, HDC dc);

}  // namespace win::bitmaps
