// BROWSAUX1: the record pick-list over the current work area, for C++ callers and by name.
#pragma once

#include <string>
#include <vector>

#include "runtime/value.h"

namespace app {

struct RecordPick {
    rt::Value current;                      // answered when the pick is cancelled
    std::vector<std::string> expressions;   // one to seven texts, evaluated in the area per row
    std::vector<std::string> titles;        // the column titles
    std::string title;                      // the dialog reads "Seleccione " + title
    int extraWidth = 0;
    int extraHeight = 0;
    int statusChoice = 1;                   // employee status: 1 all, 2 active, 3 settled
};

// The value of the first expression on the row chosen (that record left current), or
// `current` when the pick was left without a choice.
rt::Value browseAux1(const RecordPick& pick);

void registerRecordPickFunctions();

}  // namespace app
