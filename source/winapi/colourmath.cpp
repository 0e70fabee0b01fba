/*
 * Shifts, lightens and converts colours channel by channel, with no state kept between calls.
 * toHsl and fromHsl are a pair built on the same integer scales of 239, 240 and 240; toHsl
 * truncates to them, so a colour taken there and back can come out slightly different.
 */
#include "source/winapi/colourmath.h"

#include <algorithm>
#include <cmath>

namespace win::colour {

COLORREF shifted(COLORREF c, int n) {
    auto one = [n](int v) { return v == 0 ? 0 : std::clamp(v + n, 0, 255); };
    return RGB(one(GetRValue(c)), one(GetGValue(c)), one(GetBValue(c)));
}

COLORREF towardsWhite(int amount, COLORREF c) {
    auto one = [amount](int v) { return (v + MulDiv(255 - v, amount, 255)) & 0xFF; };
    return RGB(one(GetRValue(c)), one(GetGValue(c)), one(GetBValue(c)));
}

Hsl toHsl(COLORREF c) {
    double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    double hi = std::max({r, g, b}), lo = std::min({r, g, b}), l = (hi + lo) / 2, h = 0, s = 0;
    if (hi > lo) {
        double d = hi - lo;
        s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
        // With red highest and green below blue the quotient is negative; adding 6 keeps the hue
        // from 0 up to 1.
        if (hi == r) h = (g - b) / d + (g < b ? 6 : 0);
        else if (hi == g) h = (b - r) / d + 2;
        else h = (r - g) / d + 4;
        h /= 6;
    }
    return {static_cast<int>(h * 239), static_cast<int>(s * 240), static_cast<int>(l * 240)};
}

namespace {
double hueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}
int channel(double v) { return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255); }
}  // namespace

COLORREF fromHsl(const Hsl& hsl) {
    double h = hsl[0] / 239.0, s = hsl[1] / 240.0, l = hsl[2] / 240.0;
    if (s == 0) return RGB(channel(l), channel(l), channel(l));
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    // Pure red, {0, 240, 120}, has q = 1 and p = 0, so the three hue offsets give 255, 0 and 0.
    return RGB(channel(hueChannel(p, q, h + 1.0 / 3)), channel(hueChannel(p, q, h)), channel(hueChannel(p, q, h - 1.0 / 3)));
}

}  // namespace win::colour
