#include "app/reports/reports.h"

#include "app/reports/scriptrunner.h"

namespace app::reports {

void registerReportFunctions() { registerScriptRunnerFunctions(); }

}  // namespace app::reports
