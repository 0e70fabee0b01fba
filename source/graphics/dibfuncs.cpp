// Bitmap files and packed DIBs callable by name: READBITMAP, DIBREAD, DIBWRITE, BMPTOSTR,
// DIBFROMBITMAP, DIBPALETTE, DIBDRAW, HASALPHA, PALBMPREAD, PALBMPLOAD, PALBMPFREE,
// CREATEMEMBITMAP, CREATEDIBITMAP, NBMPWIDTH, NBMPHEIGHT, NMAKELONG. Device bitmaps are
// registered "BMP" and palettes "PAL" with the resource tracker; a file or string that is
// short or lies about its sizes gives 0 and creates nothing.
#include <windows.h>

#include <cstdlib>
#include <optional>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/palettelist.h"
#include "source/base/gdiargs.h"
#include "source/base/resources.h"
#include "source/base/restrack.h"
#include "source/handles.h"
#include "source/winapi/dib.h"
#include "source/winapi/gdi.h"
#include "source/winapi/palette.h"
#include "source/graphics/gdifuncs.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Bitmap files, image strings, module resources and device bitmaps are brought to one common form,
// a packed DIB in a byte vector or global block, and device bitmaps, palettes and files are made
// from that. Before the bits or colour table of such a DIB are used, a layout is computed from it;
// an empty layout ends the work with a null, false or empty result. CREATEDIBITMAP stands apart
// and hands the script's pointers straight to GDI. Bitmaps made from a DIB here pass through one
// helper that registers them with the resource tracker, and the deletion path takes them out
// again.
HBITMAP trackedBitmap(HBITMAP h) {
    trackResource(reinterpret_cast<uintptr_t>(h), "BMP");
    return h;
}

// {bitmap, palette} of a packed DIB: the palette only above 16 colours, realized in the
// context while the bitmap is made.
Value bitmapWithPalette(HDC given, const std::vector<uint8_t>& dib) {
    std::optional<dib::Layout> l = dib::layoutOf(dib.data(), dib.size());
    if (!l) return Value::array({Value::integer(0), Value::integer(0)});
    // The screen's context is borrowed only when the caller gave none. It lives in this scope, so
    // it outlasts the palette selection and the bitmap's creation below.
    std::optional<gdi::WindowContext> screen;
    if (!given) screen.emplace(nullptr);
    HDC dc = given ? given : screen->get();
    HPALETTE palette = dib::wantsPalette(*l) ? dib::paletteOf(dib.data(), *l) : nullptr;
    if (palette) trackResource(reinterpret_cast<uintptr_t>(palette), "PAL");
    HBITMAP bitmap;
    {
        // The inner braces end the selection before the result is built, while dc is still valid.
        // The selection must come before bitmapOf, because the colours are matched against the
        // palette current in the context at that moment.
        gdi::PaletteSelection fore(dc, palette);
        bitmap = trackedBitmap(dib::bitmapOf(dc, dib.data(), *l));
    }
    return Value::array({handleValue(bitmap), handleValue(palette)});
}

// Every failure becomes an empty vector: an argument that is not a string, an unreadable file, or
// an image that packedFromImage turns into nothing. Callers test for emptiness or let layoutOf do
// it.
std::vector<uint8_t> packedOfFile(const Value& file) {
    std::optional<std::string> bytes = file.isString() ? dib::readFile(file.str()) : std::nullopt;
    return bytes ? dib::packedFromImage(*bytes) : std::vector<uint8_t>();
}

// READBITMAP(hDC, cFile)
Value fnReadBitmap(Frame& f) { return handleValue(readBitmapFile(toHandle<HDC>(f.arg(1)), f.arg(2).str())); }

// DIBREAD(cFile): a gapless packed DIB in a new global block.
Value fnDibRead(Frame& f) {
    std::vector<uint8_t> dib = packedOfFile(f.arg(1));
    // release() gives up the block, so the script owns the global memory from here on. An empty
    // DIB yields 0 and allocates nothing.
    return handleValue(dib.empty() ? nullptr : dib::Block::copyOf(dib).release());
}

// DIBWRITE(cFile, hDib): the DIB's own bytes, not its block's.
Value fnDibWrite(Frame& f) {
    return Value::logical(f.arg(1).isString() && writeDibFile(f.arg(1).str(), toHandle<HGLOBAL>(f.arg(2))));
}

// BMPTOSTR goes from the device bitmap to a packed DIB and then to a file image, the kind of
// string CREATEMEMBITMAP reads back. When no layout can be made the answer is an empty string.
Value fnBmpToStr(Frame& f) {
    std::vector<uint8_t> dib = dib::packedFromBitmap(toHandle<HBITMAP>(f.arg(1)), nullptr);
    std::optional<dib::Layout> l = dib::layoutOf(dib.data(), dib.size());
    return Value::string(l ? dib::imageFromPacked(dib.data(), *l) : std::string());
}

