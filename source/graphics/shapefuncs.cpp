// Lines, shapes and fills callable by name. A pen given as last argument is selected for the
// call and the previous one selected back; the context's current brush fills.
#include <windows.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/graphics/graphics.h"
#include "source/graphics/gdifuncs.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

namespace {

// Turns script arguments into GDI drawing calls on a device context the caller supplies. Calls
// that can report failure mostly answer a logical through this helper, the pixel functions answer
// a colour, and the rest answer nil. Pens, brushes and bitmaps needed for one call are held by
// local gdi objects, so their lifetime ends with the function. Coordinates come either as separate
// numbers or as an array, and some functions take x before y while the rectangle ones start with
// top.
Value ok(BOOL b) { return Value::logical(b != 0); }

// The old position is not asked for (nullptr). The new one stays in the context as the start of
// the next LINETO.
Value fnMoveTo(Frame& f) { return ok(MoveToEx(dcArg(f, 1), intArg(f, 2), intArg(f, 3), nullptr)); }

Value fnLineTo(Frame& f) {
    // The selection must be a named local: it lives until the return expression has drawn the
    // line.
    gdi::Selection pen(dcArg(f, 1), handleArg<HPEN>(f, 4));
    return ok(LineTo(dcArg(f, 1), intArg(f, 2), intArg(f, 3)));
}

Value fnEllipse(Frame& f) {
    gdi::Selection pen(dcArg(f, 1), handleArg<HPEN>(f, 6));
    return ok(Ellipse(dcArg(f, 1), intArg(f, 2), intArg(f, 3), intArg(f, 4), intArg(f, 5)));
}

// RECTANGLE(hDC, nTop, nLeft, nBottom, nRight, hPen)
Value fnRectangle(Frame& f) {
    gdi::Selection pen(dcArg(f, 1), handleArg<HPEN>(f, 6));
    RECT r = rectArgs(f, 2);
    // The arguments start with top but GDI wants left first: 10, 20, 110, 220 is drawn as
    // Rectangle(dc, 20, 10, 220, 110). ELLIPSE and ROUNDRECT take GDI's own order instead.
    return ok(Rectangle(dcArg(f, 1), r.left, r.top, r.right, r.bottom));
}

Value fnRoundRect(Frame& f) {
    // Arguments 6 and 7 are the width and height of the corner ellipse, which puts the pen at 8.
    gdi::Selection pen(dcArg(f, 1), handleArg<HPEN>(f, 8));
    return ok(RoundRect(dcArg(f, 1), intArg(f, 2), intArg(f, 3), intArg(f, 4), intArg(f, 5), intArg(f, 6), intArg(f, 7)));
}

// POLYPOLYGON(hDC, aPoly1, aPoly2, ...): each polygon an array of {x, y} points.
Value fnPolyPolygon(Frame& f) {
    // GDI takes all points in one flat array, with counts telling where each polygon ends: a
    // triangle and a square give 7 points and counts {3, 4}.
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (int i = 2; i <= f.count(); ++i) {
        const rt::ArrayData* poly = f.arg(i).arr();
        if (!poly || poly->items.empty()) continue;
        for (const Value& p : poly->items) {
            const rt::ArrayData* xy = p.arr();
            // A missing coordinate, or a point that is no array, reads as 0. The point is still
            // added, so the points stay in step with the count pushed below.
            auto at = [&](size_t k) { return xy && k < xy->size() ? static_cast<LONG>(xy->items[k].asInt64()) : 0; };
            points.push_back(POINT{at(0), at(1)});
        }
        counts.push_back(static_cast<INT>(poly->size()));
    }
    if (counts.empty()) return Value::logical(false);
    return ok(PolyPolygon(dcArg(f, 1), points.data(), counts.data(), static_cast<int>(counts.size())));
}

Value fnFloodFill(Frame& f) {
    HDC dc = dcArg(f, 1);
    gdi::Brush brush(f.count() >= 5 ? CreateSolidBrush(colourArg(f, 5)) : nullptr);
    // Declared after the brush, so it is destroyed before it; GDI does not delete a brush that is
    // still selected. Argument 4 is the border colour at which the fill stops.
    gdi::Selection sel(dc, brush);
    return ok(FloodFill(dc, intArg(f, 2), intArg(f, 3), colourArg(f, 4)));
}

Value fnSetPixel(Frame& f) { return Value::integer(SetPixel(dcArg(f, 1), intArg(f, 2), intArg(f, 3), colourArg(f, 4))); }
Value fnGetPixel(Frame& f) { return Value::integer(GetPixel(dcArg(f, 1), intArg(f, 2), intArg(f, 3))); }

Value fnFillRect(Frame& f) {
    RECT r{};
    HBRUSH brush = toHandle<HBRUSH>(f.arg(3));
    if (brush && rectFromArray(f.arg(2), r)) FillRect(dcArg(f, 1), &r, brush);
    return Value();
}

Value fnInvertRect(Frame& f) {
    RECT r{};
    if (rectFromArray(f.arg(2), r)) InvertRect(dcArg(f, 1), &r);
    return Value();
}

Value fnDrawFocusRect(Frame& f) {
    RECT r = rectArgs(f, 2);
    // GDI draws this rectangle by XOR, so a second call with the same numbers removes it.
    DrawFocusRect(dcArg(f, 1), &r);
    return Value();
}

// FRAMEDOT(hDC, nTop, nLeft, nBottom, nRight): bottom and right inclusive.
Value fnFrameDot(Frame& f) {
    RECT r = rectArgs(f, 2);
    // FrameRect leaves out the right and bottom edges, so each grows by one: with nRight 30 the
    // frame's last column is 30.
    ++r.right;
    ++r.bottom;
    gdi::Bitmap pattern(bitmaps::newCheckerPattern());
    gdi::Brush brush(CreatePatternBrush(pattern));
    FrameRect(dcArg(f, 1), &r, brush);
    return Value();
}

// DRAWFOCUSELLIPSE(hWnd, hDC, nInset, nPoints): black dots around the client area's ellipse.
Value fnDrawFocusEllipse(Frame& f) {
    drawFocusEllipse(toHwnd(f.arg(1)), dcArg(f, 2), intArg(f, 3), intArg(f, 4));
    return Value();
}

}  // namespace

