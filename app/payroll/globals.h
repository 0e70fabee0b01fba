// The payroll's public variables that C++ reads and sets, declared once: the payroll date and
// period, concepts and formulas, employees, settlement days and the withholding. Scripts see
// them under these names.
#pragma once

#include "app/shell/publics.h"

namespace app::pub {

// The payroll date and period (paydate.cpp, periodfuncs.cpp, companypayroll.cpp, variations.cpp).
inline constexpr PublicName D_FECHA{"D_FECHA"};      // the payroll date as a date
inline constexpr PublicName XHASTA{"XHASTA"};        // the period's end
inline constexpr PublicName DFECFINPER{"DFECFINPER"};   // the current period's end
inline constexpr PublicName DFECINIPER{"DFECINIPER"};   // the current period's start
inline constexpr PublicName AMENSAJ{"AMENSAJ"};
inline constexpr PublicName DFECHNOV{"DFECHNOV"};    // the novelty date, as text
inline constexpr PublicName XDESDE{"XDESDE"};        // the period's start
inline constexpr PublicName XFECHA{"XFECHA"};        // the date the change of payroll date edits (private of MOD0601)

// Calendar functions' answers (calendarfuncs.cpp).
inline constexpr PublicName FDESDE_EL{"FDESDE_EL"};   // DESDE_EL as a date
inline constexpr PublicName FHASTA_EL{"FHASTA_EL"};   // HASTA_EL as a date
inline constexpr PublicName MULTDIA{"MULTDIA"};

// Concepts, formulas and their checker (concepts.cpp, formulavars.cpp, checker.cpp, journal.cpp).
inline constexpr PublicName LISTA_CON{"LISTA_CON"};   // the concept variables made so far
inline constexpr PublicName LISTA_VAR{"LISTA_VAR"};   // the formula variables made so far
inline constexpr PublicName XFORMULA{"XFORMULA"};    // the formula as converted
inline constexpr PublicName XCODCON{"XCODCON"};      // the concept being posted

// Posting and its reversal (balances.cpp, vacationfuncs.cpp).
inline constexpr PublicName REV_ACTUAL{"REV_ACTUAL"};   // the reversal is under way
// 1 when posting met an error (the bare name is a Windows macro).
inline constexpr PublicName ERROR_RAISED{"ERROR"};
inline constexpr PublicName NMVNOVED{"NMVNOVED"};    // the novelties' view file

// Employees, their notes and extra fields (employeenotes.cpp, employeefiles.cpp, extrafields.cpp).
inline constexpr PublicName BCODTRA{"BCODTRA"};      // the employee code asked for
inline constexpr PublicName XCODTRA{"XCODTRA"};      // the employee being worked on
inline constexpr PublicName XTEXTO{"XTEXTO"};        // the note text
inline constexpr PublicName HOW_LONG{"HOW_LONG"};    // the employee table's extra field count
inline constexpr PublicName TOUCHED{"TOUCHED"};      // an extra field changed

// Tables the payroll opens itself (conceptscreen.cpp, queryview.cpp): their file names.
inline constexpr PublicName NMFUNNOM{"NMFUNNOM"};    // the formula functions' table file
inline constexpr PublicName NMQRY1{"NMQRY1"};        // the query dictionary's file

// Script modules' results (scriptcompile.cpp).
inline constexpr PublicName NIBC4INCAPAC{"NIBC4INCAPAC"};   // the sick-leave base module's result

// Settlement day counts (settlementdays.cpp).
inline constexpr PublicName LINGRESOINMES{"LINGRESOINMES"};
inline constexpr PublicName NDIASCES{"NDIASCES"};    // days for severance
inline constexpr PublicName NDIASNTR2{"NDIASNTR2"};
inline constexpr PublicName NDIASPRIMA{"NDIASPRIMA"};   // days for the bonus
inline constexpr PublicName NDIASTRBVC{"NDIASTRBVC"};   // days worked for vacations
inline constexpr PublicName NPERIODO{"NPERIODO"};
inline constexpr PublicName NTRANSPS{"NTRANSPS"};    // transport allowance days
inline constexpr PublicName SUB_TRANS{"SUB_TRANS"};
inline constexpr PublicName S_MINIMO{"S_MINIMO"};

// Income tax withholding, its base and its parts (withholding.cpp).
inline constexpr PublicName APTRFDO{"APTRFDO"};
inline constexpr PublicName APTRPNS{"APTRPNS"};
inline constexpr PublicName ARETFTE{"ARETFTE"};      // basic, rate and value withheld
inline constexpr PublicName BASERETFTE{"BASERETFTE"};   // the withholding base
inline constexpr PublicName NORENTA{"NORENTA"};      // income not taxed
inline constexpr PublicName SUBTOT1{"SUBTOT1"};
inline constexpr PublicName SUBTOT2{"SUBTOT2"};
inline constexpr PublicName TOTDVGDO{"TOTDVGDO"};    // the accrued total
inline constexpr PublicName VALOR_UVT{"VALOR_UVT"};

}  // namespace app::pub
