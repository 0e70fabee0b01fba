// TSButton's files: construction and images (tsbutton.cpp), mouse and keyboard
// (tsbutton_events.cpp), painting and the renderer SBTNPAINT (tsbutton_paint.cpp).
#pragma once

#include <windows.h>

#include "grid/gridlib.h"
#include "grid/ownerdrawndata.h"
#include "source/base/prelude.h"

namespace win::sbutton {

constexpr int kMenuPart = 13;   // the drop-down part: the rightmost pixels
namespace Shape {
enum : int { Rect = 1, Round, RoundRect, Bitmap, Office, Xp, Crystal, Sunset };
}
namespace Border {
enum : int { NoBox = 0, NoBorder, WithBorder, W97 };
}

inline bool isOn(const Value& s, SButtonData d) { return getData(s, d).asLogical(); }
inline void setFlag(const Value& s, SButtonData d, bool on) { setData(s, d, flag(on)); }
inline int64_t numOf(const Value& s, SButtonData d) { return getData(s, d).asInt64(); }
void repaint(const Value& s);
// The bitmap of image slot 1..5 (0 when empty).
HBITMAP imageOf(const Value& s, int slot);
// The button sits in a bar (TSBar or TBar).
bool inBar(const Value& s);

void addEventMethods(rt::ClassBuilder& b);
void addPaintMethods(rt::ClassBuilder& b);
// The animation timer of the one animated button, ended (also when that button goes).
void stopAnimation();
// The frame the animation shows, and whether it animates that window.
int64_t animationFrame();
bool isAnimating(HWND h);

}  // namespace win::sbutton
