// The system's folder browser, for the folder functions and the dialog helper program.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace win {

struct FolderDialog {
    HWND owner = nullptr;
    std::wstring windowTitle;   // the dialog's caption once it starts ("" keeps the system's)
    std::wstring prompt;        // the text above the tree
    std::wstring start;         // the folder selected when it starts ("" none)
    PCIDLIST_ABSOLUTE root = nullptr;
    UINT flags = 0;
};

// The chosen folder's path, "" when cancelled. OLE is started on the thread for the call (the
// resizable dialog needs it).
std::wstring browseForFolder(const FolderDialog& d);

}  // namespace win
