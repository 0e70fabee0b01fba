// What the two meters (TMeter, TVMeter) share: placing, joining the owner, starting and the
// paint brackets.
#pragma once

#include "source/base/prelude.h"
#include "source/controls/stdcontrol.h"
#include "source/base/newargs.h"

namespace win {

// The arguments of New that hold the width (the height follows it), the pixel flag and the
// design flag.
struct MeterPlace {
    int widthArg, pixelArg, designArg;
};

// Rectangle (text cells of 14 x 8 unless pixels; bottom = top + height), style and id.
void meterPlace(Frame& f, const MeterPlace& p);
// The meter's window class registered, the control made in the owner or recorded by it,
// started, and shown with design handles in design mode.
void meterJoin(const Value& self, const Value& owner);
// The current value of the meter's block, as a number.
double meterValue(const Value& self);

// meterPlace, then the colours (the given text colour, else the owner's; the given background,
// else the owner's) and meterJoin.
void meterPlaceAndJoin(Frame& f, const MeterPlace& p, const Value& owner, int textArg, int backArg);

// A number as a value: whole numbers exact, others with two decimals.
inline Value numberValue(double d) {
    return d == static_cast<double>(static_cast<int64_t>(d)) ? num(static_cast<int64_t>(d)) : Value::number(d, 2);
}

// SetTotal(nTotal): stored (0 when no number), the meter repaints.
template <auto TotalSlot>
Value meterSetTotal(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SETTOTAL", "N")) return Value();
    setData(s, TotalSlot, f.arg(1).isNumber() ? f.arg(1) : num(0));
    if (HWND h = windowOf(s)) InvalidateRect(h, nullptr, FALSE);
    return Value();
}

// Methods both meters use as they are.
Value meterDefault(Frame& f);
Value meterInitiate(Frame& f);
Value meterDisplay(Frame& f);

}  // namespace win

namespace win::tmeter {
// TMeter as the library's C++ makes it, instead of the class function by name.
// A new TMeter object, as TMeter():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
}  // namespace win::tmeter

namespace win::tvmeter {
// A new TVMeter object, as TVMeter():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
}  // namespace win::tvmeter
