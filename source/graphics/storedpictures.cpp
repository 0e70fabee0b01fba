// The small pictures the library draws itself: MSGBAR2007, LXBITMAP, ATREEBMPS, LXBMPOFF,
// LXBMPON, LXRARROW, LXDARROW, LXBMPASC, LXBMPDES. Each is painted here pixel by pixel into a
// packed DIB of its fixed size and depth, then made a device bitmap registered "BMP".
#include <windows.h>

#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/restrack.h"
#include "source/handles.h"
#include "source/winapi/dib.h"
#include "source/graphics/gdifuncs.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// The standard 16 colours of a 4-bit table (index 0 black, 7 silver, 8 grey, 15 white).
constexpr COLORREF kSixteen[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
// Indices into kSixteen, valid only for pictures built with sixteen(). LXBITMAP has its own
// four-colour table, and the 24 and 32-bit pictures take RGB values.
enum : int { kBlack = 0, kSilver = 7, kGrey = 8, kWhite = 15 };

// A picture being painted: (x, y) from the top-left; colour indices up to 8 bits, RGB above.
class Picture {
public:
    Picture(int width, int height, int bits, std::vector<COLORREF> table = {})
        : width_(width), height_(height), bits_(bits), table_(std::move(table)),
          stride_((static_cast<size_t>(bits) * width + 31) / 32 * 4), pixels_(stride_ * height, 0) {}

    void set(int x, int y, uint32_t v) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        // The DIB has a positive height, so its rows are stored bottom up: in a 16-row picture y =
        // 0 lands in stored row 15.
        uint8_t* row = &pixels_[(height_ - 1 - y) * stride_];
        if (bits_ == 4) {
            uint8_t& b = row[x / 2];
            // Two pixels share a byte, the even x in the high half. The other half is kept: x = 5
            // changes only the low four bits of byte 2.
            b = x % 2 ? static_cast<uint8_t>((b & 0xF0) | (v & 0x0F)) : static_cast<uint8_t>((b & 0x0F) | (v << 4));
        } else if (bits_ == 8) {
            row[x] = static_cast<uint8_t>(v);
        } else {
            uint8_t* p = row + x * (bits_ / 8);
            // DIB pixels are stored blue, green, red, the reverse of the byte order in a COLORREF.
            p[0] = GetBValue(v);
            p[1] = GetGValue(v);
            p[2] = GetRValue(v);
            if (bits_ == 32) p[3] = 255;
        }
    }
    void fill(uint32_t v) { rect(0, 0, width_ - 1, height_ - 1, v); }
    // Both corners are included, so a line is a rectangle with equal coordinates, and a range that
    // runs backwards paints nothing. Parts outside the picture are dropped by set().
    void rect(int x0, int y0, int x1, int y1, uint32_t v) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, v);
    }
    int width() const { return width_; }
    int height() const { return height_; }

    // Lays out header, colour table and pixel rows back to back. A 16 x 16 picture at 4 bits takes
    // 40 + 64 + 128 = 232 bytes.
    std::vector<uint8_t> packed() const {
        std::vector<uint8_t> dib(40 + table_.size() * 4, 0);
        // The table size must be given as the number of colours used: at 8 bits a 0 there means
        // 256 entries, and the pixels would be looked for too far on.
        BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), width_, height_, 1, static_cast<WORD>(bits_), BI_RGB,
                           static_cast<DWORD>(pixels_.size()), 0, 0, static_cast<DWORD>(table_.size()), 0};
        std::memcpy(dib.data(), &h, sizeof h);
        for (size_t i = 0; i < table_.size(); ++i) {
            dib[40 + i * 4] = GetBValue(table_[i]);
            dib[40 + i * 4 + 1] = GetGValue(table_[i]);
            dib[40 + i * 4 + 2] = GetRValue(table_[i]);
        }
        dib.insert(dib.end(), pixels_.begin(), pixels_.end());
        return dib;
    }

private:
    int width_, height_, bits_;
    std::vector<COLORREF> table_;
    // Must stay declared before pixels_, whose size is computed from it, as members are
    // initialised in declaration order. Rows are padded to 4 bytes: 9 pixels at 4 bits are 36
    // bits, which take 8 bytes.
    size_t stride_;
    std::vector<uint8_t> pixels_;
};

std::vector<COLORREF> sixteen() { return std::vector<COLORREF>(std::begin(kSixteen), std::end(kSixteen)); }

