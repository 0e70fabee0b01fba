// Versions, the Windows folder, module names, starting programs, the single-instance mutex and
// SLEEP.
#include <windows.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/process.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::intOr;

namespace {

// GetVersion and GetVersionEx are deprecated but answer what the library has always reported.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
DWORD packedVersion() { return GetVersion(); }
OSVERSIONINFOW versionInfo() {
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof v;
    GetVersionExW(&v);
    return v;
}
#pragma GCC diagnostic pop

Value fnIsWinNt(Frame&) { return Value::logical((packedVersion() & 0x80000000u) == 0); }

Value fnIsWin95(Frame&) {
    DWORD v = packedVersion();
    return Value::logical((v & 0x80000000u) != 0 && LOBYTE(LOWORD(v)) >= 4);
}

// ISWOW64(): looked up by name, since older systems lack it.
Value fnIsWow64(Frame&) {
    using Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "IsWow64Process")));
    BOOL wow = FALSE;
    return Value::logical(fn && fn(GetCurrentProcess(), &wow) && wow);
}

Value fnGetVersion(Frame&) {
    OSVERSIONINFOW v = versionInfo();
    return Value::array({Value::integer(v.dwMajorVersion), Value::integer(v.dwMinorVersion), Value::integer(v.dwBuildNumber),
                         Value::integer(v.dwPlatformId), Value::string(ansiFromWide(v.szCSDVersion))});
}

Value fnGetWinDir(Frame&) {
    wchar_t dir[255] = {};
    UINT n = GetWindowsDirectoryW(dir, 254);
    return Value::string(ansiFromWide(std::wstring_view(dir, n < 255 ? n : 0)));
}

Value fnGetModuleFileName(Frame& f) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(toHandle<HMODULE>(f.arg(1)), name.data(), static_cast<DWORD>(name.size()));
        if (n < name.size()) {
            name.resize(n);
            break;
        }
        name.resize(name.size() * 2);
    }
    return Value::string(ansiFromWide(name));
}

// WINEXEC(cCmdLine, nShow = 1): above 31 means started; else the system's small error numbers
// (2 file not found, 3 path not found, 11 not a program, 0 anything else).
Value fnWinExec(Frame& f) {
    return Value::integer(rt::process::startCommand(rt::lib::textOr(f, 1), static_cast<int>(intOr(f, 2, SW_SHOWNORMAL))));
}

// ISEXERUNNING(cName): true when another holder already made the named mutex; ours stays open
// for the life of the process (the system closes it when the process ends).
Value fnIsExeRunning(Frame& f) {
    std::wstring name = wideFromAnsi(rt::lib::textOr(f, 1));
    HANDLE m = CreateMutexW(nullptr, TRUE, name.c_str());
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (existed && m) CloseHandle(m);
    return Value::logical(existed);
}

Value fnSleep(Frame& f) {
    Sleep(static_cast<DWORD>(intOr(f, 1, 0)));
    return Value();
}

Value fnFalse(Frame&) { return Value::logical(false); }
Value fnZero(Frame&) { return Value::integer(0); }

}  // namespace

void registerProcessFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ISWINNT", fnIsWinNt}, {"ISWIN95", fnIsWin95}, {"ISWIN64", fnFalse}, {"ISWOW64", fnIsWow64},
        {"GETVERSION", fnGetVersion}, {"GETWINDIR", fnGetWinDir}, {"GETMODULEFILENAME", fnGetModuleFileName},
        {"GETNUMTASKS", fnZero}, {"WINEXEC", fnWinExec}, {"ISEXERUNNING", fnIsExeRunning}, {"SLEEP", fnSleep},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
