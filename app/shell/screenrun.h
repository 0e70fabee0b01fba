// The run of a screen over a model that opens its own tables: nothing without a window side
// (natively) or when the model cannot open them; the model closes them when the screen is left.
#pragma once

#include <string>
#include <vector>

#include "app/shell/screens.h"

namespace app {

template <class Screen, class Model, class Form>
void runScreenOver() {
    Screen* screen = ui::screen<Screen>();
    if (!screen) return;
    Model model;
    if (!model.open()) return;
    Form form{&model};
    screen->run(form);
    model.close();
}

// A table a screen opens: its alias, file and index files (application paths).
struct ScreenTable {
    std::string alias, file;
    std::vector<std::string> indexes;
};
// Opens them shared, in order, through the access layer; at the first failure every table is
// closed and false.
bool openScreenTables(const std::vector<ScreenTable>& tables);

}  // namespace app
