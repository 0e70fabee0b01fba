/*
 * Registers five groups of formula functions in one call, variation history first and withholding
 * last, keeping no state.
 */
#include "app/payroll/novelfuncs.h"

#include "app/payroll/posting.h"

namespace app::payroll {

void registerNoveltyFormulaFunctions() {
    registerVariationHistoryFunctions();
    registerContributionBaseFunctions();
    registerSickLeaveFunctions();
    registerSickLeaveBaseFunctions();
    registerWithholdingFunctions();
}

}  // namespace app::payroll
