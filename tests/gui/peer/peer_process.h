// Starts the test peer (gui_peer.exe, beside the test program) as a second process; the
// process is ended, if still running, when the object goes.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace guitest {

class PeerProcess {
public:
    explicit PeerProcess(const std::wstring& arguments) {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring program = self;
        program = program.substr(0, program.find_last_of(L'\\') + 1) + L"gui_peer.exe";
        std::wstring command = L"\"" + program + L"\" " + arguments;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            process_ = pi.hProcess;
        }
    }
    ~PeerProcess() {
        if (!process_) return;
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 5000);
        CloseHandle(process_);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    // Waits (at most limitMs) for the process to end; its exit code, or -1 when still running.
    long finish(DWORD limitMs) const {
        DWORD code = 0;
        if (!process_ || WaitForSingleObject(process_, limitMs) != WAIT_OBJECT_0 || !GetExitCodeProcess(process_, &code))
            return -1;
        return static_cast<long>(code);
    }

private:
    HANDLE process_ = nullptr;
};

// The peer's DDE server window, once it is there (at most limitMs); null otherwise.
inline HWND waitForPeerWindow(const wchar_t* mode, DWORD limitMs = 10000) {
    for (ULONGLONG end = GetTickCount64() + limitMs; GetTickCount64() < end; Sleep(20))
        if (HWND h = FindWindowW(L"NominaDdePeer", mode)) return h;
    return nullptr;
}

// What the peer wrote to a file, as bytes.
inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace guitest
