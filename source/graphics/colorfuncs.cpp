// Colours callable by name: RGB numbers and their parts, the text-mode colour texts ("W+/B"),
// system colours and the text and background colours of a device context.
#include <windows.h>

#include <cctype>
#include <string_view>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// COLORREF is unsigned, so the widened number is never negative; a CLR_INVALID from a failed call
// arrives as 4294967295.
Value colourValue(COLORREF c) { return Value::integer(static_cast<int64_t>(c)); }

// Each part keeps its low 8 bits: 256 becomes 0 and -1 becomes 255. Red is the lowest byte, so
// (255, 0, 0) gives 255 and (0, 0, 255) gives 16711680.
Value fnNRgb(Frame& f) { return colourValue(RGB(intArg(f, 1) & 0xFF, intArg(f, 2) & 0xFF, intArg(f, 3) & 0xFF)); }
Value fnNRgbRed(Frame& f) { return Value::integer(GetRValue(colourArg(f, 1))); }
Value fnNRgbGreen(Frame& f) { return Value::integer(GetGValue(colourArg(f, 1))); }
Value fnNRgbBlue(Frame& f) { return Value::integer(GetBValue(colourArg(f, 1))); }

// A text-mode colour nibble (1 blue, 2 green, 4 red, 8 bright) as RGB.
COLORREF nibbleColour(int n) {
    const bool bright = n & 8;
    switch (n & 7) {
    case 0: return bright ? RGB(128, 128, 128) : RGB(0, 0, 0);
    case 7: return bright ? RGB(255, 255, 255) : RGB(192, 192, 192);
    default: {
        // 4 gives (128, 0, 0) and 12 gives (255, 0, 0). 0 and 7 have their own cases because this
        // rule would make 8 black, the same as 0, and 7 a darker grey.
        const int on = bright ? 0xFF : 0x80;
        return RGB(n & 4 ? on : 0, n & 2 ? on : 0, n & 1 ? on : 0);
    }
    }
}

Value fnNGetForeRgb(Frame& f) { return colourValue(foreColourOf(rt::lib::textOr(f, 1))); }
Value fnNGetBackRgb(Frame& f) { return colourValue(backColourOf(rt::lib::textOr(f, 1))); }

Value fnGetSysColor(Frame& f) { return colourValue(GetSysColor(intArg(f, 1))); }
// Answers the colour that was set before, so a caller can put it back; the same goes for
// SETBKCOLOR.
Value fnSetTextColor(Frame& f) { return colourValue(SetTextColor(dcArg(f, 1), colourArg(f, 2))); }
Value fnSetBkColor(Frame& f) { return colourValue(SetBkColor(dcArg(f, 1), colourArg(f, 2))); }
Value fnSetBkMode(Frame& f) { return Value::integer(SetBkMode(dcArg(f, 1), intArg(f, 2))); }
Value fnGetTextColor(Frame& f) { return colourValue(GetTextColor(dcArg(f, 1))); }
Value fnGetBkColor(Frame& f) { return colourValue(GetBkColor(dcArg(f, 1))); }

}  // namespace

// Packs the text into one byte, foreground in the low four bits and background in the high four.
// "W+/B" gives 7, then 8 for the plus, then 1 << 4 after the slash: 31 in all. Characters it does
// not know add nothing, and an empty text gives 0, black on black.
int colourAttribute(std::string_view text) {
    int attr = 0, shift = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = static_cast<char>(toupper(static_cast<unsigned char>(text[i])));
        const char next = i + 1 < text.size() ? static_cast<char>(toupper(static_cast<unsigned char>(text[i + 1]))) : 0;
        int add = 0;
        // Two-letter colours are taken as one step: BG is 3, GR is 6, RB is 5, and ++i passes over
        // the second letter.
        if ((c == 'B' && next == 'G') || (c == 'G' && next == 'R') || (c == 'R' && next == 'B')) {
            add = c == 'B' ? 3 : c == 'G' ? 6 : 5;
            ++i;
        } else if (c == 'B') add = 1;
        else if (c == 'G') add = 2;
        else if (c == 'R') add = 4;
        else if (c == 'W') add = 7;
        else if (c == '+') attr |= 8;
        else if (c == '*') attr |= 128;
        else if (c == '/') shift = 4;
        attr |= add << shift;
    }
    return attr;
}

COLORREF foreColourOf(std::string_view text) { return nibbleColour(colourAttribute(text) & 0x0F); }
COLORREF backColourOf(std::string_view text) { return nibbleColour(colourAttribute(text) >> 4); }

void registerColourFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NRGB", fnNRgb}, {"NRGBRED", fnNRgbRed}, {"NRGBGREEN", fnNRgbGreen}, {"NRGBBLUE", fnNRgbBlue},
        {"NGETFORERGB", fnNGetForeRgb}, {"NGETBACKRGB", fnNGetBackRgb}, {"GETSYSCOLOR", fnGetSysColor},
        {"SETTEXTCOLOR", fnSetTextColor}, {"SETBKCOLOR", fnSetBkColor}, {"SETBKMODE", fnSetBkMode},
        {"GETTEXTCOLOR", fnGetTextColor}, {"GETBKCOLOR", fnGetBkColor},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
