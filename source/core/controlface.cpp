// The screens' face of TControl's blocks: each a write of the control's data.
#include "source/core/controlface.h"

#include "source/base/objdata.h"
#include "source/base/twindowdata.h"
#include "source/core/tcontroldata.h"

namespace win::control {

void onChange(const rt::Value& control, const rt::Value& block) { setData(control, ControlData::bChange, block); }
void setSetGet(const rt::Value& control, const rt::Value& block) { setData(control, ControlData::bSetGet, block); }
void setMessage(const rt::Value& control, const std::string& text) {
    setData(control, WindowData::cMsg, text.empty() ? rt::Value() : rt::Value::string(text));
}

}  // namespace win::control
