// Shared fonts and brushes: equal requests share one object; the last End deletes.
#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace fontbrush_test {

using rt::Value;

using rt::lib::num;
using rt::lib::text;

// Fonts and brushes are requested through New with a full argument list, and the results are
// checked by object identity, by the nCount field and by asking Windows whether the GDI handle
// still exists. GetObjectType gives 0 for a deleted handle, which is how the tests tell a real
// deletion from a lowered count. Since equal requests share an object, a reference left open could
// change the counts seen by a later request for the same font or brush. The dialog tests queue a
// script before calling Choose, because that call does not return until the dialog closes.
Value font(std::vector<Value> args) {
    args.resize(17);
    return rt::send(rt::runtime().call("TFONT"), "New", std::span<const Value>(args));
}

// resize fills the positions not given with default Values, so New receives five arguments; a
// longer list would be cut.
Value brush(std::vector<Value> args) {
    args.resize(5);
    return rt::send(rt::runtime().call("TBRUSH"), "New", std::span<const Value>(args));
}

int64_t data(const Value& o, const char* n) { return win::getData(o, n).asInt64(); }

TEST(Font, EqualFontsAreOneObjectAndTheLastEndDeletes) {
    Value a = font({text("Arial"), num(0), num(-12)});
    Value b = font({text("Arial"), num(0), num(-12)});
    // Both requests return the same object, so the count is 2 and two End calls are needed.
    ASSERT_TRUE(a.identical(b));
    EXPECT_EQ(data(a, "nCount"), 2);
    HGDIOBJ h = win::toHandle<HGDIOBJ>(win::getData(a, "hFont"));
    EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_FONT));
    // The first End only lowers the count from 2 to 1, so the handle stays alive.
    rt::send(a, "End");
    EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_FONT));
    rt::send(b, "End");
    // a and b are one object, so the last End through b also clears the handle read through a.
    EXPECT_EQ(data(a, "hFont"), 0);
    EXPECT_EQ(GetObjectType(h), 0u);
    Value upper = font({text("ARIAL"), num(0), num(-12)}), mixed = font({text("Arial"), num(0), num(-12)});
    // Face names are compared with case, so "ARIAL" and "Arial" are two fonts, each with its own
    // End.
    EXPECT_FALSE(upper.identical(mixed));
    rt::send(upper, "End");
    rt::send(mixed, "End");
}

TEST(Font, SysTahomaBoldAndSizes) {
    // This name is replaced by "TAHOMA", and the requested height of -8 becomes -12.
    Value t = font({text("systahoma"), num(0), num(-8)});
    EXPECT_EQ(win::getData(t, "cFaceName").str(), "TAHOMA");
    EXPECT_EQ(data(t, "nInpHeight"), -12);
    // The fifth argument asks for bold. Together with 400 in the eighth it gives a weight of 956,
    // not the 400 passed in.
    Value bold = font({text("Arial"), num(0), num(-10), Value(), Value::logical(true), Value(), Value(), num(400)});
    EXPECT_EQ(data(bold, "nWeight"), 956);
    Value stock = font({text("system_font")});
    // A stock font belongs to Windows: lDestroy is false and End must leave the handle valid.
    EXPECT_FALSE(win::getData(stock, "lDestroy").asLogical());
    EXPECT_EQ(win::toHandle<HGDIOBJ>(win::getData(stock, "hFont")), GetStockObject(SYSTEM_FONT));
    rt::send(stock, "End");
    EXPECT_NE(GetObjectType(GetStockObject(SYSTEM_FONT)), 0u);
    // Italic returns another font and leaves the bold one unchanged, so both are ended below.
    Value italic = rt::send(bold, "Italic");
    EXPECT_TRUE(win::getData(italic, "lItalic").asLogical());
    EXPECT_FALSE(win::getData(bold, "lItalic").asLogical());
    for (const Value& f : {t, bold, italic}) rt::send(f, "End");
}

