// TWindow's device context and drawing: the context taken once and counted (GetDC/ReleaseDC),
// double buffering, texts, bitmaps, frames, lines and shapes, printing and the window's image
// written as a bitmap file. Each drawing method takes and gives back the context itself, so it
// works both inside a paint (the paint's context) and outside it (the window's own).
#include <windows.h>

#include "runtime/lib/files.h"
#include "source/base/gdiargs.h"
#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "source/winapi/wintext.h"
#include "source/base/resources.h"
#include "source/graphics/gdifuncs.h"
#include "source/core/messageloop.h"
#include "source/core/printhooks.h"
#include "source/graphics/bitmaps.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace twindow_draw_local {
const rt::Selector kPrint("Print");

// A printer's output goes to its page context (hDCOut): the page being recorded or printed.
const rt::Selector kGetDC("GetDC"), kReleaseDC("ReleaseDC"), kHBitmap("hBitmap"), kHPalette("hPalette"),
    kHDCPrinter("hDCOut");

int intIn(const Value& v) { return static_cast<int>(v.asInt64()); }
// A colour given as a number, else `fallback`.
COLORREF colourIn(const Value& v, COLORREF fallback) { return v.isNumber() ? static_cast<COLORREF>(v.asInt64()) : fallback; }

Value mGetDC(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (toHandle<HDC>(getData(s, WindowData::hDC)) == nullptr) {
        auto dc = std::make_unique<gdi::DeviceContext>(gdi::DeviceContext::ofWindow(h));
        setData(s, WindowData::hDC, handleValue(dc->get()));
        coreState().heldContexts[h] = std::move(dc);
    }
    setData(s, WindowData::nPaintCount, num(getData(s, WindowData::nPaintCount).asInt64() + 1));
    return getData(s, WindowData::hDC);
}

Value mReleaseDC(Frame& f) {
    const Value& s = f.self();
    int64_t count = getData(s, WindowData::nPaintCount).asInt64() - 1;
    setData(s, WindowData::nPaintCount, num(count < 0 ? 0 : count));
    if (count <= 0) {
        coreState().heldContexts.erase(windowOf(s));
        setData(s, WindowData::hDC, Value());
    }
    return Value();
}

