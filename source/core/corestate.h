// The window core's state: the message loop, the dialogs' switches, timers, TStruct, the design
// grid, tool tips, held device contexts, the system services (ctl3d, the local clock, waited
// processes), MDI, DDE and the common dialogs. Only the GUI thread touches it.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "source/core/printhooks.h"
#include "source/winapi/gdi.h"

namespace win {

constexpr size_t kMaxModelessDialogs = 1500;

struct CoreState {
    // Switches of the windows and controls: balloon tips, skinned and alpha-blended buttons,
    // and the drop information of the last drag and drop.
    bool balloon = false, skins = false, alpha = true;
    rt::Value dropInfo;

    // The message loop.
    HWND appWindow = nullptr;
    bool running = false;
    uint16_t lastKey = 0;
    HACCEL accelTable = nullptr;
    std::array<HWND, kMaxModelessDialogs> modeless{};
    size_t highestModeless = 0;
    HWND lastHitDialog = nullptr;

    // Dialogs.
    int activateNesting = 0;
    bool dialogEsc = true;
    bool centerOnParent = false;
    rt::Value pendingModeless;
    bool modalStackFull = false;   // the last DIALOGBOX call was refused: too deeply nested

    // Timers: the live TTimer objects in order of creation and the id counter.
    std::vector<rt::Value> timers;
    int64_t timerCounter = 1;

    // TStruct: the structure being declared (THISSTRUCT).
    rt::Value currentStruct;

    // Controls: the design grid of the drag-and-move mode, the snapped origin of the design
    // drag in progress, and whether a drag and drop between windows is in progress.
    int gridWidth = 8, gridHeight = 8;
    int designRow = 0, designCol = 0;
    bool dragging = false;
    rt::Value designDots;   // the eight resize handles, made once

    // Tool tips: the holder (a window object over the tool-tip control shown), the window whose
    // tip is current and its parent, and the guard against re-entering help.
    rt::Value toolTipHolder, toolTipWindow;
    HWND toolTipParent = nullptr;
    bool inHelp = false;
    // The device contexts that windows took with GetDC and keep until their last ReleaseDC.
    std::map<HWND, std::unique_ptr<gdi::DeviceContext>> heldContexts;

    // System services. The optional 3D-look library (CTL3DLOOK): its module (null when it could
    // not be loaded) and how many calls used it. The local clock that SETDATE and SETTIME read
    // and set: the system's calls, which a test replaces so the real clock is never set. The
    // process handles WAITRUN holds open.
    HMODULE ctl3dModule = nullptr;
    int ctl3dUses = 0;
    void(WINAPI* readLocalClock)(LPSYSTEMTIME) = GetLocalTime;
    BOOL(WINAPI* setLocalClock)(const SYSTEMTIME*) = SetLocalTime;
    int openProcessHandles = 0;

    // MDI: the last frame made (GETWNDFRAME), and the class names and titles that creation
    // records point to, each kept once for the life of the process so no record outlives its texts.
    rt::Value lastFrame;
    std::set<std::wstring> mdiTexts;
    // The message-only window that frees the text copies POSTMESSAGE hands out, once the
    // message that carries one has been handled (its release is posted right behind it).
    HWND textReleaseWindow = nullptr;
    // DDE client: every TDde made, in creation order; the DDE message last sent (992 initiate,
    // 1000 execute; 996 once acknowledged), the status of the last execute's acknowledgement,
    // and the windows sent a terminate whose answering terminate is still due.
    std::vector<rt::Value> ddeConversations;
    int ddeState = 0;
    int ddeAckStatus = 0;
    std::vector<HWND> ddeTerminating;

    // Common dialogs: the filter index last chosen in a file dialog, the helper program that
    // shows the file and folder dialogs out of process, and the one modeless find dialog with
    // its record and text buffer (both live as long as the dialog).
    int64_t fileFilterIndex = 1;
    std::string fileDialogHelper = "rundlg32";
    HWND findDialog = nullptr;
    FINDREPLACEW findRecord{};
    std::vector<wchar_t> findBuffer;
    UINT findMessage = 0;

    // Printing a window or the editors' notes: the print job printing/ lends the core.
    PrintJobHooks printJob;
};

CoreState& coreState();

}  // namespace win
