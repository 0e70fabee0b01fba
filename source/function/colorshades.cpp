// Colours moved towards white or black, and between RGB and the 0-239/0-240 HSL scale that
// the owner-drawn bars and buttons use.
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "runtime/library.h"
#include "source/function/gdiargs.h"
#include "source/wincore.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// LIGHTCOLOR(nAmount, nColor): each channel c + MulDiv(255 − c, nAmount, 255), low 8 bits.
Value fnLightColor(Frame& f) {
    const int amount = intArg(f, 1);
    const COLORREF c = colourArg(f, 2);
    auto up = [&](int v) { return (v + MulDiv(255 - v, amount, 255)) & 0xFF; };
    return Value::integer(RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c))));
}

// DARKCOLOR(nColor, nAmount): the amount taken from every non-zero channel, kept in 0..255.
Value fnDarkColor(Frame& f) {
    const COLORREF c = colourArg(f, 1);
    const int amount = intArg(f, 2);
    auto down = [&](int v) { return v == 0 ? 0 : std::clamp(v - amount, 0, 255); };
    return Value::integer(RGB(down(GetRValue(c)), down(GetGValue(c)), down(GetBValue(c))));
}

// ARGB2HSL(nColor): {hue 0..239, saturation 0..240, lightness 0..240}, integer parts.
Value fnArgbToHsl(Frame& f) {
    const COLORREF c = colourArg(f, 1);
    const double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), l = (hi + lo) / 2;
    double h = 0, s = 0;
    if (hi != lo) {
        const double d = hi - lo;
        s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
        if (hi == r) h = (g - b) / d + (g < b ? 6 : 0);
        else if (hi == g) h = (b - r) / d + 2;
        else h = (r - g) / d + 4;
        h /= 6;
    }
    return Value::array({Value::integer(static_cast<int64_t>(h * 239)), Value::integer(static_cast<int64_t>(s * 240)),
                         Value::integer(static_cast<int64_t>(l * 240))});
}

double hueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// NHSL2RGB({h, s, l}): the RGB number, each channel rounded.
Value fnHslToRgb(Frame& f) {
    const rt::ArrayData* a = f.arg(1).deref().arr();
    auto at = [&](size_t i) { return a && i < a->size() ? a->items[i].asDouble() : 0.0; };
    const double h = at(0) / 239, s = at(1) / 240, l = at(2) / 240;
    double r = l, g = l, b = l;
    if (s != 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
        r = hueChannel(p, q, h + 1.0 / 3), g = hueChannel(p, q, h), b = hueChannel(p, q, h - 1.0 / 3);
    }
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return Value::integer(RGB(byte(r), byte(g), byte(b)));
}

}  // namespace

void registerColourShadeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LIGHTCOLOR", fnLightColor}, {"DARKCOLOR", fnDarkColor}, {"ARGB2HSL", fnArgbToHsl}, {"NHSL2RGB", fnHslToRgb},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
