// TMsgBar's and TMsgItem's shared pieces: the bar's files (tmsgbar.cpp, tmsgbar_paint.cpp) and
// the panel class (tmsgitem.cpp).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/newargs.h"

namespace win {

// TMsgBar's painting methods (tmsgbar_paint.cpp): Paint, Display, PaintBar, SetMsg.
void addMsgBarPaintMethods(rt::ClassBuilder& b);

// The bar's panels, left to right.
std::vector<rt::Value> panelsOf(const rt::Value& bar);
// The width of a text in the bar's font.
int barTextWidth(const rt::Value& bar, const std::string& text);
// The "2007" background picture, made once and shared by every bar.
HBITMAP sharedBarPicture();

}  // namespace win

namespace win::tmsgbar {
// TMsgBar as the library's C++ makes it, instead of the class function by name.
// A new TMsgBar object, as TMsgBar():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
}  // namespace win::tmsgbar
