// Registers the run-time's own functions callable by name.
#include "runtime/library.h"

namespace rt {

void registerRuntimeLibrary() {
    registerClassEngine();
    registerErrorFunctions();
    registerMemvarFunctions();
    registerCallFunctions();
    registerTPublic();
    registerFileLibrary();
    registerKeyFunctions();
    registerOutputFunctions();
    registerVarBlockFunctions();
    registerGetClass();
    registerTextLibrary();
    registerArrayFunctions();
    registerHashFunctions();
    registerScreenFunctions();
    registerTimeTextFunctions();
    registerBinaryTextFunctions();
    registerSoundexFunction();
    registerSystemFunctions();
    registerFileCommandFunctions();
    registerRegexFunctions();
    registerZipFunctions();
    registerTableFunctions();
    tables::registerOrderFunctions();
    registerExprFunctions();
}

}  // namespace rt
