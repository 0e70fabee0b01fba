// The help as the operator opens it: the program folder holds DarOziDi.chm, and HELPINDEX starts
// the system's help viewer "HH.EXE" with "ms-its:" and the file on its command line.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "app/demo/demo.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/winapi/wintext.h"
#include "tests/gui/demoscreens.h"

namespace helpfile_test {

using namespace guitest;
using rt::Value;

// The ids of the running processes of that executable name.
std::set<DWORD> processesNamed(const std::wstring& exe) {
    std::set<DWORD> ids;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (BOOL more = Process32FirstW(snap, &e); more; more = Process32NextW(snap, &e))
        if (_wcsicmp(e.szExeFile, exe.c_str()) == 0) ids.insert(e.th32ProcessID);
    CloseHandle(snap);
    return ids;
}

// A process handle that closes itself.
struct ProcessHandle {
    explicit ProcessHandle(DWORD id) : h(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE, id)) {}
    ~ProcessHandle() {
        if (h) CloseHandle(h);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    HANDLE h;
};

// The command line of another process, read from its process parameters.
std::string commandLineOf(HANDLE process) {
    using Query = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return {};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr))
        return {};
    std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process, parameters.CommandLine.Buffer, line.data(), parameters.CommandLine.Length, nullptr)) return {};
    return win::ansiFromWide(line);
}

class HelpFile : public DemoScreensTest {};

TEST_F(HelpFile, TheProgramFolderHoldsTheHelpAndHelpIndexStartsTheViewerWithIt) {
    ASSERT_TRUE(std::filesystem::exists(folder_ / app::demo::kHelpFile));
    EXPECT_GT(std::filesystem::file_size(folder_ / app::demo::kHelpFile), 4096u);
    const std::set<DWORD> before = processesNamed(L"hh.exe");
    demoCall("HELPINDEX", {Value::string(app::demo::kHelpFile), Value::string("HTMLHelp")});
    DWORD started = 0;
    for (int tries = 0; tries < 200 && !started; ++tries) {
        for (DWORD id : processesNamed(L"hh.exe"))
            if (!before.count(id)) started = id;
        if (!started) Sleep(50);
    }
    ASSERT_NE(started, 0u) << "HH.EXE did not start";
    ProcessHandle viewer(started);
    ASSERT_NE(viewer.h, nullptr);
    const std::string line = commandLineOf(viewer.h);
    EXPECT_NE(line.find("ms-its:DarOziDi.chm"), std::string::npos) << line;
    std::string upper = line;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(upper.find("HH.EXE"), std::string::npos) << line;
    // The viewer reads the file from the program folder, its current folder too: its window
    // takes the title the help file gives.
    HWND shown = nullptr;
    for (int tries = 0; tries < 200 && !shown; ++tries) {
        shown = FindWindowW(nullptr, L"Ayuda Kestrune");
        if (!shown) Sleep(50);
    }
    EXPECT_NE(shown, nullptr) << "no help window titled as the help file";
    if (shown) {
        saveShown(shown, (std::filesystem::temp_directory_path() / "ayuda.bmp").string());
    }
    TerminateProcess(viewer.h, 0);
    WaitForSingleObject(viewer.h, 5000);
}

}  // namespace helpfile_test
