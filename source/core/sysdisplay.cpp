// What the display and the Windows version tell: LARGEFONTS, DISPFONTPERSIZE, COLORSQTY,
// SCRRESOLUTION, CWINVERSION, ISWINVISTA, ISWINXP, ISWIN2000, ISWIN7, and GETSYSFONT, the
// library's dialog face name, which the application's own function of that name replaces.
// Each display query makes a display context for itself and deletes it.
#include <windows.h>

#include <cstdint>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/sysdisplay.h"
#include "source/winapi/gdi.h"
#include "source/winapi/winfuncs.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr int kLargeFontsDpi = 120;
constexpr double kStandardDpi = 96;

int displayCap(int index) { return GetDeviceCaps(gdi::DeviceContext::ofDisplay(), index); }

Value fnLargeFonts(Frame&) { return Value::logical(largeFonts()); }

Value fnDispFontPerSize(Frame&) { return Value::number(displayCap(LOGPIXELSX) / kStandardDpi, 2); }

// 2 to the power of the colour bits: a 32-bit display gives 4294967296, exactly.
Value fnColorsQty(Frame&) {
    gdi::DeviceContext display = gdi::DeviceContext::ofDisplay();
    int bits = GetDeviceCaps(display, BITSPIXEL) * GetDeviceCaps(display, PLANES);
    return Value::integer(bits >= 63 ? INT64_MAX : int64_t{1} << bits);
}

Value fnScrResolution(Frame&) {
    gdi::DeviceContext display = gdi::DeviceContext::ofDisplay();
    return Value::array({Value::integer(GetDeviceCaps(display, HORZRES)), Value::integer(GetDeviceCaps(display, VERTRES))});
}

std::string versionName() { return windowsVersionText(); }

Value fnCWinVersion(Frame&) { return Value::string(windowsVersionText()); }

template <const char* Name>
Value versionIs(Frame&) {
    return Value::logical(versionName().find(Name) != std::string::npos);
}
constexpr char kVista[] = "Vista", kXp[] = "XP", k2000[] = "2000", k7[] = "7";

Value fnGetSysFont(Frame&) { return Value::string("Ms Sans Serif"); }

}  // namespace

bool largeFonts() { return displayCap(LOGPIXELSX) == kLargeFontsDpi; }

void registerDisplayInfoFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LARGEFONTS", fnLargeFonts},     {"DISPFONTPERSIZE", fnDispFontPerSize}, {"COLORSQTY", fnColorsQty},
        {"SCRRESOLUTION", fnScrResolution}, {"CWINVERSION", fnCWinVersion},     {"ISWINVISTA", versionIs<kVista>},
        {"ISWINXP", versionIs<kXp>},      {"ISWIN2000", versionIs<k2000>},        {"ISWIN7", versionIs<k7>},
        {"GETSYSFONT", fnGetSysFont},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
