// chooseFont (fontdialog.h).
#include "source/graphics/fontdialog.h"

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source/winapi/wintext.h"

namespace win {

using rt::Value;

namespace {

// Leaves every message to the dialog.
UINT_PTR CALLBACK passThrough(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Reads the array by position, in the order fontArrayOf writes it, so a result can be passed back
// as the next starting font. A short array is accepted: numbers beyond its end become 0 and
// switches become off.
void fillLogFont(LOGFONTW& lf, const rt::ArrayData& a) {
    auto n = [&](size_t i) { return i < a.size() ? static_cast<LONG>(a.items[i].asInt64()) : 0; };
    auto b = [&](size_t i) { return static_cast<BYTE>(i < a.size() && a.items[i].asLogical() ? 1 : 0); };
    lf.lfHeight = n(0);
    lf.lfWidth = n(1);
    lf.lfEscapement = n(2);
    lf.lfOrientation = n(3);
    lf.lfWeight = n(4);
    lf.lfItalic = b(5);
    lf.lfUnderline = b(6);
    lf.lfStrikeOut = b(7);
    lf.lfCharSet = static_cast<BYTE>(n(8));
    lf.lfOutPrecision = static_cast<BYTE>(n(9));
    lf.lfClipPrecision = static_cast<BYTE>(n(10));
    lf.lfQuality = static_cast<BYTE>(n(11));
    lf.lfPitchAndFamily = static_cast<BYTE>(n(12));
    if (a.size() > 13 && a.items[13].isString() && !a.items[13].str().empty()) {
        // lfFaceName holds LF_FACESIZE (32) characters with its terminator, so a longer name is
        // cut to 31.
        std::wstring face = wideFromAnsi(a.items[13].str()).substr(0, LF_FACESIZE - 1);
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        lf.lfFaceName[face.size()] = L'\0';
    }
}

// Always gives 14 elements. Italic, underline and strike out become logicals, whatever nonzero
// byte the dialog left in them.
Value fontArrayOf(const LOGFONTW& lf) {
    return Value::array({Value::integer(lf.lfHeight), Value::integer(lf.lfWidth), Value::integer(lf.lfEscapement),
                         Value::integer(lf.lfOrientation), Value::integer(lf.lfWeight), Value::logical(lf.lfItalic != 0),
                         Value::logical(lf.lfUnderline != 0), Value::logical(lf.lfStrikeOut != 0), Value::integer(lf.lfCharSet),
                         Value::integer(lf.lfOutPrecision), Value::integer(lf.lfClipPrecision), Value::integer(lf.lfQuality),
                         Value::integer(lf.lfPitchAndFamily), Value::string(ansiFromWide(lf.lfFaceName))});
}

}  // namespace

// One LOGFONT serves as both input and output: it is filled from the array, edited by the dialog
// and turned back into an array.
std::optional<Value> chooseFont(FontChoice& choice) {
    LOGFONTW lf{};
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = GetActiveWindow();
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_ENABLEHOOK;
    cf.lpfnHook = passThrough;
    cf.nFontType = SCREEN_FONTTYPE;
    if (choice.colour) {
        cf.Flags |= CF_EFFECTS;
        cf.rgbColors = *choice.colour;
    }
    if (const rt::ArrayData* a = choice.font.deref().arr()) {
        fillLogFont(lf, *a);
        // Without this flag the dialog ignores what lf holds, so it is set only once an array has
        // filled it.
        cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (choice.printer) {
        cf.Flags |= CF_PRINTERFONTS;
        cf.hDC = choice.printer;
    }
    // The caller's flags replace the whole set gathered above, including the hook, effects and
    // initial font bits. A caller who still wants those must pass them too.
    if (choice.flags) cf.Flags = choice.flags;
    // Cancelling returns here, before the colour is written, so choice keeps the colour it came
    // with.
    if (!ChooseFontW(&cf)) return std::nullopt;
    if (choice.colour) choice.colour = cf.rgbColors;
    return fontArrayOf(lf);
}

}  // namespace win
