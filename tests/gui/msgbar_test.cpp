// TMsgBar and TMsgItem: the built-in panels in order, a keyboard panel repainted within two
// ticks of its key changing and a click on it flipping the key, the diagnostic title and the
// real title it keeps, the message and the default one on screen, the running time, and
// 1,000 bars made and ended.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ops.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/bars/barstate.h"
#include "source/core/corestate.h"
#include "source/graphics/graphicsstate.h"
#include "source/bars/msgbarfuncs.h"
#include "source/winapi/screencapture.h"
#include "source/winapi/wintext.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"

namespace msgbar_test {

using rt::Value;

using rt::lib::num;
using rt::lib::call;

struct BarSetup {
    std::string message;
    bool clock = false, date = false, keyboard = false;
};

Value newMsgBar(const Value& parent, const BarSetup& b) {
    // The arguments go by position, and the third is false for all bars made here; the 2007 look
    // test builds its own longer list.
    return rt::send(call("TMSGBAR"), "New",
                    {parent, Value::string(b.message), Value::logical(false), Value::logical(b.clock),
                     Value::logical(b.date), Value::logical(b.keyboard)});
}

// Gives a copy of the list as it stands now, though the items in it are the bar's own panels.
std::vector<Value> panels(const Value& bar) { return win::getData(bar, "aItem").arr()->items; }
int64_t leftOf(const Value& item) { return rt::send(item, "nLeft").asInt64(); }
int64_t widthOf(const Value& item) { return win::getData(item, "nWidth").asInt64(); }

// Dispatches the thread's messages until the condition holds or `ticks` timer messages of the
// window went by; answers whether the condition held.
bool pumpUntil(HWND timerOwner, int ticks, const std::function<bool()>& condition) {
    // The ten seconds end the wait even when the window's timer never fires, in which case no
    // ticks would be counted.
    const ULONGLONG giveUp = GetTickCount64() + 10000;
    int seen = 0;
    while (!condition()) {
        // The condition is tested before this limit, so what the last tick changed still counts.
        // With ticks = 2, the wait gives up after a third timer message has been dispatched
        // without success.
        if (seen > ticks || GetTickCount64() > giveUp) return false;
        MSG m;
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Sleeps until input arrives or 50 ms pass, so that the condition and the time limit
            // are looked at again even when the queue stays empty.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        if (m.message == WM_TIMER && m.hwnd == timerOwner) ++seen;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return true;
}

void setCapsLock(bool on) {
    BYTE keys[256];
    GetKeyboardState(keys);
    // The low bit of a key's byte is its toggle state. SetKeyboardState changes only this thread's
    // table, not the keyboard's own state, and the click test below depends on that difference.
    keys[VK_CAPITAL] = on ? 1 : 0;
    SetKeyboardState(keys);
}

TEST(MsgBar, BuiltInPanelsStandInOrderFromTheRightEnd) {
    Value w = picturetest::newShownWindow("Panel");
    Value bar = newMsgBar(w, {"Listo", true, true, true});
    std::vector<Value> items = panels(bar);
    // Three key panels, then the date and the clock, make five.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(rt::send(bar, "GetItem").asInt64(), 5);
    const char* labels[] = {"Num", "Caps", "Ins"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(win::getData(items[i], "cMsg").str(), labels[i]);
    EXPECT_EQ(win::getData(items[3], "cMsg").str(), call("DTOC", {call("DATE")}).str());
    EXPECT_EQ(win::getData(items[4], "cMsg").str().size(), 8u);   // hh:mm:ss
    // Neighbouring panels are 4 pixels apart: one that starts at 100 and is 50 wide puts the next
    // at 154.
    for (size_t i = 0; i + 1 < items.size(); ++i) EXPECT_EQ(leftOf(items[i + 1]) - leftOf(items[i]), widthOf(items[i]) + 4);
    const int64_t right = win::getData(bar, "nRight").asInt64();
    EXPECT_EQ(leftOf(items[4]), right - 11 - widthOf(items[4]));   // the parent is not maximised
    // IsOver: never at the top five rows.
    for (int row : {0, 5}) EXPECT_FALSE(rt::send(items[1], "IsOver", {num(row), num(leftOf(items[1]) + 2)}).asLogical());
    // Row 6 is the first that counts as over the panel; the same column at row 5 was refused
    // above.
    EXPECT_TRUE(rt::send(items[1], "IsOver", {num(6), num(leftOf(items[1]) + 2)}).asLogical());
    DestroyWindow(win::windowOf(w));
}

TEST(MsgBar, CapsLockRepaintsItsPanelWithinTwoTicksAndAClickFlipsIt) {
    Value w = picturetest::newShownWindow("Teclado");
    // The key is off before the bar is made, so that turning it on later is a real change.
    setCapsLock(false);
    Value bar = newMsgBar(w, {"", false, false, true});
    HWND h = win::windowOf(bar);
    // Keys pressed by program go to the foreground window, so the test's window has to be in
    // front, with the focus, before the clicks below.
    SetForegroundWindow(win::windowOf(w));
    SetFocus(win::windowOf(w));
    Value caps = win::getData(bar, "oKeyCaps");
    // The bar must first have settled on the off state, or the wait after the change could succeed
    // on an old value.
    ASSERT_TRUE(pumpUntil(h, 3, [&] { return !win::getData(caps, "lWasActive").asLogical(); }));
    setCapsLock(true);
    // Both flags have to be true together, so the panel must have noted the key's new state and
    // also caught up with it.
    EXPECT_TRUE(pumpUntil(h, 2, [&] {
        return win::getData(caps, "lActive").asLogical() && win::getData(caps, "lWasActive").asLogical();
    }));
    // A click on the panel flips the key through the keyboard (from the state the keyboard
    // itself has, off), and a second click flips it back.
    setCapsLock(false);
    ASSERT_TRUE(pumpUntil(h, 3, [&] { return !win::getData(caps, "lWasActive").asLogical(); }));
    for (bool want : {true, false}) {
        // The click is posted, so the loop below dispatches it along with the ticks. Row 10 lies
        // under the top rows that IsOver refuses.
        PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(leftOf(caps) + 3, 10));
        EXPECT_TRUE(pumpUntil(h, 6, [&] { return call("GETKEYTOGGLE", {num(VK_CAPITAL)}).asLogical() == want; })) << want;
    }
    DestroyWindow(win::windowOf(w));
}

TEST(MsgBar, DiagnosticTitleKeepsTheRealTitleAndGivesItBack) {
    Value w = picturetest::newShownWindow("Nómina");
    HWND hw = win::windowOf(w);
    // The title is read back from the window, so the later comparisons use the same text
    // conversion on both sides.
    const std::string real = win::windowText(hw);
    Value bar = newMsgBar(w, {"", true, false, false});
    HWND h = win::windowOf(bar);
    auto doubleClick = [&] { SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5)); };
    doubleClick();
    // A double click only switches the mode; the title changes at the next tick. TimerEval is
    // called directly so the test need not wait for one.
    rt::send(bar, "TimerEval");
    // rfind from position 0 answers 0 only when the title begins with this text.
    EXPECT_EQ(win::windowText(hw).rfind("(32 bits) MemUsed: ", 0), 0u) << win::windowText(hw);
    EXPECT_NE(win::windowText(hw).find(" Running time: "), std::string::npos);
    // At this point the window still shows the diagnostic title. Switching on again must not take
    // that one for the real title, or the last switch off would give back the wrong text.
    doubleClick();   // off, and on again before the tick put the title back
    doubleClick();
    rt::send(bar, "TimerEval");
    doubleClick();
    rt::send(bar, "TimerEval");
    EXPECT_EQ(win::windowText(hw), real);
    // A bar destroyed in the mode gives the title back.
    doubleClick();
    rt::send(bar, "TimerEval");
    // Only the bar is destroyed; its parent stays, so its title and its cleared oMsgBar can be
    // checked.
    DestroyWindow(h);
    EXPECT_EQ(win::windowText(hw), real);
    EXPECT_TRUE(win::getData(w, "oMsgBar").isNil());
    DestroyWindow(hw);
}

