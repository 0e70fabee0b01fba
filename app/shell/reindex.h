// Rebuilding a company's index bags, and the maintenance jobs built on it: the reindex, the
// general maintenance and the deletion of the period's monthly variations.
//
// General maintenance first checks that no other terminal works in the company and takes the
// company's semaphore, and releases it at the end; the reindex asks first and checks neither.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"

#include "app/shell/companyfilesform.h"
#include "app/shell/tabledefs.h"

namespace app {

// Builds `bag` afresh over `table`, opened exclusively, with the given tags. False (nothing
// changed) when the table cannot be had alone.
bool buildBag(const std::string& table, const std::string& bag, const std::vector<tables::Tag>& tags);

// INDEXNOM: the company's 26 bags in their order; stops at the first table it cannot have
// alone and names it in `failed`. `onBag` hears of each bag before it is built.
bool reindexCompany(std::string& failed, const std::function<void(const std::string&)>& onBag = {});
// INDEXNOM: reindexCompany with `meter` and `label` (when objects) following each bag and the
// outcome told to the operator.
bool reindexCompanyFiles(const rt::Value& meter = {}, const rt::Value& label = {});
// INDEXA_HIS: the four bags of the payroll history.
bool reindexHistory(std::string& failed, const std::function<void(const std::string&)>& onBag = {});
// The bags of the optional tables the company has (novelties, settlements, loans, shifts).
bool reindexOptionalTables(std::string& failed, const std::function<void(const std::string&)>& onBag = {});

// The script "CreaFic.rpu" (one expression a line) that builds the same bags as
// reindexOptionalTables; the program folder keeps it in PRUEBA.
std::string optionalBagsScript();
inline constexpr const char* kOptionalBagsScript = "CreaFic.rpu";
// The optional tables' bags through the script when the script runner and the script are
// there, else natively; false when the native build failed. The script reports on `shown` (as
// OTEXTEXT and OMETEREXT), the native build on its meter and label, when they are objects.
bool buildOptionalBags(std::string& failed, const MeterPair& shown = {});

// SOLOINDEX, NOM0505 and NOM0503 as the menu runs them; true when the job ran to its end.
bool reindexJob();
bool generalMaintenance();
bool clearMonthlyVariations();

void registerReindexFunctions();

}  // namespace app
