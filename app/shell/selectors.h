// The messages that the application's C++ sends to run-time objects (property bags, INI
// objects, meters), each resolved once (runtime/selector.h): sel::SetText(label, {text}).
// Add a message here rather than sending by name.
#pragma once

#include "runtime/selector.h"

#define APP_SELECTORS(X) \
    X(Add, "Add") \
    X(assign_dFechLiq, "_dFechLiq") \
    X(assign_lEndGauge, "_lEndGauge") \
    X(assign_nActual, "_nActual") \
    X(assign_NLINEJEC, "_NLINEJEC") \
    X(assign_nTotal, "_nTotal") \
    X(Get, "Get") \
    X(lActuAutom, "lActuAutom") \
    X(New, "New") \
    X(nLinEjec, "nLinEjec") \
    X(nTotal, "nTotal") \
    X(Set, "Set") \
    X(SetText, "SetText") \
    X(SetTotal, "SetTotal") \
    X(xg_Clave, "xg_Clave")

namespace app::sel {

#define APP_SELECTOR_(id, message) inline const rt::Selector id{message};
APP_SELECTORS(APP_SELECTOR_)
#undef APP_SELECTOR_

}  // namespace app::sel
