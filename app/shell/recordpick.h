// BROWSAUX1: the record pick-list over the current work area, for C++ callers and by name, with
// its text search (BUSCA1/BUSCA2) and the pick-lists' house style (PICTLISTB).
//
// The window side browses the work area itself (no copy of its rows); without one (natively,
// in tests) the rows are copied into the UI port's pick-list.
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

// What the window shows: the columns (one to seven; with more expressions only the first).
struct RecordPickForm {
    std::string title;                      // "Seleccione " + the caller's title
    std::vector<std::string> expressions;
    std::vector<std::string> titles;        // as many as the expressions ("" where none given)
    int extraWidth = 0;
    int extraHeight = 0;
};

// The window side: a grid over the current work area, opened on its current record.
class RecordPickScreen {
public:
    virtual ~RecordPickScreen() = default;
    // True when a row was taken ("&Seleccionar", Enter, a double click), its record left
    // current; false when left with "&Cancelar" or otherwise.
    virtual bool pick(const RecordPickForm& form) = 0;
};

// The value of the first expression on the row chosen (that record left current), or
// `current` when the pick was left without a choice.
rt::Value browseAux1(const RecordPick& pick);

// The search of the pick-list: the rows of the current area, from the current record on and
// then from the first, whose `expression` holds `typed` (trimmed; compared upper-cased in the
// data's own code page). True with the hit current; false with the record from before.
bool searchRecords(const std::string& expression, const std::string& typed);

// The pick-lists' colours, as PICTLISTB sets them on a grid.
inline constexpr int64_t kPickFocusFore = 0, kPickFocusBack = 58368;
inline constexpr int64_t kPickHeadFore = 16777215, kPickHeadBack = 8388608;
inline constexpr int64_t kPickLineStyle = 3;

// PICTLISTB(grid): those colours and the line style set on the grid (when one is given), and
// the pick-lists' font OFONTLBX ("Ms Sans Serif" 8) made again.
void styleAsPickList(const rt::Value& grid = rt::Value());

void registerRecordPickFunctions();

}  // namespace app
