// The math module of scripts, family by family; registerScriptMathFunctions() (library.h)
// calls them all.
#pragma once

#include "runtime/runtime.h"

namespace rt::lib {

// A computed result shows SET DECIMALS decimals.
inline Value computed(double d) { return Value::number(d, runtime().settings.decimals); }

void registerTrigFunctions();          // scriptmath.cpp: SIN, COS, TAN, ATN, SEC, ..., PI, SIGNO
void registerScriptValueFunctions();   // scriptvalues.cpp: ASNUMBER, ASSTRING, UVALTONUM, LRETLOGICAL
void registerChartFunctions();         // scriptchart.cpp: DETMAXVAL, RGB2HSL, HSL2RGB, COORD

}  // namespace rt::lib