TEST(Brush, StockColoursAreNeverDeletedAndPatternsAreRemade) {
    // 12632256 is 192 + 192*256 + 192*65536, the light grey of LTGRAY_BRUSH, so the stock handle
    // is used and survives End.
    Value grey = brush({Value(), num(12632256)});
    EXPECT_EQ(win::toHandle<HGDIOBJ>(win::getData(grey, "hBrush")), GetStockObject(LTGRAY_BRUSH));
    rt::send(grey, "End");
    EXPECT_NE(GetObjectType(GetStockObject(LTGRAY_BRUSH)), 0u);
    Value red = brush({Value(), num(255)}), red2 = brush({Value(), num(255)});
    EXPECT_TRUE(red.identical(red2));
    EXPECT_EQ(data(red, "nCount"), 2);
    Value bricks = brush({text("BRICKS")});
    // Both handles are saved now, because the next request for the same pattern deletes them.
    HGDIOBJ oldBrush = win::toHandle<HGDIOBJ>(win::getData(bricks, "hBrush"));
    HGDIOBJ oldBitmap = win::toHandle<HGDIOBJ>(win::getData(bricks, "hBitmap"));
    EXPECT_EQ(GetObjectType(oldBitmap), static_cast<DWORD>(OBJ_BITMAP));
    Value again = brush({text("BRICKS")});
    // Unlike plain colours, a pattern is not shared: the new request builds a new object and
    // leaves the old one with a count of 0 and no live brush or bitmap.
    EXPECT_FALSE(again.identical(bricks));
    EXPECT_EQ(data(bricks, "nCount"), 0);
    EXPECT_EQ(GetObjectType(oldBrush), 0u);
    EXPECT_EQ(GetObjectType(oldBitmap), 0u);
    Value hatch = brush({text("CROSS"), num(0)});
    EXPECT_EQ(GetObjectType(win::toHandle<HGDIOBJ>(win::getData(hatch, "hBrush"))), static_cast<DWORD>(OBJ_BRUSH));
    // red and red2 are one object with a count of 2, so it is ended twice. bricks is left out
    // because the second request already released it.
    for (const Value& b : {red, red2, again, hatch}) rt::send(b, "End");
    EXPECT_EQ(rt::runtime().call("LXBRUSHES", {num(5)}).asInt64(), 0);
}

}  // namespace fontbrush_test

namespace fontbrush_test {

TEST(Font, SourceTextRecreatesTheFont) {
    Value plain = font({text("Arial"), num(0), num(-12), Value(), Value::logical(true), Value(), Value(), Value(), Value::logical(true)});
    // Without an argument the variable is called oFont. The two blanks before SIZE are part of the
    // expected text.
    EXPECT_EQ(rt::send(plain, "cGenPrg").str(), "DEFINE FONT oFont NAME 'Arial'  SIZE 0,-12 BOLD ITALIC");
    // The 900 in the seventh position appears in a constructor call instead of a DEFINE line. The
    // height is written there as 12, while the DEFINE form above keeps -12.
    Value turned = font({text("Arial"), num(5), num(-12), Value(), Value(), Value(), num(900)});
    EXPECT_EQ(rt::send(turned, "cGenPrg", {text("oTitulo")}).str(),
              "oTitulo := TFont():New( 'Arial', 5, 12, .f., .f., 0, 900, 0, .f., .f., .f., 0, 0, 0, 0, , 0 )");
    rt::send(plain, "End");
    rt::send(turned, "End");
}

TEST(Brush, SourceTextRecreatesTheBrush) {
    Value red = brush({Value(), num(255)});
    // Colour 255 is written by its name, and oBrush is the variable name when none is passed.
    EXPECT_EQ(rt::send(red, "cGenPRG").str(), "DEFINE BRUSH oBrush COLOR CLR_HRED");
    Value bricks = brush({text("BRICKS")});
    EXPECT_EQ(rt::send(bricks, "cGenPRG", {text("oFondo")}).str(), "DEFINE BRUSH oFondo STYLE 'BRICKS'");
    rt::send(red, "End");
    rt::send(bricks, "End");
}

}  // namespace fontbrush_test

