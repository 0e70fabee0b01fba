/*
 * Gathers the registration of the reports layer behind one call, which runs the registration
 * routine of each of its parts in turn. The routines take no arguments and return nothing, so a
 * part whose call is left out here would simply not be registered by this function.
 */
#include "app/reports/reports.h"

#include "app/reports/bankfile.h"
#include "app/reports/calendarviewer.h"
#include "app/reports/chatwindow.h"
#include "app/reports/extrareports.h"
#include "app/reports/listeditor.h"
#include "app/reports/reportfilter.h"
#include "app/reports/reportparams.h"
#include "app/reports/scriptdialogs.h"
#include "app/reports/smallfuncs.h"
#include "app/reports/scriptrunner.h"

namespace app::reports {

void registerReportFunctions() {
    registerScriptRunnerFunctions();
    registerBankFileFunctions();
    registerCalendarViewerFunctions();
    registerChatFunctions();
    registerExtraReportFunctions();
    registerScriptDialogFunctions();
    registerReportFilterFunctions();
    registerReportParameterFunctions();
    registerSmallFunctions();
    registerListEditorFunctions();
    registerListControlFunctions();
    registerCharacterReportFunctions();
    registerCharacterUtilityFunctions();
    registerTextBrowseFunctions();
}

}  // namespace app::reports
