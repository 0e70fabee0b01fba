// Bitmap files and packed DIBs: fixtures of every depth and header made here, gaps, short and
// lying files; the palette rule, alpha, drawing at negative positions, the palette list.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/graphics/palettelist.h"
#include "source/base/restrack.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace bitmapfiles_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// Stores v low byte first, as bitmap headers need, over four bytes that must already exist:
// indexing does not grow the string. put32(s, 10, 1078) writes 36 04 00 00 in hex.
void put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void put16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
}

// A 4 x 2 picture whose top-left pixel is red and every other pixel blue, as a .bmp file.
struct Fixture {
    int bits = 24;
    uint32_t header = 40;    // 12 (core), 40 or 124
    uint32_t gap = 0;        // bytes between the table and the bits
    uint32_t used = 0;       // biClrUsed
};

// Builds header, colour table and pixel rows as separate strings, since the offset and size fields
// of the 14-byte file header depend on their lengths. The default 8-bit fixture has 14 + 40 + 1024
// bytes before its bits and 8 bytes of bits, 1086 in all. Tests that patch or cut the result rely
// on these positions.
std::string bmpFile(const Fixture& fx) {
    const int width = 4, height = 2;
    // Only depths up to 8 bits have a table. A used count of 0 means the full table, so 8 bits
    // gives 256 entries, while 4 bits with used = 2 gives just 2.
    size_t colours = fx.bits <= 8 ? (fx.used ? fx.used : size_t{1} << fx.bits) : 0;
    // The 12-byte core header goes with three-byte table entries; the longer headers add a fourth,
    // reserved byte to each.
    size_t entry = fx.header == 12 ? 3 : 4;
    // Rows are padded to whole 32-bit units: 4 pixels of 24 bits are 96 bits, giving 12 bytes,
    // while 4 pixels of 1 bit still take 4 bytes.
    size_t stride = (static_cast<size_t>(fx.bits) * width + 31) / 32 * 4;
    std::string h(fx.header, '\0');
    put32(h, 0, fx.header);
    // The core header keeps width and height in 16 bits each, so the planes and depth fields sit 4
    // bytes earlier than in the longer headers, and it has no field for the used colours.
    if (fx.header == 12) {
        put16(h, 4, width);
        put16(h, 6, height);
        put16(h, 8, 1);
        put16(h, 10, static_cast<uint16_t>(fx.bits));
    } else {
        put32(h, 4, width);
        put32(h, 8, height);
        put16(h, 12, 1);
        put16(h, 14, static_cast<uint16_t>(fx.bits));
        put32(h, 32, fx.used);
    }
    std::string table(colours * entry, '\0');
    if (colours) {   // entry 0 blue, entry 1 red (blue-green-red order)
        table[0] = static_cast<char>(255);
        table[entry + 2] = static_cast<char>(255);
    }
    // Starting from zero makes every pixel of a paletted picture index 0, which is blue, so the
    // 1-bit and 4-bit cases below touch only the red pixel.
    std::string bitsArea(stride * height, '\0');
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            bool red = row == height - 1 && x == 0;   // bottom-up: the last row is the top
            char* p = &bitsArea[row * stride];
            switch (fx.bits) {
                // The leftmost pixel lies in the highest bits of a byte: bit 7 at 1 bit per pixel,
                // the upper four bits at 4.
                case 1: if (red) p[0] = static_cast<char>(0x80); break;
                case 4: if (red) p[0] = 0x10; break;
                case 8: p[x] = red ? 1 : 0; break;
                default: {
                    // Pixels are blue, green, red, so red is at byte 2 and blue at byte 0. At 32
                    // bits the step is 4 and the fourth byte stays zero, which the alpha test uses
                    // as its picture without alpha.
                    int step = fx.bits / 8;
                    p[x * step + (red ? 2 : 0)] = static_cast<char>(255);
                }
            }
        }
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    uint32_t offset = static_cast<uint32_t>(14 + h.size() + table.size() + fx.gap);
    put32(file, 10, offset);
    // The gap is filled with a non-zero byte so that a reader taking the bits from right behind
    // the table, instead of from the stored offset, gets wrong colours.
    file += h + table + std::string(fx.gap, '\x55') + bitsArea;
    put32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

std::string writeTemp(const std::string& name, const std::string& bytes) { return picturetest::writeFile(name, bytes); }
COLORREF pixelOf(HBITMAP bitmap, int x, int y) { return picturetest::bitmapPixel(bitmap, x, y); }
using picturetest::readAll;
using picturetest::trackerEntries;

