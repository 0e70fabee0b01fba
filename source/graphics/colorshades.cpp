// Colours moved towards white or black, and between RGB and the 0-239/0-240 HSL scale that
// the owner-drawn bars and buttons use.
#include <windows.h>

#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/winapi/colourmath.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// LIGHTCOLOR(nAmount, nColor): each channel c + MulDiv(255 − c, nAmount, 255), low 8 bits.
Value fnLightColor(Frame& f) { return Value::integer(colour::towardsWhite(intArg(f, 1), colourArg(f, 2))); }

// DARKCOLOR(nColor, nAmount): the amount taken from every non-zero channel, kept in 0..255.
Value fnDarkColor(Frame& f) { return Value::integer(colour::shifted(colourArg(f, 1), -intArg(f, 2))); }

// ARGB2HSL(nColor): {hue 0..239, saturation 0..240, lightness 0..240}, integer parts.
Value fnArgbToHsl(Frame& f) {
    const colour::Hsl hsl = colour::toHsl(colourArg(f, 1));
    return Value::array({Value::integer(hsl[0]), Value::integer(hsl[1]), Value::integer(hsl[2])});
}

// NHSL2RGB({h, s, l}): the RGB number, each channel rounded.
Value fnHslToRgb(Frame& f) {
    const rt::ArrayData* a = f.arg(1).deref().arr();
    auto at = [&](size_t i) { return a && i < a->size() ? static_cast<int>(a->items[i].asInt64()) : 0; };
    return Value::integer(colour::fromHsl({at(0), at(1), at(2)}));
}

}  // namespace

void registerColourShadeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LIGHTCOLOR", fnLightColor}, {"DARKCOLOR", fnDarkColor}, {"ARGB2HSL", fnArgbToHsl}, {"NHSL2RGB", fnHslToRgb},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