namespace fontbrush_test {

TEST(Font, ChooseReturnsTheFontTheDialogConfirms) {
    // A face the test prefix has (wine's own fonts), so the dialog starts on it.
    Value arial = font({text("Tahoma"), num(0), num(-16), Value(), Value::logical(true)});
    // Passed by reference so that Choose can write a colour back; confirming without a change must
    // leave 255.
    rt::Cell colour(num(255));
    Value chosen;
    guitest::GuiScript script;
    // #32770 is the window class of standard dialogs. The command is posted so that the step
    // returns without waiting for the dialog to handle it.
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; }).then([] {
        PostMessageW(guitest::findWindow(L"#32770"), WM_COMMAND, IDOK, 0);
    });
    script.run([&] { chosen = rt::send(arial, "Choose", {Value::byRef(&colour)}); });
    ASSERT_TRUE(chosen.isObject());
    EXPECT_EQ(win::getData(chosen, "cFaceName").str(), "Tahoma");
    EXPECT_TRUE(win::getData(chosen, "lBold").asLogical());
    EXPECT_EQ(colour.value.asInt64(), 255);
    rt::send(chosen, "End");
}

TEST(Font, CancellingTheDialogKeepsTheFont) {
    Value arial = font({text("Arial"), num(0), num(-16)});
    Value chosen;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770") != nullptr; }).then([] {
        PostMessageW(guitest::findWindow(L"#32770"), WM_COMMAND, IDCANCEL, 0);
    });
    script.run([&] { chosen = rt::send(arial, "Choose"); });
    // Cancelling hands back the very same object, so a single End is enough.
    EXPECT_TRUE(chosen.identical(arial));
    rt::send(arial, "End");
}

}  // namespace fontbrush_test

namespace fontbrush_test {

using picturetest::halvesBmp;
using picturetest::screenPixel;

TEST(Brush, APictureFileOfEveryFormatPaintsItsPattern) {
    picturetest::writeFile("halves.bmp", halvesBmp());
    // The PNG and JPEG files are made from the bitmap, so all three hold the same pattern. The
    // numbers 13 and 2 passed here are the ones nBmpFormat must report later; the bitmap reports
    // 0.
    ASSERT_TRUE(rt::runtime().call("FISAVEIMG", {text("halves.bmp"), text("halves.png"), num(13), num(0)}).asLogical());
    ASSERT_TRUE(rt::runtime().call("FISAVEIMG", {text("halves.bmp"), text("halves.jpg"), num(2), num(0)}).asLogical());
    struct Case {
        const char* file;
        int64_t format;
    } cases[] = {{"halves.bmp", 0}, {"halves.png", 13}, {"halves.jpg", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Value b = brush({Value(), Value(), text(c.file)});
        ASSERT_EQ(GetObjectType(win::toHandle<HGDIOBJ>(win::getData(b, "hBrush"))), static_cast<DWORD>(OBJ_BRUSH));
        EXPECT_EQ(data(b, "nBmpFormat"), c.format);
        Value w = picturetest::newShownWindow("Trama");
        HWND h = win::windowOf(w);
        rt::send(w, "SetBrush", {b});
        // TRUE asks for the background to be erased, and UpdateWindow paints at once instead of
        // waiting for the message loop.
        InvalidateRect(h, nullptr, TRUE);
        UpdateWindow(h);
        // The pattern repeats every 20 pixels from the client area's corner: red, then green;
        // read once the display shows it (bounded).
        guitest::pumpUntil([&] {
            // Columns 3, 23 and 43 are the same point of three neighbouring tiles, as 23 - 20 = 3.
            // The tolerance of 40 allows for the colour loss of JPEG.
            for (int x : {3, 23, 43})
                if (!picturetest::similar(screenPixel(h, x, 4), RGB(255, 0, 0), 40)) return false;
            for (int x : {16, 36, 56})
                if (!picturetest::similar(screenPixel(h, x, 14), RGB(0, 255, 0), 40)) return false;
            return true;
        });
        // The wait may end without a match, so the pixels are read again here and a failure names
        // its column.
        for (int x : {3, 23, 43})
            EXPECT_TRUE(picturetest::similar(screenPixel(h, x, 4), RGB(255, 0, 0), 40)) << x;
        for (int x : {16, 36, 56})
            EXPECT_TRUE(picturetest::similar(screenPixel(h, x, 14), RGB(0, 255, 0), 40)) << x;
        // The window goes before the brush it paints with.
        rt::send(w, "End");
        rt::send(b, "End");
    }
}

}  // namespace fontbrush_test