// The bar's pixels as the display shows them, copied from the screen without asking for a
// repaint: what the bar itself painted.
std::vector<uint32_t> shownPixels(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return win::captureScreen(r).pixels;
}

TEST(MsgBar, ShowsTheMessageGivenThenItsDefault) {
    Value w = picturetest::newShownWindow("Mensajes");
    Value bar = newMsgBar(w, {"Por defecto", false, false, false});
    HWND h = win::windowOf(bar);
    UpdateWindow(h);
    // Each read once the display shows what is checked (bounded): the default's text first.
    guitest::pumpUntil([&] { return guitest::shownImage(h).distinctColours() > 2; });
    std::vector<uint32_t> byDefault = shownPixels(h);
    rt::send(bar, "SetMsg", {Value::string("Abre la ficha del trabajador")});
    EXPECT_EQ(win::getData(bar, "cMsg").str(), "Abre la ficha del trabajador");
    std::vector<uint32_t> prompt;
    int colours = 0;
    // The pixels are captured anew on each try. The wait's own answer is not used: if it ran out
    // of time, the two checks after it fail.
    guitest::pumpUntil([&] {
        prompt = shownPixels(h);
        colours = guitest::saveShown(win::windowOf(w), "msgbar_prompt.bmp");
        return prompt != byDefault && colours > 2;
    });
    EXPECT_NE(prompt, byDefault);
    EXPECT_GT(colours, 2);
    // An empty message brings the default back, pixel for pixel as it was captured at the start.
    rt::send(bar, "SetMsg", {Value::string("")});
    guitest::pumpUntil([&] { return shownPixels(h) == byDefault; });
    EXPECT_EQ(shownPixels(h), byDefault);
    DestroyWindow(win::windowOf(w));
}

