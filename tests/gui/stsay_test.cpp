// TSTSay and MSGBLINK: a label blinking every 100 ms for 600 ms shows both colours in turn,
// runs bEnd once and stops; StopBlink then SetBlink blinks again; two MSGBLINK calls show one
// after the other, also when the first one's window closes under it.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/picturetests.h"

namespace stsay_test {

using rt::Value;
using namespace ownerdrawn;

constexpr COLORREF kText = RGB(0, 0, 255), kBlink = RGB(255, 0, 0);

// New(nRow, nCol, bText, oWnd, cPicture, oFont, lCentered, lRight, , lPixel, aColors, nWidth,
//     nHeight, lDesign, lUpdate, lShaded, cRaised, aBlink)
Value newLabel(const Value& w, Value blink) {
    std::vector<Value> args(19);
    args[0] = num(20);
    args[1] = num(20);
    args[2] = rt::nativeBlock([](rt::Frame&) { return text("PARPADEO PARPADEO"); });
    args[3] = w;
    args[9] = Value::logical(true);
    args[10] = Value::array({num(kText)});
    args[11] = num(160);
    args[12] = num(24);
    args[17] = blink;
    return rt::send(call("TSTSAY"), "New", std::span<const Value>(args));
}

struct Watch {
    int flips = 0;
    bool sawText = false, sawBlink = false;
};

// Pumps for `ms`, counting the phase's flips and the colours shown in each phase.
Watch watch(const Value& label, DWORD ms) {
    Watch seen;
    bool phase = win::getData(label, "lBlink").asLogical();
    ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        pump(10);
        bool now = win::getData(label, "lBlink").asLogical();
        if (now == phase) continue;
        phase = now;
        ++seen.flips;
        pump(20);
        std::set<COLORREF> shown = coloursShown(win::windowOf(label));
        (now ? seen.sawBlink : seen.sawText) |= shown.count(now ? kBlink : kText) > 0;
    }
    return seen;
}

TEST(STSay, BlinksForItsTimeRunsBEndOnceAndStops) {
    Value w = picturetest::newShownWindow("Parpadeo");
    Value label = newLabel(w, Value::array({num(kBlink), num(100), num(600)}));
    int ends = 0;
    win::setData(label, "bEnd", rt::nativeBlock([&](rt::Frame&) { ++ends; return Value(); }));
    Watch seen = watch(label, 1500);
    EXPECT_TRUE(seen.sawText);
    EXPECT_TRUE(seen.sawBlink);
    EXPECT_GE(seen.flips, 6);
    EXPECT_LE(seen.flips, 8);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(watch(label, 400).flips, 0);   // stopped
    DestroyWindow(win::windowOf(w));
}

TEST(STSay, SetBlinkAfterStopBlinkOrTheEndBlinksAgain) {
    Value w = picturetest::newShownWindow("Parpadeo");
    Value label = newLabel(w, Value::array({num(kBlink), num(100), num(0)}));
    EXPECT_GE(watch(label, 500).flips, 2);   // nMaxBlink 0: until stopped
    rt::send(label, "StopBlink");
    EXPECT_EQ(watch(label, 300).flips, 0);
    rt::send(label, "SetBlink", {num(kBlink), num(100), num(0)});
    EXPECT_GE(watch(label, 500).flips, 2);
    rt::send(label, "SetBlink", {num(kBlink), num(100), num(200)});
    watch(label, 600);   // ended by its time
    rt::send(label, "SetBlink", {num(kBlink), num(100), num(0)});
    EXPECT_GE(watch(label, 500).flips, 2);
    rt::send(label, "StopBlink");
    DestroyWindow(win::windowOf(w));
}

// The message label MSGBLINK shows in a window, null when none.
HWND messageIn(const Value& w, const std::string& message) {
    for (int i = 0; HWND h = guitest::findChild(win::windowOf(w), L"TSTSAY", i); ++i)
        if (guitest::textOf(h) == message) return h;
    return nullptr;
}

bool pumpUntil(const std::function<bool()>& done, DWORD ms = 4000) {
    ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end && !done()) pump(20);
    return done();
}

TEST(MsgBlink, ASecondMessageWaitsForTheFirst) {
    Value w = picturetest::newShownWindow("Mensajes");
    call("MSGBLINK", {text("Uno"), w, Value(), Value(), Value(), Value::logical(false), num(300)});
    call("MSGBLINK", {text("Dos"), w, Value(), Value(), Value(), Value::logical(false), num(300)});
    EXPECT_TRUE(messageIn(w, "Uno"));
    EXPECT_FALSE(messageIn(w, "Dos"));
    EXPECT_TRUE(pumpUntil([&] { return messageIn(w, "Dos") != nullptr; }));
    EXPECT_FALSE(messageIn(w, "Uno"));
    EXPECT_TRUE(pumpUntil([&] { return messageIn(w, "Dos") == nullptr; }));
    DestroyWindow(win::windowOf(w));
}

TEST(MsgBlink, TheQueueGoesOnWhenTheFirstWindowCloses) {
    Value first = picturetest::newShownWindow("Primero"), second = picturetest::newShownWindow("Segundo");
    size_t tracked = picturetest::trackerEntries();
    call("MSGBLINK", {text("Uno"), first, Value(), Value(), Value(), Value::logical(false), num(5000)});
    call("MSGBLINK", {text("Dos;con dos lineas"), second, Value(), Value(), Value(), Value::logical(false), num(300)});
    ASSERT_TRUE(messageIn(first, "Uno"));
    DestroyWindow(win::windowOf(first));
    EXPECT_TRUE(pumpUntil([&] { return messageIn(second, "Dos\r\ncon dos lineas") != nullptr; }, 500));
    EXPECT_TRUE(pumpUntil([&] { return messageIn(second, "Dos\r\ncon dos lineas") == nullptr; }));
    EXPECT_EQ(picturetest::trackerEntries(), tracked);   // both fonts released
    DestroyWindow(win::windowOf(second));
}

}  // namespace stsay_test