Value fnDibFromBitmap(Frame& f) { return handleValue(dibFromBitmap(toHandle<HBITMAP>(f.arg(1)), toHandle<HPALETTE>(f.arg(2)))); }

// The colour table is read while the block is locked, and the palette made from it is an object of
// its own, which the script has to delete.
Value fnDibPalette(Frame& f) {
    dib::Locked block(toHandle<HGLOBAL>(f.arg(1)));
    std::optional<dib::Layout> l = block.layout();
    HPALETTE palette = l ? dib::paletteOf(block.data(), *l) : nullptr;
    if (palette) trackResource(reinterpret_cast<uintptr_t>(palette), "PAL");
    return handleValue(palette);
}

// DIBDRAW(hDC, hDib, hPalette, nRow, nCol, nWidth, nHeight, nRop): positions are signed.
Value fnDibDraw(Frame& f) {
    HDC dc = toHandle<HDC>(f.arg(1));
    HGLOBAL h = toHandle<HGLOBAL>(f.arg(2));
    // A missing context or DIB answers nil, while a block whose contents give no layout answers
    // false, so a script can tell the two apart.
    if (!dc || !h) return Value();
    dib::Locked block(h);
    std::optional<dib::Layout> l = block.layout();
    if (!l) return Value::logical(false);
    auto n = [&](int i) { return args::intArg(f, i); };
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(block.data());
    const uint8_t* bits = block.data() + l->bitsOffset();
    // A top-down DIB stores its height as a negative number, so -200 means 200 rows. The magnitude
    // serves as the source height and the scan line count below.
    int width = info->bmiHeader.biWidth, height = std::abs(info->bmiHeader.biHeight);
    gdi::PaletteSelection fore(dc, toHandle<HPALETTE>(f.arg(3)));
    // With both a width and a height the picture is stretched to them, and a raster operation of 0
    // means SRCCOPY. If either is 0 it is drawn at its own size and nRop plays no part. GDI takes
    // x before y, hence the column (5) ahead of the row (4).
    if (n(6) && n(7))
        StretchDIBits(dc, n(5), n(4), n(6), n(7), 0, 0, width, height, bits, info, DIB_RGB_COLORS,
                      f.arg(8).asInt64() ? static_cast<DWORD>(f.arg(8).asInt64()) : SRCCOPY);
    else
        SetDIBitsToDevice(dc, n(5), n(4), static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                          static_cast<UINT>(height), bits, info, DIB_RGB_COLORS);
    return Value::logical(true);
}

Value fnHasAlpha(Frame& f) { return Value::logical(bitmapHasAlpha(toHandle<HBITMAP>(f.arg(1)))); }

// PALBMPREAD(hDC, cFile) -> {hBitmap, hPalette}
Value fnPalBmpRead(Frame& f) { return readPaletteBitmap(toHandle<HDC>(f.arg(1)), f.arg(2)); }

// PALBMPLOAD(cResName | nResId) -> {hBitmap, hPalette} from the current resource module.
Value fnPalBmpLoad(Frame& f) { return loadPaletteBitmap(f.arg(1)); }

// PALBMPFREE(hBitmap, hPalette): both deleted, the picture's palette-list slot freed.
Value fnPalBmpFree(Frame& f) {
    freePaletteBitmap(f.arg(1), f.arg(2));
    return Value();
}

// CREATEMEMBITMAP(hDC, cImage): the string holds a whole .bmp file.
Value fnCreateMemBitmap(Frame& f) {
    return handleValue(bitmapFromImage(toHandle<HDC>(f.arg(1)), f.arg(2).str()));
}

// CREATEDIBITMAP(hDC, nInfoHeader, nInit, nBits, nInfo, nUsage): pointers as 64-bit numbers.
Value fnCreateDIBitmap(Frame& f) {
    return handleValue(CreateDIBitmap(toHandle<HDC>(f.arg(1)), toHandle<const BITMAPINFOHEADER*>(f.arg(2)),
                                      static_cast<DWORD>(f.arg(3).asInt64()), toHandle<const void*>(f.arg(4)),
                                      toHandle<const BITMAPINFO*>(f.arg(5)), static_cast<UINT>(f.arg(6).asInt64())));
}

Value fnBmpWidth(Frame& f) { return Value::integer(bitmapSize(toHandle<HBITMAP>(f.arg(1))).cx); }
Value fnBmpHeight(Frame& f) { return Value::integer(bitmapSize(toHandle<HBITMAP>(f.arg(1))).cy); }

// Each half is masked to 16 bits before joining, so (1, 2) gives 1 + 2 * 65536 = 131073. The sum
// is done in 64 bits and never turns negative: (-1, -1) gives 4294967295.
Value fnMakeLong(Frame& f) {
    return Value::integer((f.arg(1).asInt64() & 0xFFFF) | ((f.arg(2).asInt64() & 0xFFFF) << 16));
}

}  // namespace

Value readPaletteBitmap(HDC dc, const Value& file) { return bitmapWithPalette(dc, packedOfFile(file)); }

