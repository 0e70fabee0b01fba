// The pixels of the pictures of a resource library, for tests that look for a picture on the
// screen by colours only it has (the pictures are made at build time: no colour is written in
// a test).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <set>
#include <vector>

namespace librarypictures {

// The pixels of bitmap `name` of `lib`, rows top-down; empty when it does not load.
std::vector<COLORREF> bitmapPixels(HMODULE lib, const char* name);
// Every colour of bitmap `name` (its see-through top-left colour apart) that no pixel of the
// `others` has.
std::set<COLORREF> ownColours(HMODULE lib, const char* name, std::initializer_list<const char*> others);
// The commonest colour of bitmap `name` (its see-through top-left colour apart) that no pixel
// of the `others` has: seen on the screen only where `name` is shown. CLR_INVALID when none.
COLORREF ownColour(HMODULE lib, const char* name, std::initializer_list<const char*> others);
// Pixels of any of those colours inside the window as the display shows it (every pixel).
int pixelsOnScreen(HWND h, const std::set<COLORREF>& colours);
// The colour of icon `name` at its size `size` at (x, y); CLR_INVALID when it does not load
// or that pixel is not fully opaque.
COLORREF iconPixel(HMODULE lib, const char* name, int size, int x, int y);

}  // namespace librarypictures
