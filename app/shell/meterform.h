// MSGMETER2's progress dialog: the library's own dialog, label and meter laid out in text
// units (the dialog from 5,5 to 10.2,45; the label 130 x 10 at 0.2,0.5; the meter 149 x 8 at
// 1.0,0.5), which the action drives itself. Natively, without the window side, MSGMETER2 runs
// on the UI port's meter instead.
#pragma once

#include <functional>
#include <string>

#include "runtime/value.h"

namespace app {

// What a progress dialog's action is handed: its meter (Set, SetTotal), its label (SetText)
// and the dialog.
struct MeterObjects {
    rt::Value meter, label, dialog;
};

class TextUnitMeterScreen {
public:
    virtual ~TextUnitMeterScreen() = default;
    // Opens the dialog titled `title` showing `text`, runs `work` with its objects and closes
    // it when `work` returns or throws; the operator cannot close it meanwhile.
    virtual void run(const std::string& title, const std::string& text,
                     const std::function<void(const MeterObjects&)>& work) = 0;
};

}  // namespace app
