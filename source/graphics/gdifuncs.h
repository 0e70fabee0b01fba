// What the painting functions callable by name share between their files.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value.h"
#include "source/winapi/gdi.h"

namespace win {

// The attribute byte of a text-mode colour text such as "W+/B": foreground in bits 0-3,
// background in bits 4-7 (1 blue, 2 green, 4 red, 8 bright).
int colourAttribute(std::string_view text);

// LOADBITMAP's work: a bitmap of the module's resources by name or number (a handle value,
// registered with the resource tracker; 0 when there is none).
rt::Value loadBitmap(HINSTANCE module, const rt::Value& name);
// DELETEOBJECT's work: the handle unregistered from the resource tracker first, then deleted
// when it is a GDI object. False for 0, for what is no GDI object, and when deleting failed.
bool deleteGdiObject(const rt::Value& handle);

// True when the program runs with visual styles (decided once, then cached).
bool programThemed();
// DRAWPBACK's work: with visual styles, the parent's background under the whole client area of
// `w` on `dc`; nothing without them.
void drawParentBack(HWND w, HDC dc);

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

// How a meter is painted: its share done, its label, and the colours of the done and the
// remaining parts.
struct MeterLook {
    int percent = 0;           // clamped to 0-100
    std::string text;
    bool withPercent = false;  // the percentage after the text
    COLORREF pane = 0, ink = 0;       // the remaining part
    COLORREF bar = 0, barInk = 0;     // the part done
    HFONT font = nullptr;
};

// Paints a meter over the whole client area of `w`, on `dc` or (when null) on the window's own
// context: what METERPAINT and TMeter draw.
void paintMeter(HWND w, HDC dc, const MeterLook& look);

// The message bar's 2007 background picture (MSGBAR2007), for `dc` (null: the screen's
// format); tracked "BMP".
HBITMAP messageBar2007Picture(HDC dc = nullptr);

// The size grip at a message bar's right end (MSGPAINT3L), on `dc` or (when null) on the
// window's own context; the pane colour, when none is given, the system's button face.
void paintSizeGrip(HWND w, std::optional<COLORREF> pane, HDC dc);

// Every item of `menu` not yet owner-drawn becomes so, with the menu as item data (MITEMS2007):
// the menu's item count, 0 for none.
int ownerDrawMenuItems2007(HMENU menu);

// Paints a menu item in the 2007 look (MENUDRAW2007): the item of `dis`, its prompt, the menu
// bar it may be on, its picture and the window. False when the item needs no painting.
bool drawMenuItem2007(const DRAWITEMSTRUCT* dis, const std::string& prompt, HMENU menuBar, HBITMAP picture, HWND window);

}  // namespace win
