// The screens' face of TControl's blocks: each a write of the control's data.
#include "source/core/controlface.h"

#include <windows.h>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/prelude.h"
#include "source/base/twindowdata.h"
#include "source/core/tcontroldata.h"

namespace win::control {

void onChange(const rt::Value& control, const rt::Value& block) { setData(control, ControlData::bChange, block); }
void setSetGet(const rt::Value& control, const rt::Value& block) { setData(control, ControlData::bSetGet, block); }
void setMessage(const rt::Value& control, const std::string& text) {
    // Empty text is stored as nil rather than as an empty string.
    setData(control, WindowData::cMsg, text.empty() ? rt::Value() : rt::Value::string(text));
}

namespace {

// The control's background in `pane`, its text colour kept, painted at once.
void paintPane(const rt::Value& control, const rt::Value& pane) {
    // A nil or otherwise non-numeric colour leaves the control as it is.
    if (!control.isObject() || !pane.isNumber()) return;
    sel::SetColor(control, {getData(control, WindowData::nClrText), pane});
    // Without a window the colour is only set; with one, TRUE has the old background erased too.
    if (HWND h = windowOf(control)) InvalidateRect(h, nullptr, TRUE);
}

}  // namespace

void focusColour(const rt::Value& control, int64_t colour) {
    // Read once, here: a later change of nClrPane does not reach the block that restores it.
    const rt::Value resting = getData(control, WindowData::nClrPane);
    // The control arrives as the block's first argument and is not captured, so the block stored
    // in its data holds no reference back to it.
    setData(control, WindowData::bGotFocus, rt::nativeBlock([colour](rt::Frame& f) {
                paintPane(f.arg(1), rt::Value::integer(colour));
                return rt::Value();
            }));
    setData(control, WindowData::bLostFocus, rt::nativeBlock([resting](rt::Frame& f) {
                paintPane(f.arg(1), resting);
                return rt::Value();
            }));
}

}  // namespace win::control
