// CGETFILE, CGETDIR, CHOOSECOLOR and FINDTEXT: the system's file, folder, colour and find
// dialogs, owned by the active window.
//
// The find dialog is modeless and reads its record and text buffer for as long as it is open:
// both live in the core's state (corestate.h), beside the dialog's window, so there is one find
// dialog at a time and a second call brings the open one forward instead of rewriting what it
// reads.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/commondialogs.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/winapi/folderdialog.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr size_t kFilterChars = 398;
constexpr size_t kTextChars = 255;
constexpr size_t kSingleFileBuffer = 256;
constexpr size_t kMultiFileBuffer = 15384;
constexpr DWORD kFileFlags = 2060;       // hide read-only, keep the current folder, path must exist
constexpr DWORD kOpenFileFlags = 2056;   // keep the current folder, path must exist
constexpr UINT kFolderFlags = 83;        // file-system folders, an edit box, the resizable dialog
constexpr size_t kFindBuffer = 125;
constexpr int kCustomColours = 16;
constexpr COLORREF kWhite = 16777215, kGreyStep = 1052688;

// Leaves every message to the dialog.
UINT_PTR CALLBACK noHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

std::wstring wideText(const std::string& text, size_t chars) { return wideFromAnsi(text.substr(0, chars)); }

// "Description|mask|..." as the dialog's list of pairs: zero-separated, ended by two zeros.
std::wstring filterList(const std::string& filter) {
    std::wstring list = wideText(filter, kFilterChars);
    std::replace(list.begin(), list.end(), L'|', L'\0');
    return list.append(2, L'\0');
}

DWORD fileFlags(const FileChoice& c) {
    if (!c.flags) return kFileFlags;
    DWORD flags = *c.flags;
    if (flags == 0) flags = (c.save ? kFileFlags : kOpenFileFlags) | (c.longNames ? OFN_LONGNAMES : 0);
    // Several names come back separated by zeros only from the explorer-style dialog.
    if (flags & OFN_ALLOWMULTISELECT) flags |= OFN_EXPLORER;
    return flags;
}

// CGETFILE(cFilter, cTitle, nFilterIndex, cInitDir, lSave, lLongNames, nFlags, cFileName)
Value fnCGetFile(Frame& f) {
    if (f.count() == 0) return Value::string("");
    FileChoice c;
    c.filterOrName = rt::lib::textOr(f, 1);
    c.title = rt::lib::textOr(f, 2, c.title);
    c.filterIndex = rt::lib::intOr(f, 3, 0);
    c.folder = rt::lib::textOr(f, 4);
    c.save = rt::lib::boolOr(f, 5, false);
    c.longNames = rt::lib::boolOr(f, 6, false);
    if (f.arg(7).isNumber()) c.flags = static_cast<DWORD>(f.arg(7).asInt64());
    // A filter passed with all eight arguments starts from itself as the name.
    if (f.arg(8).isString()) c.fileName = f.arg(8).str();
    else if (f.count() >= 8) c.fileName = c.filterOrName;
    return Value::string(chooseFile(c));
}

// CGETDIR(cWinTitle, cStartDir, nRoot, cPrompt, nFlags)
Value fnCGetDir(Frame& f) {
    FolderChoice c;
    c.windowTitle = rt::lib::textOr(f, 1);
    c.start = rt::lib::textOr(f, 2);
    if (f.arg(3).isNumber()) c.root = static_cast<int>(f.arg(3).asInt64());
    c.prompt = rt::lib::textOr(f, 4);
    if (f.arg(5).isNumber()) c.flags = static_cast<UINT>(f.arg(5).asInt64());
    return Value::string(chooseFolder(c));
}

// CHOOSECOLOR(nColor, nFlags = 3): the chosen colour, nColor when cancelled.
Value fnChooseColor(Frame& f) {
    return Value::integer(chooseColor(static_cast<COLORREF>(rt::lib::intOr(f, 1, 0)),
                                      static_cast<DWORD>(rt::lib::intOr(f, 2, CC_RGBINIT | CC_FULLOPEN))));
}

