// Registers the payroll's functions callable by name.
#include "app/payroll/library.h"

#include "app/novelties/advancesform.h"
#include "app/novelties/novelties.h"
#include "app/novelties/settlement.h"
#include "app/novelties/settlementfigures.h"
#include "app/payroll/companions.h"
#include "app/payroll/employeecontract.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/employeeform.h"
#include "app/payroll/variations.h"
#include "app/shell/modules.h"

namespace app::payroll {

namespace {

constexpr Registration kEngineModules[] = {
    registerConceptFunctions,
    registerBalanceFunctions,
    registerHistoryFunctions,
    registerFormulaFunctions,
    registerCheckerFunctions,
    registerUserTableFunctions,
    registerVacationFunctions,
    registerConceptDefinitionFunctions,
    registerConceptStoreFunctions,
    registerScriptCompileFunctions,
    registerVariationFunctions,
    registerAccountPickerFunctions,
    registerVariationHistoryFunctions,
    registerContributionBaseFunctions,
    novelties::registerSickLeaveFunctions,
    novelties::registerSickLeaveBaseFunctions,
    registerWithholdingFunctions,
    registerPostingFunctions,
    registerPayDateFunctions,
    registerFormulaVarFunctions,
    registerQueryViewFunctions,
    registerEmployeeUtilFunctions,
    registerVariationEntryFunctions,
    novelties::registerSettlementFigureFunctions,
    novelties::registerSettlementFunctions,
    novelties::registerAdvanceFunctions,
    registerCompanionFunctions,
    registerEmployeeFormFunctions,
    registerEmployeeFilesFunctions,
    registerEmployeeContractFunctions,
    novelties::registerNoveltyFunctions,
    novelties::registerLoanFunctions,
    novelties::registerAttendanceFunctions,
};

constexpr Registration kDateModules[] = {
    registerPeriodFunctions,
    registerCalendarFunctions,
    registerDayCountFunctions,
    registerSettlementDayFunctions,
};

}  // namespace

void registerPayrollEngineFunctions() { registerModules(kEngineModules); }

void registerPayrollDateFunctions() { registerModules(kDateModules); }

}  // namespace app::payroll
