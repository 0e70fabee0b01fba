// Registers the file-area functions callable by name.
#include "runtime/lib/filelib.h"

#include "runtime/library.h"

namespace rt {

void registerFileLibrary() {
    registerFileFunctions();
    registerFolderFunctions();
    registerFileNameFunctions();
    registerLogFunctions();
    registerProfileFunctions();
    registerCodePageFunctions();
    registerFileObjects();
}

}  // namespace rt
