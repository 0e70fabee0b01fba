// The payroll settings' dialogs as models and an interface: the payroll date ("PonFech1",
// MOD0601) and the general parameters ("ParamGener", NOM0606). The logic (paydate.cpp) asks
// the window side when one is installed, else the UI port's shared dialogs.
#pragma once

#include <cstdint>

namespace app::payroll {

struct PayDateForm {
    int64_t date = 0;   // the payroll date in, the date typed out (0: left empty, meaning today)
};

struct ParametersForm {
    int rounding = 1;    // 1 rounded to whole units, 2 two decimals (radio 110 / 111)
    int transport = 1;   // 1 transport allowance by month, 2 by fortnight (radio 112 / 113)
};

class PayrollSettingsScreen {
public:
    virtual ~PayrollSettingsScreen() = default;
    // "PonFech1" until "&Aceptar" or closed; the date field as it was typed.
    virtual void payDate(PayDateForm& form) = 0;
    // "ParamGener": true on "&Grabar" with the choices, false on "&Cancelar".
    virtual bool parameters(ParametersForm& form) = 0;
};

}  // namespace app::payroll
