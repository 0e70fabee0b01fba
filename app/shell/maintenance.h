// Company maintenance jobs that need no index engine: packing every table, emptying one,
// deleting files by mask and the station's batch file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace app {

// PACKNOM: packs every company table it can open exclusively. NMCONCEP and NMDESCRI belong
// together row by row: both are packed or neither. The tables left unpacked are listed;
// true when none was.
// `onTable` hears of each table before it is packed.
bool packCompany(std::vector<std::string>& skipped, const std::function<void(const std::string&)>& onTable = {});

// PACKNOM: packCompany with `meter` and `label` (when objects) following each table and the
// outcome (the tables left unpacked) told to the operator.
bool packCompanyFiles(const rt::Value& meter = {}, const rt::Value& label = {});

void registerMaintenanceFunctions();

}  // namespace app
