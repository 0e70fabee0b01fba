// WINRUN, SYSREFRESH, the modeless registry and the accelerator table.
//
// Every message taken from the queue goes first to the modeless dialog that last took one,
// then to each registered modeless dialog in slot order (IsDialogMessage), and only then to
// accelerator translation and dispatch. A BREAK or QUIT raised inside a window procedure is
// kept by the dispatcher and rethrown here, once the message's dispatch has returned.
#include "source/classes/messageloop.h"

#include "runtime/runtime.h"
#include "source/classes/prelude.h"
#include "source/classes/winstate.h"
#include "source/winapi/handles.h"

namespace win {

namespace {

// True means a dialog has consumed the message, and the caller must not translate or dispatch it
// again. highestModeless is an inclusive bound, so slot 0 is looked at even when nothing is
// registered; empty slots are skipped.
bool modelessPass(MSG& m) {
    WinState& st = winState();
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

// Virtual keys do not count here, only the characters TranslateMessage makes of them, which arrive
// as WM_CHAR messages of their own on a later pass. Both loops call this after the modeless pass
// as well, so characters typed into a modeless dialog are recorded too.
void noteKey(const MSG& m) {
    if (m.message == WM_CHAR) winState().lastKey = static_cast<uint16_t>(m.wParam);
}

void translateAndDispatch(MSG& m, HACCEL table, HWND app) {
    // TranslateAcceleratorW has already sent the command to the application window when it
    // succeeds, so dispatching the key as well would handle it twice. Without a table or an
    // application window the step is skipped.
    if (table && app && m.message != WM_QUIT && TranslateAcceleratorW(app, table, &m)) return;
    TranslateMessage(&m);
    DispatchMessageW(&m);
}

// Puts the loop's running flag and application window back however the loop ends.
struct LoopScope {
    bool running;
    HWND app;
    LoopScope() : running(winState().running), app(winState().appWindow) {}
    ~LoopScope() {
        winState().running = running;
        winState().appWindow = app;
    }
};

Value fnWinRun(Frame& f) {
    runMessageLoop(toHwnd(f.arg(1)));
    return Value();
}

Value fnSysRefresh(Frame&) { return Value::logical(sysRefresh()); }

// The first window set stays: later calls change nothing while one is recorded. WINRUN with a
// window does replace it, but only until its loop ends.
Value fnSetWndApp(Frame& f) {
    if (!winState().appWindow) winState().appWindow = toHwnd(f.arg(1));
    return Value();
}

Value fnGetWndApp(Frame&) { return handleValue(winState().appWindow); }
Value fnLWRunning(Frame&) { return Value::logical(winState().running); }
Value fnLastKey(Frame&) { return Value::integer(winState().lastKey); }
Value fnRegDialog(Frame& f) { return Value::logical(registerDialog(toHwnd(f.arg(1)))); }
Value fnDeRegDialog(Frame& f) { return Value::logical(deregisterDialog(toHwnd(f.arg(1)))); }
Value fnCanRegDialog(Frame&) { return Value::logical(canRegisterDialog()); }

// PEEKMESSAGE(@cMsg, hWnd, nMin, nMax, nRemove): the native MSG record goes to cMsg.
Value fnPeekMessage(Frame& f) {
    MSG m{};
    BOOL got = PeekMessageW(&m, toHwnd(f.arg(2)), static_cast<UINT>(f.arg(3).asInt64()), static_cast<UINT>(f.arg(4).asInt64()),
                            static_cast<UINT>(f.arg(5).asInt64()));
    // The record is binary and may hold zero bytes, hence the explicit length. When no message was
    // found cMsg still receives a full record, all zeros because m was cleared, so the logical
    // answer is what tells the two cases apart.
    f.setRef(1, Value::string(std::string_view(reinterpret_cast<const char*>(&m), sizeof m)));
    return Value::logical(got != 0);
}

// Blocks the thread until new input arrives. A message that an earlier peek saw and left in the
// queue does not count as new.
Value fnWaitMessage(Frame&) { return Value::logical(WaitMessage() != 0); }

Value fnPostQuitMessage(Frame& f) {
    PostQuitMessage(static_cast<int>(f.arg(1).asInt64()));
    return Value();
}

}  // namespace

void runMessageLoop(HWND hWnd) {
    WinState& st = winState();
    // Has to come before the two assignments below, because it records the values they overwrite.
    // With a loop started inside another, the outer one gets its own window back and still counts
    // as running.
    LoopScope scope;
    st.running = true;
    // A null window keeps the application window set earlier, for example by SETWNDAPP.
    if (hWnd) st.appWindow = hWnd;
    MSG m{};
    for (;;) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) break;
        // The table and the window are read afresh for each message, so a change made by a handler
        // applies from the next message on.
        if (!modelessPass(m)) translateAndDispatch(m, st.accelTable, st.appWindow);
        noteKey(m);
        // Only now are the system's callback frames off the stack, so a kept BREAK or QUIT can
        // travel to the caller of the loop. LoopScope restores the state on that way out too.
        st.rethrowPending();
    }
}

