// TIMEREVENT, which runs the TTimer a timer message names, and the timer wrappers SETTIMER,
// KILLTIMER and GETTICKCOUNT.
#include <windows.h>

#include <vector>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/core/core.h"
#include "source/core/ttimer.h"
#include "source/core/ttimerdata.h"
#include "source/handles.h"

namespace win {

namespace {

// TIMEREVENT(nId): the first listed timer with that id runs its action when active.
Value fnTimerEvent(Frame& f) {
    timer::runEvent(f.arg(1).asInt64());
    return num(0);
}

Value fnSetTimer(Frame& f) {
    UINT_PTR r = SetTimer(toHwnd(f.arg(1)), static_cast<UINT_PTR>(f.arg(2).asInt64()), static_cast<UINT>(f.arg(3).asInt64()),
                          toHandle<TIMERPROC>(f.arg(4)));
    return Value::handle(r);
}

Value fnKillTimer(Frame& f) {
    return Value::logical(KillTimer(toHwnd(f.arg(1)), static_cast<UINT_PTR>(f.arg(2).asInt64())) != 0);
}

Value fnGetTickCount(Frame&) { return num(static_cast<int64_t>(GetTickCount())); }

}  // namespace

void timer::runEvent(int64_t id) {
    // A copy: the action may make or end timers.
    std::vector<Value> timers = coreState().timers;
    for (const Value& t : timers)
        if (getData(t, TimerData::nId).asInt64() == id) {
            if (getData(t, TimerData::lActive).asLogical()) rt::runtime().evalBlock(getData(t, TimerData::bAction));
            break;
        }
}

void registerTimerFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TIMEREVENT", fnTimerEvent}, {"SETTIMER", fnSetTimer}, {"KILLTIMER", fnKillTimer},
        {"GETTICKCOUNT", fnGetTickCount},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
