// TC5Bitmap: a picture loaded from a .bmp file or a resource, optionally prepared so that its
// white pixels paint as transparent, or an off-screen canvas made in memory; it paints itself
// at a point or aligned in a rectangle. It owns its bitmaps and palettes until Destroy.
#include <windows.h>

#include <string>

#include "runtime/lib/values.h"
#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/controls/controls.h"
#include "source/controls/tc5bitmapdata.h"
#include "source/core/messageloop.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/bitmaps.h"
#include "source/controls/tc5bitmap.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tc5bitmap_local {

using D = C5BitmapData;

// Raster operations that combine source and target bit by bit: kSrcPaint ORs them, kSrcAnd ANDs
// them. Used as a pair with hBmp2 and hBmp they leave the target visible under white pixels.
constexpr DWORD kSrcPaint = 0xEE0086, kSrcAnd = 0x8800C6;
constexpr int64_t kDefaultMargin = 3;
constexpr COLORREF kWhite = 0xFFFFFF;

using rt::lib::call;

HBITMAP picture(const Value& s, D which) { return toHandle<HBITMAP>(getData(s, which)); }
int side(const Value& s, D which) { return static_cast<int>(getData(s, which).asInt64()); }

// The window's context, or the screen's (with the warning the caller gives) when it has none.
gdi::WindowContext contextFor(const Value& s, const char* warning) {
    // A null warning makes the fallback to the screen silent, as loadPicture wants it; makeMask
    // and MakeMem pass a text.
    HWND w = windowOf(getData(s, D::oWnd));
    if (!w && warning) messageBox(warning, "", MB_OK);
    return gdi::WindowContext(w);
}

// Copies a bitmap (or a part of it) onto a context with a raster operation.
void blt(HDC dest, int x, int y, int w, int h, HBITMAP bmp, int sx, int sy, DWORD rop) {
    // GDI copies between contexts, not bitmaps, so the bitmap is selected into a temporary one.
    // held is declared after mem and is therefore destroyed first, ending the selection before the
    // context goes. The bitmap must not be selected in another context at the time.
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(dest);
    gdi::Selection held(mem, bmp);
    BitBlt(dest, x, y, w, h, mem, sx, sy, rop);
}

void fill(HDC dc, HBITMAP bmp, int w, int h, COLORREF colour) {
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(dc);
    gdi::Selection held(mem, bmp);
    gdi::Brush brush(CreateSolidBrush(colour));
    RECT all{0, 0, w, h};
    FillRect(mem, &all, brush);
}

// The halves are kept for centring in PaintAlign and round down: a width of 41 gives 20. All four
// values must change together, so sizes are set through here.
void setSizes(const Value& s, int64_t width, int64_t height) {
    setData(s, D::nWidth, num(width));
    setData(s, D::nHeight, num(height));
    setData(s, D::nMedW, num(width / 2));
    setData(s, D::nMedH, num(height / 2));
}

// LoadBmp(cName): a name with a dot is a .bmp file, any other a bitmap resource.
void loadPicture(const Value& s, const Value& name) {
    const std::string text = name.isString() ? name.str() : std::string();
    Value loaded;
    // A dot anywhere counts, even in a folder name: "logo.bmp" is read as a file, "LOGO" as a
    // resource. A name that is not a string has no text and goes to the resource branch.
    if (text.find('.') != std::string::npos) {
        gdi::WindowContext dc = contextFor(s, nullptr);
        loaded = readPaletteBitmap(dc.get(), name);
    } else {
        loaded = loadPaletteBitmap(name);
    }
    const rt::ArrayData* a = loaded.arr();
    // The loaders answer an array of bitmap and palette. If there is no array, or it is too short,
    // the handle becomes 0, and the painting methods do nothing when hBmp is 0.
    setData(s, D::hBmp, a && a->size() > 0 ? a->items[0] : num(0));
    setData(s, D::hPal, a && a->size() > 1 ? a->items[1] : num(0));
    setData(s, D::cBitmap, name);
    const Value bmp = getData(s, D::hBmp);
    const SIZE size = bitmapSize(toHandle<HBITMAP>(bmp));
    setSizes(s, size.cx, size.cy);
}