// Empties the queue without waiting and answers false when it met WM_QUIT, so a long-running
// caller knows it should stop. Messages behind the WM_QUIT stay in the queue.
bool sysRefresh() {
    WinState& st = winState();
    HACCEL kept = st.accelTable;
    st.accelTable = nullptr;   // a nested SYSREFRESH translates no accelerators
    // A destructor does the restoring because rethrowPending may leave the loop below by an
    // exception; otherwise accelerators would stay off afterwards.
    struct Restore {
        HACCEL t;
        ~Restore() { winState().accelTable = t; }
    } restore{kept};
    MSG m{};
    bool quit = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            quit = true;
            break;
        }
        // Uses the table put aside above, as the shared one is null by now. The outermost refresh
        // therefore still translates accelerators, while one started by a handler finds null and
        // does not.
        if (!modelessPass(m)) translateAndDispatch(m, kept, st.appWindow);
        noteKey(m);
        st.rethrowPending();
    }
    // The peek has removed WM_QUIT from the queue, so it is posted again for the running message
    // loop, which would otherwise never end. It carries exit code 0, whatever the first one held.
    // With no loop running, the false answer is the only sign.
    if (quit && st.running) PostQuitMessage(0);
    return !quit;
}

// Takes the first free slot and answers false when all are in use. The handle is not searched for
// first, so registering it twice takes two slots, and each deregistration frees one of them.
bool registerDialog(HWND hDlg) {
    WinState& st = winState();
    for (size_t i = 0; i < kMaxModelessDialogs; ++i)
        if (!st.modeless[i]) {
            st.modeless[i] = hDlg;
            if (i > st.highestModeless) st.highestModeless = i;
            return true;
        }
    return false;
}

bool deregisterDialog(HWND hDlg) {
    WinState& st = winState();
    // Free slots hold null, so a null handle would match one of them and be reported as removed.
    if (!hDlg) return false;
    for (size_t i = 0; i < kMaxModelessDialogs; ++i)
        if (st.modeless[i] == hDlg) {
            st.modeless[i] = nullptr;
            // The remembered dialog is tried before the slots, so clearing the slot alone would
            // still leave it receiving messages.
            if (st.lastHitDialog == hDlg) st.lastHitDialog = nullptr;
            // Moves the bound down to the next used slot: with slots 0 and 3 taken, removing 3
            // checks 2, 1 and 0 and leaves the bound at 0. If no lower slot is used the bound
            // stays, and modelessPass merely skips the empty slots.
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

// Tells whether registerDialog would succeed now; it reserves nothing, so a registration in
// between can still take the last slot.
bool canRegisterDialog() {
    for (HWND h : winState().modeless)
        if (!h) return true;
    return false;
}

void registerAcceleratorFunctions();

void registerMessageLoopFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineLibrary("WINRUN", fnWinRun);
    s.defineLibrary("SYSREFRESH", fnSysRefresh);
    s.defineLibrary("SETWNDAPP", fnSetWndApp);
    s.defineLibrary("GETWNDAPP", fnGetWndApp);
    s.defineLibrary("LWRUNNING", fnLWRunning);
    s.defineLibrary("_LASTKEY", fnLastKey);
    s.defineLibrary("REGDIALOG", fnRegDialog);
    s.defineLibrary("DEREGDIALOG", fnDeRegDialog);
    s.defineLibrary("CANREGDIALOG", fnCanRegDialog);
    s.defineLibrary("PEEKMESSAGE", fnPeekMessage);
    s.defineLibrary("WAITMESSAGE", fnWaitMessage);
    s.defineLibrary("POSTQUITMESSAGE", fnPostQuitMessage);
    registerAcceleratorFunctions();
}

}  // namespace win
