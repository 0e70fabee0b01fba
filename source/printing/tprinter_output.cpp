// TPrinter's output on hDCOut (texts, bitmaps, images, lines, boxes, imported metafiles), its
// measures on hDC (answered by the printer layer for our own printers), the unit conversions
// (zeros without a context) and the mapping modes.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "source/base/gdiargs.h"
#include "source/base/prelude.h"
#include "source/base/resources.h"
#include "source/controls/tbitmapdata.h"
#include "source/graphics/tbrushdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinter_parts.h"
#include "source/printing/tprinterdata.h"
#include "source/printing/printerlayer.h"
#include "source/winapi/dib.h"
#include "source/winapi/gdi.h"
#include "source/winapi/printing.h"
#include "source/graphics/tfont.h"
#include "source/graphics/gdifuncs.h"

namespace win::printer {

namespace {
namespace tprinter_output_local {

namespace pr = printing;
using D = PrinterData;

HDC dcOf(Frame& f) { return contextOf(f.self()); }
HDC outOf(Frame& f) { return outputOf(f.self()); }
int caps(Frame& f, int index) {
    HDC dc = dcOf(f);
    return dc ? pr::deviceCaps(dc, index) : 0;
}

// The current font, made on demand ("COURIER", height -12, for this device).
Value currentFont(const Value& s) {
    Value font = getData(s, D::oFont);
    if (font.isObject()) return font;
    Value args[16] = {Value::string("COURIER"), num(0), num(-12)};
    args[15] = s;
    font = font::make(std::span<const Value>(args, 16));
    setData(s, D::oFont, font);
    return font;
}

// The font object given, else the current one.
Value fontObject(const Value& s, const Value& given) { return given.isObject() ? given : currentFont(s); }

HFONT handleOf(const Value& font) { return toHandle<HFONT>(getData(font, FontData::hFont)); }

// The handle of the font given, else of the current one.
HFONT fontHandle(const Value& s, const Value& given) { return handleOf(fontObject(s, given)); }

// The text argument as the frame holds it (empty when it is no text): no copy per text written.
const std::string& textArg(Frame& f, int i) { return f.arg(i).str(); }

SIZE textExtent(HDC dc, HFONT font, const std::string& text) {
    SIZE size{};
    if (!dc) return size;
    gdi::Selection keep(dc, font);
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

int fontHeight(HDC dc, HFONT font) {
    if (!dc) return 0;
    gdi::Selection keep(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm.tmHeight;
}

// Writes `text` at (row, col) on the output in the font; pad 1 right-aligns at col, 2 centres.
void sayAt(const Value& s, int row, int col, const std::string& text, const Value& font, std::optional<COLORREF> colour,
           int bkMode, int pad) {
    HDC out = outputOf(s);
    if (!out) return;
    const Value object = fontObject(s, font);
    HFONT h = handleOf(object);
    if (pad == 1 || pad == 2) {
        int width = textExtent(contextOf(s), h, text).cx;
        col = std::max(0, col - (pad == 1 ? width : width / 2));
    }
    // Set only where the page's output differs: each call is a record of a spooled page.
    prepareText(s, out, object, h, bkMode == 2 ? OPAQUE : TRANSPARENT, colour);
    TextOutA(out, col, row, text.data(), static_cast<int>(text.size()));
}

// The alignment argument, else the printer's nPad (read only when needed: once per text counts).
int padArg(Frame& f, int i) {
    return static_cast<int>(f.arg(i).isNumber() ? f.arg(i).asInt64() : getData(f.self(), D::nPad).asInt64());
}

// Say(nRow, nCol, cText, oFont, nWidth, nClrText, nBkMode = 1, nPad = ::nPad)
Value mSay(Frame& f) {
    const Value& s = f.self();
    std::optional<COLORREF> colour;
    if (f.arg(6).isNumber()) colour = args::colourArg(f, 6);
    sayAt(s, args::intArg(f, 1), args::intArg(f, 2), textArg(f, 3), f.arg(4), colour,
          static_cast<int>(rt::lib::intOr(f, 7, 1)), padArg(f, 8));
    return Value();
}

// {row, col} in device pixels from centimetres (perUnit 10 mm) or inches (25.4 mm); zeros
// without a context.
std::pair<int64_t, int64_t> toPixels(Frame& f, double row, double col, double mmPerUnit) {
    int vsize = caps(f, VERTSIZE), hsize = caps(f, HORZSIZE);
    if (vsize <= 0 || hsize <= 0) return {0, 0};
    const Value& s = f.self();
    double r = row * mmPerUnit * caps(f, VERTRES) / vsize - static_cast<double>(getData(s, D::nYOffset).asInt64());
    double c = col * mmPerUnit * caps(f, HORZRES) / hsize - static_cast<double>(getData(s, D::nXOffset).asInt64());
    return {static_cast<int64_t>(std::max(0.0, r)), static_cast<int64_t>(std::max(0.0, c))};
}

template <int TenthsPerUnit>
Value unitSay(Frame& f) {
    auto [row, col] = toPixels(f, f.arg(1).asDouble(), f.arg(2).asDouble(), TenthsPerUnit / 10.0);
    std::optional<COLORREF> colour;
    if (f.arg(6).isNumber()) colour = args::colourArg(f, 6);
    const Value& s = f.self();
    sayAt(s, static_cast<int>(row), static_cast<int>(col), textArg(f, 3), f.arg(4), colour,
          static_cast<int>(rt::lib::intOr(f, 7, 1)), padArg(f, 8));
    return Value();
}

template <int TenthsPerUnit>
Value unitToPixels(Frame& f) {
    auto [row, col] = toPixels(f, f.arg(1).asDouble(), f.arg(2).asDouble(), TenthsPerUnit / 10.0);
    return Value::array({num(row), num(col)});
}

Value mCmRect2Pix(Frame& f) {
    const rt::ArrayData* a = f.arg(1).arr();
    auto at = [&](size_t i) { return a && i < a->size() ? a->items[i].asDouble() : 0.0; };
    auto [top, left] = toPixels(f, at(0), at(1), 10.0);
    auto [bottom, right] = toPixels(f, at(2), at(3), 10.0);
    return Value::array({num(top), num(left), num(bottom), num(right)});
}

// Pix2Mmtr / Pix2Inch: {nA / pixels per inch, nB / ...} (× 25.4); zeros without a context.
template <bool Millimetres>
Value pixelsBack(Frame& f) {
    int px = caps(f, LOGPIXELSX), py = caps(f, LOGPIXELSY);
    double k = Millimetres ? 25.4 : 1.0;
    double a = px > 0 ? f.arg(1).asDouble() * k / px : 0.0, b = py > 0 ? f.arg(2).asDouble() * k / py : 0.0;
    return Value::array({Value::number(a, 4), Value::number(b, 4)});
}

// CharSay(nRow, nCol, cText): rows of the font's height, columns of the width of "B".
Value mCharSay(Frame& f) {
    const Value& s = f.self();
    HFONT h = fontHandle(s, Value());
    int row = std::max<int64_t>(0, f.arg(1).asInt64()), col = std::max<int64_t>(0, f.arg(2).asInt64());
    sayAt(s, row * fontHeight(dcOf(f), h), col * textExtent(dcOf(f), h, "B").cx, textArg(f, 3), Value(), std::nullopt, 1,
          0);
    return Value();
}

Value mCharWidth(Frame& f) {
    int width = textExtent(dcOf(f), fontHandle(f.self(), Value()), "B").cx;
    return num(width > 0 ? caps(f, HORZRES) / width : 0);
}

Value mCharHeight(Frame& f) {
    int height = fontHeight(dcOf(f), fontHandle(f.self(), Value()));
    return num(height > 0 ? caps(f, VERTRES) / height : 0);
}

Value mGetTextWidth(Frame& f) { return num(textExtent(dcOf(f), fontHandle(f.self(), f.arg(2)), textArg(f, 1)).cx); }
Value mGetTextHeight(Frame& f) { return num(fontHeight(dcOf(f), fontHandle(f.self(), f.arg(2)))); }

template <int Index>
Value capsOf(Frame& f) { return num(caps(f, Index)); }

Value mGetPhySize(Frame& f) {
    int px = caps(f, LOGPIXELSX), py = caps(f, LOGPIXELSY);
    double w = px > 0 ? caps(f, PHYSICALWIDTH) * 25.4 / px : 0.0, h = py > 0 ? caps(f, PHYSICALHEIGHT) * 25.4 / py : 0.0;
    return Value::array({Value::number(w, 2), Value::number(h, 2)});
}

// A DIB drawn at (row, col), stretched to the size given (its own when 0).
void drawPacked(HDC out, const uint8_t* p, const dib::Layout& l, int row, int col, int width, int height, DWORD rop,
                bool withPalette) {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(p);
    int w = info->bmiHeader.biWidth, h = std::abs(info->bmiHeader.biHeight);
    gdi::Object<HPALETTE> palette(withPalette ? dib::paletteOf(p, l) : nullptr);
    HPALETTE old = palette ? SelectPalette(out, palette, FALSE) : nullptr;
    if (palette) RealizePalette(out);
    StretchDIBits(out, col, row, width > 0 ? width : w, height > 0 ? height : h, 0, 0, w, h, p + l.bitsOffset(), info,
                  DIB_RGB_COLORS, rop ? rop : SRCCOPY);
    if (old) SelectPalette(out, old, FALSE);
}

// The picture of a SayBitmap argument: a resource (number, or a name that is no file) or a
// bitmap file, as a packed DIB; empty when invalid.
std::vector<uint8_t> bitmapPicture(const Value& x) {
    bool isFile = x.isString() && !x.str().empty() && GetFileAttributesA(x.str().c_str()) != INVALID_FILE_ATTRIBUTES;
    if (isFile) {
        std::optional<std::string> bytes = dib::readFile(x.str());
        return bytes ? dib::packedFromImage(*bytes) : std::vector<uint8_t>();
    }
    HMODULE module = resourceModule();
    gdi::Bitmap loaded(x.isNumber() ? LoadBitmapA(module, MAKEINTRESOURCEA(x.asInt64()))
                                    : LoadBitmapA(module, x.isString() ? x.str().c_str() : ""));
    return loaded ? dib::packedFromBitmap(loaded, nullptr) : std::vector<uint8_t>();
}

// SayBitmap(nRow, nCol, xBitmap, nWidth, nHeight, nRaster): the palette, when one is made
// (printing at once), goes with the call.
Value mSayBitmap(Frame& f) {
    HDC out = outOf(f);
    if (!out) return Value();
    std::vector<uint8_t> packed = bitmapPicture(f.arg(3));
    std::optional<dib::Layout> layout = dib::layoutOf(packed.data(), packed.size());
    if (!layout) return Value();
    drawPacked(out, packed.data(), *layout, args::intArg(f, 1), args::intArg(f, 2), args::intArg(f, 4), args::intArg(f, 5),
               static_cast<DWORD>(f.arg(6).asInt64()), !getData(f.self(), D::lMeta).asLogical());
    return Value();
}

// The device bitmap of a SayImage argument and whether it was loaded here.
std::pair<HBITMAP, bool> imageBitmap(const Value& x) {
    if (x.isObject()) return {toHandle<HBITMAP>(optionalData(x, BitmapData::hBitmap)), false};
    if (!x.isString() || x.str().empty()) return {nullptr, false};
    bool isFile = GetFileAttributesA(x.str().c_str()) != INVALID_FILE_ATTRIBUTES;
    Value h = rt::runtime().call(isFile ? "FILOADIMG" : "FILOADFROMMEMORY", {x});
    return {h.isNumber() ? toHandle<HBITMAP>(h) : nullptr, true};
}

// SayImage(nRow, nCol, xImage, nWidth = 0, nHeight = 0, nRaster, lStretch = .T., nAlpha = 255,
// nAlign = 1): sizes kept in proportion as the missing one asks; fitted and placed by nAlign
// (1 centre, 2 right; 4 middle, 8 bottom) when not stretched.
Value mSayImage(Frame& f) {
    HDC out = outOf(f);
    if (!out) return Value();
    auto [bitmap, loadedHere] = imageBitmap(f.arg(3));
    gdi::Bitmap owned(loadedHere ? bitmap : nullptr);
    if (!bitmap) return Value();
    std::vector<uint8_t> packed = dib::packedFromBitmap(bitmap, nullptr);
    std::optional<dib::Layout> layout = dib::layoutOf(packed.data(), packed.size());
    if (!layout) return Value();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
    double iw = info->bmiHeader.biWidth, ih = std::abs(info->bmiHeader.biHeight);
    int row = args::intArg(f, 1), col = args::intArg(f, 2);
    double w = f.arg(4).asDouble(), h = f.arg(5).asDouble();
    int align = static_cast<int>(rt::lib::intOr(f, 9, 1));
    if (w == 0 && h > 0) w = h * iw / ih;
    else if (h == 0 && w > 0) h = w * ih / iw;
    else if (w > 0 && h > 0 && !rt::lib::boolOr(f, 7, true)) {
        double k = std::min(w / iw, h / ih), fw = iw * k, fh = ih * k;
        if (align & 1) col += static_cast<int>((w - fw) / 2);
        else if (align & 2) col += static_cast<int>(w - fw);
        if (align & 4) row += static_cast<int>((h - fh) / 2);
        else if (align & 8) row += static_cast<int>(h - fh);
        w = fw;
        h = fh;
    }
    drawPacked(out, packed.data(), *layout, row, col, static_cast<int>(w), static_cast<int>(h),
               static_cast<DWORD>(f.arg(6).asInt64()), false);
    return Value();
}

HPEN penOf(const Value& pen) { return pen.isObject() ? toHandle<HPEN>(getData(pen, PenData::hPen)) : nullptr; }

Value mSetPos(Frame& f) {
    if (HDC out = outOf(f)) MoveToEx(out, args::intArg(f, 2), args::intArg(f, 1), nullptr);
    return Value();
}

Value mLine(Frame& f) {
    HDC out = outOf(f);
    if (!out) return Value();
    gdi::Selection pen(out, penOf(f.arg(5)));
    MoveToEx(out, args::intArg(f, 2), args::intArg(f, 1), nullptr);
    LineTo(out, args::intArg(f, 4), args::intArg(f, 3));
    return Value();
}

// Box(nTop, nLeft, nBottom, nRight, oPen): the four edges, nothing filled.
Value mBox(Frame& f) {
    HDC out = outOf(f);
    if (!out) return Value();
    gdi::Selection pen(out, penOf(f.arg(5)));
    int top = args::intArg(f, 1), left = args::intArg(f, 2), bottom = args::intArg(f, 3), right = args::intArg(f, 4);
    POINT edges[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    Polyline(out, edges, 5);
    return Value();
}

Value mFillRect(Frame& f) {
    HDC out = outOf(f);
    RECT r{};
    if (!out || !args::rectFromArray(f.arg(1), r)) return Value();
    Value brush = f.arg(2);
    HBRUSH h = brush.isObject() ? toHandle<HBRUSH>(getData(brush, BrushData::hBrush)) : nullptr;
    ::FillRect(out, &r, h ? h : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return Value();
}

// ImportWMF(cFile, lPlaceable = .T.): the metafile over the whole physical page.
Value mImportWMF(Frame& f) {
    HDC out = outOf(f), dc = dcOf(f);
    std::string file = textArg(f, 1);
    if (!out || !dc || file.empty() || GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) return Value();
    HMETAFILE h = rt::lib::boolOr(f, 2, true) ? readPlaceableMetafile(file) : GetMetaFileA(file.c_str());
    if (!h) return Value();
    int saved = SaveDC(out);
    int width = pr::deviceCaps(dc, PHYSICALWIDTH), height = pr::deviceCaps(dc, PHYSICALHEIGHT);
    SetMapMode(out, MM_ISOTROPIC);
    SetWindowExtEx(out, width, height, nullptr);
    SetViewportExtEx(out, width, height, nullptr);
    if (!getData(f.self(), D::lMeta).asLogical())
        SetViewportOrgEx(out, -static_cast<int>(getData(f.self(), D::nXOffset).asInt64()),
                         -static_cast<int>(getData(f.self(), D::nYOffset).asInt64()), nullptr);
    SetBkMode(out, TRANSPARENT);
    PlayMetaFile(out, h);
    DeleteMetaFile(h);
    RestoreDC(out, saved);
    return Value();
}

Value mImportRAW(Frame& f) { return flag(importRawFile(dcOf(f), f.arg(1).isString() ? f.arg(1).str() : std::string())); }

template <int Mode>
Value mapMode(Frame& f) {
    HDC dc = dcOf(f);
    return num(dc ? SetMapMode(dc, Mode) : 0);
}

Value mSetWindowExt(Frame& f) {
    HDC dc = dcOf(f);
    return flag(dc && SetWindowExtEx(dc, args::intArg(f, 1), args::intArg(f, 2), nullptr));
}

Value mSetViewPortExt(Frame& f) {
    HDC dc = dcOf(f);
    return flag(dc && SetViewportExtEx(dc, args::intArg(f, 1), args::intArg(f, 2), nullptr));
}

// SetFont(oFont): a given font becomes current (the old one released); without one, a current
// font is made when there is none. The current font.
Value mSetFont(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isObject()) {
        Value old = getData(s, D::oFont);
        if (old.isObject() && !old.identical(f.arg(1))) {
            putBackFont(s);   // it may be the one selected on the page
            sel::End(old);
        }
        setData(s, D::oFont, f.arg(1));
        return f.arg(1);
    }
    return currentFont(s);
}

}  // namespace tprinter_output_local
}  // namespace

void addOutputMethods(rt::ClassBuilder& b) {
    using namespace tprinter_output_local;
    b.method("Say", mSay).method("CmSay", unitSay<100>).method("InchSay", unitSay<254>).method("CharSay", mCharSay);
    b.method("SayBitmap", mSayBitmap).method("SayImage", mSayImage).method("SetPos", mSetPos).method("Line", mLine);
    b.method("Box", mBox).method("FillRect", mFillRect).method("ImportWMF", mImportWMF).method("ImportRAW", mImportRAW);
    b.method("nVertRes", capsOf<VERTRES>).method("nHorzRes", capsOf<HORZRES>).method("nVertSize", capsOf<VERTSIZE>);
    b.method("nHorzSize", capsOf<HORZSIZE>).method("nLogPixelX", capsOf<LOGPIXELSX>);
    b.method("nLogPixelY", capsOf<LOGPIXELSY>).method("GetTextWidth", mGetTextWidth);
    b.method("GetTextHeight", mGetTextHeight).method("CharWidth", mCharWidth).method("CharHeight", mCharHeight);
    b.method("GetPhySize", mGetPhySize).method("Cmtr2Pix", unitToPixels<100>).method("Inch2Pix", unitToPixels<254>);
    b.method("CmRect2Pix", mCmRect2Pix).method("Pix2Mmtr", pixelsBack<true>).method("Pix2Inch", pixelsBack<false>);
    b.method("SetPixelMode", mapMode<MM_TEXT>).method("SetLoMetricMode", mapMode<MM_LOMETRIC>);
    b.method("SetHiMetricMode", mapMode<MM_HIMETRIC>).method("SetLoInchMode", mapMode<MM_LOENGLISH>);
    b.method("SetHiInchMode", mapMode<MM_HIENGLISH>).method("SetTwipsMode", mapMode<MM_TWIPS>);
    b.method("SetIsotropicMode", mapMode<MM_ISOTROPIC>).method("SetAnisotropicMode", mapMode<MM_ANISOTROPIC>);
    b.method("SetWindowExt", mSetWindowExt).method("SetViewPortExt", mSetViewPortExt).method("SetFont", mSetFont);
}

}  // namespace win::printer
