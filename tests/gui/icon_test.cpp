// TIcon from an .ico file and the selected look of DRAWICONFOCUS, read back from the screen:
// the icon's own pixels (left half red) shown as they are, then with red and green halved and
// blue halved plus 64; its transparent half keeps the window behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "tests/gui/harness.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/picturetests.h"

namespace icon_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

constexpr int kSide = 32;

// A 32 x 32 icon of 24 bits: the left half opaque `colour`, the right half transparent.
std::string halfIcon(COLORREF colour) {
    const size_t xorStride = kSide * 3, andStride = 4;
    std::string file(6 + 16 + 40 + xorStride * kSide + andStride * kSide, '\0');
    auto put16 = [&](size_t at, uint32_t v) { for (int i = 0; i < 2; ++i) file[at + i] = static_cast<char>(v >> (8 * i)); };
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i)); };
    put16(2, 1);   // an icon resource file
    put16(4, 1);   // one image
    file[6] = kSide;
    file[7] = kSide;
    put16(6 + 4, 1);
    put16(6 + 6, 24);
    put32(6 + 8, static_cast<uint32_t>(file.size() - 22));
    put32(6 + 12, 22);
    const size_t header = 22;
    put32(header, 40);
    put32(header + 4, kSide);
    put32(header + 8, kSide * 2);   // the colour bits and the mask
    put16(header + 12, 1);
    put16(header + 14, 24);
    const size_t bits = header + 40, mask = bits + xorStride * kSide;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            char* p = &file[bits + y * xorStride + x * 3];
            const bool opaque = x < kSide / 2;
            p[0] = static_cast<char>(opaque ? GetBValue(colour) : 0);
            p[1] = static_cast<char>(opaque ? GetGValue(colour) : 0);
            p[2] = static_cast<char>(opaque ? GetRValue(colour) : 0);
        }
        file[mask + y * andStride + 2] = static_cast<char>(0xFF);   // columns 16..31 transparent
        file[mask + y * andStride + 3] = static_cast<char>(0xFF);
    }
    return file;
}

win::ScreenImage shotOf(HWND h, int x, int y, int width, int height) {
    POINT origin{x, y};
    ClientToScreen(h, &origin);
    return win::captureScreen(RECT{origin.x, origin.y, origin.x + width, origin.y + height});
}

TEST(Icon, AnIcoFileShowsItsPixelsAndTheSelectedLookTintsOnlyThem) {
    std::string file = picturetest::writeFile("half.ico", halfIcon(RGB(255, 0, 0)));
    Value w = picturetest::newShownWindow("Iconos");
    HWND hw = win::windowOf(w);
    std::vector<Value> args(11);
    args[0] = num(1);   // row 1, column 2: (14, 16) in pixels
    args[1] = num(2);
    args[3] = text(file);
    args[6] = w;
    Value icon = rt::send(call("TICON"), "New", std::span<const Value>(args));
    ASSERT_NE(win::getData(icon, "hIcon").asInt64(), 0);
    HWND hi = win::windowOf(icon);
    UpdateWindow(hi);
    // Each look read once the display shows it (bounded).
    win::ScreenImage plain;
    guitest::pumpUntil([&] { return (plain = shotOf(hi, 0, 0, kSide, kSide)).colourAt(4, 10) == RGB(255, 0, 0); });
    EXPECT_EQ(plain.colourAt(4, 10), RGB(255, 0, 0));
    const COLORREF behind = plain.colourAt(28, 10);
    EXPECT_NE(behind, RGB(255, 0, 0));

    // The selected look drawn on the window beside the control.
    UpdateWindow(hw);
    picturetest::settle();
    {
        win::gdi::WindowContext dc(hw);
        EXPECT_TRUE(call("DRAWICONFOCUS", {win::handleValue(dc.get()), num(100), num(200), win::getData(icon, "hIcon")}).asLogical());
    }
    const COLORREF windowBack = picturetest::windowPixel(hw, 300, 250);
    win::ScreenImage selected;
    guitest::pumpUntil([&] {
        selected = shotOf(hw, 200, 100, kSide, kSide);
        return selected.colourAt(4, 10) == RGB(127, 0, 64) && selected.colourAt(28, 10) == windowBack;
    });
    EXPECT_EQ(selected.colourAt(4, 10), RGB(127, 0, 64));
    EXPECT_EQ(selected.colourAt(28, 10), windowBack);
    DestroyWindow(hw);
}

}  // namespace icon_test
