// TSBar's files: docking, layout, painting and saving (tsbar.cpp), floating in a tool window
// (tsbar_float.cpp).
#pragma once

#include <string>
#include <vector>

#include "grid/gridlib.h"
#include "grid/ownerdrawndata.h"
#include "source/base/prelude.h"

namespace win::sbar {

enum Mode { Top = 1, Left, Right, Bottom, Floating };

inline int64_t modeOf(const Value& bar) { return getData(bar, SBarData::nMode).asInt64(); }
inline bool is3D(const Value& bar) { return getData(bar, SBarData::l3D).asLogical(); }
// The bar's buttons in bar order (its control list).
std::vector<Value> buttonsOf(const Value& bar);
// The button opens a pop-up menu (a TSButton's bMenu, a TBtnBmp's oPopup).
bool hasPopup(const Value& button);
// The parent's slot for a side is free.
bool sideFree(const Value& bar, int64_t mode);
// Docks the bar at a side (GoTop, GoLeft, GoRight, GoDown).
void dockAt(const Value& bar, int64_t mode);
// Lays the buttons out again for the bar's mode.
void layOut(const Value& bar);

void addFloatMethods(rt::ClassBuilder& b);

// SBARNEW's work: the "Office" or "Crystal" face of a bar, a gradient from `second` to
// `colour` over the top quarter and from `colour` to `second` below (crystal shifts the ends);
// on `dc` or the window's own context.
void paintGradientFace(HWND h, HDC dc, COLORREF colour, COLORREF second, bool crystal);
// MAKESEPARATOR's work: a groove of one-pixel lines at `pos`: across a vertical bar, else down
// a horizontal one (`inset` two pixels from the ends); on `dc` (the bar's paint) or the
// window's own context.
void drawSeparator(HWND h, HDC dc, int pos, COLORREF colour, bool inset, bool verticalBar);

}  // namespace win::sbar
