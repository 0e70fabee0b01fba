// Registers the payroll's functions callable by name.
#include "app/payroll/library.h"

#include <span>

#include "app/novelties/novelties.h"

namespace app::payroll {

namespace {

using Registration = void (*)();

// In this order: a later module's binding of a name wins.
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
};

constexpr Registration kDateModules[] = {
    registerPeriodFunctions,
    registerCalendarFunctions,
    registerDayCountFunctions,
    registerSettlementDayFunctions,
};

void registerAll(std::span<const Registration> modules) {
    for (Registration r : modules) r();
}

}  // namespace

void registerPayrollEngineFunctions() { registerAll(kEngineModules); }

void registerPayrollDateFunctions() { registerAll(kDateModules); }

}  // namespace app::payroll
