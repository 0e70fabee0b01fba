// Registers the window library's classes and functions, module by module: a module with a
// header of its own through it, the others declared below with the file that defines them.
#include "source/wincore.h"

#include "source/classes/dialogrun.h"
#include "source/classes/dispatch.h"
#include "source/classes/dlgtemplate.h"
#include "source/classes/messageloop.h"
#include "source/classes/tcontrol.h"
#include "source/classes/tdialog.h"
#include "source/classes/tdlgitem.h"
#include "source/classes/twindow.h"
#include "source/classes/windowtable.h"
#include "source/function/liberror.h"
#include "source/function/msgbox.h"
#include "source/function/resources.h"
#include "source/function/restrack.h"
#include "source/winapi/docking.h"
#include "source/winapi/winfuncs.h"

namespace win {

void registerControlFunctions();   // tcontrol.cpp
void registerAlertFunctions();     // function/alert.cpp
void registerDllFunctions();       // function/dllfuncs.cpp
void registerGdiFunctions();       // function/gdifuncs.cpp
void registerTTimer();             // ttimer.cpp
void registerTFont();              // tfont.cpp
void registerTBrush();             // tbrush.cpp: TBrush, TPen, TRect, LXBRUSHES
void registerTStruct();            // tstruct.cpp
void registerToolTipFunctions();   // tooltip.cpp
void registerCreateErrorFunctions();  // twindow.cpp: WNDCREATEERROR, and CREATEDLGERROR of tdialog.cpp
void registerFileShellFunctions();    // function/fileshell.cpp
void registerChooseFont();            // function/choosefont.cpp
void registerFixSays();               // function/fixsays.cpp

void registerWindowLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    registerLibraryErrors();
    registerWindowFunctions();
    registerDockingFunctions();
    registerWindowTableFunctions();
    registerDispatchFunctions();
    registerMessageLoopFunctions();
    registerTemplateFunctions();
    registerDialogFunctions();
    registerResourceFunctions();
    registerMessageBoxFunctions();
    registerAlertFunctions();
    registerDllFunctions();
    registerResourceTracker();
    registerGdiFunctions();
    registerControlFunctions();
    registerTWindow();
    registerTDialog();
    registerTControl();
    registerTDlgItem();
    registerTTimer();
    registerTFont();
    registerTBrush();
    registerTStruct();
    registerToolTipFunctions();
    registerCreateErrorFunctions();
    registerFileShellFunctions();
    registerChooseFont();
    registerFixSays();
}

}  // namespace win
