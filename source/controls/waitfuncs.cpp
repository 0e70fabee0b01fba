// Waits callable by name: WAITSECONDS (time passes, no message served), STOPUNTIL (until a
// condition holds, messages served), MSGRUN (a one-line box while a block runs) and MSGWAIT
// (such a box for some seconds).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/messageloop.h"
#include "source/base/objdata.h"
#include "source/kit/dialog.h"
#include "source/controls/controls.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// A dialog's text unit in pixels: a row and a column.
constexpr double kRowPixels = 15.1, kColumnPixels = 7.9;
constexpr int kTextRow = 11;          // where the box writes its text
constexpr DWORD kConditionPollMs = 100;
constexpr int kBoxTextId = 100;

// Waits the milliseconds measured by the tick count; its wrap-around does not end the wait
// early (the difference of two readings is taken in its own 32 bits).
void waitMilliseconds(DWORD ms) {
    const DWORD start = GetTickCount();
    for (DWORD spent = 0; spent < ms; spent = GetTickCount() - start) Sleep(std::min<DWORD>(ms - spent, 10));
}

DWORD secondsArg(const Frame& f, int i, double fallback) {
    const double s = rt::lib::numberOr(f, i, fallback);
    return s <= 0 ? 0 : static_cast<DWORD>(std::llround(std::min(s, 86400.0) * 1000.0));
}

// WAITSECONDS(nSeconds = 1)
Value fnWaitSeconds(Frame& f) {
    waitMilliseconds(secondsArg(f, 1, 1));
    return Value();
}

// STOPUNTIL(bCondition): tested again after every message and at least every 100 ms, so a
// condition that turns true without any message still ends the wait. A quit ends it too.
Value fnStopUntil(Frame& f) {
    const Value cond = f.arg(1);
    if (!cond.isBlock()) return Value();
    while (!rt::runtime().evalBlock(cond, {}).asLogical()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, kConditionPollMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!sysRefresh()) break;
    }
    return Value();
}

// The box: shown and painted before the block runs, closed however the block ends, then the
// messages its going left are served.
void runInBox(const std::string& text, const Value& title, const std::function<void(const Value&)>& body) {
    const bool titled = title.isString() && !title.str().empty();
    const size_t columns = std::max(text.size(), titled ? title.str().size() : 0) + 4;
    const int width = static_cast<int>(columns * kColumnPixels);
    const int height = static_cast<int>((titled ? 4 - 1 : 3) * kRowPixels);
    const DWORD style = titled ? DS_MODALFRAME | WS_POPUP | WS_CAPTION : DS_MODALFRAME | WS_POPUP;
    {
        kit::Dialog box = kit::Dialog::inMemory(titled ? title.str() : std::string(), width, height, style);
        box.valid([] { return false; });   // only the end of the block closes it
        box.onInit([&] {
            box.add("STATIC", text, SS_CENTER | SS_NOPREFIX, {0, kTextRow, width, height - kTextRow}, kBoxTextId);
            return false;
        });
        box.openQuiet();
        ShowWindow(box.handle(), SW_SHOWNA);
        UpdateWindow(box.handle());
        body(box.object());
    }
    sysRefresh();
}

// MSGRUN(cText = "Please, wait...", cTitle, bAction = a one-second wait): bAction(oDlg).
Value fnMsgRun(Frame& f) {
    const Value action = f.arg(3);
    runInBox(rt::lib::textOr(f, 1, "Please, wait..."), f.arg(2), [&](const Value& box) {
        if (action.isBlock()) rt::runtime().evalBlock(action, {box});
        else waitMilliseconds(1000);
    });
    return Value();
}

// MSGWAIT(cText, cTitle, nSeconds = 4)
Value fnMsgWait(Frame& f) {
    const DWORD ms = secondsArg(f, 3, 4);
    runInBox(rt::lib::textOr(f, 1), f.arg(2), [&](const Value&) { waitMilliseconds(ms); });
    return Value();
}

}  // namespace

void registerWaitFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"WAITSECONDS", fnWaitSeconds}, {"STOPUNTIL", fnStopUntil}, {"MSGRUN", fnMsgRun}, {"MSGWAIT", fnMsgWait},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
