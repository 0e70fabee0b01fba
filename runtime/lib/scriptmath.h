// The math module of scripts, family by family; registerScriptMathFunctions() (library.h)
// calls them all.
#pragma once

namespace rt::lib {

void registerTrigFunctions();          // scriptmath.cpp: SIN, COS, TAN, ATN, SEC, ..., PI, SIGNO
void registerScriptValueFunctions();   // scriptvalues.cpp: ASNUMBER, ASSTRING, UVALTONUM, LRETLOGICAL
void registerChartFunctions();         // scriptchart.cpp: DETMAXVAL, RGB2HSL, HSL2RGB, COORD

}  // namespace rt::lib
