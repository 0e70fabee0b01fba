// The process OS layer on Windows: CreateProcess without a console window, the module file
// name, a named mutex for the one-instance claim, and the system's own reports.
#ifdef _WIN32

#include <windows.h>

#include <cstdio>

#include "runtime/lib/codepage.h"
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

// The file a child's standard output and error go to: inheritable, so the child writes it.
HANDLE openOutput(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// How long a child ended by its Child's going is waited for at most.
constexpr DWORD kEndWaitMs = 10000;

}  // namespace

Child::Child(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options) {
    std::string command = quoted(program);
    for (const std::string& a : args) command += " " + quoted(a);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    HANDLE output = INVALID_HANDLE_VALUE;
    if (!options.outputFile.empty()) {
        output = openOutput(options.outputFile);
        if (output == INVALID_HANDLE_VALUE) return;
        si.dwFlags |= STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = si.hStdError = output;
    }
    PROCESS_INFORMATION pi{};
    const BOOL inherit = output != INVALID_HANDLE_VALUE;
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, inherit, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        handle_ = reinterpret_cast<uint64_t>(pi.hProcess);
    }
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
}

Child::~Child() {
    if (!started()) return;
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (!reaped_) {
        TerminateProcess(h, 1);
        WaitForSingleObject(h, kEndWaitMs);
    }
    CloseHandle(h);
}

ChildOutcome Child::wait(std::chrono::milliseconds limit) {
    if (!started() || reaped_) return outcome_;
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    reaped_ = true;
    if (WaitForSingleObject(h, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
        TerminateProcess(h, 1);
        WaitForSingleObject(h, kEndWaitMs);
        outcome_.status = ChildOutcome::Status::Ended;
        return outcome_;
    }
    DWORD code = 0;
    GetExitCodeProcess(h, &code);
    outcome_.status = ChildOutcome::Status::Exited;
    outcome_.exitCode = static_cast<int>(code);
    return outcome_;
}

// The command line goes through our code page; the new process's handles are closed at once.
int startCommand(std::string_view commandLine, int show) {
    std::wstring command;
    command.reserve(commandLine.size());
    // Every code page 1252 character lies in the basic plane: one UTF-16 unit each.
    for (unsigned char b : commandLine) command.push_back(static_cast<wchar_t>(codepage::ansiCodePoint(b)));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_BAD_FORMAT ? static_cast<int>(e) : 0;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return kCommandStarted;
}

void Child::detach() {
    if (started()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = 0;
}

bool Child::running() {
    return started() && !reaped_ && WaitForSingleObject(reinterpret_cast<HANDLE>(handle_), 0) == WAIT_TIMEOUT;
}

// Exit code 9, as a killed process shows on POSIX systems (signal 9).
void Child::end() {
    if (started() && !reaped_) TerminateProcess(reinterpret_cast<HANDLE>(handle_), 9);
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
