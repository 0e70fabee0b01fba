// Progress dialogs: an action runs with a meter, a label, the dialog and an end flag.
#include "app/shell/meters.h"

#include "app/shell/globals.h"
#include "app/shell/meterform.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/heap.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Value;
using rt::lib::textOr;

constexpr int kMeterTotal = 10;

// --- the meter: Set(n), SetTotal(n), nTotal, End() ---

Value meterSet(rt::Frame& f) {
    Value self = f.self();
    int total = static_cast<int>(sel::nTotal(self).asInt64());
    int done = static_cast<int>(f.arg(1).asInt64());
    sel::assign_nActual(self, {Value::integer(done)});
    ui::port().meterSet(done, total);
    return Value();
}

Value meterSetTotal(rt::Frame& f) {
    sel::assign_nTotal(f.self(), {Value::integer(f.arg(1).asInt64())});
    return Value();
}

Value meterEnd(rt::Frame&) {
    ui::port().meterClose();
    return Value();
}

const rt::ClassDef* meterClass() {
    static const rt::ClassDef* c = rt::ClassBuilder("TPortMeter")
                                       .data("nTotal", "Numeric", Value::integer(0))
                                       .data("nActual", "Numeric", Value::integer(0))
                                       .method("Set", meterSet)
                                       .method("SetTotal", meterSetTotal)
                                       .method("End", meterEnd)
                                       .build();
    return c;
}

// --- the label: SetText(c) ---

Value labelSetText(rt::Frame& f) {
    ui::port().meterText(f.arg(1).isString() ? f.arg(1).str() : std::string());
    return Value();
}

const rt::ClassDef* labelClass() {
    static const rt::ClassDef* c = rt::ClassBuilder("TPortMeterText")
                                       .method("SetText", labelSetText)
                                       .method("VarPut", labelSetText)
                                       .method("End", [](rt::Frame&) { return Value(); })
                                       .build();
    return c;
}

// --- the dialog: End() and Close() close the meter ---

const rt::ClassDef* dialogClass() {
    static const rt::ClassDef* c =
        rt::ClassBuilder("TPortMeterDialog").method("End", meterEnd).method("Close", meterEnd).build();
    return c;
}

Value newMeter(int total) {
    Value m = rt::newObject(meterClass());
    sel::assign_nTotal(m, {Value::integer(total)});
    return m;
}

// The action with (meter, label, dialog, @lEnd); nil when it is no block.
Value runAction(const Value& action, const MeterObjects& o) {
    rt::Ref<rt::Cell> endFlag = rt::make<rt::Cell>(Value::logical(false));
    return action.isBlock() ? rt::runtime().evalBlock(action, {o.meter, o.label, o.dialog, Value::byRef(endFlag.get())})
                            : Value();
}

// Runs the action between the port meter's opening and closing.
Value runWithMeter(const Value& action, const std::string& text, const std::string& title) {
    ui::port().meterOpen(title, text, kMeterTotal);
    Value result;
    try {
        result = runAction(action, {newMeter(kMeterTotal), rt::newObject(labelClass()), rt::newObject(dialogClass())});
    } catch (...) {
        ui::port().meterClose();
        throw;
    }
    ui::port().meterClose();
    return result;
}

Value fnMsgMeter(rt::Frame& f) {
    return runWithMeter(f.arg(1), textOr(f, 2, "Procesando..."), textOr(f, 3, "Por favor espere"));
}

// MSGMETER2: the dialog in text units when its window side is there.
Value fnMsgMeter2(rt::Frame& f) {
    const std::string text = textOr(f, 2, "Procesando....."), title = textOr(f, 3, "Por favor espere");
    if (TextUnitMeterScreen* w = ui::screen<TextUnitMeterScreen>())
        w->run(title, text, [&](const MeterObjects& o) { runAction(f.arg(1), o); });
    else
        runWithMeter(f.arg(1), text, title);
    return Value();
}

// FINMETER3's end of the free-standing dialog: the flag set, the meter closed, the bars redrawn.
void endFreeStandingMeter() {
    Value ap1 = pub::OAP1.get();
    if (ap1.isObject()) sel::assign_lEndGauge(ap1, {Value::logical(true)});
    ui::port().meterClose();
    ui::port().refreshBars();
}

// MSGMETER3(cScript): the free-standing progress dialog in ODLGEXT, OTEXTEXT and OMETEREXT.
// With a script, the script runs (once the runner exists); without one the meter is returned
// to the caller, who ends it with FINMETER3.
Value fnMsgMeter3(rt::Frame& f) {
    Value ap1 = pub::OAP1.get();
    if (ap1.isObject()) sel::assign_lEndGauge(ap1, {Value::logical(false)});
    ui::port().meterOpen("Por favor espere.....", "Procesando.....", 0);
    Value meter = newMeter(0);
    pub::ODLGEXT.set(rt::newObject(dialogClass()));
    pub::OTEXTEXT.set(rt::newObject(labelClass()));
    pub::OMETEREXT.set(meter);
    if (!f.arg(1).isString()) return meter;
    // The dialog belongs to this call: it closes when the script returns, also when the
    // script failed or forgot FINMETER3.
    try {
        runScript(f.arg(1).str());
    } catch (...) {
        endFreeStandingMeter();
        throw;
    }
    endFreeStandingMeter();
    return meter;
}

Value fnFinMeter3(rt::Frame&) {
    endFreeStandingMeter();
    return Value();
}

}  // namespace

void registerMeterFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MSGMETER", fnMsgMeter}, {"MSGMETER2", fnMsgMeter2}, {"MSGMETER3", fnMsgMeter3}, {"FINMETER3", fnFinMeter3},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
