// The screens' face of TWindow: each call one message, sent as a script sends it, or one datum.
#include "source/core/windowface.h"

#include <span>
#include <vector>

#include "runtime/selector.h"
#include "source/base/objdata.h"
#include "source/base/twindowdata.h"

namespace win::window {

using rt::Value;

namespace {
namespace windowface_local {

using rt::Value;

// Lets C++ code drive a window object without knowing message names or data slots. The wrappers
// take one of two paths: a selector from this table sends a message that the object's class
// answers, while getData and setData reach a slot and send nothing. Names with a leading
// underscore are sent with the new value as their argument, as in _nHeight. No state is kept here;
// the window object holds it.
const rt::Selector kActivate("Activate"), kInit("_bInit"), kPainted("_bPainted"), kRClicked("_bRClicked"),
    kSetBrush("SetBrush"), kSetText("SetText"), kHeight("_nHeight"), kCenter("Center"), kAdjust("Adjust"),
    kDisable("Disable"), kEnd("End"), kSetMsg("SetMsg"), kHwnd("hWnd"), kSetFocus("SetFocus"), kGotFocus("_bGotFocus"),
    kLostFocus("_bLostFocus"), kMenu("oMenu"), kLastKey("nLastKey"), kRefresh("Refresh"), kSetColor("SetColor");

}  // namespace windowface_local
}  // namespace

// Activate(cShow, bLClicked, bRClicked, bMoved, bResized, bPainted, bKeyDown, bInit, bUp, bDown,
//          bPgUp, bPgDn, bLeft, bRight, bPgLeft, bPgRight, bValid)
void activate(const Value& window, const Activation& o) {
    // One nil entry for each parameter of Activate, at its position less one: bPainted is the
    // sixth, so a[5], and bValid the seventeenth, so a[16]. Count along the signature above before
    // adding an option.
    std::vector<Value> a(17);
    // An empty text leaves the entry nil, so the receiver sees an argument not given instead of an
    // empty string.
    if (!o.show.empty()) a[0] = Value::string(o.show);
    a[5] = o.painted;
    a[16] = o.valid;
    windowface_local::kActivate(window, std::span<const Value>(a));
}

// Sends no arguments at all, where the overload above sends seventeen, mostly nil.
void activate(const Value& window) { windowface_local::kActivate(window); }

void onInit(const Value& window, const Value& block) { windowface_local::kInit(window, {block}); }
void onPainted(const Value& window, const Value& block) { windowface_local::kPainted(window, {block}); }
void onRightClick(const Value& window, const Value& block) { windowface_local::kRClicked(window, {block}); }
// This block and the next two go into their slots, so no method of the window's class runs on the
// change.
void onDoubleClick(const Value& window, const Value& block) { setData(window, WindowData::bLDblClick, block); }
void onKeyDown(const Value& window, const Value& block) { setData(window, WindowData::bKeyDown, block); }
void onResized(const Value& window, const Value& block) { setData(window, WindowData::bResized, block); }
void setBrush(const Value& window, const Value& brush) { windowface_local::kSetBrush(window, {brush}); }
void setText(const Value& window, const std::string& text) { windowface_local::kSetText(window, {Value::string(text)}); }
void showMessage(const Value& window, const std::string& text) { windowface_local::kSetMsg.sendIf(window, {Value::string(text)}); }
void setHeight(const Value& window, int64_t pixels) { windowface_local::kHeight(window, {Value::integer(pixels)}); }
void useBrush(const Value& window, const Value& brush) { setData(window, WindowData::oBrush, brush); }
// Stays a Value so that nil (no colour) is not confused with 0, which is black.
Value paneColour(const Value& window) { return getData(window, WindowData::nClrPane); }

// The braces fill Bounds by position: top, left, bottom, right, which is not the order of a Win32
// RECT. The numbers come from the object's slots; the system is not asked.
Bounds boundsOf(const Value& window) {
    return {getData(window, WindowData::nTop).asInt64(), getData(window, WindowData::nLeft).asInt64(),
            getData(window, WindowData::nBottom).asInt64(), getData(window, WindowData::nRight).asInt64()};
}

void focus(const Value& window) { windowface_local::kSetFocus(window); }
void center(const Value& window) { windowface_local::kCenter(window); }
void adjust(const Value& window) { windowface_local::kAdjust(window); }
void disable(const Value& window) { windowface_local::kDisable(window); }
void end(const Value& window) { windowface_local::kEnd(window); }
Value handleOf(const Value& window) { return windowface_local::kHwnd(window); }

void onGotFocus(const Value& window, const Value& block) { windowface_local::kGotFocus(window, {block}); }
void onLostFocus(const Value& window, const Value& block) { windowface_local::kLostFocus(window, {block}); }
// ShowToolTip reads this slot when it makes the control, so a tip already on screen keeps its
// text. CheckToolTip treats an empty text as no tip.
void setToolTip(const Value& window, const std::string& text) { setData(window, WindowData::cToolTip, Value::string(text)); }
void setId(const Value& window, int64_t id) { setData(window, WindowData::nId, Value::integer(id)); }
Value fontOf(const Value& window) { return getData(window, WindowData::oFont); }
Value menuOf(const Value& window) { return windowface_local::kMenu(window); }
int64_t lastKey(const Value& window) { return windowface_local::kLastKey(window).asInt64(); }
void refresh(const Value& window) { windowface_local::kRefresh(window); }
// Both colours are sent as integers, so neither can be left nil here.
void setColors(const Value& window, int64_t text, int64_t pane) {
    windowface_local::kSetColor(window, {Value::integer(text), Value::integer(pane)});
}

}  // namespace win::window
