// Registers the novelties' functions callable by name and attaches their tables.
#include "app/novelties/library.h"

#include "app/novelties/advancesform.h"
#include "app/novelties/novelties.h"
#include "app/novelties/settlement.h"
#include "app/novelties/settlementfigures.h"
#include "app/shell/modules.h"

namespace app::novelties {

namespace {

// Each function listed here adds its own functions callable by name. A new group of novelty
// functions needs an entry here, since registerNoveltyEngineFunctions goes through this array
// alone.
constexpr Registration kEngineModules[] = {
    registerSickLeaveFunctions,
    registerSickLeaveBaseFunctions,
    registerSettlementFigureFunctions,
    registerSettlementFunctions,
    registerAdvanceFunctions,
    registerNoveltyFunctions,
    registerLoanFunctions,
    registerAttendanceFunctions,
};

}  // namespace

void attachNoveltyTables() { tables::attachModuleTables(noveltyTables); }

void registerNoveltyEngineFunctions() {
    // Attaching needs no separate call by whoever registers the functions.
    attachNoveltyTables();
    registerModules(kEngineModules);
}

}  // namespace app::novelties
