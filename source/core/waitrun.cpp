// WAITRUN(cCmdLine, nShow = 8): starts a program in a console of its own and waits for its end
// while the windows go on working (pending messages are let through, timers fire); its exit
// code, -1 when it could not be started. Both of the process's handles are closed whatever
// happens, and counted while open (corestate.h), so a test sees none left behind.
#include <windows.h>

#include <string>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/messageloop.h"
#include "source/core/corestate.h"
#include "source/winapi/wintext.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr int kDefaultShow = SW_SHOWNOACTIVATE;   // 8
constexpr DWORD kSliceMs = 50;                    // the longest a pending message waits

// A handle of a started process, closed when it goes.
class ProcessHandle {
public:
    explicit ProcessHandle(HANDLE h) : h_(h) {
        if (h_) ++coreState().openProcessHandles;
    }
    ~ProcessHandle() {
        if (h_) {
            CloseHandle(h_);
            --coreState().openProcessHandles;
        }
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

Value fnWaitRun(Frame& f) {
    std::wstring command = wideFromAnsi(f.arg(1).isString() ? f.arg(1).str() : std::string());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(f.count() < 2 ? kDefaultShow : f.arg(2).asInt64());
    PROCESS_INFORMATION pi{};
    if (command.empty() || !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                                           CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi))
        return Value::integer(-1);
    ProcessHandle process(pi.hProcess), thread(pi.hThread);
    // Woken by the program's end or by a message for this thread; the loop's quit ends the
    // wait too (the program runs on), so the program can close while one runs.
    for (;;) {
        DWORD woke = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, kSliceMs, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) break;
        if (woke == WAIT_FAILED || !sysRefresh()) return Value::integer(-1);
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(process.get(), &code)) return Value::integer(-1);
    return Value::integer(static_cast<int32_t>(code));
}

}  // namespace

void registerWaitRunFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"WAITRUN", fnWaitRun}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
