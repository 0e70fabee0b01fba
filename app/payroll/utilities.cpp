// Registration of the payroll's small functions.
#include "app/payroll/posting.h"
#include "app/payroll/utilities.h"

namespace app::payroll {

void registerPayrollUtilityFunctions() {
    registerPayDateFunctions();
    registerFormulaVarFunctions();
    registerQueryViewFunctions();
    registerEmployeeUtilFunctions();
}

}  // namespace app::payroll
