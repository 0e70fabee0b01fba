// The column messages the browse's window answers for the data layer (xbrw_columnwindow.h
// lists them), each a method of the column object, and what the browse's own paint and mouse
// handling share with them. The browse paints and handles the mouse by sending these same
// messages, so a column class that overrides one changes what the browse does.
#pragma once

#include <functional>

#include "source/browses/txbrowse.h"

namespace win::xbrowse {

// A paint message's drawing: on the device context given (a handle), else on one of the
// browse's window (none before it exists); the browse laid out first (txbrowse_paint.cpp).
void paintOn(const Value& s, const Value& given, const std::function<void(HDC)>& paint);

// txbrowse_columnpaint.cpp: PaintData(nTop, nLeft, nHeight, lHighLite, lSelected, nPos, nRow,
// hDC), PaintHeader(nTop, nLeft, nHeight, lPressed, hDC, nGroupWidth), PaintFooter(nTop, nLeft,
// nHeight, lPressed, hDC), Box(nTop, nLeft, nHeight, nType, hDC), EraseData(nTop, nLeft,
// nHeight, hBrush, lFull, hDC). Without a device context they paint on the window.
Value colPaintData(Frame& f);
Value colPaintHeader(Frame& f);
Value colPaintFooter(Frame& f);
Value colBox(Frame& f);
Value colEraseData(Frame& f);

// txbrowse_columnmouse.cpp: HeaderLButtonDown/Up, FooterLButtonDown/Up, ResizeBeg/End, each
// (nY, nX, nFlags) in the browse's client pixels.
Value colHeaderLButtonDown(Frame& f);
Value colHeaderLButtonUp(Frame& f);
Value colFooterLButtonDown(Frame& f);
Value colFooterLButtonUp(Frame& f);
Value colResizeBeg(Frame& f);
Value colResizeEnd(Frame& f);

// The mouse's captures (nCapture, oCaptured, the press in nCaptureX/nCaptureY) taken and given
// back; the inverted resize lines (a column's right edge, a row's bottom) moved to a place, -1
// erasing them; a column's left edge as placed now; the top of the row being resized.
void capture(const Value& s, Capture kind, const Value& col, int64_t x, int64_t y);
void release(const Value& s);
void resizeLine(const Value& s, int64_t x);
void rowLine(const Value& s, int64_t y);
int64_t leftOf(const Value& s, const Value& col);
int64_t resizedRowTop(const Value& s);
// The resize line's place for a mouse at x: 10 pixels right of the column's left edge at least
// and 10 left of the browse's right edge at most.
int64_t resizeEdge(const Value& s, const Value& col, int64_t x);
// HorzLine(nY, nStep, nRow): the browse's row resizing, step 1 begun, 3 moved, 2 ended.
void addRowSizingMethods(rt::ClassBuilder& b);

// The text-drawing flags of a band (DefStyle): no prefix, edit control, modify string, the
// alignment (0 left, 1 right, 2 centre), single line and centred vertically or word break.
int64_t defStyle(int64_t align, bool singleLine);

// A column's own font (oDataFont, oHeaderFont ...) when it is one, else the browse's; a column's
// group header font.
HFONT ownFontOr(const Value& s, const Value& own);
HFONT groupFontOf(const Value& s, const Value& col);

// A column's group header band: (group font height + 2) x its lines + 2; 0 without a group.
int64_t columnGroupHeight(const Value& s, const Value& col);

}  // namespace win::xbrowse
