// TBitmap and TImage on a window: scroll ranges and the picture's last row at the bottom of
// the visible area, transparency over the parent's brush, images through the image library,
// reloads that leave the resource tracker and the palette list as they were.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/graphics/palettelist.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"
#include "source/base/drawwatch.h"
#include "source/graphics/gdifuncs.h"
#include "tests/gui/controltests.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace bitmapcontrol_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// A .bmp of the given size filled by `colourAt(x, y)` (top-down coordinates), 24 bits.
template <class F>
std::string bmp(int width, int height, F colourAt) {
    // Rows in a .bmp are padded to a multiple of four bytes: width 9 needs 27 bytes and gets a
    // stride of 28, while width 8 needs 24 and gets no padding.
    size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header. The
    // string begins as all zeros, so header fields not set below, such as the compression, read as
    // 0, which means uncompressed.
    std::string file(54 + stride * height, '\0');
    // Numbers in the headers are stored low byte first.
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i)); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = colourAt(x, y);
            // In a 300 x 200 picture the last row, y = 199, is stored first, at offset 54, and row
            // 0 starts at 54 + 199 * 900.
            char* p = &file[54 + (height - 1 - y) * stride + x * 3];
            // The format wants blue, green, red, the reverse of the byte order in a COLORREF.
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    return file;
}

using picturetest::trackerEntries;
using picturetest::writeFile;

Value newWindow() { return picturetest::newShownWindow("Imagen"); }

// TBitmap():New in pixels at (10, 10).
Value newBitmap(const char* cls, const Value& parent, int width, int height, const std::string& file, bool scroll,
                bool noBorder = true) {
    // The arguments are positional, so the vector has its full length and the places not set here
    // stay nil.
    std::vector<Value> args(19);
    args[0] = num(10);
    args[1] = num(10);
    args[2] = num(width);
    args[3] = num(height);
    args[5] = text(file);
    args[6] = Value::logical(noBorder);
    args[7] = parent;
    args[10] = Value::logical(scroll);
    args[16] = Value::logical(true);
    return rt::send(call(cls), "New", std::span<const Value>(args));
}

COLORREF shownAt(const Value& control, int x, int y) { return picturetest::windowPixel(win::windowOf(control), x, y); }

