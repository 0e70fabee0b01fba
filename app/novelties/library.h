// Registration of the novelties' functions callable by name and of their tables: the novelties
// stand on the payroll, so the program and the fixtures start them after it.
#pragma once

namespace app::novelties {

// Attaches the novelties' tables to the shell's list (app/shell/tabledefs.h), once.
void attachNoveltyTables();
// The tables attached, then sick leave, settlements, advances, the novelty screen's functions,
// loans and attendance, in that order.
void registerNoveltyEngineFunctions();

}  // namespace app::novelties
