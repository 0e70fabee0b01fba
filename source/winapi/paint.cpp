/*
 * Draws fills, lines, bevelled frames and colour gradients straight onto a device context. The
 * drawing functions keep no state between calls: each takes its pens and brushes from an Inks
 * object that lives for that call. The bevel looks are pairs of colours handed to the two-line
 * frame, and a gradient with several stops is cut into parts, each painted by the plain gradient.
 */
#include "source/winapi/paint.h"

#include <algorithm>

#include "source/winapi/inks.h"

namespace win::paint {

namespace {

void polyline(HDC dc, const POINT (&points)[3]) { Polyline(dc, points, 3); }

}  // namespace

void fill(HDC dc, const RECT& r, COLORREF colour) {
    Inks inks(dc);
    FillRect(dc, &r, inks.brush(colour));
}

void line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    Inks inks(dc);
    inks.pen(colour);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Polyline leaves out its last point, which decides the corners. The first colour stops one pixel
// short of the top right; the second ends at top - 1, so it still paints that corner. Drawn later,
// the second colour also takes the bottom left.
void frameLines(HDC dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second) {
    const POINT upper[] = {{left, bottom}, {left, top}, {right, top}};
    const POINT lower[] = {{left, bottom}, {right, bottom}, {right, top - 1}};
    Inks inks(dc);
    inks.pen(first);
    polyline(dc, upper);
    inks.pen(second);
    polyline(dc, lower);
}

void frame3D(HDC dc, int left, int top, int right, int bottom, Look look) {
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW), black = RGB(0, 0, 0);
    switch (look) {
    case Look::Raised: frameLines(dc, left, top, right, bottom, light, shadow); break;
    case Look::Sunken: frameLines(dc, left, top, right, bottom, shadow, light); break;
    case Look::RaisedDark: frameLines(dc, left, top, right, bottom, light, black); break;
    case Look::SunkenDark: frameLines(dc, left, top, right, bottom, black, light); break;
    }
}

void gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical) {
    int n = vertical ? r.bottom - r.top : r.right - r.left;
    if (n <= 0) return;
    Inks inks(dc);
    int value[3], step[3];
    const int start[3] = {GetRValue(from), GetGValue(from), GetBValue(from)};
    const int end[3] = {GetRValue(to), GetGValue(to), GetBValue(to)};
    for (int c = 0; c < 3; ++c) {
        value[c] = start[c] * 256;
        // The step is truncated towards zero, so the last band may fall just short of the end
        // colour: 0 to 255 over 100 pixels steps by 652 and ends at 64548 / 256 = 252.
        step[c] = (end[c] - start[c]) * 256 / n;
    }
    for (int i = 0; i < n; ++i) {
        // Two pixels per band: the next band overwrites the second, the last one reaches the end.
        RECT band = vertical ? RECT{r.left, r.top + i, r.right, r.top + i + 2} : RECT{r.left + i, r.top, r.left + i + 2, r.bottom};
        FillRect(dc, &band, inks.brush(RGB(value[0] / 256, value[1] / 256, value[2] / 256)));
        for (int c = 0; c < 3; ++c) value[c] += step[c];
    }
}

void bands(HDC dc, const RECT& r, std::span<const COLORREF> colours, bool vertical) {
    auto strip = [&](int first, int count) {
        const int at = (vertical ? r.top : r.left) + first;
        return vertical ? RECT{r.left, at, r.right, at + count} : RECT{at, r.top, at + count, r.bottom};
    };
    // On a window or memory context a run of bands of one colour is one fill, the same pixels;
    // a recorded page keeps a fill per band.
    Inks inks(dc);
    const int n = static_cast<int>(colours.size());
    // The step sets first to the start of the next run and next to one past it. In pixels, colours
    // A, A, B give the fills 0 to 2 and 2 to 3.
    for (int first = 0, next = 1; first < n; first = next++) {
        const COLORREF colour = colours[static_cast<size_t>(first)];
        if (inks.inPixels())
            while (next < n && colours[static_cast<size_t>(next)] == colour) ++next;
        const RECT band = strip(first, next - first);
        FillRect(dc, &band, inks.brush(colour));
    }
}

void gradientStops(HDC dc, const RECT& r, std::span<const GradientStop> stops, bool vertical) {
    const int first = vertical ? r.top : r.left, last = vertical ? r.bottom : r.right;
    // Both ends are inclusive here. From 0 to 99 the total is 100; a fraction of 0.25 gives 0 to
    // 24, and the next part starts at 25. The gradient's two-pixel last band covers the end row.
    const int total = last - first + 1;
    int start = first;
    for (size_t k = 0; k < stops.size() && start <= last; ++k) {
        int end = k + 1 == stops.size() ? last : std::min(last, start + static_cast<int>(total * stops[k].fraction) - 1);
        RECT part = vertical ? RECT{r.left, start, r.right, end} : RECT{start, r.top, end, r.bottom};
        gradient(dc, part, stops[k].from, stops[k].to, vertical);
        start = end + 1;
    }
}

}  // namespace win::paint
