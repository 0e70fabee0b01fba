// The extended browse's header and footer pictures on the screen: a header bitmap at the left
// of its text, a footer bitmap with alpha at the right blended at the footer's alpha level, the
// footer drawn pressed (white on navy) while the mouse holds it; and the report's two fonts and
// its columns' alpha levels as the report engine receives them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "runtime/classes.h"
#include "source/graphics/tfont.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/reportstandin.h"

namespace xbrowse_bands_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

constexpr COLORREF kRed = RGB(255, 0, 0), kNavy = RGB(0, 0, 128);

// A 12 x 12 top-down 32-bit picture of `argb` pixels; the top-left pixel `corner` (the colour
// left out of a picture without alpha).
HBITMAP picture(uint32_t argb, uint32_t corner) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 12;
    bi.bmiHeader.biHeight = -12;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int i = 0; i < 144; ++i) p[i] = argb;
    p[0] = corner;
    return h;
}

// A pixel of the browse's client area as the screen shows it.
COLORREF screenPixel(const Value& brw, int x, int y) {
    POINT pt{x, y};
    ClientToScreen(hwnd(brw), &pt);
    win::gdi::WindowContext screen(nullptr);
    return GetPixel(screen, pt.x, pt.y);
}

// A shown window with a browse over two rows, 500 x 300, footers on; column 1 headed "Nombre"
// and footed "T" carries a red header picture (opaque, white corner) and a blue footer picture
// with alpha.
struct BandBrowse {
    Value window, brw, col;
    HBITMAP red = picture(0x00FF0000, 0x00FFFFFF), blue = picture(0xFF0000FF, 0xFF0000FF);
    BandBrowse() {
        window = picturetest::newShownWindow("Bandas");
        MoveWindow(hwnd(window), 0, 0, 600, 420, TRUE);
        brw = send(call("TXBROWSE"), "New", {window});
        win::setRectData(brw, 0, 0, 299, 499);
        call("XBRWSETDATASOURCE", {brw, Value::array({Value::array({text("uno"), num(1)}), Value::array({text("dos"), num(2)})})});
        send(brw, "_lFooter", {yes()});
        col = send(brw, "aCols").arr()->items[0];
        send(col, "_cHeader", {text("Nombre")});
        send(col, "_cFooter", {text("T")});
        send(col, "_nWidth", {num(160)});
        send(col, "_nHeadBmpNo", {send(col, "AddBitmap", {Value::handle(reinterpret_cast<uint64_t>(red))})});
        send(col, "_nFootBmpNo", {send(col, "AddBitmap", {Value::handle(reinterpret_cast<uint64_t>(blue))})});
        send(col, "_nFootBmpAlign", {num(1)});
        send(brw, "CreateFromCode");
        SetFocus(hwnd(brw));
        pump();
    }
    ~BandBrowse() {
        send(window, "End");
        DeleteObject(red);
        DeleteObject(blue);
    }
    RECT cell() const {   // the column's first data cell {top, left, bottom, right}
        const auto& c = send(brw, "aCellCoor", {num(1), num(1)}).arr()->items;
        return RECT{static_cast<LONG>(c[1].asInt64()), static_cast<LONG>(c[0].asInt64()), static_cast<LONG>(c[3].asInt64()),
                    static_cast<LONG>(c[2].asInt64())};
    }
    int footerMiddle() const {
        RECT r{};
        GetClientRect(hwnd(brw), &r);
        return static_cast<int>(r.bottom - send(brw, "nFooterHeight").asInt64() / 2) + 1;
    }
    void repaint() const {
        RedrawWindow(hwnd(brw), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pump();
    }
};

TEST(XBrowseBands, HeaderAndFooterPicturesShowAtTheirSidesAndTheFooterBlendsAtItsLevel) {
    BandBrowse b;
    const RECT c = b.cell();
    const int headerMiddle = static_cast<int>(send(b.brw, "nHeaderHeight").asInt64() / 2);
    EXPECT_EQ(screenPixel(b.brw, c.left + 3 + 6, headerMiddle), kRed) << "the header picture at the left";
    const int footY = b.footerMiddle(), picX = c.right - 3 - 6, backX = (c.left + c.right) / 2;
    const COLORREF back = screenPixel(b.brw, backX, footY);
    EXPECT_EQ(screenPixel(b.brw, picX, footY), RGB(0, 0, 255)) << "opaque at level 255, at the right";
    send(b.col, "_nAlphaLevelFooter", {num(128)});
    b.repaint();
    const COLORREF half = screenPixel(b.brw, picX, footY);
    EXPECT_NEAR(GetRValue(half), GetRValue(back) * 127 / 255, 12) << "half the footer's own colour shows through";
    EXPECT_NEAR(GetGValue(half), GetGValue(back) * 127 / 255, 12);
    EXPECT_GT(GetBValue(half), 120);
    EXPECT_EQ(screenPixel(b.brw, backX, footY), back);
}

// Two columns under one group header: the group's picture (its first column's) shows at the
// group band's left, above the first column's own header.
TEST(XBrowseBands, AGroupHeaderShowsItsGroupsPictureAtItsLeft) {
    Value window = picturetest::newShownWindow("Grupos");
    MoveWindow(hwnd(window), 0, 0, 600, 420, TRUE);
    Value brw = send(call("TXBROWSE"), "New", {window});
    win::setRectData(brw, 0, 0, 299, 499);
    call("XBRWSETDATASOURCE", {brw, Value::array({Value::array({text("uno"), num(1)}), Value::array({text("dos"), num(2)})})});
    HBITMAP green = picture(0x0000FF00, 0x00FFFFFF);
    const auto& cols = send(brw, "aCols").arr()->items;
    for (const Value& col : cols) send(col, "_cGrpHdr", {text("Grupo")}), send(col, "_nWidth", {num(120)});
    send(cols[0], "_nGrpBmpNo", {send(cols[0], "AddBitmap", {Value::handle(reinterpret_cast<uint64_t>(green))})});
    send(brw, "CreateFromCode");
    pump();
    const auto& c = send(brw, "aCellCoor", {num(1), num(1)}).arr()->items;
    const int x = static_cast<int>(c[1].asInt64()) + 3 + 6, header = static_cast<int>(send(brw, "nHeaderHeight").asInt64());
    int greenRows = 0;
    for (int y = 2; y < header / 2 + 2; ++y) greenRows += screenPixel(brw, x, y) == RGB(0, 255, 0);
    EXPECT_GE(greenRows, 8) << "the group picture in the group band";
    int below = 0;
    for (int y = header / 2 + 2; y < header; ++y) below += screenPixel(brw, x, y) == RGB(0, 255, 0);
    EXPECT_EQ(below, 0) << "not in the column's own header";
    send(window, "End");
    DeleteObject(green);
}

// A group header set on a created browse (by SetGroupHeader, or by its column's group text and a
// Refresh): the header is measured again with the group's band, and the line under the group is
// drawn in the header's third colour (the second when its colours are only two).
TEST(XBrowseBands, TheLineUnderAGroupHeaderTakesTheHeadersThirdColour) {
    struct Case {
        const char* what;
        std::vector<COLORREF> colours;   // none: the browse's own
        COLORREF line;
        bool byColumn;                   // the column's cGrpHdr set, not SetGroupHeader
    } cases[] = {
        {"the browse's own colours", {}, RGB(125, 165, 224), false},
        {"three colours", {0, RGB(250, 250, 250), RGB(200, 0, 0)}, RGB(200, 0, 0), false},
        {"two colours", {0, RGB(0, 200, 0)}, RGB(0, 200, 0), false},
        {"the column's own group text", {}, RGB(125, 165, 224), true},
    };
    for (const Case& c : cases) {
        BandBrowse b;
        if (!c.colours.empty()) {
            Value list = Value::array();
            for (COLORREF colour : c.colours) list.arr()->items.push_back(num(colour));
            send(b.brw, "_bClrHeader", {rt::nativeBlock([list](rt::Frame&) { return list; })});
        }
        if (c.byColumn) {
            send(b.col, "_cGrpHdr", {text("Grupo")});
            send(b.brw, "Refresh");
        } else {
            send(b.brw, "SetGroupHeader", {text("Grupo")});
        }
        pump();
        const int band = static_cast<int>(send(b.col, "HeaderHeight", {yes()}).asInt64());
        ASSERT_GT(band, 0) << c.what;
        EXPECT_GT(send(b.brw, "nHeaderHeight").asInt64(), band) << c.what << ": the header holds the group's band";
        const RECT cell = b.cell();
        for (const int x : {static_cast<int>(cell.left) + 20, static_cast<int>(cell.right) - 20})
            EXPECT_EQ(screenPixel(b.brw, x, band), c.line) << c.what << " at x " << x;
        if (c.colours.empty()) guitest::saveShown(hwnd(b.brw), "xbrowse_groupline.bmp");
    }
}

// A script's browse class painting its own header band: the browse sends itself PaintHeader.
TEST(XBrowseBands, ABrowseClassOverridingPaintHeaderPaintsTheHeader) {
    static const rt::ClassDef* redHeader = [] {
        rt::ClassBuilder b("TRedHeaderBrowse", {"TXBrowse"});
        b.method("PaintHeader", rt::nativeBlock([](rt::Frame& f) {
            HDC dc = win::toHandle<HDC>(f.arg(2));
            RECT r{};
            GetClientRect(hwnd(f.arg(1)), &r);
            r.bottom = static_cast<LONG>(send(f.arg(1), "nHeaderHeight").asInt64());
            win::gdi::Brush red(CreateSolidBrush(kRed));
            FillRect(dc, &r, red.get());
            return Value();
        }));
        return b.build();
    }();
    Value window = picturetest::newShownWindow("Cabecera");
    MoveWindow(hwnd(window), 0, 0, 600, 420, TRUE);
    Value brw = send(rt::newObject(redHeader), "New", {window});
    win::setRectData(brw, 0, 0, 299, 499);
    call("XBRWSETDATASOURCE", {brw, Value::array({Value::array({text("uno"), num(1)}), Value::array({text("dos"), num(2)})})});
    send(brw, "CreateFromCode");
    pump();
    const int header = static_cast<int>(send(brw, "nHeaderHeight").asInt64());
    const int row = static_cast<int>(send(brw, "nRowHeight").asInt64());
    EXPECT_TRUE(guitest::pumpUntil([&] { return screenPixel(brw, 60, header / 2) == kRed; }))
        << "waited for the class's red header";
    EXPECT_EQ(screenPixel(brw, 300, header / 2), kRed);
    EXPECT_NE(screenPixel(brw, 300, header + row / 2), kRed) << "the rows are the browse's";
    guitest::saveShown(hwnd(brw), "xbrowse_ownheader.bmp");
    send(window, "End");
}

TEST(XBrowseBands, TheFooterShowsPressedWhileHeldAndRunsItsBlockOnRelease) {
    BandBrowse b;
    int clicks = 0;
    send(b.col, "_bLClickFooter", {rt::nativeBlock([&](rt::Frame&) {
             ++clicks;
             return Value();
         })});
    const RECT c = b.cell();
    const int x = (c.left + c.right) / 2, y = b.footerMiddle();
    const COLORREF back = screenPixel(b.brw, x, y);
    ASSERT_NE(back, kNavy);
    PostMessageW(hwnd(b.brw), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    pump();
    EXPECT_EQ(screenPixel(b.brw, x, y), kNavy) << "pressed";
    EXPECT_EQ(clicks, 0);
    PostMessageW(hwnd(b.brw), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(screenPixel(b.brw, x, y), back) << "released";
}

std::vector<Value>& begun() {
    static std::vector<Value> a;
    return a;
}
std::vector<Value>& alphaLevels() {
    static std::vector<Value> a;
    return a;
}

TEST(XBrowseReportLooks, TwoTahomaFontsAndEachColumnsAlphaLevelReachTheReport) {
    StandInReport engine;
    win::reportEngine().begin = [](win::NewArgs args) {
        begun().assign(args.values().begin(), args.values().end());
        return fakeBegin(args);
    };
    win::reportEngine().addColumn = [](win::NewArgs args) {
        alphaLevels().push_back(args.values().size() > 17 ? args.values()[17] : Value());
        return fakeAddColumn(args);
    };
    alphaLevels().clear();
    Value window = picturetest::newShownWindow("Informe");
    Value brw = send(call("TXBROWSE"), "New", {window});
    call("XBRWSETDATASOURCE", {brw, Value::array({Value::array({text("uno"), num(1)})})});
    send(send(brw, "aCols").arr()->items[1], "_nAlphaLevel", {num(90)});
    send(brw, "CreateFromCode");
    send(brw, "Report", {text("Fuentes"), yes()});
    send(window, "End");
    ASSERT_GE(begun().size(), 4u);
    const rt::ArrayData* fonts = begun()[3].arr();
    ASSERT_TRUE(fonts && fonts->size() == 2);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(win::font::faceName(fonts->items[i]), "TAHOMA");
        EXPECT_EQ(win::font::inputHeight(fonts->items[i]), -8);
        EXPECT_EQ(win::getData(fonts->items[i], "lBold").asLogical(), i == 1);
    }
    ASSERT_EQ(alphaLevels().size(), 2u);
    EXPECT_EQ(alphaLevels()[0].asInt64(), 255) << "opaque unless set";
    EXPECT_EQ(alphaLevels()[1].asInt64(), 90);
}

}  // namespace xbrowse_bands_test
