// The process OS layer on Windows: CreateProcess without a console window, the module file
// name, a named mutex for the one-instance claim, and the system's own reports.
#ifdef _WIN32

#include <windows.h>

#include <cstdio>

#include "runtime/lib/process.h"

namespace rt::process {

namespace {

// One argument of a command line as the C run-time splits it again: quoted when it holds a
// blank, a tab or a quote, the backslashes before a quote doubled.
std::string quoted(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        out.push_back(c);
    }
    out.append(slashes * 2, '\\');
    out.push_back('"');
    return out;
}

struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h) CloseHandle(h);
    }
};

}  // namespace

ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::milliseconds limit) {
    ChildOutcome out;
    std::string command = quoted(program);
    for (const std::string& a : args) command += " " + quoted(a);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return out;
    Handle process{pi.hProcess}, thread{pi.hThread};
    DWORD waited = WaitForSingleObject(process.h, static_cast<DWORD>(limit.count()));
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(process.h, 1);
        WaitForSingleObject(process.h, INFINITE);
        out.status = ChildOutcome::Status::Ended;
        return out;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.h, &code);
    out.status = ChildOutcome::Status::Exited;
    out.exitCode = static_cast<int>(code);
    return out;
}

std::string executablePath() {
    // The wide name, so a long path is not cut; given back in the ANSI code page.
    std::vector<wchar_t> wide(32768);
    DWORD n = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
    if (n == 0 || n >= wide.size()) return {};
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(n), out.data(), bytes, nullptr, nullptr);
    return out;
}

bool claimInstance(const std::string& name) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
    bool another = GetLastError() == ERROR_ALREADY_EXISTS;
    // Owned and released at once; the handle stays open until the process ends.
    if (mutex) ReleaseMutex(mutex);
    return !another;
}

MachineFacts machineFacts() {
    MachineFacts s;
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    s.cpu = "arquitectura " + std::to_string(si.wProcessorArchitecture) + ", " +
            std::to_string(si.dwNumberOfProcessors) + " procesadores";
    MEMORYSTATUSEX ms{};
    ms.dwLength = sizeof ms;
    if (GlobalMemoryStatusEx(&ms)) s.memoryBytes = static_cast<int64_t>(ms.ullTotalPhys);
    DWORD v = GetVersion();
    s.version = std::to_string(LOBYTE(LOWORD(v))) + "." + std::to_string(HIBYTE(LOWORD(v))) + " " +
                std::to_string(HIWORD(v)) + " 0";
    return s;
}

int openFileLimit() { return _getmaxstdio(); }

std::string bootFolder() {
    char buf[MAX_PATH + 1] = {};
    DWORD size = sizeof buf;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "BootDir",
                     RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return std::string();
    return std::string(buf);
}

}  // namespace rt::process

#endif
