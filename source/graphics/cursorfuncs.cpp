// Mouse cursors: the system's shapes, the library's own (made once, tracked "CUR"), cursors from
// the resource module and cursors built from a bitmap's colours.
#include <windows.h>

#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/graphicsstate.h"
#include "source/base/restrack.h"
#include "source/handles.h"
#include "source/winapi/cursorshapes.h"
#include "source/winapi/gdi.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"
#include "source/graphics/graphics.h"
#include "source/graphics/cursors.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::intOr;

namespace {

// The library's cursor of that shape, made and tracked on first use. A kept handle that was
// destroyed meanwhile (DESTROYCURSOR) is made again.
HCURSOR builtIn(CursorShape shape) {
    // A reference into the shared state, so a cursor made below is kept for the next call.
    HCURSOR& h = graphicsState().builtInCursors[static_cast<size_t>(shape)];
    ICONINFO info{};
    // GetIconInfo doubles as the test that the kept handle still lives. It creates copies of the
    // cursor's bitmaps on success, which must be deleted here or each call would leak them.
    if (h && GetIconInfo(h, &info)) {
        if (info.hbmMask) gdi::deleteObject(info.hbmMask);
        if (info.hbmColor) gdi::deleteObject(info.hbmColor);
        return h;
    }
    h = makeCursor(shape);
    // A failed creation is not tracked and leaves the slot null, so the next call tries again.
    if (h) trackResource(reinterpret_cast<uintptr_t>(h), "CUR");
    return h;
}

// The system's cursors by their resource numbers (IDC_ARROW is 32512, ...).
HCURSOR systemCursor(int id) { return LoadCursorW(nullptr, MAKEINTRESOURCEW(id)); }
// Plain integers, because the IDC_ macros are pointer casts and cannot serve as arguments of the
// setSystem template.
constexpr int kArrow = 32512, kIBeam = 32513, kWait = 32514, kSizeWE = 32644, kSizeNS = 32645, kSizeAll = 32646,
              kNo = 32648, kHand = 32649;

HCURSOR handCursor() {
    HCURSOR h = systemCursor(kHand);
    return h ? h : builtIn(CursorShape::Hand);
}

// SetCursor hands back the cursor shown before, and that is what the caller receives.
Value setCursor(HCURSOR h) { return handleValue(SetCursor(h)); }

HCURSOR showSystem(int id) { return SetCursor(systemCursor(id)); }

// One instance per shape gives each a function of the signature the registration table takes, with
// no argument to read.
template <int Id>
Value setSystem(Frame&) {
    return handleValue(showSystem(Id));
}

// Answers the handle without showing the cursor.
template <CursorShape Shape>
Value builtInHandle(Frame&) {
    return handleValue(builtIn(Shape));
}

Value fnCursorWait(Frame&) {
    showWaitCursor();
    return Value();
}

Value fnCursorHand(Frame&) { return handleValue(showHandCursor()); }
Value fnGetCursorHand(Frame&) { return handleValue(handCursor()); }
Value fnCursorCatch(Frame&) { return setCursor(builtIn(CursorShape::Catch)); }

// LOADCURSOR(hInst, cName or nId)
Value fnLoadCursor(Frame& f) {
    HINSTANCE inst = toHandle<HINSTANCE>(f.arg(1));
    if (f.arg(2).isString()) return handleValue(LoadCursorW(inst, wideFromAnsi(f.arg(2).str()).c_str()));
    // The cast keeps the low 16 bits, as a resource number is a WORD.
    return handleValue(LoadCursorW(inst, MAKEINTRESOURCEW(static_cast<WORD>(intOr(f, 2, 0)))));
}

Value fnWSetCursor(Frame& f) { return setCursor(toHandle<HCURSOR>(f.arg(1))); }

Value fnGetCursorPos(Frame&) {
    POINT p{};
    GetCursorPos(&p);
    // Row first, then column, in screen coordinates.
    return Value::array({Value::integer(p.y), Value::integer(p.x)});
}

// A colour matches a list when it equals one of its colours; with ranges, also when it lies
// between the two colours of a pair (1st and 2nd, 3rd and 4th, ...).
bool matches(COLORREF c, const std::vector<COLORREF>& list, bool ranges) {
    // Whole colour numbers are compared, with blue in the highest byte, not channel by channel.
    // With ranges, {10, 20, 30} matches 15 but not 25, and 30 only by equality since it has no
    // partner. A pair stored larger first matches just its two ends.
    for (size_t i = 0; i < list.size(); ++i) {
        if (c == list[i]) return true;
        if (ranges && i % 2 == 0 && i + 1 < list.size() && c >= list[i] && c <= list[i + 1]) return true;
    }
    return false;
}

// CREATEBMPCURSOR(hBitmap, hPalette, nHotX, nHotY, lRanges, aBlack, aWhite, aUnused, aInvert)
Value fnCreateBmpCursor(Frame& f) {
    HBITMAP bmp = toHandle<HBITMAP>(f.arg(1));
    BITMAP info{};
    if (!bmp || !GetObjectW(bmp, sizeof info, &info)) return Value::integer(0);
    return handleValue(cursorFromBitmap(bmp, toHandle<HPALETTE>(f.arg(2)),
                                        POINT{static_cast<LONG>(intOr(f, 3, 0)), static_cast<LONG>(intOr(f, 4, 0))},
                                        rt::lib::boolOr(f, 5, false), cursorColours(f.arg(6)), cursorColours(f.arg(7)),
                                        cursorColours(f.arg(9))));
}

}  // namespace