void deleteBitmap(const Value& h) { call("DELETEOBJECT", {h}); }

// The two pixels checked are opposite corners, red at the top left and blue at the bottom right,
// so a picture loaded upside down or with swapped colour bytes fails.
TEST(BitmapFiles, EveryDepthAndHeaderLoadsWithItsColours) {
    const Fixture cases[] = {
        {1}, {4}, {8}, {24}, {32}, {8, 12}, {24, 12}, {24, 124}, {8, 40, 16}, {24, 40, 6}, {4, 40, 0, 2},
    };
    for (const Fixture& fx : cases) {
        SCOPED_TRACE("bits " + std::to_string(fx.bits) + " header " + std::to_string(fx.header) + " gap " +
                     std::to_string(fx.gap));
        std::string file = writeTemp("fixture.bmp", bmpFile(fx));
        Value h = call("READBITMAP", {num(0), text(file)});
        ASSERT_NE(h.asInt64(), 0);
        EXPECT_EQ(call("NBMPWIDTH", {h}).asInt64(), 4);
        EXPECT_EQ(call("NBMPHEIGHT", {h}).asInt64(), 2);
        EXPECT_EQ(pixelOf(win::toHandle<HBITMAP>(h), 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(pixelOf(win::toHandle<HBITMAP>(h), 3, 1), RGB(0, 0, 255));
        deleteBitmap(h);
    }
}

TEST(BitmapFiles, ShortLyingAndForeignFilesGiveZeroAndCreateNothing) {
    std::string good = bmpFile({8});
    std::string lyingUsed = good, lyingOffset = good, hugeWidth = good, badDepth = good;
    // Offset 14 + 32 is the used-colours field. 1000 entries of 4 bytes would take 4000 bytes,
    // more than the whole 1086-byte file.
    put32(lyingUsed, 14 + 32, 1000);
    // An offset equal to the file's size leaves no bytes at all for the bits.
    put32(lyingOffset, 10, static_cast<uint32_t>(good.size()));
    // At 8 bits this width gives rows of 2^31 bytes, and two rows make 2^32, a size that wraps to
    // 0 in 32-bit arithmetic and would then seem to fit.
    put32(hugeWidth, 14 + 4, 0x7FFFFFFF);
    put16(badDepth, 14 + 14, 7);
    std::string underTable = good;
    // This is byte 70, while the 256-entry table runs from 54 up to 1078.
    put32(underTable, 10, 14 + 40 + 16);   // bits said to start inside the colour table
    const std::string cases[] = {
        good.substr(0, good.size() - 3), good.substr(0, 30), lyingUsed, lyingOffset, hugeWidth, badDepth, underTable,
        "This is a text file, not a picture.\r\n", std::string(),
    };
    // Counted before the failing reads, so that a handle registered on the way to a failure and
    // not given back shows as a difference at the end.
    size_t before = trackerEntries();
    for (const std::string& bytes : cases) {
        std::string file = writeTemp("bad.bmp", bytes);
        EXPECT_EQ(call("READBITMAP", {num(0), text(file)}).asInt64(), 0);
        EXPECT_EQ(call("DIBREAD", {text(file)}).asInt64(), 0);
        Value pair = call("PALBMPREAD", {num(0), text(file)});
        EXPECT_EQ(pair.arr()->items[0].asInt64(), 0);
        EXPECT_EQ(pair.arr()->items[1].asInt64(), 0);
        // CREATEMEMBITMAP gets the bytes themselves, not a file name, so the same bad data is
        // tried without a file in between.
        EXPECT_EQ(call("CREATEMEMBITMAP", {num(0), text(bytes)}).asInt64(), 0);
    }
    EXPECT_EQ(call("READBITMAP", {num(0), text("no-such-file.bmp")}).asInt64(), 0);
    EXPECT_EQ(trackerEntries(), before);
}

// Reads, writes, reads and writes again, then compares the two written files with each other.
// source.bmp is not part of the comparison, so its gap between table and bits need not survive the
// first write.
TEST(BitmapFiles, WrittenDibsReadBackByteForByte) {
    for (const Fixture& fx : {Fixture{1}, Fixture{4}, Fixture{8}, Fixture{24}, Fixture{32}, Fixture{8, 12},
                              Fixture{24, 124}, Fixture{8, 40, 16}}) {
        std::string file = writeTemp("source.bmp", bmpFile(fx));
        Value dib = call("DIBREAD", {text(file)});
        ASSERT_NE(dib.asInt64(), 0);
        ASSERT_TRUE(call("DIBWRITE", {text("first.bmp"), dib}).asLogical());
        Value again = call("DIBREAD", {text("first.bmp")});
        ASSERT_TRUE(call("DIBWRITE", {text("second.bmp"), again}).asLogical());
        std::string first = readAll("first.bmp");
        EXPECT_EQ(first, readAll("second.bmp"));
        // The written file holds exactly the DIB: its size field is the file's size.
        EXPECT_EQ(static_cast<size_t>(static_cast<uint8_t>(first[2]) | static_cast<uint8_t>(first[3]) << 8),
                  first.size());
        // DIBREAD hands over a global memory handle, so the caller frees it with GlobalFree and
        // not with DeleteObject.
        GlobalFree(win::toHandle<HGLOBAL>(dib));
        GlobalFree(win::toHandle<HGLOBAL>(again));
    }
}

// PALBMPREAD gives a palette only when the table has more than 16 colours: 20 used colours give
// one of 20 entries, while 16 used colours, a 4-bit file or a 24-bit file give a zero palette
// beside a valid bitmap.
TEST(BitmapFiles, PaletteRuleAboveSixteenColours) {
    struct Case {
        Fixture fx;
        int entries;   // 0: no palette
    } cases[] = {{{8}, 256}, {{8, 40, 0, 20}, 20}, {{4}, 0}, {{8, 40, 0, 16}, 0}, {{24}, 0}};
    for (const Case& c : cases) {
        Value pair = call("PALBMPREAD", {num(0), text(writeTemp("pal.bmp", bmpFile(c.fx)))});
        Value bitmap = pair.arr()->items[0], palette = pair.arr()->items[1];
        EXPECT_NE(bitmap.asInt64(), 0);
        WORD entries = 0;
        // For a palette GetObjectW fills in a single WORD, the number of entries. Without a
        // palette the count stays 0, which is what the table expects.
        if (palette.asInt64()) GetObjectW(win::toHandle<HGDIOBJ>(palette), sizeof entries, &entries);
        EXPECT_EQ(entries, c.entries);
        call("PALBMPFREE", {bitmap, palette});
    }
    // The limit does not apply to DIBPALETTE: asked directly, it makes a 16-entry palette from a
    // 4-bit DIB.
    Value dib = call("DIBREAD", {text(writeTemp("pal4.bmp", bmpFile({4})))});
    Value palette = call("DIBPALETTE", {dib});
    WORD entries = 0;
    GetObjectW(win::toHandle<HGDIOBJ>(palette), sizeof entries, &entries);
    EXPECT_EQ(entries, 16);
    deleteBitmap(palette);
    GlobalFree(win::toHandle<HGLOBAL>(dib));
}

TEST(BitmapFiles, OnlyThirtyTwoBitBitmapsCarryAlpha) {
    std::string with = bmpFile({32});
    // The bits are the last 32 bytes, 8 pixels of 4 bytes, and byte 3 of each pixel is its alpha.
    // The padding-free rows let one loop cover both.
    for (size_t i = with.size() - 32 + 3; i < with.size(); i += 4) with[i] = static_cast<char>(128);
    std::string twentyFour = bmpFile({24});
    // With every byte from 54 on set to 0xFF, a check that read 24-bit data as if it had a fourth
    // byte per pixel would find non-zero alpha.
    for (size_t i = 54; i < twentyFour.size(); ++i) twentyFour[i] = static_cast<char>(0xFF);
    HDC screen = GetDC(nullptr);
    bool deepScreen = GetDeviceCaps(screen, BITSPIXEL) >= 32;
    ReleaseDC(nullptr, screen);
    // A DIB section keeps the file's 32 bits whatever the screen's depth.
    auto section = [](const std::string& file) {
        const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
        void* bits = nullptr;
        HBITMAP h = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        uint32_t offset = 0;
        std::memcpy(&offset, file.data() + 10, 4);
        // The section has the header's own size, depth and row order, so the file's bits can be
        // copied in one block, from the stored offset to the end.
        std::memcpy(bits, file.data() + offset, file.size() - offset);
        return h;
    };
    HBITMAP alpha = section(with), plain = section(bmpFile({32})), opaque = section(twentyFour);
    // Alpha is reported only when the screen itself has at least 32 bits per pixel, so the
    // expected answer follows the machine the test runs on.
    EXPECT_EQ(call("HASALPHA", {win::handleValue(alpha), num(0)}).asLogical(), deepScreen);
    EXPECT_FALSE(call("HASALPHA", {win::handleValue(plain), num(0)}).asLogical());
    EXPECT_FALSE(call("HASALPHA", {win::handleValue(opaque), num(0)}).asLogical());
    for (HBITMAP h : {alpha, plain, opaque}) DeleteObject(h);
}

TEST(BitmapFiles, DibDrawTakesSignedPositions) {
    Value dib = call("DIBREAD", {text(writeTemp("draw.bmp", bmpFile({24})))});
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    // A white ground tells pixels the drawing left alone from the red and blue it puts down.
    PatBlt(dc, 0, 0, 8, 8, WHITENESS);
    // Three columns left of the edge: the red corner is outside, the blue ones from x = 0.
    EXPECT_TRUE(call("DIBDRAW", {win::handleValue(dc), dib, num(0), num(0), num(-3), num(0), num(0), num(0)}).asLogical());
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    // Only one size given: the natural 4 x 2, not stretched to 8 wide.
    EXPECT_TRUE(call("DIBDRAW", {win::handleValue(dc), dib, num(0), num(0), num(2), num(8), num(0), num(0)}).asLogical());
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 6, 0), RGB(255, 255, 255));
    EXPECT_TRUE(call("DIBDRAW", {num(0), dib}).isNil());
    // The target must be out of the device context before it is deleted, since GDI does not delete
    // a bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    GlobalFree(win::toHandle<HGLOBAL>(dib));
}

