// TRichEdit's pieces shared by its files (trichedit.cpp, trichedit_menu.cpp, trichedit_print.cpp).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "source/base/prelude.h"

namespace win::richeditclass {

// A rich edit function callable by name with the control's window handle first.
Value re(const Value& s, const char* name, std::initializer_list<Value> args = {});
LRESULT send(const Value& s, UINT msg, WPARAM w = 0, LPARAM l = 0);
bool readOnly(const Value& s);
// A variable passed by reference, holding `v`.
Value byRefCell(Value v);
bool re30(const Value& s);
// The window text into the value block, then Change (bChange with (nil, nil, control)).
void storeAndChange(const Value& s);
void postChange(const Value& s);

// trichedit_menu.cpp
Value mRButtonDown(Frame& f);
Value mSetCharFormat(Frame& f);
Value mFind(Frame& f);
Value mSearch(Frame& f);
Value mHighLightLine(Frame& f);
Value mHighLightAllText(Frame& f);
Value mColorize(Frame& f);
// trichedit_print.cpp
Value mPrint(Frame& f);
Value mPreview(Frame& f);
Value mPrintBox(Frame& f);
Value mPageSetup(Frame& f);

}  // namespace win::richeditclass
