// Registers the grid library's modules in the order gridlibrary.h lists them.
#include "grid/gridlibrary.h"

namespace win {

void registerGridLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    static constexpr void (*kModules[])() = {
        nullptr,
    };
    for (void (*registerModule)() : kModules)
        if (registerModule) registerModule();
}

}  // namespace win