TEST(BitmapFiles, BitmapStringsAndDibsOfBitmapsRoundTrip) {
    Value h = call("READBITMAP", {num(0), text(writeTemp("rt.bmp", bmpFile({24})))});
    std::string image = call("BMPTOSTR", {h}).str();
    // 54 is the length of the file header and the 40-byte info header together, so a longer string
    // also holds pixel data.
    ASSERT_GT(image.size(), 54u);
    EXPECT_EQ(image.substr(0, 2), "BM");
    Value copy = call("CREATEMEMBITMAP", {num(0), text(image)});
    EXPECT_EQ(pixelOf(win::toHandle<HBITMAP>(copy), 0, 0), RGB(255, 0, 0));
    Value dib = call("DIBFROMBITMAP", {h, num(0)});
    ASSERT_NE(dib.asInt64(), 0);
    EXPECT_TRUE(call("DIBWRITE", {text("fromdevice.bmp"), dib}).asLogical());
    // Two routes from the same bitmap, straight to a string and through a DIB written to disk,
    // must give identical files.
    EXPECT_EQ(readAll("fromdevice.bmp"), image);
    // The first argument is the low word. The result has its top bit set, so it must come back as
    // the positive 2882343476 and not as a negative 32-bit number.
    EXPECT_EQ(call("NMAKELONG", {num(0x1234), num(0xABCD)}).asInt64(), int64_t{0xABCD1234});
    EXPECT_EQ(call("NBMPWIDTH", {num(0)}).asInt64(), 0);
    GlobalFree(win::toHandle<HGLOBAL>(dib));
    deleteBitmap(h);
    deleteBitmap(copy);
}

