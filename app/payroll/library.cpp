// Registers the payroll's functions callable by name.
#include "app/payroll/library.h"

#include "app/payroll/companions.h"
#include "app/payroll/employeecontract.h"
#include "app/payroll/employeefiles.h"
#include "app/payroll/employeeform.h"
#include "app/payroll/payrolltables.h"
#include "app/payroll/variations.h"
#include "app/shell/modules.h"

namespace app::payroll {

namespace {

// Each entry is a registration function taking no arguments, run through registerModules. The
// variation history, contribution base and withholding entries are also called by
// registerNoveltyFormulaFunctions, so a change to one of those three reaches both routes.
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
    registerWithholdingFunctions,
    registerPostingFunctions,
    registerPayDateFunctions,
    registerFormulaVarFunctions,
    registerQueryViewFunctions,
    registerEmployeeUtilFunctions,
    registerVariationEntryFunctions,
    registerCompanionFunctions,
    registerEmployeeFormFunctions,
    registerEmployeeFilesFunctions,
    registerEmployeeContractFunctions,
};

// Kept apart from the engine's list so that the date functions can be registered without the
// concept and posting ones.
constexpr Registration kDateModules[] = {
    registerPeriodFunctions,
    registerCalendarFunctions,
    registerDayCountFunctions,
    registerSettlementDayFunctions,
};

}  // namespace

void attachPayrollTables() { tables::attachModuleTables(tables::payrollTables); }

// The tables are attached before the modules are registered, here and in the date start, so
// neither start depends on the other having run first.
void registerPayrollEngineFunctions() {
    attachPayrollTables();
    registerModules(kEngineModules);
}

void registerPayrollDateFunctions() {
    attachPayrollTables();
    registerModules(kDateModules);
}

}  // namespace app::payroll
