// TXBrowse's backgrounds: SetBackground makes the browse transparent over a gradient or an
// image (tiled, or resized to the data area by nBckMode), or opaque again; MakeBrush builds
// the pattern brush the painting fills the data area with.
//
// Ownership: the browse owns the image it was given as a copy (hBckBitmap) and one TBrush
// (oBckBrush) whose pattern bitmap is its own copy; each is released when replaced and when
// the browse is destroyed. A transparent browse without a brush of its own shows its
// parent's brush.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/lib/values.h"
#include "source/browses/txbrowse.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/graphics/tbrush.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/gdifuncs.h"
#include "source/base/resources.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_background_local {

const rt::Selector kEnd("End"), kHBitmap("hBitmap");

using rt::lib::call;

void dropBrush(const Value& s) {
    kEnd.sendIf(wsel::oBckBrush(s));
    put(wsel::set_oBckBrush, s, Value());
}

void dropImage(const Value& s) {
    if (const Value h = wsel::hBckBitmap(s); h.asInt64()) deleteGdiObject(h);
    put(wsel::set_hBckBitmap, s, Value());
}

// A brush over a bitmap the brush then owns.
Value brushOver(const Value& bitmap) {
    if (!bitmap.asInt64()) return Value();
    return brush::make({Value(), Value(), Value(), Value(), bitmap});
}

// The gradient's stops {{fraction, from, to}, ...} as the painting takes them.
std::vector<paint::GradientStop> stopsOf(const Value& stops) {
    std::vector<paint::GradientStop> out;
    for (const Value& st : stops.isArray() ? stops.arr()->items : std::vector<Value>{}) {
        const rt::ArrayData* a = st.arr();
        if (!a || a->size() < 3) continue;
        out.push_back({a->items[0].asDouble(), static_cast<COLORREF>(a->items[1].asInt64()), static_cast<COLORREF>(a->items[2].asInt64())});
    }
    return out;
}

// A bitmap one pixel wide and as high as the data area (vertical), or the other way round,
// painted with the gradient.
Value gradientBitmap(const Value& s, const RECT& area) {
    const bool vertical = lOf(wsel::lBckVert, s);
    const int w = vertical ? 1 : std::max<int>(1, area.right - area.left), h = vertical ? std::max<int>(1, area.bottom - area.top) : 1;
    gdi::WindowContext screen(nullptr);
    const Value bitmap = handleValue(CreateCompatibleBitmap(screen, w, h));
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(screen);
    gdi::Selection keep(mem, toHandle<HBITMAP>(bitmap));
    const auto stops = stopsOf(wsel::aBckGrad(s));
    paint::gradientStops(mem, RECT{0, 0, w, h}, stops, vertical);
    return bitmap;
}

// The image given: a file (".bmp" read as a bitmap, other formats through the image
// library), a resource name, a bitmap handle or an object's bitmap; always a copy of ours.
Value imageOf(const Value& back) {
    if (back.isString()) {
        const std::string name = back.str();
        if (name.find('.') == std::string::npos) return loadBitmap(resourceModule(), back);
        std::string ext = name.substr(name.find_last_of('.'));
        if (rt::upperName(ext) == ".BMP") return handleValue(readBitmapFile(nullptr, name));
        HBITMAP loaded = loadImageFile(name);
        return loaded ? handleValue(loaded) : Value();
    }
    Value handle = back.isObject() ? kHBitmap.sendIf(back) : back;
    if (!handle.asInt64()) return Value();
    return handleValue(resizeBitmap(toHandle<HBITMAP>(handle), 0, 0, 0));
}

}  // namespace txbrowse_background_local
}  // namespace

RECT dataRect(const Value& s) {
    const Bands b = bandsOf(s);
    return RECT{static_cast<LONG>(b.selector ? kRecordSelector - 1 : 0), static_cast<LONG>(b.header), static_cast<LONG>(b.width),
                static_cast<LONG>(b.height - b.footer)};
}

