// The payroll settings' dialogs as models and an interface: the payroll date ("PonFech1",
// MOD0601) and the general parameters ("ParamGener", NOM0606). The logic (paydate.cpp) asks
// the window side when one is installed, else the UI port's shared dialogs; so do a posting's
// date range ("PonFech2", RGONOM) and the working week ("Dlg_WkSabado", SETSEMANA).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app::payroll {

struct PayDateForm {
    int64_t date = 0;   // the payroll date in, the date typed out (0: left empty, meaning today)
};

struct ParametersForm {
    int rounding = 1;    // 1 rounded to whole units, 2 two decimals (radio 110 / 111)
    int transport = 1;   // 1 transport allowance by month, 2 by fortnight (radio 112 / 113)
};

// "PonFech2": a posting's date range (RGONOM), from 101 and to 102; locked, only shown.
struct DateRangeForm {
    std::string title;
    int64_t from = 0, to = 0;   // the range in, the dates typed out
    bool locked = false;
};

// "Dlg_WkSabado": the working week (SETSEMANA), 1 five days (101), 2 six days (102).
struct WorkingWeekForm {
    std::string warning;
    int choice = 1;
};

class PayrollSettingsScreen {
public:
    virtual ~PayrollSettingsScreen() = default;
    // "PonFech1" until "&Aceptar" or closed; the date field as it was typed.
    virtual void payDate(PayDateForm& form) = 0;
    // "ParamGener": true on "&Grabar" with the choices, false on "&Cancelar".
    virtual bool parameters(ParametersForm& form) = 0;
    // "PonFech2": true on "&Aceptar" with the dates, false otherwise; nothing when this window
    // side has no such dialog (the UI port's is used).
    virtual std::optional<bool> dateRange(DateRangeForm& form) {
        (void)form;
        return std::nullopt;
    }
    // "Dlg_WkSabado": true on "&Aceptar" with the choice; nothing as above.
    virtual std::optional<bool> workingWeek(WorkingWeekForm& form) {
        (void)form;
        return std::nullopt;
    }
};

}  // namespace app::payroll