// The context of a drawing method, given back when the method ends.
class Drawing {
public:
    explicit Drawing(const Value& s) : s_(s), dc_(toHandle<HDC>(kGetDC(s))) {}
    ~Drawing() { kReleaseDC(s_); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    HDC dc() const { return dc_; }
    Value dcValue() const { return handleValue(dc_); }

private:
    Value s_;
    HDC dc_;
};

Value mDispBegin(Frame& f) {
    const Value& s = f.self();
    Value disp = beginBufferedPaint(getData(s, WindowData::hWnd), getData(s, WindowData::hDC));
    if (const rt::ArrayData* a = disp.arr(); a && a->size() >= 3) setData(s, WindowData::hDC, a->items[2]);
    return disp;
}

Value mDispEnd(Frame& f) {
    setData(f.self(), WindowData::hDC, endBufferedPaint(f.arg(1)));
    return Value();
}

// Colours of a text: the window's unless given; a colour text ("W+/B") gives both.
std::pair<Value, Value> textColours(const Value& s, const Value& fore, const Value& back) {
    if (fore.isString())
        return {Value::integer(foreColourOf(fore.str())), Value::integer(backColourOf(fore.str()))};
    return {fore.isNil() ? getData(s, WindowData::nClrText) : fore, back.isNil() ? getData(s, WindowData::nClrPane) : back};
}

// Say(nRow, nCol, cText, nClrFore, nClrBack, oFont, lPixel, lTransparent, nAlign)
Value mSay(Frame& f) {
    const Value& s = f.self();
    auto [fore, back] = textColours(s, f.arg(4), f.arg(5));
    Value font = f.arg(6).isObject() ? f.arg(6) : getData(s, WindowData::oFont);
    SayLook look;
    look.ink = colourIn(fore, RGB(0, 0, 0));
    look.pane = colourIn(back, RGB(255, 255, 255));
    look.font = toHandle<HFONT>(sendIf(font, sel::hFont));
    look.pixels = rt::lib::boolOr(f, 7, false);
    look.transparent = rt::lib::boolOr(f, 8, false);
    if (f.arg(9).isNumber()) look.align = static_cast<UINT>(f.arg(9).asInt64());
    Drawing d(s);
    say(windowOf(s), d.dc(), intIn(f.arg(1)), intIn(f.arg(2)), rt::lib::textOr(f, 3), look);
    return Value();
}

// SayRect(nRow, nCol, cText, nClrFore = 0, nClrBack = 16777215, nWidth)
Value mSayRect(Frame& f) {
    const Value& s = f.self();
    Drawing d(s);
    sayInLine(windowOf(s), d.dc(), intIn(f.arg(1)), intIn(f.arg(2)), rt::lib::textOr(f, 3), colourIn(f.arg(4), RGB(0, 0, 0)),
              colourIn(f.arg(5), RGB(255, 255, 255)), intIn(f.arg(6)));
    return Value();
}

// SayBitmap(nRow, nCol, xBitmap, nWidth, nHeight): a TBitmap, or a bitmap file or resource name
// loaded for the drawing and deleted after it.
Value mSayBitmap(Frame& f) {
    const Value& s = f.self();
    Value bitmap = f.arg(3), palette = num(0);
    bool loaded = false;
    if (bitmap.isObject()) {
        palette = kHPalette.sendIf(bitmap);
        bitmap = kHBitmap.sendIf(bitmap);
    } else if (bitmap.isString()) {
        bitmap = rt::lib::fileExists(f.arg(3).str())
                     ? handleValue(readBitmapFile(nullptr, f.arg(3).str()))
                     : loadBitmap(resourceModule(), f.arg(3));
        loaded = true;
    }
    if (!bitmap.asInt64()) return Value();
    {
        Drawing d(s);
        palBitmapDraw(d.dc(), intIn(f.arg(1)), intIn(f.arg(2)), toHandle<HBITMAP>(bitmap), toHandle<HPALETTE>(palette),
                      SIZE{intIn(f.arg(4)), intIn(f.arg(5))}, 0, false,
                      static_cast<COLORREF>(getData(s, WindowData::nClrPane).asInt64()));
    }
    if (loaded) deleteGdiObject(bitmap);
    return Value();
}

// Box(nTop, nLeft, nBottom, nRight): a one-pixel black frame.
Value mBox(Frame& f) {
    Drawing d(f.self());
    paint::frameLines(d.dc(), intIn(f.arg(2)), intIn(f.arg(1)), intIn(f.arg(4)), intIn(f.arg(3)), RGB(0, 0, 0), RGB(0, 0, 0));
    return Value();
}

// Line(nTop, nLeft, nBottom, nRight): from (nLeft, nTop) to (nRight, nBottom).
Value mLine(Frame& f) {
    Drawing d(f.self());
    MoveToEx(d.dc(), args::intArg(f, 2), args::intArg(f, 1), nullptr);
    LineTo(d.dc(), args::intArg(f, 4), args::intArg(f, 3));
    return Value();
}

// Circle(nRow, nCol, nSize): the ellipse in the square of nSize pixels at (nCol, nRow).
Value mCircle(Frame& f) {
    Drawing d(f.self());
    Ellipse(d.dc(), args::intArg(f, 2), args::intArg(f, 1), args::intArg(f, 2) + args::intArg(f, 3), args::intArg(f, 1) + args::intArg(f, 3));
    return Value();
}

// FloodFill(nRow, nCol, nBorderColor): the area up to that colour, with the context's brush.
Value mFloodFill(Frame& f) {
    Drawing d(f.self());
    return flag(FloodFill(d.dc(), args::intArg(f, 2), args::intArg(f, 1), static_cast<COLORREF>(f.arg(3).asInt64())) != 0);
}

// SetPixel(nX, nY, nColor)
Value mSetPixel(Frame& f) {
    Drawing d(f.self());
    return num(static_cast<int64_t>(SetPixel(d.dc(), args::intArg(f, 1), args::intArg(f, 2), static_cast<COLORREF>(f.arg(3).asInt64()))));
}

Value deviceCaps(const Value& s, int index) {
    Drawing d(s);
    return num(GetDeviceCaps(d.dc(), index));
}

Value mNVertRes(Frame& f) { return deviceCaps(f.self(), VERTRES); }
Value mNHorzRes(Frame& f) { return deviceCaps(f.self(), HORZRES); }

// GetWidth(cText, oFont): the text's width in pixels with the font (the window's by default).
Value mGetWidth(Frame& f) {
    const Value& s = f.self();
    Value font = f.arg(2).isObject() ? f.arg(2) : getData(s, WindowData::oFont);
    std::wstring text = wideFromAnsi(f.arg(1).isString() ? f.arg(1).str() : std::string());
    Drawing d(s);
    gdi::Selection keep(d.dc(), toHandle<HFONT>(sendIf(font, sel::hFont)));
    SIZE size{};
    GetTextExtentPoint32W(d.dc(), text.c_str(), static_cast<int>(text.size()), &size);
    return num(size.cx);
}

// nGetChrHeight(): the height of the window's font, kept in nChrHeight.
Value mNGetChrHeight(Frame& f) {
    const Value& s = f.self();
    Drawing d(s);
    gdi::Selection keep(d.dc(), toHandle<HFONT>(sendIf(getData(s, WindowData::oFont), sel::hFont)));
    TEXTMETRICW tm{};
    GetTextMetricsW(d.dc(), &tm);
    setData(s, WindowData::nChrHeight, num(tm.tmHeight));
    return num(tm.tmHeight);
}

Value mRefresh(Frame& f) {
    InvalidateRect(windowOf(f.self()), nullptr, rt::lib::boolOr(f, 1, true));
    return Value();
}

// Print(oPrn, nRow = 0, nCol = 0, nScale = 4): the client area on a printer page; without a
// printer a job of its own, named after the window's text, started and ended here.
Value mPrint(Frame& f) {
    const Value& s = f.self();
    if (isBlockData(s, WindowData::bPrint)) return evalIfBlock(s, WindowData::bPrint, {s});
    Value printer = f.arg(1);
    bool own = !printer.isObject();
    if (own) {
        printer = printJobHooks().begin(windowText(windowOf(s)), false);
        printJobHooks().beginPage();
        sysRefresh();
    }
    printWindow(windowOf(s), toHandle<HDC>(kHDCPrinter.sendIf(printer)), intIn(rt::lib::valueOr(f, 2, num(0))),
                intIn(rt::lib::valueOr(f, 3, num(0))), intIn(rt::lib::valueOr(f, 4, num(4))));
    if (own) {
        printJobHooks().endPage();
        printJobHooks().end();
    }
    return Value();
}

// HardCopy(nScale, lUser = true): a job named after the caption, with the printer dialog when
// lUser, holding the window's page.
Value mHardCopy(Frame& f) {
    const Value& s = f.self();
    Value printer = printJobHooks().begin(windowText(windowOf(s)), rt::lib::boolOr(f, 2, true));
    printJobHooks().beginPage();
    InvalidateRect(windowOf(s), nullptr, TRUE);
    UpdateWindow(windowOf(s));
    sysRefresh();
    kPrint(s, {printer, num(0), num(0), f.arg(1)});
    printJobHooks().endPage();
    printJobHooks().end();
    return Value();
}

// SaveToBmp(cFile): the whole window's image, as the screen shows it, written as a .bmp file;
// answers whether the file was written (not merely whether a file of that name exists).
Value mSaveToBmp(Frame& f) {
    HWND h = windowOf(f.self());
    RECT r{};
    if (!h || !f.arg(1).isString() || !GetWindowRect(h, &r)) return flag(false);
    int width = r.right - r.left, height = r.bottom - r.top;
    gdi::WindowContext screen(nullptr);
    gdi::DeviceContext memory = gdi::DeviceContext::compatibleWith(screen);
    gdi::Bitmap image(CreateCompatibleBitmap(screen, width, height));
    if (!image) return flag(false);
    {
        gdi::Selection into(memory, image);
        BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    }
    HGLOBAL dib = dibFromBitmap(image.get(), nullptr);
    if (!dib) return flag(false);
    const bool written = writeDibFile(f.arg(1).str(), dib);
    GlobalFree(dib);
    return flag(written);
}

}  // namespace twindow_draw_local
}  // namespace

bool fillWithBrush(const Value& self, HDC dc) {
    Value brush = sendIf(getData(self, WindowData::oBrush), sel::hBrush);
    if (!brush.asInt64()) return false;
    RECT r{};
    GetClientRect(windowOf(self), &r);
    FillRect(dc, &r, toHandle<HBRUSH>(brush));
    return true;
}

void addWindowDrawMethods(rt::ClassBuilder& b) {
    using namespace twindow_draw_local;
    b.method("GetDC", mGetDC).method("ReleaseDC", mReleaseDC).method("DispBegin", mDispBegin).method("DispEnd", mDispEnd);
    b.method("Say", mSay).method("SayRect", mSayRect).method("SayBitmap", mSayBitmap).method("Box", mBox);
    b.method("Line", mLine).method("Circle", mCircle).method("FloodFill", mFloodFill).method("SetPixel", mSetPixel);
    b.method("nVertRes", mNVertRes).method("nHorzRes", mNHorzRes).method("GetWidth", mGetWidth);
    b.method("nGetChrHeight", mNGetChrHeight).method("Refresh", mRefresh).method("Print", mPrint);
    b.method("HardCopy", mHardCopy).method("SaveToBmp", mSaveToBmp);
}

}  // namespace win
