// The window core's process-wide state, held in one place: the window table, the default and
// application windows, the loop's state, the modeless-dialog registry, the modal binding
// stack and the switches. Only the GUI thread touches it.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace win {

constexpr size_t kMaxModelessDialogs = 1500;
constexpr size_t kMaxModalNesting = 50;

struct ModalBinding {
    HWND hDlg = nullptr;   // null until the dialog's first message arrives
    rt::Value dialog;
};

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

    // A BREAK or QUIT raised inside a window procedure waits here until the loop that
    // dispatched the message is back in C++ code that may unwind.
    std::exception_ptr pending;

    // The "no error left pending" check of the loops: rethrows the kept exception.
    void rethrowPending() {
        if (pending) {
            std::exception_ptr p = pending;
            pending = nullptr;
            std::rethrow_exception(p);
        }
    }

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
};

WinState& winState();

}  // namespace win
