// The bitmap readers other modules of the library call directly (the image library's file
// loader, the picture controls). Every bitmap they make is registered "BMP".
#pragma once

#include <windows.h>

#include <optional>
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

// DIBFROMBITMAP's work: the bitmap (through its palette, when given) as a packed DIB in a new
// global block the caller frees; null when it has no pixels.
HGLOBAL dibFromBitmap(HBITMAP bitmap, HPALETTE palette);
// DIBWRITE's work: the DIB's own bytes, not its block's, as a .bmp file; false when the block
// holds no DIB or writing failed.
bool writeDibFile(const std::string& file, HGLOBAL dib);
// The width and height of a bitmap; {0, 0} for none.
SIZE bitmapSize(HBITMAP bitmap);

// FILOADIMG's work: a picture file as a device bitmap (a .bmp read directly, any other through
// the image library); null when it cannot be read. `format`, when given, receives the format
// the image library found.
HBITMAP loadImageFile(const std::string& file, std::optional<int>* format = nullptr);
// FILOADFROMMEMORY's work: the same from a whole picture file's bytes, by the image library.
HBITMAP loadImageFromMemory(const std::string& image, std::optional<int>* format = nullptr);
// FISAVEIMG's work: a picture file written again in `format` (24 bits per pixel); false when
// the image library could not read or write it.
bool saveImageFile(const std::string& source, const std::string& target, int format, int flags);

// PALBMPDRAW's work: `bmp` at (col, row) through its palette (realized as foreground only when
// the palette list says so): at natural size (a 0 side of `stretch`, or the bitmap's own
// size) with `rop` (0: SRCCOPY), its top-left colour recoloured to `back` in the bitmap itself
// when `transparent`; else stretched.
void palBitmapDraw(HDC dc, int row, int col, HBITMAP bmp, HPALETTE palette, SIZE stretch = {}, DWORD rop = 0,
                   bool transparent = false, COLORREF back = 0);
// ABPAINT's work: `bmp` blended at (x, y) with a constant alpha (0: 220).
void paintAlphaBitmap(HDC dc, int x, int y, HBITMAP bmp, int alpha = 0);
// RESIZEBITMAP's work: a resized copy (registered), null for no bitmap. Mode 0 (also when both
// sides are 0) the bitmap's size, 1 (the default) the box, 2 covering the box, 3 inside it
// (2 and 3 keep the aspect ratio).
HBITMAP resizeBitmap(HBITMAP bmp, int width = 0, int height = 0, std::optional<int> mode = {});
// BTNDISABLE's work: the embossed disabled look over the client area deflated by one.
void embossDisabledButton(HWND w, HDC dc);
// WNDPRINT's work: the client area of `w` into `dc` at (x, y), scaled by `zoom` (0: 1).
void printWindow(HWND w, HDC dc, int x, int y, int zoom = 1);

// A bitmap with its palette (either may be null).
struct PaletteBitmap {
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
};
// How a bitmap button's classic face is painted (PALBTNPAINT).
struct BitmapButtonLook {
    PaletteBitmap normal, pressed, disabled;
    bool isPressed = false;
    bool adjust = false;              // the picture stretched over the client area
    bool border = false;              // a raised frame (sunken while pressed)
    bool popup = false;               // the pop-up's arrow keeps a strip at the right
    COLORREF pane = 0;                // what the pictures' top-left colour turns into
    std::string caption;              // pushes the picture aside by its size
    int layout = 0;                   // where the caption goes: 1 top, 2 left, 3 bottom, 4 right
    HFONT font = nullptr;
    COLORREF ink = 0;
};
// PALBTNPAINT's work: the picture of the state (disabled, pressed or normal) with its top-left
// colour turned into the pane colour, pressed one pixel right and down, the caption, and the
// frame; on `dc` or the window's own context.
void paintBitmapButton(HWND w, HDC dc, const BitmapButtonLook& look);

}  // namespace win