// The common way out for the pictures: packed bytes, then a layout read back from them, then the
// device bitmap. The handle is null when the layout cannot be read. It belongs to the caller, as
// nothing here deletes it.
HBITMAP deviceBitmapHandle(HDC dc, const Picture& p) {
    std::vector<uint8_t> dib = p.packed();
    std::optional<dib::Layout> l = dib::layoutOf(dib.data(), dib.size());
    HBITMAP h = l ? dib::bitmapOf(dc, dib.data(), *l) : nullptr;
    trackResource(reinterpret_cast<uintptr_t>(h), "BMP");
    return h;
}

Value deviceBitmap(HDC dc, const Picture& p) { return handleValue(deviceBitmapHandle(dc, p)); }

// The context is optional; without an argument the picture is made with a null one.
HDC firstDc(Frame& f) { return f.count() >= 1 ? toHandle<HDC>(f.arg(1)) : nullptr; }

Value fnMsgBar2007(Frame& f) { return handleValue(messageBar2007Picture(firstDc(f))); }

// The error dialog's picture: a red disc with a white cross on silver.
Value fnLxBitmap(Frame& f) {
    Picture p(32, 32, 8, {RGB(192, 192, 192), RGB(200, 0, 0), RGB(255, 255, 255), RGB(128, 0, 0)});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The centre lies between pixels 15 and 16, so coordinates are doubled to stay whole.
            // The limits 26 and 29 then mean radii of 13 and 14.5 pixels. At x = 15, y = 3 gives d
            // = 626, red; y = 2 gives 730, the dark rim. Pixels farther out keep index 0, silver.
            int dx = 2 * x - 31, dy = 2 * y - 31, d = dx * dx + dy * dy;
            if (d <= 26 * 26) p.set(x, y, 1);
            else if (d <= 29 * 29) p.set(x, y, 3);
        }
    for (int i = 9; i <= 22; ++i) {
        // Each row gets two pixels of one diagonal and their mirror image: row 9 paints columns
        // 9-10 and 21-22.
        p.rect(i, i, i + 1, i, 2);
        p.rect(31 - i - 1, i, 31 - i, i, 2);
    }
    return deviceBitmap(firstDc(f), p);
}

// Tree connectors on silver, 16 x 16: dotted lines in grey, boxes raised (plus) or sunken (minus).
Picture treePicture(bool above, bool below, bool branch, int box) {
    Picture p(16, 16, 4, sixteen());
    p.fill(kSilver);
    for (int y = 0; y < 16; y += 2) {
        // Only even rows are dotted: rows 0 to 6 for the line above, 8 to 14 for the one below.
        // Column 7 is also the middle of the box.
        if ((y < 8 && above) || (y >= 8 && below)) p.set(7, y, kGrey);
    }
    if (branch)
        for (int x = 9; x < 16; x += 2) p.set(x, 8, kGrey);
    if (box) {
        // Painted after the lines, so the box covers the dots that run through it. The edges
        // follow in a fixed order, and the later one wins a shared corner: top right takes the
        // right edge's colour.
        p.rect(3, 4, 11, 12, kWhite);
        bool raised = box == 1;
        p.rect(3, 4, 11, 4, raised ? kWhite : kGrey);
        p.rect(3, 4, 3, 12, raised ? kWhite : kGrey);
        p.rect(3, 12, 11, 12, raised ? kGrey : kWhite);
        p.rect(11, 4, 11, 12, raised ? kGrey : kWhite);
        p.rect(5, 8, 9, 8, kBlack);
        if (raised) p.rect(7, 6, 7, 10, kBlack);
    }
    return p;
}

Value fnATreeBmps(Frame& f) { return treeConnectorBitmaps(firstDc(f)); }

}  // namespace

Value treeConnectorBitmaps(HDC dc) {
    // The order is what callers index by: through line, line with branch, last branch, plus and
    // minus with the line going on below, then plus and minus with a line from above only.
    const Picture pictures[] = {
        treePicture(true, true, false, 0),  treePicture(true, true, true, 0), treePicture(true, false, true, 0),
        treePicture(true, true, false, 1),  treePicture(true, true, false, 2), treePicture(true, false, false, 1),
        treePicture(true, false, false, 2),
    };
    std::vector<Value> handles;
    for (const Picture& p : pictures) handles.push_back(deviceBitmap(dc, p));
    return Value::array(std::move(handles));
}

