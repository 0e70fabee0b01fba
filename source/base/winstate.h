// The window core's process-wide state, held in one place: the window table, the default and
// application windows, the loop's state, the modeless-dialog registry, the modal binding
// stack and the switches. Only the GUI thread touches it.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "source/winapi/gdi.h"

namespace win {

constexpr size_t kMaxModelessDialogs = 1500;
constexpr size_t kMaxModalNesting = 50;

struct ModalBinding {
    HWND hDlg = nullptr;   // null until the dialog's first message arrives
    rt::Value dialog;
};

struct FGetModel;   // richtext/tfget.h

struct WinState {
    // Window table: slot i (1-based) holds a window object or the number 0 when free.
    std::vector<rt::Value> windows;
    rt::Value defaultWindow;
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
    std::vector<ModalBinding> modalStack;
    rt::Value pendingModeless;
    bool modalStackFull = false;   // the last DIALOGBOX call was refused: too deeply nested

    // Timers: the live TTimer objects in order of creation and the id counter.
    std::vector<rt::Value> timers;
    int64_t timerCounter = 1;

    // Shared graphics objects: live TFont objects made by CreateFont, and every TBrush.
    std::vector<rt::Value> fonts;
    std::vector<rt::Value> brushes;

    // TStruct: the structure being declared (THISSTRUCT).
    rt::Value currentStruct;

    // Controls: the design grid of the drag-and-move mode, the snapped origin of the design
    // drag in progress, and whether a drag and drop between windows is in progress.
    int gridWidth = 8, gridHeight = 8;
    int designRow = 0, designCol = 0;
    bool dragging = false;
    rt::Value designDots;   // the eight resize handles, made once

    // Resources: the current resource module (null: the program's own) and the cache of
    // libraries loaded by name, atom and module in the same slot (0: free slot).
    HMODULE resourceModule = nullptr;
    std::vector<ATOM> resourceAtoms;
    std::vector<HMODULE> resourceModules;

    // Tool tips: the holder (a window object over the tool-tip control shown), the window whose
    // tip is current and its parent, and the guard against re-entering help.
    rt::Value toolTipHolder, toolTipWindow;
    HWND toolTipParent = nullptr;
    bool inHelp = false;
    // The device contexts that windows took with GetDC and keep until their last ReleaseDC.
    std::map<HWND, std::unique_ptr<gdi::DeviceContext>> heldContexts;

    // A BREAK or QUIT raised inside a window procedure waits here until the loop that
    // dispatched the message is back in C++ code that may unwind.
    std::exception_ptr pending;

    // System services. The optional 3D-look library (CTL3DLOOK): its module (null when it could
    // not be loaded) and how many calls used it. The local clock that SETDATE and SETTIME read
    // and set: the system's calls, which a test replaces so the real clock is never set. The
    // process handles WAITRUN holds open.
    HMODULE ctl3dModule = nullptr;
    int ctl3dUses = 0;
    void(WINAPI* readLocalClock)(LPSYSTEMTIME) = GetLocalTime;
    BOOL(WINAPI* setLocalClock)(const SYSTEMTIME*) = SetLocalTime;
    int openProcessHandles = 0;
    // The "no error left pending" check of the loops: rethrows the kept exception.
    void rethrowPending() {
        if (pending) {
            std::exception_ptr p = pending;
            pending = nullptr;
            std::rethrow_exception(p);
        }
    }

    // MDI: the last frame made (GETWNDFRAME), and the class names and titles that creation
    // records point to, each kept once for the life of the process so no record outlives its texts.
    rt::Value lastFrame;
    std::set<std::wstring> mdiTexts;
    // The message-only window that frees the text copies POSTMESSAGE hands out, once the
    // message that carries one has been handled (its release is posted right behind it).
    HWND textReleaseWindow = nullptr;
    // The library's own cursors (stop, drag, hand, catch, open hand), each made on first use.
    std::array<HCURSOR, 5> builtInCursors{};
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

    // Message bars: the "2007" background picture, made on first need and shared by every bar
    // for the life of the process; the program's start as {day number, seconds since
    // midnight} that TIMEFROMSTART measures from (day -1: not taken yet).
    HBITMAP msgBarPicture = nullptr;
    int64_t startDay = -1, startSeconds = 0;

    // Trees: the seven connector pictures every tree draws with and the items not yet ended
    // that use them; the builder's lists being built, its level, and the default pictures it
    // loaded (its own until TREEFREE, only lent to the items).
    rt::Value treeConnectors;
    int64_t liveTreeItems = 0;
    std::vector<rt::Value> treeStack;
    // RPTBEGIN ... RPTEND: {report, columns, groups} of each report being built, innermost last.
    std::vector<rt::Value> reportStack;
    int64_t treeLevel = 0;
    rt::Value treeOpenBmp, treeCloseBmp;
    std::vector<rt::Value> treeDefaultBmps;

    // Formatted-text editors: each editor's model under the key its object holds (nModel).
    std::map<int64_t, std::shared_ptr<FGetModel>> fgetModels;
    int64_t nextFGetModel = 1;
};

WinState& winState();

}  // namespace win
