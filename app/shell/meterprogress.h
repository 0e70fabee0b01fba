// The progress of a long table job shown on a meter (answers SetTotal and Set) and its label
// (answers SetText), as the functions callable by name receive them; either may be missing
// (not an object), and then it is left alone. The label reads `lead` and the step's name.
#pragma once

#include <string>

#include "app/shell/selectors.h"
#include "runtime/value.h"

namespace app {

struct MeterProgress {
    rt::Value meter, label;
    std::string lead;   // "Procesando ", "Reindexando "...
    int step = 0;

    void start(int total) {
        if (meter.isObject()) sel::SetTotal(meter, {rt::Value::integer(total)});
    }
    // The label names the step and the meter moves one.
    void next(const std::string& name) {
        if (label.isObject()) sel::SetText(label, {rt::Value::string(lead + name)});
        if (meter.isObject()) sel::Set(meter, {rt::Value::integer(++step)});
    }
};

}  // namespace app
