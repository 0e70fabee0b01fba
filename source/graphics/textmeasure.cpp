// screenTextWidth and screenTextHeight (textmeasure.h).
#include "source/graphics/textmeasure.h"

#include <string>

#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win {

// Measures text through the wide-character GDI functions, on the caller's context or on one taken
// from a window for the length of the call.
int screenTextWidth(std::string_view text, HDC dc, HFONT font) {
    gdi::DeviceContext use = dc ? gdi::DeviceContext::borrowed(dc) : gdi::DeviceContext::ofWindow(GetActiveWindow());
    // Declared after the context, so it is destroyed first, while the context still exists.
    gdi::Selection chosen(use, font);
    std::wstring t = wideFromAnsi(text);
    SIZE s{};
    GetTextExtentPoint32W(use, t.c_str(), static_cast<int>(t.size()), &s);
    return s.cx;
}

int screenTextHeight(HWND window, HDC dc) {
    gdi::DeviceContext use = dc ? gdi::DeviceContext::borrowed(dc) : gdi::DeviceContext::ofWindow(window ? window : GetActiveWindow());
    TEXTMETRICW tm{};
    GetTextMetricsW(use, &tm);
    return tm.tmHeight;
}

}  // namespace win
