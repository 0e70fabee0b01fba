#include "app/payroll/novelfuncs.h"

#include "app/payroll/posting.h"

namespace app::payroll {

void registerNoveltyFormulaFunctions() {
    registerVariationFunctions();
    registerContributionBaseFunctions();
    registerSickLeaveFunctions();
    registerSickLeaveBaseFunctions();
}

}  // namespace app::payroll
