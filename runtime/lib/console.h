// The console output functions for C++ callers: QOUT, DEVOUT, DEVPOS and TONE's bodies, which
// console.cpp registers by name. Where the output goes is the SET state's (output.h); ROW and
// COL are the output holder's row and col (consoleOutput()).
#pragma once

#include <cstdint>
#include <span>

#include "runtime/value.h"

namespace rt::lib {

// QOUT: CR LF, then the values as ? shows them, separated by one blank.
void qOut(std::span<const Value> values);
inline void qOut(const Value& v) { qOut(std::span<const Value>(&v, 1)); }
// DEVOUT: the value at the device position, on the screen in `color` (a SETCOLOR text; nil:
// the colour in force).
void devOut(const Value& v, const Value& color = Value());
// DEVPOS: moves the screen cursor or, with SET DEVICE TO PRINTER, the print head; positions
// are brought within 0..65535.
void devPos(int64_t row, int64_t col);
// TONE: a sound of the frequency (Hz) for a duration in 1/18 s; silent without a tone sink.
void tone(double frequency, double duration);

}  // namespace rt::lib
