// Registers the payroll's functions callable by name.
#include "app/payroll/library.h"

#include "app/novelties/novelties.h"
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
    novelties::registerNoveltyFunctions,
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
