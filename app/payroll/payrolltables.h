// The payroll's tables (employees, concepts, history, ...), attached to the shell's list of
// every table by attachPayrollTables() (library.h).
#pragma once

#include <vector>

#include "app/shell/tabledefs.h"

namespace app::tables {

std::vector<TableDef> payrollTables();

}  // namespace app::tables
