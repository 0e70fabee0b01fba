// SETDATE and SETTIME: the system clock's date or time of day, in local time, the other part
// kept. Both go through the clock calls the window core holds (corestate.h), which tests
// replace so the real clock is never set.
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/corestate.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Reads the local clock, lets `change` set its part, and sets the clock: true on success
// (false without the right to change it, or for a day or time that does not exist).
template <class Change>
Value setClock(Change change) {
    CoreState& st = coreState();
    SYSTEMTIME now{};
    st.readLocalClock(&now);
    change(now);
    return Value::logical(st.setLocalClock(&now) != 0);
}

WORD word(const Value& v) { return static_cast<WORD>(v.asInt64()); }

// SETDATE(nDay, nMonth, nYear)
Value fnSetDate(Frame& f) {
    return setClock([&](SYSTEMTIME& t) {
        t.wDay = word(f.arg(1));
        t.wMonth = word(f.arg(2));
        t.wYear = word(f.arg(3));
    });
}

// SETTIME(nHour, nMinute, nSecond, nMilliseconds)
Value fnSetTime(Frame& f) {
    return setClock([&](SYSTEMTIME& t) {
        t.wHour = word(f.arg(1));
        t.wMinute = word(f.arg(2));
        t.wSecond = word(f.arg(3));
        t.wMilliseconds = word(f.arg(4));
    });
}

}  // namespace

void registerSystemClockFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"SETDATE", fnSetDate}, {"SETTIME", fnSetTime}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