void drawFocusEllipse(HWND w, HDC dc, int inset, int points) {
    RECT c{};
    GetClientRect(w, &c);
    // A client area of 200 x 100 with inset 4 gives centre (99, 49) and radii 98 and 48.
    const double cx = c.right * 0.5 - 1, cy = c.bottom * 0.5 - 1;
    const double rx = (c.right - inset) * 0.5, ry = (c.bottom - inset) * 0.5;
    for (int i = 0; i < points; ++i) {
        // Angle 0 is the bottom of the ellipse, since sine drives x and cosine y; the dots then
        // run towards the right. In the 200 x 100 example the first is (99, 97), and a quarter
        // turn gives (197, 49). With no points the loop does not run, so nothing is divided by
        // zero.
        const double a = 2 * std::numbers::pi * i / points;
        SetPixel(dc, static_cast<int>(cx + std::sin(a) * rx), static_cast<int>(cy + std::cos(a) * ry), RGB(0, 0, 0));
    }
}

void registerShapeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MOVETO", fnMoveTo}, {"LINETO", fnLineTo}, {"ELLIPSE", fnEllipse}, {"RECTANGLE", fnRectangle},
        {"ROUNDRECT", fnRoundRect}, {"POLYPOLYGON", fnPolyPolygon}, {"FLOODFILL", fnFloodFill},
        {"SETPIXEL", fnSetPixel}, {"GETPIXEL", fnGetPixel}, {"FILLRECT", fnFillRect}, {"INVERTRECT", fnInvertRect},
        {"DRAWFOCUSRECT", fnDrawFocusRect}, {"FRAMEDOT", fnFrameDot}, {"DRAWFOCUSELLIPSE", fnDrawFocusEllipse},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
