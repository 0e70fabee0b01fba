// CGETFILE32, CGETDIR32 and NGETFILTER32: the file and folder dialogs shown by the helper
// program "rundlg32" beside this one, their arguments and answers passed through the INI file
// "rundlg32.ini" in the Windows folder.
//
// The exchange: the section's keys are written with "working" = "1" before the helper starts
// (so the wait cannot miss a helper that finishes first); the helper shows the dialog, writes
// its answer keys and clears "working". The wait serves the message loop and ends when
// "working" is cleared or the helper's process ends; a helper that ended without clearing it
// (killed, failed) answers "". When the INI cannot be written or the helper cannot be started,
// the dialog is shown here instead (CGETFILE, CGETDIR).
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/messagewait.h"
#include "source/core/corestate.h"
#include "source/core/commondialogs.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr DWORD kIniPollMs = 100;
// How long the helper may take to end once it has answered: its last writes must land before
// the INI is erased, or they make the file again.
constexpr DWORD kHelperEndMs = 3000;
constexpr DWORD kIniValueChars = 32768;

using Keys = std::vector<std::pair<std::string, std::string>>;

class HelperIni {
public:
    explicit HelperIni(std::string section) : section_(wideFromAnsi(section)) {
        wchar_t folder[MAX_PATH] = {};
        GetWindowsDirectoryW(folder, MAX_PATH);
        path_ = std::wstring(folder) + L"\\rundlg32.ini";
    }
    void erase() const { DeleteFileW(path_.c_str()); }
    bool write(const std::string& key, const std::string& value) const {
        return WritePrivateProfileStringW(section_.c_str(), wideFromAnsi(key).c_str(), wideFromAnsi(value).c_str(),
                                          path_.c_str()) != 0;
    }
    std::string read(const std::string& key) const {
        std::wstring value(kIniValueChars, L'\0');
        DWORD n = GetPrivateProfileStringW(section_.c_str(), wideFromAnsi(key).c_str(), L"", value.data(), kIniValueChars,
                                           path_.c_str());
        value.resize(n);
        return ansiFromWide(value);
    }

private:
    std::wstring section_, path_;
};

// Shows the wait cursor while it lives.
struct WaitCursor {
    HCURSOR kept = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ~WaitCursor() { SetCursor(kept); }
};

bool writeKeys(const HelperIni& ini, const Keys& keys) {
    WaitCursor busy;
    ini.erase();
    for (const auto& [key, value] : keys)
        if (!ini.write(key, value)) return false;
    return ini.write("working", "1");
}

// Runs the helper in `mode` over the keys written; the INI's answer, or nothing when the helper
// could not be used.
std::optional<HelperIni> runHelper(const std::string& section, const Keys& keys, int mode) {
    HelperIni ini(section);
    HWND owner = GetActiveWindow();
    Keys all = keys;
    all.emplace_back("hwndOwner", std::to_string(reinterpret_cast<uintptr_t>(owner)));
    if (!writeKeys(ini, all)) {
        ini.erase();
        return std::nullopt;
    }
    std::wstring command = wideFromAnsi(coreState().fileDialogHelper + " " + std::to_string(mode));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ini.erase();
        return std::nullopt;
    }
    CloseHandle(pi.hThread);
    bool ownerEnabled = owner && IsWindowEnabled(owner);
    serveMessagesUntil([&] { return ini.read("working") != "1"; }, INFINITE, pi.hProcess, kIniPollMs);
    WaitForSingleObject(pi.hProcess, kHelperEndMs);
    CloseHandle(pi.hProcess);
    // A dialog that ended with its process leaves its owner disabled.
    if (ownerEnabled && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
    return ini;
}

// The answer key when the helper cleared "working", else "".
std::string answerOf(const HelperIni& ini, const std::string& key) {
    return ini.read("working") == "1" ? std::string() : ini.read(key);
}

std::string withoutBlanksAroundBars(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            size_t next = text.find_first_not_of(' ', i);
            if ((!out.empty() && out.back() == '|') || (next != std::string::npos && text[next] == '|')) continue;
        }
        out += text[i];
    }
    return out;
}

std::string numberText(const Value& v) { return std::to_string(v.asInt64()); }

// CGETFILE32(cFilterOrFile, cTitle, nFilterIndex, cInitDir, lSave = false, nFlags, cIniFile)
Value fnCGetFile32(Frame& f) {
    std::string first = rt::lib::textOr(f, 1);
    bool save = rt::lib::boolOr(f, 5, false);
    Keys keys;
    if (first.find('|') != std::string::npos) keys.emplace_back("lpstrFilter", withoutBlanksAroundBars(first));
    else keys.emplace_back("lpstrFile", first);
    if (f.arg(7).isString()) keys.emplace_back("lpstrIniFile", f.arg(7).str());
    if (f.arg(2).isString()) keys.emplace_back("lpstrTitle", f.arg(2).str());
    if (f.arg(3).isNumber()) keys.emplace_back("nFilterIndex", numberText(f.arg(3)));
    if (f.arg(4).isString()) keys.emplace_back("lpstrInitialDir", f.arg(4).str());
    if (f.arg(6).isNumber()) keys.emplace_back("Flags", numberText(f.arg(6)));
    std::optional<HelperIni> ini = runHelper(save ? "GetSaveFileName" : "GetOpenFileName", keys, save ? 2 : 1);
    if (!ini) {
        FileChoice c{.filterOrName = first, .filterIndex = rt::lib::intOr(f, 3, 0), .folder = rt::lib::textOr(f, 4), .save = save};
        c.title = rt::lib::textOr(f, 2, c.title);
        if (f.arg(6).isNumber()) c.flags = static_cast<DWORD>(f.arg(6).asInt64());
        return Value::string(chooseFile(c));
    }
    std::string file = answerOf(*ini, "lpstrFile");
    std::string index = answerOf(*ini, "nFilterIndex");
    if (!index.empty()) coreState().fileFilterIndex = std::atoll(index.c_str());
    ini->erase();
    // Several names come as the common dialog gives them: separated by zeros.
    if (f.arg(6).isNumber() && (f.arg(6).asInt64() & OFN_ALLOWMULTISELECT))
        for (char& c : file)
            if (c == '|') c = '\0';
    return Value::string(file);
}

// CGETDIR32(cTitle, cDir)
Value fnCGetDir32(Frame& f) {
    Keys keys;
    if (f.arg(1).isString()) keys.emplace_back("lpstrTitle", f.arg(1).str());
    if (f.arg(2).isString()) keys.emplace_back("lpstrDirectory", f.arg(2).str());
    std::optional<HelperIni> ini = runHelper("GetDirectory", keys, 3);
    if (!ini) return Value::string(chooseFolder({.windowTitle = rt::lib::textOr(f, 1)}));
    std::string folder = answerOf(*ini, "lpstrDirectory");
    ini->erase();
    return Value::string(folder);
}

Value fnNGetFilter32(Frame&) { return Value::integer(coreState().fileFilterIndex); }

}  // namespace

void registerHelperDialogFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CGETFILE32", fnCGetFile32}, {"CGETDIR32", fnCGetDir32}, {"NGETFILTER32", fnNGetFilter32},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
