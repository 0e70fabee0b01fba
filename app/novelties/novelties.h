// The novelties: sick leave read from the novelty table, and the tables of novelties,
// vacations, settlements, loans and attendance.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/payroll/scriptcompile.h"
#include "app/shell/tabledefs.h"
#include "runtime/value.h"

namespace app::novelties {

void registerSickLeaveFunctions();       // sickleave.cpp: CALCULADIASINCAPAC, VALDIAIBCINCAPAC
void registerSickLeaveBaseFunctions();   // sickleavebase.cpp: PUTIBC4INCAPAC
// PUTIBC4INCAPAC: the contribution base the installation's script INCAPAC01.PRG proposes for a
// sick leave of `employee` (a text); 0 when it does not compile, load or run to a number.
// `compile` makes the script's module (COMPILA; tests stand in for it) and tells whether it did.
using ScriptCompile = std::function<bool(const std::string& file)>;
rt::Value proposedSickLeaveBase(const rt::Value& employee, const ScriptCompile& compile = payroll::compiles);
// The novelty screen and its functions: noveltycodes.cpp (CODTIP2TXT, ...), vacationdays.cpp
// (CALCUVACAC, CALCFULLPERINVAC), noveltyentry.cpp (MOV_NOVED, ACC_NOVED, ...), historyquery.cpp
// (NOM0306).
void registerNoveltyFunctions();
// loans.cpp: PRESTAMOS, ACT_PRESTM, INGRESA_PRESTAMO, ACTUA_PRESTAM, and loanschedule.cpp's
// CALCULNUMCUOTAS, CALC_VL_ULT_CTA, CALC_FE_ULT_CTA.
void registerLoanFunctions();
// shifts.cpp (DEFTURNOS) and attendance.cpp (IMPDTSELECT, CREABASHRS, BORRDTSHORS, BORRBASHRS,
// INFCNTRHRS, NOEXISTE).
void registerAttendanceFunctions();

// noveltytables.cpp: novelties, settlements, loans, attendance.
std::vector<tables::TableDef> noveltyTables();

}  // namespace app::novelties
