// Registration of the shell's functions callable by name.
#include "app/shell/entry.h"

#include "app/shell/backup.h"
#include "app/shell/company.h"
#include "app/shell/companyregister.h"
#include "app/shell/companytables.h"
#include "app/shell/copyfiles.h"
#include "app/shell/dialogroutines.h"
#include "app/shell/dialogs.h"
#include "app/shell/errorhandler.h"
#include "app/shell/extrafieldchecks.h"
#include "app/shell/errorlog.h"
#include "app/shell/historybackup.h"
#include "app/shell/login.h"
#include "app/shell/maintenance.h"
#include "app/shell/meters.h"
#include "app/shell/modules.h"
#include "app/shell/recordpick.h"
#include "app/shell/reindex.h"
#include "app/shell/rights.h"
#include "app/shell/semaphore.h"
#include "app/shell/startup.h"
#include "app/shell/structurechange.h"
#include "app/shell/tableaccess.h"
#include "app/shell/tablebuild.h"
#include "app/shell/terminal.h"
#include "app/shell/terminals.h"
#include "app/shell/utilities.h"
#include "app/shell/constants.h"
#include "app/shell/duplicatecheck.h"
#include "app/shell/usertables.h"
#include "app/shell/mainframe.h"
#include "app/shell/mainmenu.h"
#include "app/shell/startfuncs.h"

namespace app {

namespace {

// The entries are the registration functions themselves, not their results, so building the table
// runs none of them. In the modules for dialogs, duplicate checks and the error log, such a
// function hands its own list of names to rt::defineApplication. A further name for one of them
// therefore goes into that module's list, while a new module needs a line here and its header
// above. registerErrorHandler defines names such as ERRORSYS; it does not install the error block,
// which happens when installErrorHandler runs.
constexpr Registration kShellModules[] = {
    registerDialogFunctions,
    registerRecordPickFunctions,
    registerMeterFunctions,
    registerStartupFunctions,
    registerTerminalFunctions,
    registerTerminalsFunctions,
    registerSemaphoreFunctions,
    registerTableAccessFunctions,
    registerTableBuildFunctions,
    registerCompanyTableFunctions,
    registerMaintenanceFunctions,
    registerReindexFunctions,
    registerHistoryBackupFunctions,
    registerCompanyFunctions,
    registerUtilityFunctions,
    registerErrorHandler,
    registerBackupFunctions,
    registerStructureChangeFunctions,
    registerExtraFieldCheckFunctions,
    registerDuplicateCheckFunctions,
    registerConstantsFunctions,
    registerUserTableScreenFunctions,
    registerStartFunctions,
    registerMainMenuFunctions,
    registerMainFrameFunctions,
    registerLoginFunctions,
    registerRightsFunctions,
    registerCopyFilesFunctions,
    registerDialogRoutines,
    registerErrorLogFunctions,
    registerCompanyRegisterFunctions,
    registerCompanyDeleteFunctions,
    registerCompanyCopyFunctions,
    registerAccountingFunctions,
    registerTerminalScreenFunctions,
};

}  // namespace

// This concerns calls by name only: ALERT is tied to its function through registerDialogFunctions
// in the table above. C++ code that calls alert or keyIsFree directly does not depend on these
// names.
void registerShellFunctions() { registerModules(kShellModules); }

}  // namespace app
