// What the demo generator's parts share: building a table's index bags.
#pragma once

#include <string>

#include "app/shell/tabledefs.h"
#include "runtime/value.h"

namespace app::demo {

// Builds every bag of `t` (a table of `folder`, an application path ending in "\" or empty)
// afresh; false with the reason in `error`.
bool indexTable(const tables::TableDef& t, const std::string& folder, std::string& error);

// The payroll's and the novelties' tables attached to the shell's list: the demo builds them
// all, whoever started it.
void attachModuleTables();

// The code of the i-th demo employee ("E000001", ...).
std::string employeeCode(int i);

// The date y-m-d as a date value.
rt::Value day(int y, int m, int d);

}  // namespace app::demo
