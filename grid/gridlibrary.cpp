// Registers the grid library's modules in the order gridlibrary.h lists them.
#include "grid/gridlibrary.h"

namespace win {

void registerGridLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    static constexpr void (*kModules[])() = {
        registerTSButton,
        registerSButtonPaint,
        registerTSBar,
        registerTSLines,
        registerTSTSay,
    };
    for (void (*registerModule)() : kModules) registerModule();
}

}  // namespace win