// The image with its white pixels turned black, for the two-step transparent painting.
void makeMask(const Value& s) {
    HBITMAP image = picture(s, D::hBmp);
    const int w = side(s, D::nWidth), h = side(s, D::nHeight);
    // Needs the picture and its sizes in place; without them hBmp2 stays as it is.
    if (!image || w <= 0 || h <= 0) return;
    gdi::WindowContext dc = contextFor(s, "getdc( 0 ) 236");
    // Made to match dc and not a memory context: a fresh memory context holds a monochrome bitmap,
    // and a copy compatible with that would lose the colours.
    gdi::Bitmap copy(CreateCompatibleBitmap(dc, w, h));
    gdi::Bitmap mask(CreateBitmap(w, h, 1, 1, nullptr));
    {
        // The inner block ends the selections before copy is released to the object, so the bitmap
        // is free to be selected elsewhere.
        gdi::DeviceContext target = gdi::DeviceContext::compatibleWith(dc);
        gdi::Selection onCopy(target, copy);
        blt(target, 0, 0, w, h, image, 0, 0, SRCCOPY);
        gdi::DeviceContext monochrome = gdi::DeviceContext::compatibleWith(dc);
        gdi::Selection onMask(monochrome, mask);
        // When colour is copied to monochrome, pixels equal to the source's background colour
        // become 1 and the rest 0. With white as background, the mask is 1 just where the image is
        // pure white; a near white such as 0xFEFEFE stays opaque.
        SetBkColor(target, kWhite);
        BitBlt(monochrome, 0, 0, w, h, target, 0, 0, SRCCOPY);
        // Going back to colour, a 1 takes the background colour and a 0 the text colour. With
        // black and white set here, the AND blackens the white pixels and leaves the others
        // unchanged.
        SetBkColor(target, 0);
        SetTextColor(target, kWhite);
        BitBlt(target, 0, 0, w, h, monochrome, 0, 0, SRCAND);
    }
    setData(s, D::hBmp2, handleValue(copy.release()));
}

// FastPaint(hDC, nX, nY)
void paintAt(const Value& s, HDC dc, int x, int y) {
    HBITMAP image = picture(s, D::hBmp), prepared = picture(s, D::hBmp2);
    const int w = side(s, D::nWidth), h = side(s, D::nHeight);
    if (!dc || !image || w <= 0 || h <= 0) return;
    // Without a prepared copy the picture is opaque, white included, and a plain copy is enough.
    if (!prepared) {
        blt(dc, x, y, w, h, image, 0, 0, SRCCOPY);
        return;
    }
    // For a white pixel the copy holds 0 and the image all ones, so the target survives both
    // steps. For others the image wins: target 0x0F and image 0x3C give 0x3F after the OR and 0x3C
    // after the AND.
    blt(dc, x, y, w, h, prepared, 0, 0, kSrcPaint);
    blt(dc, x, y, w, h, image, 0, 0, kSrcAnd);
}

Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optionalOf(f, 2, [](const Value& v) { return v.isObject(); }) || !rt::lib::optLogical(f, 3) ||
        !rt::lib::optNumber(f, 4) || !rt::lib::optNumber(f, 5) || !rt::lib::optNumber(f, 6))
        return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    setData(s, D::oWnd, f.arg(2));
    // A missing window brings up a message but does not stop the construction; the screen's
    // context then serves.
    if (!windowOf(f.arg(2))) messageBox("debe especificar oWnd al crear un bitmap ", "", MB_OK);
    setData(s, D::lMask, flag(rt::lib::boolOr(f, 3, true)));
    setData(s, D::nTop, rt::lib::valueOr(f, 4, num(0)));
    setData(s, D::nLeft, rt::lib::valueOr(f, 5, num(0)));
    setData(s, D::nMrgAlign, rt::lib::valueOr(f, 6, num(kDefaultMargin)));
    setData(s, D::lMem, flag(false));
    loadPicture(s, f.arg(1));
    // Comes after loadPicture because the mask is made from the picture and sizes that it stores.
    if (getData(s, D::lMask).asLogical()) makeMask(s);
    return s;
}

