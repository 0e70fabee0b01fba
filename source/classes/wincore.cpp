// Registers the window library's classes and functions, module by module, in the order
// source/wincore.h lists them.
#include "source/wincore.h"

namespace win {

// Runs each module's registration function once per process, walking a fixed table from top to
// bottom. Later calls return at once, so callers need not track whether the library is already
// registered.
void registerWindowLibrary() {
    static bool done = false;
    if (done) return;
    // Set before the loop, so a call that comes back in while modules are registering returns
    // instead of starting the table again.
    done = true;
    // Position in this table is the order of execution; a new module needs an entry here, as a
    // function that takes and returns nothing.
    static constexpr void (*kModules[])() = {
        registerLibraryErrors,
        registerWindowFunctions,
        registerDockingFunctions,
        registerWindowTableFunctions,
        registerDispatchFunctions,
        registerMessageLoopFunctions,
        registerAcceleratorFunctions,
        registerTemplateFunctions,
        registerDialogFunctions,
        registerResourceFunctions,
        registerMessageBoxFunctions,
        registerAlertFunctions,
        registerDllFunctions,
        registerResourceTracker,
        registerGdiFunctions,
        registerControlFunctions,
        registerTWindow,
        registerTDialog,
        registerTControl,
        registerTDlgItem,
        registerTTimer,
        registerTFont,
        registerTBrush,
        registerTStruct,
        registerToolTipFunctions,
        registerCreateErrorFunctions,
        registerFileShellFunctions,
        registerChooseFont,
        registerFixSays,
        registerDibFunctions,
        registerPaletteListFunctions,
        registerImageLibraryFunctions,
        registerMetafileFunctions,
        registerIconFunctions,
        registerTCursor,
        registerTClipBoard,
        registerTBitmap,
        registerTImage,
        registerTIcon,
        registerTBtnBmp,
        registerStoredPictureFunctions,
        registerDeviceContextFunctions,
    };
    // An exception from one module would leave the ones after it unregistered.
    for (void (*registerModule)() : kModules) registerModule();
}

}  // namespace win
