// The payroll's small functions callable by name: the payroll-date and general-parameter
// dialogs' logic, the formula helpers that keep variables, the query dictionary and the
// employee look-ups of report scripts and forms.
#pragma once

#include <cstdint>
#include <string>

namespace app::payroll {

// MOD0601: the payroll date the operator chose (today when emptied), moved to its period's
// cut date; G_FECHA, D_FECHA and the current period's bounds follow.
void changePayrollDate();
// The payroll date `chosen` becomes once taken: its cut date, today's when empty.
int64_t payrollDateFor(char type, int64_t chosen, int64_t today);

// NOM0606: rounding and the transport-allowance option, saved to the company's REDONDO.MEM
// and DescQuin.mem.
void editGeneralParameters();

// SETSEMANA: the five- or six-day working week, kept in LWKSABADO, the terminal's Tarvel.INI
// and the company's TarvelParm.mem.
void editWorkingWeek();

// CREAR_VIEW: NMQRY1 rebuilt from NMESTTRA; false when either could not be had exclusively
// or the new dictionary could not be put in place (the old one then stays).
bool rebuildQueryDictionary();

// TRAENOM's word of a payroll type letter.
std::string payTypeName(const std::string& letter);

}  // namespace app::payroll