// MakeMem(nWidth, nHeight, nColor = white, oWnd, lMask = false, nMrgAlign = 3)
Value mMakeMem(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 1) || !rt::lib::optNumber(f, 2) || !rt::lib::optNumber(f, 3) ||
        !rt::lib::optionalOf(f, 4, [](const Value& v) { return v.isObject(); }) || !rt::lib::optLogical(f, 5))
        return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    const int w = static_cast<int>(f.arg(1).asInt64()), h = static_cast<int>(f.arg(2).asInt64());
    const COLORREF colour = static_cast<COLORREF>(rt::lib::intOr(f, 3, kWhite));
    setData(s, D::oWnd, f.arg(4));
    if (!windowOf(f.arg(4))) messageBox("debe especificar oWnd al crear un bitmap ", "", MB_OK);
    setData(s, D::lMem, flag(true));
    setData(s, D::lMask, flag(f.arg(5).asLogical()));
    setData(s, D::nMrgAlign, rt::lib::valueOr(f, 6, num(kDefaultMargin)));
    setData(s, D::nClrPane, num(colour));
    gdi::WindowContext dc = contextFor(s, "getdc( 0 ) 99");
    gdi::Bitmap canvas(CreateCompatibleBitmap(dc, w, h));
    fill(dc, canvas, w, h, colour);
    setData(s, D::hBmp, handleValue(canvas.release()));
    // The second bitmap is all black, so its OR step changes nothing and the canvas is simply
    // ANDed onto the target. White areas, the default colour, therefore let the target show
    // through.
    if (f.arg(5).asLogical()) {
        gdi::Bitmap black(CreateCompatibleBitmap(dc, w, h));
        fill(dc, black, w, h, 0);
        setData(s, D::hBmp2, handleValue(black.release()));
    }
    setSizes(s, w, h);
    return s;
}

// Replaces picture, palette and sizes but not hBmp2, so transparent painting of the new picture
// needs a call of MakeMask afterwards.
Value mLoadBmp(Frame& f) {
    loadPicture(f.self(), f.arg(1));
    return Value();
}

Value mMakeMask(Frame& f) {
    makeMask(f.self());
    return Value();
}

// Takes x before y, whereas Paint takes the top before the left.
Value mFastPaint(Frame& f) {
    paintAt(f.self(), toHandle<HDC>(f.arg(1)), static_cast<int>(f.arg(2).asInt64()), static_cast<int>(f.arg(3).asInt64()));
    return Value();
}

// Paint(hDC, nTop, nLeft): as FastPaint, composed off screen and copied once.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    HDC dc = toHandle<HDC>(f.arg(1));
    // A position left out comes from nTop and nLeft.
    const int y = static_cast<int>(rt::lib::valueOr(f, 2, getData(s, D::nTop)).asInt64());
    const int x = static_cast<int>(rt::lib::valueOr(f, 3, getData(s, D::nLeft)).asInt64());
    const int w = side(s, D::nWidth), h = side(s, D::nHeight);
    HBITMAP image = picture(s, D::hBmp);
    if (!dc || !image || w <= 0 || h <= 0) return Value();
    if (!picture(s, D::hBmp2)) {
        blt(dc, x, y, w, h, image, 0, 0, SRCCOPY);
        return Value();
    }
    gdi::DeviceContext work = gdi::DeviceContext::compatibleWith(dc);
    gdi::Bitmap buffer(CreateCompatibleBitmap(dc, w, h));
    gdi::Selection onBuffer(work, buffer);
    // The target's present content is fetched first, since the AND and OR steps need it to show
    // through the white pixels.
    BitBlt(work, 0, 0, w, h, dc, x, y, SRCCOPY);
    // The order is the reverse of paintAt's with the same result: target 0x0F and image 0x3C give
    // 0x0C after the AND and 0x3C after the OR, while under a white pixel 0x0F stays 0x0F.
    blt(work, 0, 0, w, h, image, 0, 0, kSrcAnd);
    blt(work, 0, 0, w, h, picture(s, D::hBmp2), 0, 0, kSrcPaint);
    BitBlt(dc, x, y, w, h, work, 0, 0, SRCCOPY);
    return Value();
}

// PaintAlign(hDC, {nTop, nLeft, nBottom, nRight}, cAlign)
Value mPaintAlign(Frame& f) {
    const Value& s = f.self();
    const rt::ArrayData* r = f.arg(2).arr();
    // A rectangle that is not an array of at least four items paints nothing.
    if (!r || r->size() < 4) return Value();
    const int top = static_cast<int>(r->items[0].asInt64()), left = static_cast<int>(r->items[1].asInt64());
    const int bottom = static_cast<int>(r->items[2].asInt64()), right = static_cast<int>(r->items[3].asInt64());
    const int m = side(s, D::nMrgAlign), w = side(s, D::nWidth), h = side(s, D::nHeight);
    // Position for centring, and the fallback on either axis. In the rectangle {0, 0, 100, 200} a
    // picture 40 wide and 20 high gets cx = 100 - 20 = 80 and cy = 50 - 10 = 40.
    const int cx = left + (right - left) / 2 - side(s, D::nMedW), cy = top + (bottom - top) / 2 - side(s, D::nMedH);
    // Each name: where x and y come from (0 centre, 1 the near edge, 2 the far edge).
    static constexpr struct {
        const char* name;
        int x, y;
    } kAlign[] = {{"TOP_LEFT", 1, 1},    {"TOP_CENTER", 0, 1},    {"TOP_RIGHT", 2, 1},
                  {"LEFT", 1, 0},        {"CENTER", 0, 0},        {"RIGHT", 2, 0},
                  {"BOTTOM_LEFT", 1, 2}, {"BOTTOM_CENTER", 0, 2}, {"BOTTOM_RIGHT", 2, 2}};
    const std::string align = rt::lib::textOr(f, 3);
    int x = cx, y = cy;
    // Names must match exactly, capitals included; one that is not in the table leaves the picture
    // centred.
    for (const auto& a : kAlign) {
        if (align != a.name) continue;
        // The margin counts inwards from the chosen edge and does not affect centring. With margin
        // 3 and a picture 40 wide in a rectangle from 0 to 200, "RIGHT" gives x = 200 - 40 - 3 =
        // 157.
        x = a.x == 1 ? left + m : a.x == 2 ? right - w - m : cx;
        y = a.y == 1 ? top + m : a.y == 2 ? bottom - h - m : cy;
    }
    paintAt(s, toHandle<HDC>(f.arg(1)), x, y);
    return Value();
}

