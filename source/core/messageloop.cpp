// The message loop, SYSREFRESH's pass and the modeless registry; their functions callable by
// name are in core/loopfuncs.cpp.
//
// Every message taken from the queue goes first to the modeless dialog that last took one,
// then to each registered modeless dialog in slot order (IsDialogMessage), and only then to
// accelerator translation and dispatch. A BREAK or QUIT raised inside a window procedure is
// kept by the dispatcher and rethrown here, once the message's dispatch has returned.
#include "source/core/messageloop.h"

#include <algorithm>

#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/base/basestate.h"
#include "source/core/corestate.h"

namespace win {

namespace {
namespace messageloop_local {

bool modelessPass(MSG& m) {
    CoreState& st = coreState();
    if (st.lastHitDialog && IsDialogMessageW(st.lastHitDialog, &m)) return true;
    for (size_t i = 0; i <= st.highestModeless && i < kMaxModelessDialogs; ++i) {
        HWND d = st.modeless[i];
        if (d && IsDialogMessageW(d, &m)) {
            st.lastHitDialog = d;
            return true;
        }
    }
    return false;
}

void noteKey(const MSG& m) {
    if (m.message == WM_CHAR) coreState().lastKey = static_cast<uint16_t>(m.wParam);
}

void translateAndDispatch(MSG& m, HACCEL table, HWND app) {
    if (table && app && m.message != WM_QUIT && TranslateAcceleratorW(app, table, &m)) return;
    TranslateMessage(&m);
    DispatchMessageW(&m);
}

// Puts the loop's running flag and application window back however the loop ends.
struct LoopScope {
    bool running;
    HWND app;
    LoopScope() : running(coreState().running), app(coreState().appWindow) {}
    ~LoopScope() {
        coreState().running = running;
        coreState().appWindow = app;
    }
};

}  // namespace messageloop_local
}  // namespace

void runMessageLoop(HWND hWnd) {
    using namespace messageloop_local;
    CoreState& st = coreState();
    LoopScope scope;
    st.running = true;
    if (hWnd) st.appWindow = hWnd;
    MSG m{};
    for (;;) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) break;
        if (!modelessPass(m)) translateAndDispatch(m, st.accelTable, st.appWindow);
        noteKey(m);
        baseState().rethrowPending();
    }
}

bool sysRefresh() {
    using namespace messageloop_local;
    CoreState& st = coreState();
    HACCEL kept = st.accelTable;
    st.accelTable = nullptr;   // a nested SYSREFRESH translates no accelerators
    struct Restore {
        HACCEL t;
        ~Restore() { coreState().accelTable = t; }
    } restore{kept};
    MSG m{};
    bool quit = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            quit = true;
            break;
        }
        if (!modelessPass(m)) translateAndDispatch(m, kept, st.appWindow);
        noteKey(m);
        baseState().rethrowPending();
    }
    if (quit && st.running) PostQuitMessage(0);
    return !quit;
}

namespace {
namespace messageloop_local {

bool isInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

}  // namespace messageloop_local
}  // namespace

void sysRefreshKeepingInput() {
    using namespace messageloop_local;
    BaseState& st = baseState();
    MSG m{};
    // Bounded: a window that never validates its paint would otherwise keep this going.
    for (int n = 0; n < 1000 && PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message != WM_QUIT && !isInput(m.message);
         ++n) {
        if (!PeekMessageW(&m, m.hwnd, m.message, m.message, PM_REMOVE)) break;
        DispatchMessageW(&m);
        st.rethrowPending();
    }
}

bool registerDialog(HWND hDlg) {
    CoreState& st = coreState();
    for (size_t i = 0; i < kMaxModelessDialogs; ++i)
        if (!st.modeless[i]) {
            st.modeless[i] = hDlg;
            if (i > st.highestModeless) st.highestModeless = i;
            return true;
        }
    return false;
}

bool deregisterDialog(HWND hDlg) {
    CoreState& st = coreState();
    if (!hDlg) return false;
    for (size_t i = 0; i < kMaxModelessDialogs; ++i)
        if (st.modeless[i] == hDlg) {
            st.modeless[i] = nullptr;
            if (st.lastHitDialog == hDlg) st.lastHitDialog = nullptr;
            if (i == st.highestModeless)
                for (size_t k = i; k-- > 0;)
                    if (st.modeless[k]) {
                        st.highestModeless = k;
                        break;
                    }
            return true;
        }
    return false;
}

bool canRegisterDialog() {
    for (HWND h : coreState().modeless)
        if (!h) return true;
    return false;
}

void sysWait(double seconds) {
    ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(std::max(0.0, seconds) * 1000);
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        if (!sysRefresh()) break;   // the loop is ending: the quit message is passed on
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)), QS_ALLINPUT);
    }
}

}  // namespace win