TEST(MsgBar, The2007LookStretchesTheSharedPictureUnderTheMessage) {
    Value w = picturetest::newShownWindow("Aspecto");
    // Eleven arguments, the last one true; the empty message leaves the picture uncovered by text.
    std::vector<Value> args = {w, Value::string(""), Value(), Value(), Value(), Value(), Value(), Value(), Value(),
                               Value(), Value::logical(true)};
    Value bar = rt::send(call("TMSGBAR"), "New", std::span<const Value>(args));
    HWND h = win::windowOf(bar);
    UpdateWindow(h);   // the first paint makes the shared picture
    HBITMAP picture = win::barState().msgBarPicture;
    ASSERT_NE(picture, nullptr);
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    RECT c{};
    GetClientRect(h, &c);
    for (int y : {1, static_cast<int>(c.bottom) - 2}) {
        // Scales the row of the bar to a row of the picture. With a bar 20 high and a picture 40
        // high, row 1 reads picture row 2 and row 18 reads row 36.
        COLORREF want = picturetest::bitmapPixel(picture, 0, y * info.bmHeight / c.bottom);
        // Stretching may blend neighbouring rows, so the colours need only be close.
        EXPECT_TRUE(picturetest::similar(picturetest::windowPixel(h, 0, y), want, 24)) << y;
    }
    DestroyWindow(win::windowOf(w));
}

TEST(MsgBar, PanelSetFontKeepsTheBarsFont) {
    Value w = picturetest::newShownWindow("Fuentes");
    Value bar = newMsgBar(w, {"", false, false, true});
    Value font = win::getData(bar, "oFont");
    // The bar's font is counted. Giving one panel another font must not release the one the bar
    // still uses, so the count and the handle have to stay.
    const int64_t count = win::getData(font, "nCount").asInt64();
    Value other = rt::send(call("TFONT"), "New", {Value::string("Arial"), num(0), num(-14)});
    rt::send(win::getData(bar, "oKeyNum"), "SetFont", {other});
    EXPECT_EQ(win::getData(font, "nCount").asInt64(), count);
    EXPECT_NE(win::getData(font, "hFont").asInt64(), 0);
    DestroyWindow(win::windowOf(w));
    // The other font is ended only after the window that uses it is gone.
    rt::send(other, "End");
}