namespace {

// Check boxes, 16 x 16 at 32 bits: a white box in a grey frame, the ticked one with a black mark.
Picture checkBox(bool ticked) {
    Picture p(16, 16, 32);
    p.fill(RGB(255, 255, 255));
    p.rect(1, 1, 14, 1, RGB(128, 128, 128));
    p.rect(1, 14, 14, 14, RGB(128, 128, 128));
    p.rect(1, 1, 1, 14, RGB(128, 128, 128));
    p.rect(14, 1, 14, 14, RGB(128, 128, 128));
    if (ticked)
        for (int i = 0; i < 7; ++i) {
            // The mark falls from (4, 7) to (6, 9), then climbs to (10, 5). Each step is two
            // pixels tall.
            int x = 4 + i, y = i < 3 ? 7 + i : 9 - (i - 2);
            p.rect(x, y, x, y + 1, RGB(0, 0, 0));
        }
    return p;
}
Value fnLxBmpOff(Frame&) { return deviceBitmap(nullptr, checkBox(false)); }
Value fnLxBmpOn(Frame&) { return deviceBitmap(nullptr, checkBox(true)); }

// Solid black triangles on white: pointing right (9 x 14) and down (11 x 7).
Picture rightArrow() {
    Picture p(9, 14, 4, sixteen());
    p.fill(kWhite);
    // Each column loses a pixel at both ends: column 1 covers rows 1 to 12 and column 6 rows 6 to
    // 7, the tip. The last step has an empty range and paints nothing.
    for (int x = 0; x < 7; ++x) p.rect(1 + x, 1 + x, 1 + x, 12 - x, kBlack);
    return p;
}
Value fnLxRArrow(Frame&) { return deviceBitmap(nullptr, rightArrow()); }
Picture downArrow() {
    Picture p(11, 7, 4, sixteen());
    p.fill(kWhite);
    // Row 1 spans columns 1 to 9, and each row below is a pixel shorter at both ends, down to the
    // single pixel (5, 5).
    for (int y = 0; y < 5; ++y) p.rect(1 + y, 1 + y, 9 - y, 1 + y, kBlack);
    return p;
}
Value fnLxDArrow(Frame&) {
    return deviceBitmap(nullptr, downArrow());
}

// Order marks, 10 x 9 on silver: a raised triangle (white lit side, grey shaded sides).
Picture orderMark(bool up) {
    Picture p(10, 9, 4, sixteen());
    p.fill(kSilver);
    for (int i = 0; i < 7; ++i) {
        // Runs from the base to the apex, where half shrinks 4, 3, 2, 2, 1, 1, 0. The base sides
        // are columns 1 and 8; the apex is columns 4 and 5, in row 1 when pointing up and row 7
        // when pointing down.
        int y = up ? 7 - i : 1 + i, half = (7 - i) * 4 / 7;
        p.set(5 - half, y, up ? kWhite : kGrey);
        p.set(4 + half, y, kGrey);
    }
    // Drawn last, so the base overrides the slope pixels at its two ends.
    p.rect(1, up ? 7 : 1, 8, up ? 7 : 1, up ? kWhite : kGrey);
    return p;
}
Value fnLxBmpAsc(Frame&) { return deviceBitmap(nullptr, orderMark(true)); }
Value fnLxBmpDes(Frame&) { return deviceBitmap(nullptr, orderMark(false)); }

}  // namespace

void registerStoredPictureFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MSGBAR2007", fnMsgBar2007}, {"LXBITMAP", fnLxBitmap}, {"ATREEBMPS", fnATreeBmps},
        {"LXBMPOFF", fnLxBmpOff},     {"LXBMPON", fnLxBmpOn},   {"LXRARROW", fnLxRArrow},
        {"LXDARROW", fnLxDArrow},     {"LXBMPASC", fnLxBmpAsc}, {"LXBMPDES", fnLxBmpDes},
    };
    rt::defineLibrary(kFunctions);
}

// Names must match exactly, in capitals; others give null. Each call paints a new bitmap, so two
// calls with one name return separate handles.
HBITMAP storedPicture(std::string_view name) {
    if (name == "LXBMPON" || name == "LXBMPOFF") return deviceBitmapHandle(nullptr, checkBox(name == "LXBMPON"));
    if (name == "LXBMPASC" || name == "LXBMPDES") return deviceBitmapHandle(nullptr, orderMark(name == "LXBMPASC"));
    if (name == "LXRARROW") return deviceBitmapHandle(nullptr, rightArrow());
    if (name == "LXDARROW") return deviceBitmapHandle(nullptr, downArrow());
    return nullptr;
}

// The message bar's 2007 background: a white top row over light blue shades.
HBITMAP messageBar2007Picture(HDC dc) {
    Picture p(26, 23, 24);
    p.rect(0, 0, 25, 0, RGB(255, 255, 255));
    for (int y = 1; y < 23; ++y) {
        // Spreads rows 1 to 22 over 0 to 255, so the shade runs from RGB(227, 239, 255) to exactly
        // RGB(199, 216, 237) in the last row.
        int t = (y - 1) * 255 / 21;
        p.rect(0, y, 25, y, RGB(227 - 28 * t / 255, 239 - 23 * t / 255, 255 - 18 * t / 255));
    }
    return deviceBitmapHandle(dc, p);
}

}  // namespace win
