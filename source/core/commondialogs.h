// The system's file, folder, colour and find dialogs, owned by the active window: the typed face
// of CGETFILE, CGETDIR, CHOOSECOLOR and FINDTEXT (commondialogs.cpp), which share these bodies.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win {

// What the open or save dialog starts with (CGETFILE's arguments).
struct FileChoice {
    std::string filterOrName = {};             // "Description|mask|..." pairs, or a name to start from
    std::string title = "Select the file";
    int64_t filterIndex = 0;                   // 0: the first pair
    std::string folder = {};                   // "": the current folder
    bool save = false;                         // the save dialog instead of the open one
    bool longNames = false;                    // long names, with flags 0 only
    std::optional<DWORD> flags = {};           // none: hide read-only, keep the folder, path must exist
    std::optional<std::string> fileName = {};  // none: filterOrName when it is no filter, else empty
};
// The chosen file ("" when cancelled); with OFN_ALLOWMULTISELECT the folder and the names,
// separated by zeros. The filter pair the user left is kept for the next dialog.
std::string chooseFile(const FileChoice& choice);

// What the folder dialog starts with (CGETDIR's arguments).
struct FolderChoice {
    std::string windowTitle = {};
    std::string start = {};                    // the folder selected at the start
    std::optional<int> root = {};              // a special folder (CSIDL_...) as the tree's root
    std::string prompt = {};                   // the text above the tree
    std::optional<UINT> flags = {};            // none: file-system folders, an edit box, resizable
                                               // (0 under a root)
};
// The chosen folder, "" when cancelled.
std::string chooseFolder(const FolderChoice& choice);

// The colour dialog from `start`: the chosen colour, `start` when cancelled.
COLORREF chooseColor(COLORREF start, DWORD flags = CC_RGBINIT | CC_FULLOPEN);

// The modeless find dialog owned by `owner` (the active window when null) with `text` to find;
// an open one is brought forward instead. `message` gets the number of the message it sends its
// owner.
HWND openFindDialog(std::string_view text, HWND owner, UINT* message = nullptr);

}  // namespace win
