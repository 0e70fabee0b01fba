// Registers the grid library's modules in the order gridlib.h lists them.
#include "grid/gridlib.h"

namespace win {

void registerGridLibrary() {
    static bool done = false;
    if (done) return;
    // Set before the modules run, so a call made from within a registration returns at once
    // instead of starting the list again.
    done = true;
    static constexpr void (*kModules[])() = {
        registerScrollFunctions,
        registerGridFunctions,
        registerGridCellFunctions,
        registerGridRowFunctions,
        registerTSBScrlBar,
        registerTSColumn,
        registerTSBrowse,
        registerTSButton,
        registerSButtonPaint,
        registerTSBar,
        registerTSLines,
        registerTSTSay,
        registerGridEditors,
        registerEditMemo,
    };
    // Runs strictly in array order; a module left out of kModules isn't registered by this call.
    for (void (*registerModule)() : kModules) registerModule();
}

}  // namespace win