TEST(BitmapControl, ScrolledToTheBottomTheLastRowEndsTheVisibleArea) {
    // Green picture, its last row red and its last column blue.
    std::string file = writeFile("tall.bmp", bmp(300, 200, [](int x, int y) {
        // The row is tested before the column, so the corner pixel (299, 199) is red.
        return y == 199 ? RGB(255, 0, 0) : x == 299 ? RGB(0, 0, 255) : RGB(0, 255, 0);
    }));
    Value w = newWindow();
    Value b = newBitmap("TBITMAP", w, 100, 100, file, true);
    HWND h = win::windowOf(b);
    ASSERT_NE(h, nullptr);
    // Scroll bars take room from the 100 x 100 control, so the expected ranges come from the
    // client area and not from the size asked for.
    RECT client{};
    GetClientRect(h, &client);
    int minV = -1, maxV = -1, minH = -1, maxH = -1;
    GetScrollRange(h, SB_VERT, &minV, &maxV);
    GetScrollRange(h, SB_HORZ, &minH, &maxH);
    EXPECT_EQ(maxV, 200 - client.bottom);
    EXPECT_EQ(maxH, 300 - client.right);
    // Despite the X in their names, nXExtra and nX belong to the vertical direction: they are
    // compared with the picture's height less the client height.
    EXPECT_EQ(rt::send(b, "nXExtra").asInt64(), 200 - client.bottom);
    EXPECT_EQ(shownAt(b, 0, client.bottom - 1), RGB(0, 255, 0));
    // SB_BOTTOM has the same value as SB_RIGHT, so it also sends the horizontal bar to its end.
    rt::send(b, "VScroll", {num(SB_BOTTOM), num(0)});
    rt::send(b, "HScroll", {num(SB_BOTTOM), num(0)});
    // The offset is where the picture's top lies in the client area, so it is 0 or negative. With
    // a client height of 83 it would be -117, and client row 82 would show picture row 199.
    EXPECT_EQ(win::getData(b, "nX").asInt64(), -(200 - client.bottom));
    EXPECT_EQ(shownAt(b, 0, client.bottom - 1), RGB(255, 0, 0));
    // Green directly above the red row shows that the picture is neither stretched nor scrolled
    // too far.
    EXPECT_EQ(shownAt(b, 0, client.bottom - 2), RGB(0, 255, 0));
    EXPECT_EQ(shownAt(b, client.right - 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetScrollPos(h, SB_VERT), maxV);
    // One line up is one pixel, so the offset grows by 1 towards 0.
    rt::send(b, "VScroll", {num(SB_LINEUP), num(0)});
    EXPECT_EQ(win::getData(b, "nX").asInt64(), -(200 - client.bottom) + 1);
    rt::send(b, "VScroll", {num(SB_TOP), num(0)});
    EXPECT_EQ(win::getData(b, "nX").asInt64(), 0);
    EXPECT_TRUE(rt::send(b, "VScroll", {num(SB_ENDSCROLL), num(0)}).isNil());
    DestroyWindow(win::windowOf(w));
}

TEST(BitmapControl, SmallOrStretchedPicturesGetNoRangesAndDefaultSizes) {
    // At 40 x 30 the picture fits inside the 100 x 100 control, so there is nothing to scroll even
    // though scrolling was asked for.
    std::string file = writeFile("small.bmp", bmp(40, 30, [](int, int) { return RGB(0, 0, 255); }));
    Value w = newWindow();
    Value b = newBitmap("TBITMAP", w, 100, 100, file, true);
    int lo = -1, hi = -1;
    GetScrollRange(win::windowOf(b), SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 0);
    // Neither size nor file is given here, so the control falls back to 100 x 100. The checks add
    // 1 because nBottom and nRight are the last pixel inside the control.
    std::vector<Value> args(19);
    args[7] = w;
    args[16] = Value::logical(true);
    Value empty = rt::send(call("TBITMAP"), "New", std::span<const Value>(args));
    EXPECT_EQ(win::getData(empty, "nBottom").asInt64() - win::getData(empty, "nTop").asInt64() + 1, 100);
    EXPECT_EQ(win::getData(empty, "nRight").asInt64() - win::getData(empty, "nLeft").asInt64() + 1, 100);
    // With the file added and still no size, the width comes from the picture.
    args[5] = text(file);
    Value sized = rt::send(call("TBITMAP"), "New", std::span<const Value>(args));
    EXPECT_EQ(win::getData(sized, "nRight").asInt64() - win::getData(sized, "nLeft").asInt64() + 1, 40);
    // A load that fails answers false and must leave the name of the picture still shown in
    // cBmpFile.
    EXPECT_FALSE(rt::send(b, "LoadFromString", {text("")}).asLogical());
    EXPECT_FALSE(rt::send(b, "LoadBMP", {text("missing.bmp")}).asLogical());
    EXPECT_EQ(win::getData(b, "cBmpFile").str(), file);
    DestroyWindow(win::windowOf(w));
}

TEST(BitmapControl, ATransparentPictureShowsTheParentsBrush) {
    // No key colour is handed to the control anywhere. The magenta block covers the top-left
    // corner, and its pixels are the ones expected to let the brush through.
    std::string file = writeFile("corner.bmp", bmp(20, 20, [](int x, int y) {
        return x < 5 && y < 5 ? RGB(255, 0, 255) : RGB(0, 128, 0);
    }));
    Value w = newWindow();
    Value brush = rt::send(call("TBRUSH"), "New", {Value(), num(RGB(10, 20, 200))});
    rt::send(w, "SetColor", {num(0), num(RGB(10, 20, 200)), brush});
    Value b = newBitmap("TBITMAP", w, 20, 20, file, false);
    // The flag is set after the control was made, so the window is invalidated to have the picture
    // drawn again with it.
    win::setData(b, "lTransparent", Value::logical(true));
    InvalidateRect(win::windowOf(b), nullptr, TRUE);
    EXPECT_EQ(shownAt(b, 2, 2), RGB(10, 20, 200));
    EXPECT_EQ(shownAt(b, 10, 10), RGB(0, 128, 0));
    DestroyWindow(win::windowOf(w));
}

// Themed, a transparent picture on a dialog has the dialog draw its background behind it; on
// any other window, or not transparent, the parent's brush is used.
TEST(BitmapControl, ATransparentPictureOnADialogTakesItsThemedBackground) {
    // Whether themes are on depends on the machine, so the expected result of the first case
    // follows what the library reports.
    const bool themed = call("ISAPPTHEMED").asLogical();
    std::string file = writeFile("themed.bmp", bmp(20, 20, [](int, int) { return RGB(0, 128, 0); }));
    struct Case {
        bool onDialog, transparent, drawsBehind;
    } cases[] = {{true, true, themed}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.onDialog ? "dialog" : "window") + (c.transparent ? ", transparent" : ""));
        // A new watch for each case keeps the drawings recorded in one case from counting in the
        // next.
        win::DrawWatch<win::ParentBack> behind;
        Value parent = c.onDialog ? controltest::newDialog(200, 150) : newWindow();
        Value b = newBitmap("TBITMAP", parent, 20, 20, file, false);
        win::setData(b, "lTransparent", Value::logical(c.transparent));
        // Kept as a lambda because it runs directly for a plain window but from inside the message
        // loop for a dialog. UpdateWindow forces the paint at once, so the record exists before it
        // is read, and records for other windows are passed over.
        auto check = [&] {
            HWND h = win::windowOf(b);
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
            bool drawn = false;
            for (const win::ParentBack& back : behind.drawn()) drawn = drawn || back.window == win::windowOf(b);
            EXPECT_EQ(drawn, c.drawsBehind);
        };
        if (!c.onDialog) {
            check();
            DestroyWindow(win::windowOf(parent));
            continue;
        }
        // The script waits for the control's window to exist, checks it while the dialog is
        // running, then ends the dialog so that runModal can return.
        guitest::GuiScript script;
        script.waitUntil([&] { return win::windowOf(b) != nullptr; }).then(check).then([&] { rt::send(parent, "End", {num(1)}); });
        controltest::runModal(parent, script);
        EXPECT_FALSE(script.timedOut());
    }
}

