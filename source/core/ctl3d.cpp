// CTL3DLOOK: the 3D look of a control through the optional library CTL3D32.DLL. The library
// is loaded on first use, registered for this program with automatic subclassing, and kept
// (corestate.h); every entry point is looked up by name when called, and a missing library or
// entry point makes the call do nothing (result 0).
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/corestate.h"
#include "source/base/msgbox.h"
#include "source/handles.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// A module "handle" below 32 was an error code where the library comes from: not loaded.
constexpr uintptr_t kFirstValidModule = 32;

using Ctl3dCall = BOOL(WINAPI*)(void*);

FARPROC entry(const char* name) {
    HMODULE m = coreState().ctl3dModule;
    return m ? GetProcAddress(m, name) : nullptr;
}

// Calls the entry point with one handle argument; 0 when the library or the entry is missing.
BOOL callEntry(const char* name, void* argument) {
    FARPROC p = entry(name);
    return p ? reinterpret_cast<Ctl3dCall>(reinterpret_cast<void*>(p))(argument) : 0;
}

void loadLibrary() {
    CoreState& st = coreState();
    if (st.ctl3dModule) return;
    HMODULE m = LoadLibraryW(L"CTL3D32.DLL");
    if (reinterpret_cast<uintptr_t>(m) < kFirstValidModule) return;
    st.ctl3dModule = m;
    HINSTANCE program = GetModuleHandleW(nullptr);
    callEntry("Ctl3dRegister", program);
    callEntry("Ctl3dAutoSubclass", program);
}

// CTL3DLOOK(hWnd, lOn) -> true when the library's call succeeded
Value fnCtl3dLook(Frame& f) {
    loadLibrary();
    CoreState& st = coreState();
    if (!st.ctl3dModule) return Value::logical(false);
    ++st.ctl3dUses;
    HWND h = toHwnd(f.arg(1));
    if (f.arg(2).asLogical()) return Value::logical(callEntry("Ctl3dSubclassCtl", h) != 0);
    if (!entry("Ctl3dUnsubclassCtl")) {
        messageBox("no aparece", "ok", MB_OK);
        return Value::logical(false);
    }
    return Value::logical(callEntry("Ctl3dUnsubclassCtl", h) != 0);
}

}  // namespace

void registerCtl3dFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"CTL3DLOOK", fnCtl3dLook}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