TEST(BitmapFiles, ResourceBitmapsOfTheCurrentModule) {
    // PALBMPLOAD looks names up in the module set here, so this call comes first and FREERESOURCES
    // last. An unknown name gives a pair of zeros, like a file that cannot be read.
    call("SETRESOURCES", {text("RORER.DLL")});
    Value pair = call("PALBMPLOAD", {text("PRUEBA")});
    EXPECT_NE(pair.arr()->items[0].asInt64(), 0);
    call("PALBMPFREE", {pair.arr()->items[0], pair.arr()->items[1]});
    Value missing = call("PALBMPLOAD", {text("NO_EXISTE")});
    EXPECT_EQ(missing.arr()->items[0].asInt64(), 0);
    EXPECT_EQ(missing.arr()->items[1].asInt64(), 0);
    call("FREERESOURCES");
}

// Each case names a function that makes a bitmap, its expected size, and one pixel with its
// colour. The pixel is checked twice, in the bitmap itself and on the screen after drawing.
TEST(BitmapFiles, StoredPicturesHaveTheirSizesAndColours) {
    struct Case {
        const char* fn;
        int width, height, x, y;
        COLORREF colour;
    } cases[] = {
        {"MSGBAR2007", 26, 23, 5, 0, RGB(255, 255, 255)}, {"LXBITMAP", 32, 32, 16, 4, RGB(200, 0, 0)},
        {"LXBMPOFF", 16, 16, 7, 7, RGB(255, 255, 255)},   {"LXBMPON", 16, 16, 1, 1, RGB(128, 128, 128)},
        {"LXRARROW", 9, 14, 2, 7, RGB(0, 0, 0)},          {"LXDARROW", 11, 7, 5, 2, RGB(0, 0, 0)},
        {"LXBMPASC", 10, 9, 0, 0, RGB(192, 192, 192)},    {"LXBMPDES", 10, 9, 0, 8, RGB(192, 192, 192)},
    };
    // Each drawn on a shown window, 40 pixels apart, and read back from the screen too.
    Value w = picturetest::newShownWindow("Dibujos");
    HWND hw = win::windowOf(w);
    UpdateWindow(hw);
    picturetest::settle();
    int left = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        Value h = call(c.fn);
        EXPECT_EQ(call("NBMPWIDTH", {h}).asInt64(), c.width);
        EXPECT_EQ(call("NBMPHEIGHT", {h}).asInt64(), c.height);
        EXPECT_EQ(pixelOf(win::toHandle<HBITMAP>(h), c.x, c.y), c.colour);
        {
            // The braces end the drawing context's life before the screen is read.
            win::gdi::WindowContext dc(hw);
            // The row comes before the column here, whereas the point read back below is built as
            // x, then y.
            call("DRAWBITMAP", {win::handleValue(dc.get()), h, num(10), num(left)});
        }
        POINT at{left + c.x, 10 + c.y};
        ClientToScreen(hw, &at);
        // Read until the display shows the drawing (it shows it some time later).
        COLORREF shown = CLR_INVALID;
        // The lambda stores each reading in shown, so if the colour never appears, the check below
        // reports the last one seen.
        guitest::pumpUntil([&] { return (shown = win::captureScreen(RECT{at.x, at.y, at.x + 1, at.y + 1}).colourAt(0, 0)) == c.colour; });
        EXPECT_EQ(shown, c.colour);
        left += 40;
        deleteBitmap(h);
    }
    guitest::saveShown(hw, "storedpictures.bmp");
    DestroyWindow(hw);
    Value tree = call("ATREEBMPS", {num(0)});
    // An assertion, because the lines below index into the array and would run past a shorter one.
    ASSERT_EQ(tree.arr()->size(), 7u);
    HBITMAP plus = win::toHandle<HBITMAP>(tree.arr()->items[3]), minus = win::toHandle<HBITMAP>(tree.arr()->items[4]);
    EXPECT_EQ(pixelOf(plus, 7, 6), RGB(0, 0, 0));     // the plus sign's upright
    EXPECT_EQ(pixelOf(minus, 7, 6), RGB(255, 255, 255));
    EXPECT_EQ(pixelOf(win::toHandle<HBITMAP>(tree.arr()->items[0]), 7, 0), RGB(128, 128, 128));
    EXPECT_EQ(pixelOf(win::toHandle<HBITMAP>(tree.arr()->items[2]), 7, 12), RGB(192, 192, 192));   // last child: no line below
    for (const Value& h : tree.arr()->items) deleteBitmap(h);
}