// A resource is found by number or by name. Resource bitmaps are stored without a file header, so
// the bytes already are a packed DIB and go to bitmapWithPalette as they stand.
Value loadPaletteBitmap(const Value& resource) {
    HMODULE module = resourceModule();
    // id may point into this string, so it must stay alive until FindResourceA has returned.
    std::string name = resource.str();
    LPCSTR id = resource.isNumber() ? MAKEINTRESOURCEA(static_cast<WORD>(resource.asInt64())) : name.c_str();
    HRSRC info = FindResourceA(module, id, MAKEINTRESOURCEA(2));
    HGLOBAL res = info ? LoadResource(module, info) : nullptr;
    const uint8_t* p = res ? static_cast<const uint8_t*>(LockResource(res)) : nullptr;
    std::vector<uint8_t> dib;
    // The locked resource memory belongs to the module and is not freed here; the vector holds a
    // copy of it. If any step above failed, the vector stays empty and the result is {0, 0}.
    if (p) dib.assign(p, p + SizeofResource(module, info));
    return bitmapWithPalette(nullptr, dib);
}

void freePaletteBitmap(const Value& bitmap, const Value& palette) {
    deleteGdiObject(bitmap);
    deleteGdiObject(palette);
    // The palette list is keyed by the bitmap's handle. The number in the script's value is still
    // usable as a key after the object itself is gone.
    paletteListForget(bitmap.asHandle());
}

// The caller owns the global block returned; null means that the bitmap gave no DIB.
HGLOBAL dibFromBitmap(HBITMAP bitmap, HPALETTE palette) {
    std::vector<uint8_t> dib = dib::packedFromBitmap(bitmap, palette);
    return dib.empty() ? nullptr : dib::Block::copyOf(dib).release();
}

bool writeDibFile(const std::string& file, HGLOBAL dib) {
    dib::Locked block(dib);
    std::optional<dib::Layout> l = block.layout();
    return l && dib::writeFile(file, dib::imageFromPacked(block.data(), *l));
}

// A null handle, or one that GetObjectW does not accept, measures 0 by 0, which is also what
// NBMPWIDTH and NBMPHEIGHT then report.
SIZE bitmapSize(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

HBITMAP readBitmapFile(HDC dc, const std::string& file) {
    std::vector<uint8_t> dib = packedOfFile(Value::string(file));
    std::optional<dib::Layout> l = dib::layoutOf(dib.data(), dib.size());
    return l ? trackedBitmap(dib::bitmapOf(dc, dib.data(), *l)) : nullptr;
}

HBITMAP bitmapFromImage(HDC dc, std::string_view image) {
    std::vector<uint8_t> dib = dib::packedFromImage(image);
    std::optional<dib::Layout> l = dib::layoutOf(dib.data(), dib.size());
    return l ? trackedBitmap(dib::bitmapOf(dc, dib.data(), *l)) : nullptr;
}

// A 32-bit bitmap need not use its fourth byte, so depth alone proves nothing. The pixels are read
// back and one nonzero alpha byte is enough; a bitmap whose alpha is zero throughout counts as
// having none.
bool bitmapHasAlpha(HBITMAP bitmap) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmPlanes * bm.bmBitsPixel != 32) return false;
    {
        gdi::WindowContext screen(nullptr);
        // On a display below 32 bits per pixel the answer is false without looking at the pixels.
        // The braces release the screen's context before the pixels are fetched.
        if (GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) < 32) return false;
    }
    std::vector<uint8_t> dib = dib::packedFromBitmap(bitmap, nullptr);
    std::optional<dib::Layout> l = dib::layoutOf(dib.data(), dib.size());
    if (!l) return false;
    // Pixels lie as blue, green, red, alpha, so alpha is at offsets 3, 7, 11 and so on from the
    // start of the bits. Rows of 32-bit pixels need no padding, which lets one loop run across
    // them all.
    for (size_t i = l->bitsOffset() + 3; i < l->total(); i += 4)
        if (dib[i]) return true;
    return false;
}

void registerDibFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"READBITMAP", fnReadBitmap}, {"DIBREAD", fnDibRead}, {"DIBWRITE", fnDibWrite}, {"BMPTOSTR", fnBmpToStr},
        {"DIBFROMBITMAP", fnDibFromBitmap}, {"DIBPALETTE", fnDibPalette}, {"DIBDRAW", fnDibDraw},
        {"HASALPHA", fnHasAlpha}, {"PALBMPREAD", fnPalBmpRead}, {"PALBMPLOAD", fnPalBmpLoad},
        {"PALBMPFREE", fnPalBmpFree}, {"CREATEMEMBITMAP", fnCreateMemBitmap}, {"CREATEDIBITMAP", fnCreateDIBitmap},
        {"NBMPWIDTH", fnBmpWidth}, {"NBMPHEIGHT", fnBmpHeight}, {"NMAKELONG", fnMakeLong},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
