// TBitmap's painting, double-buffered: the parent's brush behind, the picture stretched, zoomed
// or at its own size at (nY, nX), alpha-blended or with its top-left colour left out, then the
// user's paint block.
#include <windows.h>

#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tbitmap.h"
#include "source/controls/tbitmapdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/tbrushdata.h"
#include "source/handles.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/gdi.h"
#include "source/winapi/palette.h"

namespace win {

namespace {
namespace tbitmap_paint_local {

const rt::Selector kLoadBmp("LoadBMP"), kNAlphaLevel("nAlphaLevel");

// Where the picture lands, in the control's client pixels; x and y go below 0 once the picture is
// scrolled.
struct Placement {
    int x, y, width, height;
};

// GetPixel reads a device context, so the bitmap is selected into a memory one first. As pick is
// declared after dc, it is destroyed before it.
COLORREF topLeftColour(HBITMAP bitmap) {
    gdi::DeviceContext dc = gdi::DeviceContext::compatibleWith(nullptr);
    gdi::Selection pick(dc, bitmap);
    return GetPixel(dc, 0, 0);
}

// Blends a copy already stretched to the target size, so the control's own bitmap stays as it is.
// The copy belongs to this function and is deleted once drawn.
void drawAlpha(HDC dc, const Value& s, const Placement& p) {
    const Value copy = handleValue(bitmaps::stretched(toHandle<HBITMAP>(getData(s, BitmapData::hBitmap)), p.width, p.height, false));
    paintAlphaBitmap(dc, p.x, p.y, toHandle<HBITMAP>(copy), static_cast<int>(kNAlphaLevel(s).asInt64()));
    deleteGdiObject(copy);
}

void drawTransparent(HDC dc, const Value& s, const Placement& p) {
    HBITMAP bitmap = toHandle<HBITMAP>(getData(s, BitmapData::hBitmap));
    SIZE size = pictureSize(s);
    COLORREF clear = topLeftColour(bitmap);
    // The old background colour is put back below because drawing on this dc goes on after the
    // picture.
    COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    bitmaps::drawTransparent(dc, bitmap, size, clear, p.x, p.y, p.width, p.height);
    SetBkColor(dc, back);
}

void drawPlain(HDC dc, const Value& s, const Placement& p) {
    const Value pane = getData(s, WindowData::nClrPane);
    // The row comes before the column here, unlike in the other two draw calls.
    palBitmapDraw(dc, p.y, p.x, toHandle<HBITMAP>(getData(s, BitmapData::hBitmap)), toHandle<HPALETTE>(getData(s, BitmapData::hPalette)),
                  SIZE{p.width, p.height}, 0, false, static_cast<COLORREF>(pane.asInt64()));
}

void drawPicture(HDC dc, const Value& s, const RECT& client) {
    SIZE size = pictureSize(s);
    // The names are crossed: nY is the horizontal offset and nX the vertical one. With nX = -40
    // and nY = -10 the picture starts at x = -10, y = -40.
    Placement p{static_cast<int>(getData(s, BitmapData::nY).asInt64()), static_cast<int>(getData(s, BitmapData::nX).asInt64()),
                0, 0};
    double zoom = getData(s, BitmapData::nZoom).asDouble();
    // Stretching is tested first, so nZoom has no effect while it is on.
    if (getData(s, BitmapData::lStretch).asLogical()) {
        p.width = client.right;
        p.height = client.bottom;
    } else if (zoom > 0) {
        // The cast drops the fraction: 101 pixels at zoom 0.5 give 50.
        p.width = static_cast<int>(size.cx * zoom);
        p.height = static_cast<int>(size.cy * zoom);
    } else {
        // A zoom of 0 or less draws no picture; the background stays.
        return;
    }
    // Alpha wins over lTransparent, but with the program-wide switch off such a picture is drawn
    // by one of the other two ways.
    bool alpha = getData(s, BitmapData::lHasAlpha).asLogical() && coreState().alpha;
    if (alpha) drawAlpha(dc, s, p);
    else if (getData(s, ControlData::lTransparent).asLogical()) drawTransparent(dc, s, p);
    else drawPlain(dc, s, p);
}

// Themed and transparent, with a brush without picture: a dialog draws its themed background
// behind the control, another parent its brush. Otherwise the parent's brush (its pattern
// aligned to the parent), else the control's own.
void paintBackground(HDC dc, const Value& s, const RECT& client) {
    const Value parent = getData(s, WindowData::oWnd), ownBrush = getData(s, WindowData::oBrush);
    const bool brushPicture = ownBrush.isObject() && getData(ownBrush, BrushData::hBitmap).asInt64();
    const bool themedBehind = getData(s, ControlData::lTransparent).asLogical() && !brushPicture && programThemed();
    if (themedBehind && parent.isObject() && rt::isKindOf(parent, "TDIALOG")) {
        drawParentBack(toHwnd(getData(s, WindowData::hWnd)), dc);
        return;
    }
    Value brush = sendIf(getData(parent, WindowData::oBrush), sel::hBrush);
    // The control's own brush is only a fallback, and is not used when the themed background
    // should show through.
    if (!brush.asInt64() && !themedBehind) brush = sendIf(ownBrush, sel::hBrush);
    if (!brush.asInt64()) return;
    // The origin must be set before FillRect. For a control at left 30, top 20 it is (-30, -20),
    // so the control's first pixel takes the pattern's pixel (30, 20) and joins the parent's
    // without a seam.
    SetBrushOrgEx(dc, -static_cast<int>(getData(s, WindowData::nLeft).asInt64()),
                  -static_cast<int>(getData(s, WindowData::nTop).asInt64()), nullptr);
    FillRect(dc, &client, toHandle<HBRUSH>(brush));
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    return paintBuffered(s, [&](HDC dc, const RECT& client) {
        paintBackground(dc, s, client);
        // The file is loaded on the first paint that finds no bitmap; while hBitmap stays 0, every
        // later paint tries again.
        if (!getData(s, BitmapData::hBitmap).asInt64() && !getData(s, BitmapData::cBmpFile).str().empty())
            kLoadBmp(s, {getData(s, BitmapData::cBmpFile)});
        // The handle is read afresh, since LoadBMP may just have set it.
        if (getData(s, BitmapData::hBitmap).asInt64()) drawPicture(dc, s, client);
    });
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }

}  // namespace tbitmap_paint_local
}  // namespace

void addBitmapPaintMethods(rt::ClassBuilder& b) { b.method("Paint", tbitmap_paint_local::mPaint).method("Display", tbitmap_paint_local::mDisplay); }

}  // namespace win
