// Gradients, 3D boxes and frames callable by name: the decorations the controls and bars draw
// around and behind themselves.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/base/restrack.h"
#include "source/winapi/paint.h"
#include "source/winapi/theme.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::boolOr;
using namespace args;

namespace {

// GRADIENT(hDC, aRect, nClrFrom, nClrTo, lVertical)
Value fnGradient(Frame& f) {
    RECT r{};
    if (rectFromArray(f.arg(2), r)) paint::gradient(dcArg(f, 1), r, colourArg(f, 3), colourArg(f, 4), boolOr(f, 5, true));
    return Value();
}

// Stops {fraction, colour from, colour to}, in order.
std::vector<paint::GradientStop> stopsOf(const Value& v) {
    std::vector<paint::GradientStop> stops;
    if (const rt::ArrayData* a = v.arr())
        for (const Value& item : a->items) {
            const rt::ArrayData* s = item.arr();
            auto at = [&](size_t i) { return s && i < s->size() ? s->items[i] : Value(); };
            stops.push_back({at(0).asDouble(), static_cast<COLORREF>(at(1).asInt64()), static_cast<COLORREF>(at(2).asInt64())});
        }
    return stops;
}

// GRADIENTFILL(hDC, nTop, nLeft, nBottom, nRight, aStops, lVertical)
Value fnGradientFill(Frame& f) {
    fillGradient(dcArg(f, 1), rectArgs(f, 2), f.arg(6), boolOr(f, 7, true));
    return Value();
}

// GRADIENTBRUSH(, nTop, nLeft, nWidth, nHeight, aStops, lVertical): a pattern brush of the
// stops painted over a nWidth x nHeight bitmap.
Value fnGradientBrush(Frame& f) {
    const int width = intArg(f, 4), height = intArg(f, 5);
    gdi::WindowContext desktop(GetDesktopWindow());
    gdi::Bitmap bmp(CreateCompatibleBitmap(desktop, width, height));
    {
        gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(desktop);
        gdi::Selection sel(mem, bmp);
        paint::gradientStops(mem, RECT{intArg(f, 3), intArg(f, 2), width, height}, stopsOf(f.arg(6)), boolOr(f, 7, true));
    }
    Value brush = handleValue(CreatePatternBrush(bmp));
    trackResource(brush.asHandle(), "BRUSH");
    return brush;
}

// One shade step of every component, kept within 0..255.
COLORREF shaded(COLORREF c, bool up) {
    auto move = [&](int v) { return std::clamp(v + (up ? 1 : -1), 0, 255); };
    return RGB(move(GetRValue(c)), move(GetGValue(c)), move(GetBValue(c)));
}

// PAINTDEGRADE(hWnd, nRGB, nStep, lSolid, lUp, lMirror): bands of nStep pixels down the client
// area, each one shade further; a step below 1 is taken as 1.
Value fnPaintDegrade(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    RECT c{};
    GetClientRect(w, &c);
    gdi::WindowContext dc(w);
    COLORREF colour = colourArg(f, 2);
    if (boolOr(f, 4, false)) {
        paint::fill(dc, c, colour);
        return Value();
    }
    const int step = std::max(1, intArg(f, 3));
    int bands = (c.bottom - c.top) / step;
    if (bands % 2) --bands;
    bool up = boolOr(f, 5, false);
    const bool mirror = boolOr(f, 6, false);
    for (int i = 0; i <= bands; ++i) {
        paint::fill(dc, RECT{c.left, c.top + i * step, c.right, c.top + (i + 1) * step}, colour);
        if (mirror && i == bands / 2) up = !up;
        colour = shaded(colour, up);
    }
    return Value();
}

// WNDBOX family: (hDC, nTop, nLeft, nBottom, nRight) inclusive.
void boxLines(const Frame& f, COLORREF first, COLORREF second) {
    RECT r = rectArgs(f, 2);
    paint::frameLines(dcArg(f, 1), r.left, r.top, r.right, r.bottom, first, second);
}

void box3D(const Frame& f, paint::Look look) {
    RECT r = rectArgs(f, 2);
    paint::frame3D(dcArg(f, 1), r.left, r.top, r.right, r.bottom, look);
}

Value fnWndBox(Frame& f) {
    boxLines(f, RGB(0, 0, 0), RGB(0, 0, 0));
    return Value();
}

Value fnWndBox2007(Frame& f) {
    boxLines(f, colourArg(f, 6), colourArg(f, 6));
    return Value();
}

Value fnWndBoxIn(Frame& f) {
    box3D(f, paint::Look::Sunken);
    return Value();
}

Value fnWndBoxRaised(Frame& f) {
    box3D(f, paint::Look::Raised);
    return Value();
}

// A raised frame around the client area, right and bottom one pixel inside.
void raisedClientFrame(HWND w, HDC dc) {
    RECT c{};
    GetClientRect(w, &c);
    paint::frame3D(dc, c.left, c.top, c.right - 1, c.bottom - 1, paint::Look::Raised);
}

Value fnWndRaised(Frame& f) {
    HWND w = toHwnd(f.arg(1));
    gdi::DeviceContext dc = contextFor(w, dcArg(f, 2));
    raisedClientFrame(w, dc);
    return Value();
}

// ROUNDBOX(hDC, nLeft, nTop, nRight, nBottom, nWidth, nHeight, nRGB, nPenWidth)
Value fnRoundBox(Frame& f) {
    HDC dc = dcArg(f, 1);
    gdi::Pen pen(CreatePen(PS_SOLID, f.count() >= 9 ? intArg(f, 9) : 1, colourArg(f, 8)));
    gdi::Selection sp(dc, pen), sb(dc, GetStockObject(NULL_BRUSH));
    return Value::logical(RoundRect(dc, intArg(f, 2), intArg(f, 3), intArg(f, 4), intArg(f, 5), intArg(f, 6), intArg(f, 7)) != 0);
}

bool inMaximisedMdiChild(HWND w) {
    HWND parent = GetParent(w);
    return parent && (GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_MDICHILD) && IsZoomed(parent);
}

// BARPAINT(hWnd, hDC): the frame of a button bar and its gripper.
Value fnBarPaint(Frame& f) {
    paintBarFace(toHwnd(f.arg(1)), dcArg(f, 2));
    return Value();
}

}  // namespace

