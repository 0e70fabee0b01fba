// Host (POSIX) programs run from a test under wine: drive Z: is the host's root, and wine starts
// a host program without a handle to wait on, so what it makes is awaited as a file.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/file_wait.h"

namespace guitest {

// The path on the host of a file under drive Z:; empty for any other drive.
inline std::string hostPath(const std::filesystem::path& p) {
    std::string s = std::filesystem::absolute(p).string();
    if (s.size() < 2 || (s[0] != 'Z' && s[0] != 'z') || s[1] != ':') return std::string();
    s.erase(0, 2);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Starts `command` (no double quotes in it) under the host's /bin/sh; false when it cannot start.
inline bool startHostShell(const std::string& command) {
    if (command.find('"') != std::string::npos || GetFileAttributesW(L"Z:\\bin\\sh") == INVALID_FILE_ATTRIBUTES) return false;
    const std::string line = "Z:\\bin\\sh -c \"" + command + "\"";
    std::wstring wide(line.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, line.c_str(), -1, wide.data(), static_cast<int>(wide.size()))));
    if (wide.empty()) return false;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
    return true;
}

// What the host program `program` writes to its standard output for `args` (already quoted for
// the shell), caught in `output` (renamed into place when complete); false when the program is
// missing, wrote nothing, or did not finish within `limit`.
inline bool hostProgramOutput(const std::string& program, const std::string& args, const std::filesystem::path& output,
                              std::chrono::milliseconds limit, std::string& out) {
    const std::string host = hostPath(output);
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    const std::string part = "'" + host + ".part'";
    if (host.empty() || !startHostShell("if command -v " + program + " >/dev/null 2>&1; then " + program + " " + args + " > " +
                                        part + " 2>/dev/null; else : > " + part + "; fi; mv " + part + " '" + host + "'"))
        return false;
    if (!testsupport::waitForFile(output, limit)) return false;
    std::ifstream in(output, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace guitest