// Entries that are not numbers are skipped without leaving a gap, so they shift which colours form
// a pair for matches. The list stops at 16 colours; a value that is no array gives an empty list,
// which matches nothing.
std::vector<COLORREF> cursorColours(const Value& v) {
    std::vector<COLORREF> list;
    if (const rt::ArrayData* a = v.arr())
        for (size_t i = 0; i < a->size() && list.size() < 16; ++i)
            if (a->items[i].deref().isNumber()) list.push_back(static_cast<COLORREF>(a->items[i].deref().asInt64()));
    return list;
}

HCURSOR cursorFromBitmap(HBITMAP bmp, HPALETTE pal, POINT hotSpot, bool ranges, const std::vector<COLORREF>& black,
                         const std::vector<COLORREF>& white, const std::vector<COLORREF>& invert) {
    BITMAP info{};
    if (!bmp || !GetObjectW(bmp, sizeof info, &info)) return nullptr;
    gdi::DeviceContext dc = gdi::DeviceContext::compatibleWith(nullptr);
    gdi::Selection chosen(dc, bmp);
    // The palette is selected and realized before any pixel is read, so that the colours GetPixel
    // reports go through it.
    HPALETTE oldPal = pal ? SelectPalette(dc, pal, FALSE) : nullptr;
    if (pal) RealizePalette(dc);
    // CreateCursor reads mask rows in whole 16-bit words, so the width is rounded up to a multiple
    // of 16: 32 stays 32, 40 becomes 48.
    int width = (GetSystemMetrics(SM_CXCURSOR) + 15) / 16 * 16, height = GetSystemMetrics(SM_CYCURSOR);
    size_t rowBytes = static_cast<size_t>(width / 8);
    // Both masks start as zeros. A 32 by 32 cursor has 4 bytes a row and 128 in each mask.
    std::vector<uint8_t> andMask(rowBytes * static_cast<size_t>(height)), xorMask(andMask.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The pair of bits decides the pixel: AND 1 with XOR 0 leaves the screen, 0 with 0 is
            // black, 0 with 1 is white, 1 with 1 inverts.
            bool andBit = true, xorBit = false;   // transparent
            // A bitmap smaller than the cursor leaves the rest transparent; a larger one is cut
            // off, not scaled.
            if (x < info.bmWidth && y < info.bmHeight) {
                COLORREF c = GetPixel(dc, x, y);
                // The first list that matches wins, so a colour in both black and white comes out
                // black. One in no list stays transparent.
                if (matches(c, black, ranges)) andBit = false;
                else if (matches(c, white, ranges)) andBit = false, xorBit = true;
                else if (matches(c, invert, ranges)) xorBit = true;
            }
            // The leftmost pixel is the highest bit: x = 10, y = 2 with 4 bytes a row falls in
            // byte 9, bit 0x20.
            size_t byte = static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8);
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            if (andBit) andMask[byte] |= bit;
            if (xorBit) xorMask[byte] |= bit;
        }
    // The former palette goes back in before the context is given up at the end of the function.
    if (pal) SelectPalette(dc, oldPal, FALSE);
    return CreateCursor(programInstance(), hotSpot.x, hotSpot.y, width, height, andMask.data(), xorMask.data());
}

void showWaitCursor() { SetCursor(systemCursor(kWait)); }

// Shows the hand and answers the cursor it replaced, unlike handCursor, which answers the hand
// itself.
HCURSOR showHandCursor() { return SetCursor(handCursor()); }

void registerCursorFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CURSORWAIT", fnCursorWait}, {"CURSORARROW", setSystem<kArrow>}, {"CURSORWE", setSystem<kSizeWE>},
        {"CURSORNS", setSystem<kSizeNS>}, {"CURSORSIZE", setSystem<kSizeAll>}, {"CURSORIBEAM", setSystem<kIBeam>},
        {"CURSORNO", setSystem<kNo>}, {"CURSORHAND", fnCursorHand}, {"GETCURSORHAND", fnGetCursorHand},
        {"CURSORCATCH", fnCursorCatch}, {"GETCURSORSTOP", builtInHandle<CursorShape::Stop>},
        {"GETCURSORDRAG", builtInHandle<CursorShape::Drag>}, {"CURSOROPENHAND", builtInHandle<CursorShape::OpenHand>},
        {"LOADCURSOR", fnLoadCursor}, {"WSETCURSOR", fnWSetCursor}, {"GETCURSORPOS", fnGetCursorPos},
        {"CREATEBMPCURSOR", fnCreateBmpCursor},
    };
    rt::defineLibrary(kFunctions);
}

HCURSOR cursors::showArrow() { return showSystem(kArrow); }
HCURSOR cursors::showSizeAll() { return showSystem(kSizeAll); }
HCURSOR cursors::showSizeWestEast() { return showSystem(kSizeWE); }

}  // namespace win
