// TSLines: a captioned box whose top line stops at the caption, and the sizes lines take.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/kit/dialog.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/picturetests.h"

namespace slines_test {

using rt::Value;
using namespace ownerdrawn;

constexpr COLORREF kDark = RGB(0, 0, 255), kLight = RGB(255, 255, 0);

// New(nTop, nLeft, nWidth, nHeight, cType, oWnd, nClrLite, nClrDark, nClrText, lPixel, lUpdate,
//     lRounded, cLabel)
Value newLines(const Value& w, Value width, Value height, const char* type, const char* caption) {
    std::vector<Value> args(16);
    args[0] = num(10);
    args[1] = num(10);
    args[2] = width;
    args[3] = height;
    args[4] = text(type);
    args[5] = w;
    args[6] = num(kLight);
    args[7] = num(kDark);
    args[8] = num(RGB(0, 0, 0));
    args[9] = Value::logical(true);
    args[12] = text(caption);
    return rt::send(call("TSLINES"), "New", std::span<const Value>(args));
}

TEST(SLines, TheTopLineOfACaptionedBoxStopsAtTheCaption) {
    Value w = picturetest::newShownWindow("Cajas");
    Value box = newLines(w, num(200), num(80), "GBOX", "Datos personales");
    HWND h = win::windowOf(box);
    ASSERT_TRUE(h);
    EXPECT_EQ(win::getData(box, "cType").str(), "GBOX");
    int lineY = -1;
    // Read once the display shows the box (bounded).
    guitest::pumpUntil([&] {
        for (int y = 0; y < 30 && lineY < 0; ++y)
            if (ownerdrawn::shownPixel(h, 3, y) == kDark) lineY = y;
        return lineY > 0;
    });
    ASSERT_GT(lineY, 0);   // half the caption's height down
    std::vector<bool> dark(200);
    picturetest::windowPixel(h, 0, 0);
    for (int x = 0; x < 199; ++x) dark[static_cast<size_t>(x)] = picturetest::windowPixel(h, x, lineY) == kDark;
    int gapFrom = 0;
    while (gapFrom < 199 && dark[static_cast<size_t>(gapFrom)]) ++gapFrom;
    int gapTo = gapFrom;
    while (gapTo < 199 && !dark[static_cast<size_t>(gapTo)]) ++gapTo;
    EXPECT_EQ(gapFrom, 9);            // the caption starts 9 pixels in
    EXPECT_GT(gapTo - gapFrom, 40);   // the line stops for the caption's width
    EXPECT_LT(gapTo, 190);            // and goes on after it
    EXPECT_TRUE(dark[190]);
    DestroyWindow(win::windowOf(w));
}

TEST(SLines, LinesTakeTheirSizes) {
    Value w = picturetest::newShownWindow("Cajas");
    struct Case {
        const char* type;
        Value width, height;
        int wantWidth, wantHeight;
    };
    RECT client{};
    GetClientRect(win::windowOf(w), &client);
    const Case cases[] = {{"Vert", num(40), Value(), 2, 40},
                          {"HORZ", Value(), Value(), static_cast<int>(client.right - 10), 2},
                          {"white", Value(), Value(), 100, 100}};
    for (const Case& c : cases) {
        Value line = newLines(w, c.width, c.height, c.type, "");
        RECT r{};
        GetClientRect(win::windowOf(line), &r);
        EXPECT_EQ(r.right, c.wantWidth) << c.type;
        EXPECT_EQ(r.bottom, c.wantHeight) << c.type;
    }
    DestroyWindow(win::windowOf(w));
}

// ReDefine over a dialog's item reaches the control base's (sent by name, the message finds the
// class's own method again, for ever) and leaves the control in the dialog's list.
TEST(OwnerDrawnStatics, ReDefineOverADialogItemJoinsTheDialog) {
    ASSERT_NE(rt::runtime().call("SETRESOURCES", {text("RORER.DLL")}).asInt64(), 0);
    struct Case {
        const char* cls;
        int id;
        std::vector<Value> args;   // after the dialog is put in at `ownerAt`
        size_t ownerAt;
    };
    const Case cases[] = {
        {"TSLINES", 101, {text("BOX"), num(101), Value()}, 2},   // ReDefine(cType, nId, oWnd, ...)
        {"TSTSAY", 102, {num(102), Value(), Value()}, 2},        // ReDefine(nId, bText, oWnd, ...)
    };
    for (const Case& c : cases) {
        win::kit::Dialog d = win::kit::Dialog::fromResource("Dlg_Const");
        std::vector<Value> args = c.args;
        args[c.ownerAt] = d.object();
        Value control = rt::send(call(c.cls), "ReDefine", std::span<const Value>(args));
        ASSERT_TRUE(control.isObject()) << c.cls;
        EXPECT_EQ(win::getData(control, "nId").asInt64(), c.id) << c.cls;
        const rt::ArrayData* controls = win::getData(d.object(), "aControls").arr();
        bool listed = false;
        for (size_t i = 0; controls && i < controls->size(); ++i) listed |= controls->items[i].obj() == control.obj();
        EXPECT_TRUE(listed) << c.cls;
    }
}

}  // namespace slines_test
