// What the painting functions callable by name share between their files.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "source/winapi/gdi.h"

namespace win {

// The attribute byte of a text-mode colour text such as "W+/B": foreground in bits 0-3,
// background in bits 4-7 (1 blue, 2 green, 4 red, 8 bright).
int colourAttribute(std::string_view text);

// True when the program runs with visual styles (decided once, then cached).
bool programThemed();

// The given context, or the window's own (released at scope exit) when none is given.
inline gdi::DeviceContext contextFor(HWND w, HDC dc) {
    return dc ? gdi::DeviceContext::borrowed(dc) : gdi::DeviceContext::ofWindow(w);
}

// The metrics of `font` (of the context's own font when null) on the context.
TEXTMETRICW metricsOf(HDC dc, HFONT font);

// Scrolls the data rows of a browse (row height = font height + 1) by `rows` rows, below the
// header row and over whole rows only.
void scrollBrowseRows(HWND w, int rows, HFONT font);

// A meter's label: the text and a blank when there is text, then with `withPercent` the
// percentage in four characters (" 37%", "  5%", "100%").
std::string meterLabel(const std::string& text, int percent, bool withPercent);

}  // namespace win
