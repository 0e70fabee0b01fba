#include "app/reports/reports.h"

#include "app/reports/bankfile.h"
#include "app/reports/reportfilter.h"
#include "app/reports/scriptdialogs.h"
#include "app/reports/scriptrunner.h"

namespace app::reports {

void registerReportFunctions() {
    registerScriptRunnerFunctions();
    registerBankFileFunctions();
    registerScriptDialogFunctions();
    registerReportFilterFunctions();
}

}  // namespace app::reports
