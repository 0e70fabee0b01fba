// Registration of the payroll's functions callable by name, module by module.
#pragma once

namespace app::payroll {

// Each of the three starts below attaches the payroll's tables to the shell's list first
// (app/shell/tabledefs.h), once.
void attachPayrollTables();
// The concept evaluation, balances, history, formulas, concept definitions, posting and
// reversal, and the small utilities, in that order (the novelties register their own after
// these: app/novelties/library.h).
void registerPayrollEngineFunctions();
// The period, calendar and day-count functions.
void registerPayrollDateFunctions();
// Company activation (app/shell/company.h) sets the payroll's date, constants and periods;
// the last posted period is read from the company's NMFECNOM unless a source is set already.
void attachPayrollToCompanies();

void registerConceptFunctions();        // concepts.cpp: the concept evaluation
void registerBalanceFunctions();        // balances.cpp: ACTUAL
void registerHistoryFunctions();        // historyfuncs.cpp: ACUMULAE, SUMACUM_E, SUMPREVPER, TOTAL, ...
void registerFormulaFunctions();        // formulafuncs.cpp: DIV, ASIGNA, CONTAR, MONTOESC, DISMON2, ...
void registerCheckerFunctions();        // checker.cpp: PAR_EXP
void registerUserTableFunctions();      // usertables.cpp: TABLA, TABLA1, TABLA2, ESTABLA
void registerVacationFunctions();       // vacationfuncs.cpp: ACTUALVC, ACTUCAMPACVC, ACCTATRAVC, NO_VACAC, CHECKVACAC
void registerConceptDefinitionFunctions();  // conceptviews.cpp: NOM0311, ADDCONCEPT, MUESTRACOND, CALCULOVIRTUAL, VALIDACODICONTAB
void registerConceptStoreFunctions();   // conceptstore.cpp: RPLCCP, ELICCP
void registerScriptCompileFunctions();  // scriptcompile.cpp: COMPILA, GENERAASTOCONTABLE
void registerVariationFunctions();      // variationfuncs.cpp: VARACT
void registerAccountPickerFunctions();  // accountpicker.cpp: PONEPUC
void registerVariationHistoryFunctions();  // variationhistory.cpp: VARIAC, ACUMGRU
void registerContributionBaseFunctions();  // contributionbase.cpp: PROMEDIBCLIQUID3333
void registerWithholdingFunctions();    // withholding.cpp: RETFTE4LIQ1, RETFTE4LIQ2
void registerPostingFunctions();        // posting.cpp: NOM0501, NOM0502, PERIODO, RGONOM
void registerPayDateFunctions();        // paydate.cpp: MOD0601, NOM0606, SETSEMANA, DIA, TRAENOM
void registerFormulaVarFunctions();     // formulavars.cpp: MOVER, ESCOBA, CICLO
void registerQueryViewFunctions();      // queryview.cpp: CREAR_VIEW
void registerEmployeeUtilFunctions();   // employeeutils.cpp: GRUPY, FORMY, VALCAMPOS, CHK_CLAVE, POPO

void registerPeriodFunctions();         // periodfuncs.cpp: FECHCORTE, PUTINIFIN, FULLFECNOM, ...
void registerCalendarFunctions();       // calendarfuncs.cpp: PRI_DAY, MESSTR, ANOS, MOV_MES, ...
void registerDayCountFunctions();       // daycountfuncs.cpp: DIASCOMERC, SUMAMESES, CALCWKDY, ESDIAF, ...
void registerSettlementDayFunctions();  // settlementdays.cpp: DIASSUELDOPER, TOTDIAS4CESAN, ...

}  // namespace app::payroll
