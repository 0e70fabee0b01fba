// The control classes as the application's screens make them (TSay, TIcon, TGet, TComboBox,
// TFolder, TBitmap, TCursor, TCalendar), with the options of their New and ReDefine by name
// instead of by position, and typed calls for what a screen reads or sets on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace win {

// A label in a window: at row, col (pixels) with that size, its text given by the block.
struct SayOptions {
    double row = 0;
    int col = 0;
    rt::Value text = {};          // a block answering the text
    rt::Value window = {};
    rt::Value font = {};          // a TFont
    bool centred = false;
    std::optional<int64_t> textColour = {}, backColour = {};   // BGR; none: the window's
    int width = 0, height = 0;
    bool transparent = false;     // painted over its window's background
};
rt::Value makeSay(const SayOptions& options);

// An icon of the resource library.
rt::Value iconFromResource(const std::string& name);
// A cursor of the resource library (or the library's own, "HAND").
rt::Value cursorFromResource(const std::string& name);

// An edit field (TGet) in a window, placed in pixels.
struct GetOptions {
    int row = 0, col = 0, width = 0, height = 0;
    rt::Value value = {};                       // bSetGet: the variable it edits
    rt::Value window = {};
    std::optional<std::string> picture = {};
    rt::Value valid = {};                       // bValid: may the focus leave it
    rt::Value font = {};
    bool right = false;                         // right-aligned (numbers)
};
rt::Value makeGet(const GetOptions& options);

// An edit field over a dialog's item.
struct GetRedefinition {
    int id = 0;
    rt::Value value = {};   // bSetGet
    rt::Value dialog = {};
    std::optional<std::string> picture = {};
    bool readOnly = false;
};
rt::Value redefineGet(const GetRedefinition& options);
// Assign: the buffer being typed written to the field's variable.
void assignGet(const rt::Value& get);

// A combo box in a window, placed in pixels.
struct ComboBoxOptions {
    int row = 0, col = 0, width = 0, height = 0;   // height: with the list dropped
    rt::Value value = {};                          // bSetGet: the text chosen
    std::vector<std::string> items = {};
    rt::Value window = {};
    rt::Value change = {};                         // bChange: run on a new choice
};
rt::Value makeComboBox(const ComboBoxOptions& options);

// A combo box over a dialog's item.
struct ComboBoxRedefinition {
    int id = 0;
    rt::Value value = {};   // bSetGet
    std::vector<std::string> items = {};
    rt::Value dialog = {};
};
rt::Value redefineComboBox(const ComboBoxRedefinition& options);

// A folder of tabs over a dialog's item: a page (a dialog of the resource library) per tab.
struct FolderRedefinition {
    int id = 0;
    std::vector<std::string> prompts = {};   // the tabs' texts
    std::vector<std::string> pages = {};     // the pages' dialog templates
    rt::Value dialog = {};
    int option = 1;                          // the page shown first
    rt::Value change = {};                   // bChange(nOption): a page shown
};
rt::Value redefineFolder(const FolderRedefinition& options);
// The folder's page dialogs (aDialogs), the page shown (nOption, from 1), and whether the tab
// of page `page` (from 1) takes clicks, of the folder's `pageCount` (aEnable).
std::vector<rt::Value> folderPages(const rt::Value& folder);
int folderOption(const rt::Value& folder);
int folderPageCount(const rt::Value& folder);
void enableFolderPage(const rt::Value& folder, int page, bool on);

// A picture control in a window, placed in pixels.
struct BitmapOptions {
    int row = 0, col = 0, width = 0, height = 0;
    std::string resource = {};   // a bitmap of the resource library
    rt::Value file = {};         // or a bitmap file
    bool border = true;
    rt::Value window = {};
    rt::Value action = {}, rightAction = {};   // bLClicked, bRClicked
    rt::Value cursor = {};
};
rt::Value makeBitmap(const BitmapOptions& options);

// A picture control over a dialog's item.
struct BitmapRedefinition {
    int id = 0;
    std::optional<std::string> file = {};   // a bitmap file; none: empty
    rt::Value dialog = {};
    bool stretch = false;                   // the picture stretched to the item
};
rt::Value redefineBitmap(const BitmapRedefinition& options);
// LoadBMP: the picture of that bitmap file shown instead.
void loadBitmapFile(const rt::Value& bitmap, const std::string& file);

// A month calendar in a window, placed in pixels; colours are BGR.
struct CalendarOptions {
    int row = 0, col = 0, width = 0, height = 0;
    rt::Value window = {};
    rt::Value date = {};
    int64_t textColour = 0, paneColour = 0;
    int64_t selectedText = 0, selectedPane = 0;
    rt::Value action = {};               // run when a day is chosen
    bool border = false, bold = false, mondayFirst = false, gridLines = false;
    bool header = false;
    int64_t headerPane = 0, headerText = 0;
};
rt::Value makeCalendar(const CalendarOptions& options);

}  // namespace win
