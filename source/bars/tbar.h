// TBar's files: the placement of its buttons (tbar.cpp), docking, floating and the docking
// menus (tbar_dock.cpp), painting (tbar_paint.cpp) and the INI record and source text
// (tbar_save.cpp).
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/newargs.h"

namespace win {

enum BarMode { kBarNone = 0, kBarTop = 1, kBarLeft = 2, kBarRight = 3, kBarBottom = 4, kBarFloat = 5 };

struct BarLayout {
    int mode = kBarTop;
    bool thick = false;   // the 3D look outside the "2007" look
    bool look2007 = false;
    int btnWidth = 28, btnHeight = 28;
    // A bar outside the known modes places its buttons as a top bar does.
    bool horizontal() const { return mode == kBarTop || mode == kBarBottom || mode == kBarNone; }
    bool vertical() const { return mode == kBarLeft || mode == kBarRight; }
};

BarLayout layoutOf(const rt::Value& bar);
std::vector<rt::Value> buttonsOf(const rt::Value& bar);
bool hasPopup(const rt::Value& button);
bool startsGroup(const rt::Value& button);
// The parent's side slots for a docked bar: oBar and oTop for the top, oLeft, oRight, oBottom.
void takeSide(const rt::Value& parent, const rt::Value& bar, int mode);

void addBarDockMethods(rt::ClassBuilder& b);
void addBarPaintMethods(rt::ClassBuilder& b);
void addBarSaveMethods(rt::ClassBuilder& b);

// The INI record of a button: its fields joined with ",". A field holding a comma, a double
// quote, a carriage return or a line feed is written between double quotes, with a double
// quote inside doubled and a backslash, carriage return and line feed written as \\, \r and \n;
// any other field is written as it is. splitBarRecord reads such a record back.
std::string joinBarRecord(const std::vector<std::string>& fields);
std::vector<std::string> splitBarRecord(const std::string& record);

}  // namespace win

namespace win::tbar {
// TBar as the library's C++ makes it, instead of the class function by name.
// A new TBar object, as TBar():New(newArgs...) gives it (oWnd, nBtnWidth, nBtnHeight, l3D, cMode, ...).
rt::Value make(NewArgs newArgs);
}  // namespace win::tbar
