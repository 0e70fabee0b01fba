// rundlg32 MODE: shows one dialog for the program that started it and hands the answer back
// through "rundlg32.ini" in the Windows folder. MODE 1 is the open-file dialog (section
// "GetOpenFileName"), 2 the save-file dialog ("GetSaveFileName"), 3 the folder dialog
// ("GetDirectory"). The section holds the dialog's settings as the caller wrote them and
// "working" = "1"; the answer keys are written first ("" when cancelled) and "working" is
// cleared last, so the caller that sees it cleared reads a complete answer.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "source/winapi/folderdialog.h"

namespace {

constexpr DWORD kDefaultFileFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
constexpr UINT kFolderFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
constexpr size_t kSingleFileBuffer = 260;
constexpr size_t kMultiFileBuffer = 32768;
constexpr DWORD kValueChars = 32768;

class Ini {
public:
    explicit Ini(const wchar_t* section) : section_(section) {
        wchar_t folder[MAX_PATH] = {};
        GetWindowsDirectoryW(folder, MAX_PATH);
        path_ = std::wstring(folder) + L"\\rundlg32.ini";
    }
    std::wstring read(const wchar_t* key) const {
        std::wstring value(kValueChars, L'\0');
        DWORD n = GetPrivateProfileStringW(section_, key, L"", value.data(), kValueChars, path_.c_str());
        value.resize(n);
        return value;
    }
    void write(const wchar_t* key, const std::wstring& value) const {
        WritePrivateProfileStringW(section_, key, value.c_str(), path_.c_str());
    }
    unsigned long long number(const wchar_t* key, unsigned long long fallback) const {
        std::wstring v = read(key);
        return v.empty() ? fallback : std::wcstoull(v.c_str(), nullptr, 10);
    }
    HWND owner() const {
        HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(number(L"hwndOwner", 0)));
        return IsWindow(h) ? h : nullptr;
    }
    void finish() const { write(L"working", L"0"); }

private:
    const wchar_t* section_;
    std::wstring path_;
};

// "Description|mask|..." as the dialog's zero-separated list ended by two zeros.
std::wstring filterList(std::wstring filter) {
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    return filter.append(2, L'\0');
}

// The names of a multiple selection, zero-separated in the buffer, joined by "|".
std::wstring joinedNames(const std::wstring& buffer) {
    std::wstring out;
    for (const wchar_t* p = buffer.c_str(); *p; p += std::wcslen(p) + 1) {
        if (!out.empty()) out += L'|';
        out += p;
    }
    return out;
}

void fileDialog(bool save) {
    Ini ini(save ? L"GetSaveFileName" : L"GetOpenFileName");
    std::wstring filter = ini.read(L"lpstrFilter"), list = filterList(filter);
    std::wstring title = ini.read(L"lpstrTitle"), folder = ini.read(L"lpstrInitialDir");
    DWORD flags = static_cast<DWORD>(ini.number(L"Flags", kDefaultFileFlags));
    bool multi = (flags & OFN_ALLOWMULTISELECT) != 0;
    if (multi) flags |= OFN_EXPLORER;
    std::wstring file(multi ? kMultiFileBuffer : kSingleFileBuffer, L'\0');
    std::wstring preset = ini.read(L"lpstrFile").substr(0, file.size() - 1);
    std::copy(preset.begin(), preset.end(), file.begin());

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ini.owner();
    ofn.lpstrFilter = filter.empty() ? nullptr : list.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(ini.number(L"nFilterIndex", 1));
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.Flags = flags;
    bool chosen = (save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn)) != 0;
    ini.write(L"lpstrFile", !chosen ? std::wstring() : multi ? joinedNames(file) : std::wstring(file.c_str()));
    ini.write(L"nFilterIndex", std::to_wstring(ofn.nFilterIndex));
    ini.finish();
}

void folderDialog() {
    Ini ini(L"GetDirectory");
    win::FolderDialog d;
    d.owner = ini.owner();
    d.prompt = ini.read(L"lpstrTitle");
    d.start = ini.read(L"lpstrDirectory");
    d.flags = kFolderFlags;
    ini.write(L"lpstrDirectory", win::browseForFolder(d));
    ini.finish();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int mode = argv && argc > 1 ? _wtoi(argv[1]) : 0;
    LocalFree(argv);
    switch (mode) {
        case 1: fileDialog(false); break;
        case 2: fileDialog(true); break;
        case 3: folderDialog(); break;
        default: return 1;
    }
    return 0;
}