// Inspect("cBmpFile") answers a block that asks for a .bmp in the open dialog and loads it.
TEST(BitmapControl, InspectingTheFileAsksForABitmapAndLoadsIt) {
    // The path is made absolute because cBmpFile is compared below with exactly this text after
    // the choice in the dialog.
    const std::string chosen = std::filesystem::absolute(
        writeFile("inspected.bmp", bmp(12, 10, [](int, int) { return RGB(200, 0, 0); }))).string();
    Value w = newWindow();
    Value b = newBitmap("TBITMAP", w, 40, 40, "", false);
    EXPECT_TRUE(rt::send(b, "Inspect", {text("nZoom")}).isNil());
    // Inspect itself opens nothing; the dialog appears when the block is evaluated further down.
    Value block = rt::send(b, "Inspect", {text("cBmpFile")});
    ASSERT_TRUE(block.deref().isBlock());
    int filters = -1;
    std::string firstFilter;
    guitest::GuiScript script;
    // These steps run while the block is still waiting in the modal dialog. In the common dialog
    // cmb1 is the list of file types and cmb13 the box for the file name.
    script.waitUntil([] { return guitest::findWindow(L"#32770", "Select a BMP file") != nullptr; }).then([&] {
        HWND dlg = guitest::findWindow(L"#32770", "Select a BMP file");
        HWND types = GetDlgItem(dlg, cmb1);
        filters = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
        wchar_t first[64] = {};
        SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
        firstFilter = win::ansiFromWide(first);
        SetWindowTextW(GetDlgItem(dlg, cmb13), win::wideFromAnsi(chosen).c_str());
        guitest::clickButton(GetDlgItem(dlg, IDOK));
    });
    script.run([&] { rt::runtime().evalBlock(block, {}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(filters, 1);
    EXPECT_EQ(firstFilter, "*.bmp");
    EXPECT_EQ(win::getData(b, "cBmpFile").str(), chosen);
    EXPECT_EQ(call("NBMPWIDTH", {win::getData(b, "hBitmap")}).asInt64(), 12);
    DestroyWindow(win::windowOf(w));
}

TEST(BitmapControl, ImagesThroughTheImageLibraryAndSavedAsJpeg) {
    // Skipped in a run whose Wine overrides switch the image library off, as nothing here could
    // load then.
    const char* overrides = std::getenv("WINEDLLOVERRIDES");
    if (overrides && std::string(overrides).find("freeimage=d") != std::string::npos) GTEST_SKIP();
    writeFile("source.bmp", bmp(30, 20, [](int x, int) { return x < 15 ? RGB(255, 0, 0) : RGB(0, 0, 255); }));
    ASSERT_TRUE(call("FISAVEIMG", {text("source.bmp"), text("shown.png"), num(13), num(0)}).asLogical());
    Value w = newWindow();
    Value image = newBitmap("TIMAGE", w, 30, 20, "shown.png", false);
    EXPECT_EQ(win::getData(image, "hPalette").asInt64(), 0);
    EXPECT_EQ(shownAt(image, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(shownAt(image, 28, 18), RGB(0, 0, 255));
    // Removes a file left by an earlier run, which could otherwise make the reload below succeed
    // without a new save.
    DeleteFileA("saved.jpg");
    EXPECT_TRUE(rt::send(image, "SaveImage", {text("saved.jpg"), num(2), num(0)}).asLogical());
    EXPECT_TRUE(rt::send(image, "ReLoad", {text(""), text("saved.jpg")}).asLogical());
    // JPEG is lossy, so the width is checked here and not exact colours.
    EXPECT_EQ(call("NBMPWIDTH", {win::getData(image, "hBitmap")}).asInt64(), 30);
    // A file that is no picture must leave the control holding the bitmap it had, with the same
    // handle.
    Value before = win::getData(image, "hBitmap");
    writeFile("words.txt", "no picture here\r\n");
    EXPECT_FALSE(rt::send(image, "ReLoad", {text(""), text("words.txt")}).asLogical());
    EXPECT_EQ(win::getData(image, "hBitmap").asInt64(), before.asInt64());
    DestroyWindow(win::windowOf(w));
}

TEST(BitmapControl, ThousandReloadsAndTheEndLeaveTrackerAndPaletteListAsTheyWere) {
    std::string a = writeFile("a.bmp", bmp(8, 8, [](int, int) { return RGB(1, 2, 3); }));
    std::string b = writeFile("b.bmp", bmp(9, 9, [](int, int) { return RGB(4, 5, 6); }));
    // Counted before the window and control exist, so their own creation and end are part of the
    // comparison.
    size_t tracked = trackerEntries(), listed = win::paletteListSize();
    Value w = newWindow();
    Value control = newBitmap("TBITMAP", w, 50, 50, a, false);
    // Runs b, a, missing, a, b, missing and so on: every third load fails, and the others replace
    // the bitmap, at times with the same file again.
    for (int i = 0; i < 1000; ++i) rt::send(control, "LoadBMP", {text(i % 3 == 2 ? "missing.bmp" : i % 2 ? a : b)});
    // However many loads succeeded, the list has grown by one entry, for the picture now held.
    // Destroying the parent window must remove that one too.
    EXPECT_EQ(win::paletteListSize(), listed + 1);
    DestroyWindow(win::windowOf(w));
    EXPECT_EQ(win::paletteListSize(), listed);
    EXPECT_EQ(trackerEntries(), tracked);
}

}  // namespace bitmapcontrol_test
