// What the painting functions callable by name share between their files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"
#include "source/winapi/gdi.h"

namespace win {

// The attribute byte of a text-mode colour text such as "W+/B": foreground in bits 0-3,
// background in bits 4-7 (1 blue, 2 green, 4 red, 8 bright).
int colourAttribute(std::string_view text);
// NGETFORERGB's and NGETBACKRGB's work: the RGB colours of the foreground and of the
// background of a text-mode colour text.
COLORREF foreColourOf(std::string_view text);
COLORREF backColourOf(std::string_view text);

// TEXTOUT's work: the text (code page 1252) with its top-left corner at (col, row); false when
// drawing failed.
bool textOut(HDC dc, int row, int col, std::string_view text);

// How WSAY writes a text.
struct SayLook {
    COLORREF ink = RGB(0, 0, 0), pane = RGB(255, 255, 255);
    HFONT font = nullptr;
    bool pixels = false;               // row and column in pixels, not in text cells
    bool transparent = false;
    std::optional<UINT> align;         // the context's own alignment when not given
};
// WSAY's work: the text at (row, col) on `dc` or the window's own context; a row and column
// in text cells by the metrics of the context's font.
void say(HWND w, HDC dc, int row, int col, std::string_view text, const SayLook& look);
// WSAYRECT's work: the text at text cell (row, col) in an opaque line `width` pixels wide.
void sayInLine(HWND w, HDC dc, int row, int col, std::string_view text, COLORREF ink, COLORREF pane, int width);

// LXDISPBEGIN's work: painting on `dc` goes to a memory copy of the window's client area; the
// list {hWnd, hDC, hMemDC, hBitmap, hOld} that LXDISPEND takes, the first two as given.
rt::Value beginBufferedPaint(const rt::Value& window, const rt::Value& dc);
// LXDISPEND's work: the memory copy onto the list's context, everything made by the beginning
// freed; the list's hDC (nil for no such list).
rt::Value endBufferedPaint(const rt::Value& disp);

// MISTEXT's work: the text of a drawn menu entry, at most 100 characters; empty for none.
std::string menuEntryText(const DRAWITEMSTRUCT* dis);
// ISMISEPARATOR's work: whether the measured entry is a separator of the menu MITEMS2007 left
// as its item data.
bool isMeasuredSeparator(const MEASUREITEMSTRUCT* mis);

// CURSORWAIT's work: the system's hourglass as the cursor.
void showWaitCursor();
// CURSORHAND's work: the hand as the cursor (the library's own when the system has none); the
// cursor it replaced.
HCURSOR showHandCursor();

// CREATESOLIDBRUSH's, CREATEHATCHBRUSH's and CREATEPATTERNBRUSH's work: a new brush,
// registered with the resource tracker.
HBRUSH newSolidBrush(COLORREF colour);
HBRUSH newHatchBrush(int hatch, COLORREF colour);
HBRUSH newPatternBrush(HBITMAP bitmap);
// LXBRUSHES's work: a new bitmap of the library's built-in pattern n (1 to 4), registered;
// null for any other n.
HBITMAP newPatternBitmap(int n);

// What CREATEFONT makes a font of, in its list's order.
struct FontSpec {
    int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    bool italic = false, underline = false, strikeOut = false;
    int charSet = 0, outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::string face;
};
// The font list of CREATEFONT {height, width, ..., face name} (missing items 0, false, "").
FontSpec fontSpecOf(const rt::Value& list);
// CREATEFONT's work: a new font, registered with the resource tracker.
HFONT newFont(const FontSpec& font);
// What GETFONTINFO tells of a font, measured on the active window.
struct FontInfo {
    int height = 0, averageWidth = 0;
    bool bold = false;   // weight 700 exactly
    std::string face;
};
FontInfo fontInfoOf(HFONT font);

// The bounding box of a placeable metafile, in its own units.
struct MetafileBounds {
    int top = 0, left = 0, bottom = 0, right = 0, unitsPerInch = 0;
};
// GETPMETAFILE's work: the metafile of a placeable metafile file (after its 22-byte header),
// its bounding box in `bounds` when given; null when the file is missing or short.
HMETAFILE readPlaceableMetafile(const std::string& file, MetafileBounds* bounds = nullptr);

// LOADBITMAP's work: a bitmap of the module's resources by name or number (a handle value,
// registered with the resource tracker; 0 when there is none).
rt::Value loadBitmap(HINSTANCE module, const rt::Value& name);
// DESTROYCURSOR's work: the cursor unregistered from the resource tracker, then destroyed;
// false when destroying failed.
bool destroyCursor(HCURSOR cursor);
// The colours of a cursor's colour list (CREATEBMPCURSOR's aBlack, aWhite, aInvert): up to 16
// numbers of the list.
std::vector<COLORREF> cursorColours(const rt::Value& list);
// CREATEBMPCURSOR's work: a cursor of the bitmap's colours (read through the palette, when
// given): the pixels matching `black` black, `white` white, `invert` inverted, the rest
// transparent; with `ranges` the lists also hold ranges, pair by pair. Null for no bitmap.
HCURSOR cursorFromBitmap(HBITMAP bitmap, HPALETTE palette, POINT hotSpot, bool ranges, const std::vector<COLORREF>& black,
                         const std::vector<COLORREF>& white, const std::vector<COLORREF>& invert);
// LOADICON's work: an icon of the module's resources by name or number; null when there is none.
HICON loadIcon(HINSTANCE module, const rt::Value& name);
// DRAWICONFOCUS's work: the icon at (x, y) in the selected look; false when it was not drawn.
bool drawIconFocused(HDC dc, int x, int y, HICON icon);
// DELETEOBJECT's work: the handle unregistered from the resource tracker first, then deleted
// when it is a GDI object. False for 0, for what is no GDI object, and when deleting failed.
bool deleteGdiObject(const rt::Value& handle);

// True when the program runs with visual styles (decided once, then cached).
bool programThemed();
// DRAWPBACK's work: with visual styles, the parent's background under the whole client area of
// `w` on `dc`; nothing without them. DrawWatch<ParentBack> (base/drawwatch.h) sees every call.
struct ParentBack {
    HWND window;
    HDC dc;
};
void drawParentBack(HWND w, HDC dc);

// ATREEBMPS's work: the tree's seven connector pictures as device bitmaps for `dc` (the
// screen's when null), in a list.
rt::Value treeConnectorBitmaps(HDC dc = nullptr);
// DRAWFOCUSELLIPSE's work: `points` black dots on the ellipse inside the client area of `w`
// inset by `inset` pixels, on `dc`.
void drawFocusEllipse(HWND w, HDC dc, int inset, int points);

// What an owner-drawn list item shows (LBXDRAWITEM): its text from `items` and its picture
// from `pictures`, both by the item's number from 1 (the picture's number through the block
// `pictureOf` when there is one); the text starts `pictureWidth` + 3 pixels in.
struct ListItemLook {
    rt::Value pictures, items;
    int pictureWidth = 0;
    rt::Value pictureOf;
};
// LBXDRAWITEM's work: the item drawn, selected or not, with its focus frame; false for no
// structure.
bool drawListItem(const DRAWITEMSTRUCT* dis, const ListItemLook& look);
// LBXMEASURE's work: the item `height` pixels high.
void measureListItem(MEASUREITEMSTRUCT* mis, int height);

// One cell of the column browse (TCDRAWCELL): rows are the font's height + 1 apart, row 0 the
// header (framed as a button); a cell outside the client area is not drawn.
struct ColumnCell {
    HWND window = nullptr;
    HDC dc = nullptr;                          // null: the window's own context
    int row = 0;
    int left = 0, width = -1;                  // -1 or past the client area: to its right edge
    rt::Value value = {};                      // the text; with `bitmap`, a bitmap drawn masked
    UINT align = DT_LEFT;                      // DT_LEFT, DT_CENTER or DT_RIGHT
    std::optional<COLORREF> ink = {}, pane = {};   // none: black on white
    HFONT font = nullptr;
    bool bitmap = false;
    int lineStyle = 0;                         // 0 none, 1 black, 2 button shadow, 3 raised, 4 dotted
};
// TCDRAWCELL's work. DrawWatch<ColumnCell> (base/drawwatch.h) sees every cell asked for.
void drawColumnCell(const ColumnCell& cell);

// DRAWTHEMED's work, for WM_CTLCOLOR... of a themed dialog: a static control's text drawn
// transparent, a check box or radio given what lies behind it; the brush to answer (white for
// a group box, else the null brush).
HBRUSH drawThemedControl(HWND control, HDC dc);

// The given context, or the window's own (released at scope exit) when none is given.
inline gdi::DeviceContext contextFor(HWND w, HDC dc) {
    return dc ? gdi::DeviceContext::borrowed(dc) : gdi::DeviceContext::ofWindow(w);
}

// The metrics of `font` (of the context's own font when null) on the context.
TEXTMETRICW metricsOf(HDC dc, HFONT font);

// Scrolls the data rows of a browse (row height = font height + 1) by `rows` rows, below the
// header row and over whole rows only; a covered piece of the band is repainted (scrollRowBand).
void scrollBrowseRows(HWND w, int rows, HFONT font);

// XBRWSCROLLROW's work: the band of the client area `top` pixels down and `height` high scrolls
// up by `pixels` (down when negative); the strip it uncovers is the caller's to draw. Whatever
// else comes to need painting (a piece of the band that was covered) is invalidated: false then.
bool scrollRowBand(HWND w, int pixels, int top, int height);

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

// A picture the library draws itself, by its function's name ("LXBMPON", "LXBMPOFF", "LXBMPASC",
// "LXBMPDES", "LXRARROW", "LXDARROW"); tracked "BMP"; null for another name.
HBITMAP storedPicture(std::string_view name);

// The size grip at a message bar's right end (MSGPAINT3L), on `dc` or (when null) on the
// window's own context; the pane colour, when none is given, the system's button face.
void paintSizeGrip(HWND w, std::optional<COLORREF> pane, HDC dc);

// Every item of `menu` not yet owner-drawn becomes so, with the menu as item data (MITEMS2007):
// the menu's item count, 0 for none.
int ownerDrawMenuItems2007(HMENU menu);

// Paints a menu item in the 2007 look (MENUDRAW2007): the item of `dis`, its prompt, the menu
// bar it may be on, its picture and the window. False when the item needs no painting.
bool drawMenuItem2007(const DRAWITEMSTRUCT* dis, const std::string& prompt, HMENU menuBar, HBITMAP picture, HWND window);
// How a message bar's message is painted (MSGPAINT).
struct MessageLook {
    std::string text, fallback;       // the message; `fallback` when it is empty
    bool raised = false;              // a raised frame around the bar
    bool centred = false;
    int right = 0;                    // where the first panel starts; 0 without panels
    COLORREF ink = RGB(0, 0, 0);
    std::optional<COLORREF> pane;     // the button face's colour when not given
    HFONT font = nullptr;
    bool inset = false;               // with the raised frame, a sunken one inside it
};
// MSGPAINT's work: the message over the bar's client area, on `dc` or the window's own context.
void paintMessage(HWND w, HDC dc, const MessageLook& look);
// DRAWMSGITEM's work: a message item's text centred in `r` filled with the pane colour.
void drawMessageItem(HDC dc, const RECT& r, const std::string& text, COLORREF ink, COLORREF pane, HFONT font);

// BARINVERT's work: a 2-pixel XOR frame around the window, drawn on its parent (twice: gone).
void invertBarFrame(HWND w);
// BARADJUST's work: the bar fitted to its side of the parent's client area (mode 1 top, 2 left,
// 3 right, 4 bottom), leaving `room` pixels at the bottom for a message bar.
void adjustBar(HWND w, int mode, int room);
// BARPAINT's work: a bar's classic face: its frame and grips (the rebar's with visual styles).
void paintBarFace(HWND w, HDC dc);

// GRADIENTFILL's work: `r` filled with the bands of `stops`, a script's list {{fraction, colour
// from, colour to}, ...}, one after the other down (`vertical`) or across.
void fillGradient(HDC dc, const RECT& r, const rt::Value& stops, bool vertical = true);

}  // namespace win
