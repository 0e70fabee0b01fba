// What the demo generator's parts share: building a table's index bags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/tabledefs.h"
#include "runtime/value.h"

namespace app::demo {

// Builds every bag of `t` (a table of `folder`, an application path ending in "\" or empty)
// afresh; false with the reason in `error`.
bool indexTable(const tables::TableDef& t, const std::string& folder, std::string& error);

// A row of the program's menu table nmMenu.ini: "0" a top menu, "1" an item, "2" a separator,
// "3" the end of a top menu.
struct MenuRow {
    const char* type;
    const char* text;
    const char* msg;
    const char* action;
    const char* right;   // N_VEC and NUM_MEN: "V01", "01"; empty for always allowed
    const char* num;
    const char* group;   // MEN_V: the rights editor's group within the top menu
};
// The installation's menu, in order.
const std::vector<MenuRow>& programMenuRows();
// Writes the row's fields on the current record of the current area (the menu table), at
// `position` under the top menu `top` (MEN_H, "01" ...).
void putMenuRow(const MenuRow& r, int64_t position, const std::string& top);

// The payroll's and the novelties' tables attached to the shell's list: the demo builds them
// all, whoever started it.
void attachModuleTables();

// The code of the i-th demo employee ("E000001", ...).
std::string employeeCode(int i);

// The date y-m-d as a date value.
rt::Value day(int y, int m, int d);

}  // namespace app::demo
