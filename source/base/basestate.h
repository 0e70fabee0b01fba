// The library's truly process-wide state, owned by its base: the window table, the default
// window, the modal binding stack the dispatcher reads, the BREAK or QUIT waiting for the loop,
// and the resource library in use with its cache. Only the GUI thread touches it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <exception>
#include <vector>

#include "runtime/value.h"

namespace win {

constexpr size_t kMaxModalNesting = 50;

struct ModalBinding {
    HWND hDlg = nullptr;   // null until the dialog's first message arrives
    rt::Value dialog;
};

struct BaseState {
    // Window table: slot i (1-based) holds a window object or the number 0 when free.
    std::vector<rt::Value> windows;
    // Where a control made without an owner goes (windowtable.h: defaultWindow()).
    rt::Value defaultWindow;

    // The modal dialogs running, innermost last, which the dispatcher binds to their windows.
    std::vector<ModalBinding> modalStack;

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

    // Resources: the current resource module (null: the program's own) and the cache of
    // libraries loaded by name, atom and module in the same slot (0: free slot).
    HMODULE resourceModule = nullptr;
    std::vector<ATOM> resourceAtoms;
    std::vector<HMODULE> resourceModules;
};

BaseState& baseState();

}  // namespace win
