// TTimer: a block evaluated on the timer messages of a window (core/timerfuncs.cpp
// dispatches them).
#include <windows.h>

#include <algorithm>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/core/ttimerdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/core/ttimer.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace ttimer_local {

// New(nInterval = 18, bAction, oWnd)
Value mNew(Frame& f) {
    const Value& s = f.self();
    CoreState& st = coreState();
    // The counter is raised before use, so the first timer asks for id 1, the next for 2. Activate
    // later replaces this with the id the system gives.
    setData(s, TimerData::nId, num(++st.timerCounter));
    setData(s, TimerData::nInterval, f.arg(1).isNumber() ? f.arg(1) : num(18));
    // Anything but a block becomes an empty block, so bAction can be evaluated in every case.
    setData(s, TimerData::bAction,
            f.arg(2).deref().isBlock() ? f.arg(2) : rt::nativeBlock([](Frame&) { return Value(); }));
    setData(s, TimerData::lActive, Value::logical(false));
    setData(s, TimerData::hWndOwner,
            f.arg(3).isObject() ? getData(f.arg(3), WindowData::hWnd) : handleValue(GetActiveWindow()));
    st.timers.push_back(s);
    return s;
}

Value mActivate(Frame& f) {
    const Value& s = f.self();
    const UINT_PTR id = SetTimer(toHwnd(getData(s, TimerData::hWndOwner)), static_cast<UINT_PTR>(getData(s, TimerData::nId).asInt64()),
                                 static_cast<UINT>(getData(s, TimerData::nInterval).asInt64()), nullptr);
    // Without a window, SetTimer ignores the requested id and makes its own. The returned id is
    // kept because DeActivate must pass it to KillTimer.
    setData(s, TimerData::nId, Value::handle(id));
    setData(s, TimerData::lActive, Value::logical(true));
    return Value();
}

Value mDeActivate(Frame& f) {
    const Value& s = f.self();
    // KillTimer leaves timer messages already queued, so the flag is what keeps a late one from
    // running the action. The timer stays in the list and can be activated again.
    setData(s, TimerData::lActive, Value::logical(false));
    KillTimer(toHwnd(getData(s, TimerData::hWndOwner)), static_cast<UINT_PTR>(getData(s, TimerData::nId).asInt64()));
    return Value();
}

Value mEnd(Frame& f) {
    const Value& s = f.self();
    sel::DeActivate(s);
    // Compares by identity, so only this object leaves the list that New put it in.
    std::erase_if(coreState().timers, [&](const Value& t) { return t.identical(s); });
    return Value();
}

}  // namespace ttimer_local
}  // namespace

void registerTTimer() {
    using namespace ttimer_local;
    rt::ClassBuilder b("TTimer");
    b.dataList<TimerData>();
    b.method("New", mNew).method("Activate", mActivate).method("DeActivate", mDeActivate).method("End", mEnd);
    b.build();
}

rt::Value timer::make(NewArgs newArgs) { return newObjectOf("TTimer", newArgs); }

}  // namespace win