HBRUSH backgroundBrush(const Value& s, POINT& origin) {
    origin = POINT{0, 0};
    if (!getData(s, ControlData::lTransparent).asLogical()) return nullptr;
    if (const Value own = wsel::oBckBrush(s); own.isObject()) {
        const RECT area = dataRect(s);
        origin = POINT{area.left, area.top};
        return toHandle<HBRUSH>(getData(own, BrushData::hBrush));
    }
    // The parent's brush, aligned to where the browse lies on it.
    const Value parent = getData(s, WindowData::oWnd);
    const Value brush = parent.isObject() ? getData(parent, WindowData::oBrush) : Value();
    if (!brush.isObject()) return nullptr;
    POINT at{0, 0};
    MapWindowPoints(windowOf(s), windowOf(parent), &at, 1);
    origin = POINT{-at.x, -at.y};
    return toHandle<HBRUSH>(getData(brush, BrushData::hBrush));
}

void makeBrush(const Value& s) {
    using namespace txbrowse_background_local;
    if (!getData(s, ControlData::lTransparent).asLogical()) return;
    dropBrush(s);
    const RECT area = dataRect(s);
    Value bitmap;
    if (wsel::aBckGrad(s).isArray()) {
        if (windowOf(s)) bitmap = gradientBitmap(s, area);
    } else if (const Value image = wsel::hBckBitmap(s); image.asInt64()) {
        const int64_t mode = nOf(wsel::nBckMode, s);
        bitmap = handleValue(mode == 0 || !windowOf(s)
                                 ? resizeBitmap(toHandle<HBITMAP>(image), 0, 0, 0)
                                 : resizeBitmap(toHandle<HBITMAP>(image), area.right - area.left, area.bottom - area.top, static_cast<int>(mode)));
    }
    put(wsel::set_oBckBrush, s, brushOver(bitmap));
    repaint(s);
}

COLORREF contrastColour(HDC dc, int left, int top, int width, int height, COLORREF colour) {
    auto luminance = [](COLORREF c) { return 0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c); };
    const int y = top + height / 2;
    double sum = 0;
    int n = 0;
    for (int x = left + 10; x <= left + width; x += 10) {
        const COLORREF px = GetPixel(dc, x, y);
        if (px == CLR_INVALID) continue;
        sum += luminance(px);
        ++n;
    }
    if (n == 0) return colour;
    const double average = sum / n;
    if (std::abs(average - luminance(colour)) >= 150) return colour;
    return average < 150 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void releaseBackground(const Value& s) {
    using namespace txbrowse_background_local;
    dropBrush(s);
    dropImage(s);
}

namespace {
namespace txbrowse_background_local {

// SetBackground(uBack, xMode)
Value mSetBackground(Frame& f) {
    const Value& s = f.self();
    const Value back = f.arg(1), mode = f.arg(2);
    if (back.isNil() && mode.isNil()) {
        setData(s, ControlData::lTransparent, flag(false));
        releaseBackground(s);
        put(wsel::set_aBckGrad, s, Value());
        repaint(s);
        return Value();
    }
    setData(s, ControlData::lTransparent, flag(true));
    if (mode.isLogical()) put(wsel::set_lBckVert, s, mode);
    else if (mode.isNumber()) put(wsel::set_nBckMode, s, mode);
    if (back.isArray()) {
        dropImage(s);
        put(wsel::set_aBckGrad, s, back);
    } else if (!back.isNil()) {
        dropImage(s);
        put(wsel::set_aBckGrad, s, Value());
        put(wsel::set_hBckBitmap, s, imageOf(back));
    }
    makeBrush(s);
    return Value();
}

Value mMakeBrush(Frame& f) {
    makeBrush(f.self());
    return Value();
}

}  // namespace txbrowse_background_local
}  // namespace

void addBackgroundMethods(rt::ClassBuilder& b) {
    using namespace txbrowse_background_local;
    b.method("SetBackground", mSetBackground).method("_cBmpAdjBrush", mSetBackground).method("MakeBrush", mMakeBrush);
}

}  // namespace win::xbrowse