TEST(MsgBar, RunningTimeTable) {
    // Days count as 86,400 seconds. From 82,800 to 3,600 on the next day is 3,600 + 3,600 = 7,200
    // seconds, or 2 hours; from 86,399 to second 1 two days later is 1 + 86,400 + 1, or 24 hours
    // and 2 seconds. A clock set back gives zeros, not a negative time.
    const int64_t day = rt::julianFromYMD(2026, 3, 1);
    struct Case {
        int64_t startDay, startSeconds, nowDay, nowSeconds;
        const char* text;
    } cases[] = {
        {day, 0, day, 3723, "1 hours 2 mins 3 secs "},
        {day, 36000, day, 36000, "0 hours 0 mins 0 secs "},
        {day, 82800, day + 1, 3600, "2 hours 0 mins 0 secs "},
        {day, 86399, day + 2, 1, "24 hours 0 mins 2 secs "},
        {day, 3600, day - 1, 7200, "0 hours 0 mins 0 secs "},
    };
    for (const Case& c : cases) EXPECT_EQ(win::elapsedText(c.startDay, c.startSeconds, c.nowDay, c.nowSeconds), c.text);
}

TEST(MsgBar, RunningTimeFromTheClock) {
    win::CoreState& core = win::coreState();
    win::BarState& bars = win::barState();
    // The clock reader and the start time are shared by the whole program, so they are kept here
    // and put back below.
    auto keepReader = core.readLocalClock;
    const int64_t keepDay = bars.startDay, keepSeconds = bars.startSeconds;
    // The third field of SYSTEMTIME is the day of the week and the fourth the day: this is 2 March
    // 2026 at 11:02:03, 3,723 seconds after the start set below.
    core.readLocalClock = [](LPSYSTEMTIME t) { *t = SYSTEMTIME{2026, 3, 0, 2, 11, 2, 3, 0}; };
    bars.startDay = rt::julianFromYMD(2026, 3, 2);
    bars.startSeconds = 10 * 3600;
    std::string text = call("TIMEFROMSTART").str();
    // Everything is restored before the check, so a failure leaves later tests with the real
    // clock.
    core.readLocalClock = keepReader;
    bars.startDay = keepDay;
    bars.startSeconds = keepSeconds;
    EXPECT_EQ(text, "1 hours 2 mins 3 secs ");
}

TEST(MsgBar, AThousandBarsLeaveNothingBehind) {
    Value w = picturetest::newShownWindow("Mil barras");
    // The first bar creates what later bars share and leave in place, so the counts are taken only
    // after it is gone.
    DestroyWindow(win::windowOf(newMsgBar(w, {"", true, true, true})));   // shared fonts made once
    const size_t tracked = picturetest::trackerEntries();
    const size_t timers = win::coreState().timers.size(), fonts = win::graphicsState().fonts.size();
    for (int i = 0; i < 1000; ++i) {
        // The three remainders mix the panels in different ways, from all of them at i = 0 to none
        // at i = 1, and the pattern repeats every 30 bars.
        Value bar = newMsgBar(w, {"Barra", i % 2 == 0, i % 3 == 0, i % 5 == 0});
        // Every hundredth bar is also painted, so what painting creates is covered by the counts
        // too.
        if (i % 100 == 0) UpdateWindow(win::windowOf(bar));
        // No End is sent: destroying the window alone has to release the bar's timer, fonts and
        // tracked entries.
        DestroyWindow(win::windowOf(bar));
    }
    EXPECT_EQ(picturetest::trackerEntries(), tracked);
    EXPECT_EQ(win::coreState().timers.size(), timers);
    EXPECT_EQ(win::graphicsState().fonts.size(), fonts);
    DestroyWindow(win::windowOf(w));
}

}  // namespace msgbar_test
