// openScreenTables.
#include "app/shell/screenrun.h"

#include "app/shell/table.h"
#include "app/shell/tableaccess.h"

namespace app {

// Stops at the first table that fails, leaving later ones untried; an empty list opens nothing and
// succeeds.
bool openScreenTables(const std::vector<ScreenTable>& tables) {
    for (const ScreenTable& t : tables)
        if (!openTable(t.alias, t.file, "S", t.indexes)) {
            Table::closeAll();
            return false;
        }
    return true;
}

}  // namespace app
