// Plain decorations of the library's controls and bars: solid fills, lines, the two-pen frames
// of the three-dimensional look and one-pixel-band colour gradients.
#pragma once

#include <windows.h>

#include <span>

namespace win::paint {

void fill(HDC dc, const RECT& r, COLORREF colour);
// A one-pixel line from (x1, y1) up to, not including, (x2, y2).
void line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);

// The frame as two L-shaped polylines over left..right, top..bottom (inclusive): the first
// colour from the bottom-left corner up and along the top, the second along the bottom and up
// the right side.
void frameLines(HDC dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second);

enum class Look { Raised, Sunken, RaisedDark, SunkenDark };
void frame3D(HDC dc, int left, int top, int right, int bottom, Look look);

// Linear gradient over r (top..bottom, left..right): one band per pixel row (vertical) or
// column, each component stepped in 8.8 fixed point; the bottom row (right column) takes the
// last band. Nothing for a zero length.
void gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical);

// One-pixel bands over r in these colours, from the top row (left column) on, one colour per
// band.
void bands(HDC dc, const RECT& r, std::span<const COLORREF> colours, bool vertical);

// Several gradients one after another, each over its fraction of the whole length; the last
// always reaches the end.
struct GradientStop {
    double fraction;
    COLORREF from, to;
};
void gradientStops(HDC dc, const RECT& r, std::span<const GradientStop> stops, bool vertical);

}  // namespace win::paint