void fillGradient(HDC dc, const RECT& r, const Value& stops, bool vertical) { paint::gradientStops(dc, r, stopsOf(stops), vertical); }

void paintBarFace(HWND w, HDC given) {
    gdi::DeviceContext dc = contextFor(w, given);
    RECT c{};
    GetClientRect(w, &c);
    if (!inMaximisedMdiChild(w)) paint::line(dc, c.left, c.top, c.right, c.top, GetSysColor(COLOR_BTNSHADOW));
    raisedClientFrame(w, dc);
    const bool wide = c.right - c.left > c.bottom - c.top;
    if (programThemed()) {
        theme::Theme rebar(w, L"Rebar");
        if (wide) rebar.background(dc, 2, 0, RECT{c.left, c.top + 2, c.left + 10, c.bottom - 2});
        else rebar.background(dc, 1, 0, RECT{c.left + 2, c.top, c.right - 3, c.top + 10});
        return;
    }
    for (int first : {0, 3}) {
        if (wide) paint::frame3D(dc, 4 + first, c.top + 2, 6 + first, c.bottom - 2, paint::Look::Raised);
        else paint::frame3D(dc, c.left + 2, 2 + first, c.right - 2, 4 + first, paint::Look::Raised);
    }
}

void registerGradientFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GRADIENT", fnGradient}, {"GRADIENTFILL", fnGradientFill}, {"GRADIENTBRUSH", fnGradientBrush},
        {"PAINTDEGRADE", fnPaintDegrade}, {"WNDBOX", fnWndBox}, {"WNDBOX2007", fnWndBox2007}, {"WNDBOXIN", fnWndBoxIn},
        {"WNDBOXRAISED", fnWndBoxRaised}, {"WNDRAISED", fnWndRaised}, {"ROUNDBOX", fnRoundBox}, {"BARPAINT", fnBarPaint},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