TEST(PaletteList, OneSlotPerBitmapFreedWithThePicture) {
    size_t before = win::paletteListSize();
    HWND w = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Value pair = call("PALBMPREAD", {num(0), text(writeTemp("list.bmp", bmpFile({8})))});
    Value bitmap = pair.arr()->items[0], palette = pair.arr()->items[1];
    ASSERT_NE(palette.asInt64(), 0);
    Value wnd = win::handleValue(w);
    // A zero bitmap is refused with 0 and takes no slot; the count checked below would otherwise
    // be one higher.
    EXPECT_EQ(call("PALBMPNEW", {wnd, num(0), palette}).asInt64(), 0);
    call("PALBMPNEW", {wnd, bitmap, palette});
    // Registering the same bitmap again reuses its slot, so two calls add one entry.
    call("PALBMPNEW", {wnd, bitmap, palette});
    EXPECT_EQ(win::paletteListSize(), before + 1);
    Value fore = call("SETFOREBMP", {bitmap, palette});
    ASSERT_TRUE(fore.isArray());
    EXPECT_EQ(fore.arr()->items[0].asInt64(), bitmap.asInt64());
    EXPECT_GE(call("QRYNEWPALEVENT").asInt64(), 0);
    EXPECT_EQ(call("PALCHGEVENT", {wnd}).asInt64(), 0);
    // A dead window is never selected: its slot is freed when it is met.
    DestroyWindow(w);
    // Only the slot goes with the dead window. The bitmap and palette are still alive, and the
    // next lines register them again.
    EXPECT_EQ(call("QRYNEWPALEVENT").asInt64(), 0);
    EXPECT_EQ(win::paletteListSize(), before);
    // An entry may have no window; it then stays until PALBMPFREE releases its picture.
    call("PALBMPNEW", {num(0), bitmap, palette});
    EXPECT_EQ(win::paletteListSize(), before + 1);
    call("PALBMPFREE", {bitmap, palette});
    EXPECT_EQ(win::paletteListSize(), before);
    // After the free these are just old numbers, used for a lookup that finds no slot and gives
    // nil.
    EXPECT_TRUE(call("SETFOREBMP", {bitmap, palette}).isNil());
}

