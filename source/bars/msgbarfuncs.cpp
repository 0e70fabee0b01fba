// TIMEFROMSTART and KEYTOGGLE: the running time the message bar's diagnostic title and the
// error dialog show, and the click on a keyboard panel.
#include "source/bars/msgbarfuncs.h"

#include <windows.h>

#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/bars/barstate.h"
#include "source/core/corestate.h"
#include "source/bars/bars.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr int64_t kDaySeconds = 86400;

struct ClockReading {
    int64_t day, seconds;
};

// The local clock through the state's reader, which a test may replace.
ClockReading readClock() {
    SYSTEMTIME t{};
    coreState().readLocalClock(&t);
    // Day numbers make spans across month or year ends a plain subtraction. The time is local, so
    // a clock change shows up in the elapsed time.
    return {rt::julianFromYMD(t.wYear, t.wMonth, t.wDay), t.wHour * 3600 + t.wMinute * 60 + t.wSecond};
}

Value fnTimeFromStart(Frame&) { return Value::string(timeFromStart()); }

// KEYTOGGLE(nVirtKey)
Value fnKeyToggle(Frame& f) {
    toggleKey(static_cast<int>(f.arg(1).asInt64()));
    return Value();
}

}  // namespace

std::string timeFromStart() {
    BarState& st = barState();
    // A startDay of -1 means no start was taken, so this call becomes the start and the answer is
    // about zero.
    if (st.startDay < 0) noteProgramStart();
    ClockReading now = readClock();
    return elapsedText(st.startDay, st.startSeconds, now.day, now.seconds);
}

void toggleKey(int virtualKey) {
    // Only the low eight bits of virtualKey count.
    const BYTE vk = static_cast<BYTE>(virtualKey);
    const BYTE scan = static_cast<BYTE>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    keybd_event(vk, scan, KEYEVENTF_EXTENDEDKEY, 0);
    // The release must follow the press, or the system would go on seeing the key as held down.
    keybd_event(vk, scan, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

std::string elapsedText(int64_t startDay, int64_t startSeconds, int64_t nowDay, int64_t nowSeconds) {
    int64_t elapsed = 0;
    if (nowDay == startDay) elapsed = nowSeconds - startSeconds;
    else if (nowDay > startDay) elapsed = (kDaySeconds - startSeconds) + (nowDay - startDay - 1) * kDaySeconds + nowSeconds;
    // A clock set back within the same day gives a negative difference, which counts as zero.
    if (elapsed < 0) elapsed = 0;
    // From day 100 at 86000 to day 102 at 50, elapsed is 400 + 86400 + 50 = 86850, giving "24
    // hours 7 mins 30 secs ".
    return std::to_string(elapsed / 3600) + " hours " + std::to_string(elapsed / 60 % 60) + " mins " +
           std::to_string(elapsed % 60) + " secs ";
}

void noteProgramStart() {
    ClockReading now = readClock();
    barState().startDay = now.day;
    barState().startSeconds = now.seconds;
}

void registerMessageBarFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TIMEFROMSTART", fnTimeFromStart},
        {"KEYTOGGLE", fnKeyToggle},
    };
    rt::defineLibrary(kFunctions);
    // Registration stands for the program's start; running it again would restart the count.
    noteProgramStart();
}

}  // namespace win
