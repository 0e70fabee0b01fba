// The meters on a shown window: TMeter stores values clamped to its total and never repaints
// over a total of 0; TVMeter draws again only when the whole percentage changes (10,000 sets,
// at most 100 redraws), shows 1 % at 0 and survives a total of 0; PINTA's mirrored gradient
// and its pens, each deleted.
#include <gtest/gtest.h>

#include <windows.h>

#include "source/controls/tmeterdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/controltests.h"
#include "tests/gui/picturetests.h"

namespace meters_test {

using namespace controltest;

Value newMeter(const char* cls, const Value& owner, const Var& v, int total, int width, int height) {
    // The two classes take argument lists of different lengths, but the positions filled below are
    // the same in both.
    int count = std::string(cls) == "TMETER" ? 17 : 18;
    return make(cls, "New", count,
                {{1, num(10)}, {2, num(10)}, {3, v.block()}, {4, num(total)}, {5, owner}, {6, num(width)},
                 {7, num(height)}, {9, yes()}});
}

SIZE clientSize(HWND h) {
    // A client rectangle starts at (0, 0), so right and bottom are already the width and the
    // height.
    RECT r{};
    GetClientRect(h, &r);
    return SIZE{r.right, r.bottom};
}

// The sizes the meter's window takes, as WM_SIZE tells them.
HWND watched = nullptr;
// A hook procedure gets no pointer of the caller's, so the window watched and the counts live in
// globals. The test sets them before it installs the hook.
int resizes = 0, barResizes = 0, fullWidth = 0;
// Sees messages sent to the thread's windows before their procedures do. The low word of WM_SIZE's
// lParam is the new client width; one narrower than the full width counts as a bar being drawn,
// and the full width itself does not.
LRESULT CALLBACK watchSizes(int code, WPARAM w, LPARAM l) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(l);
    if (code == HC_ACTION && m->hwnd == watched && m->message == WM_SIZE) {
        ++resizes;
        if (LOWORD(m->lParam) < fullWidth) ++barResizes;
    }
    return CallNextHookEx(nullptr, code, w, l);
}

TEST(Meter, ValuesAreClampedToTheTotalAndATotalOfZeroNeverRepaints) {
    Value w = picturetest::newShownWindow("Medidor");
    Var value(num(0));
    Value meter = newMeter("TMETER", w, value, 10, 200, 20);
    // 15 over a total of 10 is stored as 10, which gives the 100 % checked next.
    rt::send(meter, "Set", {num(15)});
    EXPECT_EQ((*value).asInt64(), 10);
    EXPECT_EQ(win::getData(meter, win::MeterData::nRefresh).asInt64(), 100);
    rt::send(meter, "SetTotal", {num(0)});
    // With the total at 0 the value is clamped to 0, yet the percentage last drawn stays at 100,
    // which shows that no repaint was made.
    rt::send(meter, "Set", {num(5)});
    EXPECT_EQ((*value).asInt64(), 0);
    EXPECT_EQ(win::getData(meter, win::MeterData::nRefresh).asInt64(), 100);
    UpdateWindow(win::windowOf(meter));   // paints 0 % over a total of 0
    DestroyWindow(win::windowOf(w));
}

TEST(VMeter, RedrawsOnlyWhenTheWholePercentageChanges) {
    Value w = picturetest::newShownWindow("Medidor");
    Var value(num(0));
    Value meter = newMeter("TVMETER", w, value, 10000, 161, 2);
    watched = win::windowOf(meter);
    // The full width is taken before the first Set, because drawing the bar resizes this same
    // window.
    fullWidth = clientSize(watched).cx;
    resizes = barResizes = 0;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, watchSizes, nullptr, GetCurrentThreadId());
    rt::send(meter, "Set", {num(0)});
    // The division drops the remainder: a width of 161 gives a bar 1 pixel wide.
    EXPECT_EQ(clientSize(watched).cx, fullWidth / 100);   // 0 % shows as 1 %
    int afterFirst = resizes;
    // 50 of 10,000 is 0.5 %, the same whole percentage as 0, so the window must not be resized
    // again.
    rt::send(meter, "Set", {num(50)});        // still below 1 %: nothing drawn
    EXPECT_EQ(resizes, afterFirst);
    // The whole percentage moves once in 100 sets: 199 is still 1 % and 200 is 2 %. That bounds
    // the narrower sizes counted to 100.
    for (int i = 1; i <= 10000; ++i) rt::send(meter, "Set", {num(i)});
    UnhookWindowsHookEx(hook);
    EXPECT_GT(barResizes, 0);
    EXPECT_LE(barResizes, 100);
    // At 100 % the window must be back at its full width.
    EXPECT_EQ(clientSize(watched).cx, fullWidth);
    rt::send(meter, "SetTotal", {num(0)});
    rt::send(meter, "Set", {num(3)});         // a total of 0 shows 0 %, nothing divided
    EXPECT_EQ((*value).asInt64(), 0);
    DestroyWindow(win::windowOf(w));
}

TEST(Pinta, TheMirroredGradientStartsFromBothEdgesAndDeletesItsPens) {
    Value w = picturetest::newShownWindow("Degradado");
    HWND parent = win::windowOf(w);
    auto strip = [&](int height) {
        return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 40, height, parent, nullptr, nullptr, nullptr);
    };
    const COLORREF from = RGB(10, 20, 30), to = RGB(250, 240, 230);
    HWND thin = strip(2);
    // The control's own pending paint is done first, so that it cannot cover the gradient later.
    UpdateWindow(thin);
    win::gdi::LiveCounts before = win::gdi::liveCounts();
    EXPECT_EQ(rt::runtime().call("PINTA", {win::handleValue(thin), num(from), num(to), num(2)}).str(), "");
    // Equal counts before and after mean that the pens and the context used for drawing were given
    // back.
    EXPECT_EQ(win::gdi::liveCounts().objects, before.objects);
    EXPECT_EQ(win::gdi::liveCounts().contexts, before.contexts);
    {
        // The context lives only in this block, so it is released before the window is destroyed.
        win::gdi::WindowContext dc(thin);
        // Of two rows each is the first from its own edge, so both have the starting colour.
        EXPECT_EQ(GetPixel(dc, 5, 0), from);
        EXPECT_EQ(GetPixel(dc, 5, 1), from);
    }
    DestroyWindow(thin);
    HWND tall = strip(20);
    UpdateWindow(tall);
    rt::runtime().call("PINTA", {win::handleValue(tall), num(from), num(to), num(1)});
    {
        win::gdi::WindowContext dc(tall);
        EXPECT_EQ(GetPixel(dc, 5, 0), from);
        // With 1 as the last argument the gradient is not mirrored, and the bottom row must have
        // moved away from the starting colour.
        EXPECT_NE(GetPixel(dc, 5, 19), from);
    }
    // A strip without height has no rows to share the colours among; the call must still return
    // its empty string, here without the fourth argument.
    HWND flat = strip(0);
    EXPECT_EQ(rt::runtime().call("PINTA", {win::handleValue(flat), num(from), num(to)}).str(), "");
    // Destroying the parent also destroys the two strips still open, which are its children.
    DestroyWindow(parent);
}

}  // namespace meters_test
