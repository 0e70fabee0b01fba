// The data grid and owner-drawn controls' entry: their classes and functions callable by name,
// registered once after the window library (source/win.h). Every module's registration is
// listed here once, in the order registerGridLibrary runs them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "grid/rowgeometry.h"
#include "runtime/value.h"

namespace win {

// Once, after registerWindowLibrary; a second call does nothing.
void registerGridLibrary();

// The data grid.
void registerScrollFunctions();    // grid/scrollfuncs.cpp: SETSCROLLRANGE, SETSCROLLPOS, GETSCROLLRANGE, ...
void registerGridFunctions();      // grid/gridfuncs.cpp: LOADMSG, FDEBUG
void registerGridCellFunctions();  // grid/cellrender.cpp: TSDRAWCELL, SBGETHEIGHT, SBMPHEIGHT
void registerGridRowFunctions();   // grid/rowfuncs.cpp: NSBROWS, NTSBROW, ATSBRWPOSRECT, TSBRWSCROLL
void registerTSBScrlBar();         // grid/tsbscrlbar.cpp
void registerTSColumn();           // grid/tscolumn.cpp
void registerTSBrowse();           // grid/tsbrowse.cpp (+ _nav, _orders, _columns, _draw)

// Owner-drawn button, button bar, lines and boxes, blinking labels.
void registerTSButton();           // grid/tsbutton.cpp (+ _events, _paint)
void registerSButtonPaint();       // grid/tsbutton_paint.cpp: SBTNPAINT, GETFONTHEIGHT
void registerTSBar();              // grid/tsbar.cpp (+ _float): TSBar, SBARNEW, MAKESEPARATOR
void registerTSLines();            // grid/tslines.cpp: TSLines, DRAWBOXES
void registerTSTSay();             // grid/tstsay.cpp (+ msgblink): TSTSay, MSGBLINK

// The grid's cell editors.
void registerGridEditors();        // grid/editors.cpp: TSGet, TSBtnGet, TBtnDown, TSCombo, TSMulti, GETBTN
void registerEditMemo();           // grid/editmemo.cpp: EDITMEMO

// Bare objects of the grid's classes (New not run), for C++ callers: of the class the name has
// when called, as the class functions give them.
rt::Value newTSButton();           // grid/tsbutton.cpp
rt::Value newTSBar();              // grid/tsbar.cpp
rt::Value newTSBrowse();           // grid/tsbrowse.cpp
rt::Value newTSColumn();           // grid/tscolumn.cpp
rt::Value newTSTSay();             // grid/tstsay.cpp
rt::Value newTSCombo();            // grid/editors.cpp
rt::Value newTSMulti();            // grid/editors.cpp
rt::Value newTBtnDown();           // grid/editors.cpp

// GETFONTHEIGHT's work (grid/tsbutton_paint.cpp): the font's height on `dc` (the screen's
// when null).
int fontHeight(HDC dc, HFONT font);

// The colours of TSLines's boxes; the button face's lighter and darker shades and the button
// text's colour when not given.
struct BoxColours {
    std::optional<COLORREF> light, dark, text;
};
// DRAWBOXES's work (grid/tslines.cpp): the lines or boxes of `type` over the client area of
// `w`, on `dc` or the window's own context, with the caption (in `font`, null for the
// context's own) set into the top line: `align` 0 left, 1 centred, 2 right.
void drawBoxes(HDC dc, HWND w, int type, const std::string& caption, HFONT font, int64_t align, const BoxColours& colours);

// LOADMSG: the 55 texts of the grid's messages (grid/gridfuncs.cpp).
rt::Value gridMessages();

}  // namespace win

namespace win::grid {

// SBGETHEIGHT's work (grid/cellrender.cpp): mode 0 the font's height on the window, 1 its
// average character width, 2 or more the window's own height plus one.
int textMeasure(HWND w, HFONT font, int mode = 0);
// SBMPHEIGHT's work: a bitmap's height, 0 for none.
int pictureHeight(HBITMAP bmp);

// The grid's row geometry on its window (grid/rowfuncs.cpp).
// NSBROWS's work: the whole data rows that fit in the client area.
int rowsThatFit(HWND w, const RowHeights& h);
// NTSBROW's work: the row under pixel row y: 0 on the headers, kFooterRow on the footer, else 1, 2, ...
int rowUnderY(HWND w, int64_t y, const RowHeights& h);
// ATSBRWPOSRECT's work: the cell of data row `row` at `left`, `width` wide, on the screen, kept
// clear of the vertical scroll bar.
RECT cellScreenRect(HWND w, int row, int left, int width, int cellHeight, int headHeight, int superHeight);
// TSBRWSCROLL's work: the data rows moved up by `direction` rows (-1: down), nothing invalidated.
void scrollRows(HWND w, int direction, const RowHeights& h);

}  // namespace win::grid