// BeginPaint(hDC): a memory context holding the bitmap, for painting into it.
Value mBeginPaint(Frame& f) {
    const Value& s = f.self();
    // The object remembers one context and one previous bitmap, so EndPaint must come before the
    // next BeginPaint. Until then the bitmap is held by this context, and GDI will not select it
    // into a second one, as the painting methods need.
    HDC mem = CreateCompatibleDC(toHandle<HDC>(f.arg(1)));
    setData(s, D::hDCMem, handleValue(mem));
    setData(s, D::hOldBmp, handleValue(gdi::selectObject(mem, picture(s, D::hBmp))));
    return getData(s, D::hDCMem);
}

Value mEndPaint(Frame& f) {
    const Value& s = f.self();
    HDC mem = toHandle<HDC>(getData(s, D::hDCMem));
    // Without an open context there is nothing to undo, so an extra call does no harm; Destroy
    // relies on this.
    if (!mem) return Value();
    // The previous bitmap goes back in before the context is deleted, which releases the picture
    // from it.
    gdi::selectObject(mem, toHandle<HGDIOBJ>(getData(s, D::hOldBmp)));
    DeleteDC(mem);
    setData(s, D::hDCMem, num(0));
    setData(s, D::hOldBmp, num(0));
    return Value();
}

// SaveScreen(hDC, nRow, nCol): the area under the bitmap copied into it.
Value mSaveScreen(Frame& f) {
    const Value& s = f.self();
    HDC from = toHandle<HDC>(f.arg(1));
    const int y = static_cast<int>(f.arg(2).asInt64()), x = static_cast<int>(f.arg(3).asInt64());
    gdi::WindowContext screen(nullptr);
    gdi::DeviceContext mem = gdi::DeviceContext::compatibleWith(screen);
    gdi::Selection held(mem, picture(s, D::hBmp));
    BitBlt(mem, x, y, side(s, D::nWidth), side(s, D::nHeight), from, x, y, SRCCOPY);
    return Value();
}

// Destroy: both bitmaps and both palettes.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    // Must come first: GDI does not delete a bitmap while it is selected into a context.
    sel::EndPaint(s);
    // Each handle is set to 0 once deleted, so a second Destroy finds nothing left to delete.
    for (D h : {D::hBmp, D::hBmp2, D::hPal, D::hPal2}) {
        if (getData(s, h).asInt64()) deleteGdiObject(getData(s, h));
        setData(s, h, num(0));
    }
    sysRefresh();
    return Value();
}

}  // namespace tc5bitmap_local
}  // namespace

// The class has no parent, so its data list and methods are all given here; the functions below
// find it by this name.
void registerTC5Bitmap() {
    using namespace tc5bitmap_local;
    rt::ClassBuilder b("TC5Bitmap");
    b.dataList<C5BitmapData>();
    b.method("New", mNew).method("MakeMem", mMakeMem).method("LoadBmp", mLoadBmp).method("MakeMask", mMakeMask);
    b.method("Paint", mPaint).method("PaintAlign", mPaintAlign).method("FastPaint", mFastPaint);
    b.method("BeginPaint", mBeginPaint).method("EndPaint", mEndPaint).method("SaveScreen", mSaveScreen);
    b.method("Destroy", mDestroy);
    b.build();
}

rt::Value tc5bitmap::make(NewArgs newArgs) { return newObjectOf("TC5Bitmap", newArgs); }
rt::Value tc5bitmap::bare() { return bareObject("TC5Bitmap"); }

}  // namespace win
