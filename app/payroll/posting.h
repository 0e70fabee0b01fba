// Payroll posting (NOM0501) and its reversal (NOM0502), the last posted period (PERIODO)
// and the date-range dialog (RGONOM).
//
// Both operations hold the company semaphore for their whole run and refuse while another
// terminal works in the company. The period row is written first, marked incomplete
// (ESTADO "I"), and marked posted only after the last employee; an incomplete period
// refuses new postings until it is reversed. The reversal checks everything and takes the
// concepts table exclusively before it changes anything, puts the balances back from the
// journal, deletes the period's history rows and deletes the period row last, so a reversal
// cut short is completed by repeating it.
#pragma once

#include <optional>

#include "app/payroll/periods.h"

namespace app::payroll {

inline constexpr const char* kIncompleteMark = "I";

// OAP1:lActuAutom: posting and reversal ask nothing.
bool automaticMode();

void postPayroll();      // NOM0501
bool reversePayroll();   // NOM0502: false when nothing was reversed
void loadLastPeriod();   // PERIODO

void registerPostingFunctions();
void registerBalanceFunctions();   // balances.cpp: ACTUAL
void registerHistoryFunctions();   // historyfuncs.cpp: ACUMULAE, SUMACUM_E, SUMPREVPER, TOTAL, ...
void registerFormulaFunctions();   // formulafuncs.cpp: DIV, ASIGNA, CONTAR, MONTOESC, DISMON2, ...
void registerCheckerFunctions();   // checker.cpp: PAR_EXP
void registerUserTableFunctions(); // usertables.cpp: TABLA, TABLA1, TABLA2, ESTABLA
void registerVacationFunctions();  // vacationfuncs.cpp: ACTUALVC, ACTUCAMPACVC, ACCTATRAVC, NO_VACAC, CHECKVACAC
// conceptviews.cpp (with conceptstore.cpp, scriptcompile.cpp, variationfuncs.cpp, accountpicker.cpp):
// RPLCCP, ELICCP, ADDCONCEPT, MUESTRACOND, CALCULOVIRTUAL, VALIDACODICONTAB, COMPILA, GENERAASTOCONTABLE, VARACT, PONEPUC
void registerConceptDefinitionFunctions();
void registerNoveltyFormulaFunctions();  // novelfuncs.cpp: variations, sick leave, withholding
void registerPayrollUtilityFunctions();  // utilities.cpp: MOD0601, NOM0606, MOVER, CREAR_VIEW, GRUPY, ...

// Concept evaluation, balances, posting and reversal.
void registerPayrollEngineFunctions();

}  // namespace app::payroll