// FINDTEXT(cFind, hWndOwner, nUnused, @nMsg): the find dialog's window; nMsg gets the number of
// the message it sends its owner.
Value fnFindText(Frame& f) {
    UINT message = 0;
    HWND h = openFindDialog(rt::lib::textOr(f, 1), toHwnd(f.arg(2)), &message);
    f.setRef(4, Value::integer(message));
    return handleValue(h);
}

}  // namespace

std::string chooseFile(const FileChoice& c) {
    const bool hasFilter = c.filterOrName.find('|') != std::string::npos;
    DWORD flags = fileFlags(c);
    bool multi = (flags & OFN_ALLOWMULTISELECT) != 0;
    std::wstring filter = hasFilter ? filterList(c.filterOrName) : std::wstring();
    std::wstring initial = c.fileName ? wideText(*c.fileName, kTextChars)
                           : hasFilter ? std::wstring()
                                       : wideText(c.filterOrName, kTextChars);
    std::wstring file(multi ? kMultiFileBuffer : kSingleFileBuffer, L'\0');
    std::copy(initial.begin(), initial.end(), file.begin());
    std::wstring title = wideText(c.title, kTextChars);
    std::wstring folder = wideText(c.folder, kTextChars);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = hasFilter ? filter.c_str() : nullptr;
    ofn.nFilterIndex = static_cast<DWORD>(c.filterIndex ? c.filterIndex : 1);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.Flags = flags;
    bool chosen = (c.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn)) != 0;
    if (ofn.nFilterIndex) coreState().fileFilterIndex = ofn.nFilterIndex;
    if (!chosen) return std::string();
    return multi ? ansiFromWide(file) : ansiFromWide(file.c_str());
}

std::string chooseFolder(const FolderChoice& c) {
    PIDLIST_ABSOLUTE root = nullptr;
    if (c.root) SHGetSpecialFolderLocation(nullptr, *c.root, &root);
    FolderDialog d;
    d.owner = GetActiveWindow();
    d.windowTitle = wideFromAnsi(c.windowTitle);
    d.prompt = wideFromAnsi(c.prompt);
    d.start = wideFromAnsi(c.start);
    d.root = root;
    d.flags = c.flags ? *c.flags : root ? 0 : kFolderFlags;
    std::wstring path = browseForFolder(d);
    CoTaskMemFree(root);
    return ansiFromWide(path);
}

COLORREF chooseColor(COLORREF start, DWORD flags) {
    COLORREF custom[kCustomColours];
    for (int n = 0; n < kCustomColours; ++n) custom[n] = kWhite - static_cast<COLORREF>(n) * kGreyStep;
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = GetActiveWindow();
    cc.rgbResult = start;
    cc.lpCustColors = custom;
    cc.Flags = flags | CC_ENABLEHOOK;
    cc.lpfnHook = noHook;
    return ChooseColorW(&cc) ? cc.rgbResult : start;
}

HWND openFindDialog(std::string_view findWhat, HWND owner, UINT* message) {
    CoreState& st = coreState();
    if (!st.findMessage) st.findMessage = RegisterWindowMessageW(FINDMSGSTRINGW);
    if (message) *message = st.findMessage;
    if (st.findDialog && IsWindow(st.findDialog)) {
        BringWindowToTop(st.findDialog);
        return st.findDialog;
    }
    std::wstring text = wideFromAnsi(findWhat);
    size_t size = std::min<size_t>(std::max(text.size() + 1, kFindBuffer), 0xFFFF);
    st.findBuffer.assign(size, L'\0');
    std::copy_n(text.begin(), std::min(text.size(), size - 1), st.findBuffer.begin());
    st.findRecord = FINDREPLACEW{};
    st.findRecord.lStructSize = sizeof st.findRecord;
    st.findRecord.hwndOwner = owner ? owner : GetActiveWindow();
    st.findRecord.lpstrFindWhat = st.findBuffer.data();
    st.findRecord.wFindWhatLen = static_cast<WORD>(size);
    st.findDialog = FindTextW(&st.findRecord);
    return st.findDialog;
}

void registerCommonDialogFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CGETFILE", fnCGetFile}, {"CGETDIR", fnCGetDir}, {"CHOOSECOLOR", fnChooseColor}, {"FINDTEXT", fnFindText},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
