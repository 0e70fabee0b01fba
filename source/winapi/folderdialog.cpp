// The folder browser (see folderdialog.h).
#include "source/winapi/folderdialog.h"

#include <ole2.h>

namespace win {

namespace {

// Runs inside SHBrowseForFolderW, so the FolderDialog that data points to is still alive.
int CALLBACK started(HWND h, UINT msg, LPARAM, LPARAM data) {
    if (msg != BFFM_INITIALIZED) return 0;
    const auto* d = reinterpret_cast<const FolderDialog*>(data);
    if (!d->windowTitle.empty()) SetWindowTextW(h, d->windowTitle.c_str());
    // TRUE says that the last argument is a path and not an item list.
    if (!d->start.empty()) SendMessageW(h, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(d->start.c_str()));
    return 0;
}

// Each successful OleInitialize, including one on a thread already initialised, needs its own
// OleUninitialize; a failed one must get none.
struct OleOnThread {
    bool started = SUCCEEDED(OleInitialize(nullptr));
    ~OleOnThread() {
        if (started) OleUninitialize();
    }
};

}  // namespace

std::wstring browseForFolder(const FolderDialog& d) {
    OleOnThread ole;
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW bi{};
    bi.hwndOwner = d.owner;
    bi.pidlRoot = d.root;
    bi.pszDisplayName = display;
    bi.lpszTitle = d.prompt.c_str();
    bi.ulFlags = d.flags;
    bi.lpfn = started;
    bi.lParam = reinterpret_cast<LPARAM>(&d);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&bi);
    wchar_t path[MAX_PATH] = {};
    // Cancelling gives a null list, and a chosen item outside the file system has no path; both
    // end as "".
    bool found = chosen && SHGetPathFromIDListW(chosen, path);
    CoTaskMemFree(chosen);
    return found ? path : L"";
}

}  // namespace win