// The palette drawing realizes a palette as foreground only when palette handling is on and
// the palette is the foreground entry's.
TEST(PaletteList, OnlyTheForegroundEntrysPaletteIsRealizedAsForeground) {
    HWND w = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Value first = call("PALBMPREAD", {num(0), text(writeTemp("fore1.bmp", bmpFile({8})))});
    Value second = call("PALBMPREAD", {num(0), text(writeTemp("fore2.bmp", bmpFile({8})))});
    auto palette = [](const Value& pair) { return pair.arr()->items[1]; };
    auto bitmap = [](const Value& pair) { return pair.arr()->items[0]; };
    ASSERT_NE(palette(first).asInt64(), 0);
    call("PALBMPNEW", {win::handleValue(other), bitmap(second), palette(second)});
    // The entry registered last becomes the foreground one, so this call has to follow the one for
    // the second picture.
    call("PALBMPNEW", {win::handleValue(w), bitmap(first), palette(first)});   // the foreground entry
    call("PALCHGEVENT", {win::handleValue(GetDesktopWindow())});   // another program's change: handling off
    EXPECT_FALSE(win::paletteIsForeground(palette(first).asHandle()));
    // Turns palette handling on again; the same palette that was refused a moment ago now counts
    // as foreground.
    call("QRYNEWPALEVENT");
    EXPECT_TRUE(win::paletteIsForeground(palette(first).asHandle()));
    EXPECT_FALSE(win::paletteIsForeground(palette(second).asHandle()));
    EXPECT_FALSE(win::paletteIsForeground(0));
    call("PALBMPFREE", {bitmap(first), palette(first)});
    EXPECT_FALSE(win::paletteIsForeground(palette(first).asHandle()));
    call("PALBMPFREE", {bitmap(second), palette(second)});
    DestroyWindow(w);
    DestroyWindow(other);
}

TEST(PaletteList, ThousandReloadsLeaveTrackerAndListAsTheyWere) {
    std::string file = writeTemp("reload.bmp", bmpFile({8}));
    size_t tracked = trackerEntries(), listed = win::paletteListSize();
    HWND w = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Value previous;
    // Every tenth pass asks for a file that does not exist, so 900 of the 1000 passes load a
    // picture and 100 get zeros.
    for (int i = 0; i < 1000; ++i) {
        Value pair = call("PALBMPREAD", {num(0), text(i % 10 == 9 ? "missing.bmp" : file)});
        // A failed load has nothing to free or register, and the previous picture stays the
        // current one.
        if (!pair.arr()->items[0].asInt64()) continue;
        // The old pair is released before the new one is registered, so the list never holds more
        // than one entry of this loop. On the first pass previous is still nil and nothing is
        // freed.
        if (previous.isArray()) call("PALBMPFREE", {previous.arr()->items[0], previous.arr()->items[1]});
        call("PALBMPNEW", {win::handleValue(w), pair.arr()->items[0], pair.arr()->items[1]});
        previous = pair;
    }
    // Releases the pair of pass 998, since pass 999 is one of the failing ones. Without this the
    // tracker and the list would both end above their starting counts.
    call("PALBMPFREE", {previous.arr()->items[0], previous.arr()->items[1]});
    DestroyWindow(w);
    EXPECT_EQ(win::paletteListSize(), listed);
    EXPECT_EQ(trackerEntries(), tracked);
}

}  // namespace bitmapfiles_test
