// Registers the data grid library's classes and functions in dependency order.
#include "grid/gridlib.h"

namespace win {

void registerGridLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    registerScrollFunctions();
    registerGridFunctions();
    registerGridCellFunctions();
    registerGridRowFunctions();
    registerTSBScrlBar();
    registerTSColumn();
    registerTSBrowse();
}

}  // namespace win
