// TControl's blocks as the application's screens give them: typed calls instead of writing
// the control's data by hand.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace win::control {

// bChange: run when the control's value changes (a combo box's choice, a folder's page); nil
// takes it back.
void onChange(const rt::Value& control, const rt::Value& block);
// bSetGet: the block the control reads and writes its value through; nil takes it back (a
// block that holds the screen's locals, once the dialog is over).
void setSetGet(const rt::Value& control, const rt::Value& block);
// cMsg: what the message bar shows while the control has the focus ("" shows the bar's own).
void setMessage(const rt::Value& control, const std::string& text);
// The control's background turns `colour` (BGR) while it has the focus and goes back to the
// one it has now when it leaves (its bGotFocus and bLostFocus).
void focusColour(const rt::Value& control, int64_t colour);

}  // namespace win::control
