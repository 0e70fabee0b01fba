// The novelties: sick leave read from the novelty table, and the tables of novelties,
// vacations, settlements, loans and attendance.
#pragma once

#include <vector>

#include "app/shell/tabledefs.h"

namespace app::novelties {

void registerSickLeaveFunctions();       // sickleave.cpp: CALCULADIASINCAPAC, VALDIAIBCINCAPAC
void registerSickLeaveBaseFunctions();   // sickleavebase.cpp: PUTIBC4INCAPAC

// noveltytables.cpp: novelties, settlements, loans, attendance.
std::vector<tables::TableDef> noveltyTables();

}  // namespace app::novelties
