// Colour arithmetic of the owner-drawn menus, bars and buttons: channel shifts, the move
// towards white they share, and the HSL form of a colour (hue 0..239, saturation and
// lightness 0..240).
#pragma once

#include <windows.h>

#include <array>

namespace win::colour {

// n added to each non-zero channel, clamped to 0..255 (a negative n darkens).
COLORREF shifted(COLORREF c, int n);
// Each channel c + MulDiv(255 - c, amount, 255), rounded, cut to 8 bits: 0 keeps the colour,
// 255 gives white.
COLORREF towardsWhite(int amount, COLORREF c);

using Hsl = std::array<int, 3>;
Hsl toHsl(COLORREF c);
COLORREF fromHsl(const Hsl& hsl);

}  // namespace win::colour
