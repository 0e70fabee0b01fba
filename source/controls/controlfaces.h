// The control classes as the application's screens make and drive them (TSay, TMeter, TActiveX,
// TIcon, TCursor, TGet, TComboBox, TFolder, TBitmap, TCalendar), with the options of their New
// and ReDefine by name instead of by position, and typed calls for what a screen reads or sets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace win {

// A label in a window: at row, col with that size, its text given by the block.
struct SayOptions {
    double row = 0, col = 0;      // pixels, or text rows and columns when not `pixels`
    rt::Value text = {};          // a block answering the text
    rt::Value window = {};
    rt::Value font = {};          // a TFont
    bool centred = false;
    std::optional<int64_t> textColour = {}, backColour = {};   // BGR; none: the window's
    int width = 0, height = 0;    // pixels
    bool pixels = true;
    bool transparent = false;     // painted over its window's background
};
rt::Value makeSay(const SayOptions& options);

// A progress meter in a window: at row, col with that size, showing value / total.
struct MeterOptions {
    double row = 0, col = 0;      // pixels, or text rows and columns when not `pixels`
    rt::Value value = {};         // bSetGet; nil: a value of the meter's own, which its Set moves
    int64_t total = 0;
    rt::Value window = {};
    int width = 0, height = 0;    // pixels
    bool updated = false;         // lUpdate: redrawn as its dialog updates
    bool pixels = false;
    bool noPercentage = false;
    std::optional<int64_t> paneColour = {}, barColour = {};   // BGR; none: the class's
};
rt::Value makeMeter(const MeterOptions& options);

// The application's thin gradient meter (TVMeter) at row, col in pixels with that size: its
// gradient from `barColour1` to `barColour2` (mirrored), no percentage unless asked.
struct GradientMeterOptions {
    int row = 0, col = 0, width = 0, height = 0;
    int64_t total = 10;
    rt::Value window = {};
    bool noPercentage = true;
    int64_t barColour1 = 0x800000, barColour2 = 0xFFFF00;   // BGR
};
rt::Value makeGradientMeter(const GradientMeterOptions& options);

// An ActiveX control of `progId` in `window`, 200 x 200 at its corner (setClientControl,
// core/windowmakers.h, makes it fill the window).
rt::Value makeActiveX(const rt::Value& window, const std::string& progId);
// The control's host window (hActiveX), nil when it has none.
rt::Value activeXHost(const rt::Value& control);
// Do: runs the control's automation method `method` with `args`.
rt::Value activeXDo(const rt::Value& control, const std::string& method, std::initializer_list<rt::Value> args = {});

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
    rt::Value change = {};  // bChange: run with (key, flags, field) after each accepted key
};
rt::Value redefineGet(const GetRedefinition& options);
// Assign: the buffer being typed written to the field's variable.
void assignGet(const rt::Value& get);
// SetPos: the field's caret (and its get object's cursor, when focused) at the 1-based position.
void getCaretTo(const rt::Value& get, int64_t position);
// Whether the field is being edited with a date that does not exist (its get object's BadDate).
bool getHoldsBadDate(const rt::Value& get);
// The field edits under another picture from now on (a value of another type put in its
// variable first): its picture and its get object's, the buffer rebuilt and shown.
void setGetPicture(const rt::Value& get, const std::string& picture);

// A multi-line edit field (TMultiGet) over a dialog's item, editing a text.
struct MultiGetRedefinition {
    int id = 0;
    rt::Value value = {};   // bSetGet: the text, given the new one when the field is left
    rt::Value dialog = {};
};
rt::Value redefineMultiGet(const MultiGetRedefinition& options);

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
    rt::Value value = {};    // bSetGet: the chosen item (its place or text); given the new one
    std::vector<std::string> items = {};
    rt::Value dialog = {};
    rt::Value change = {};   // bChange: the choice changed
};
rt::Value redefineComboBox(const ComboBoxRedefinition& options);

// A folder of tabs over a dialog's item: a page (a dialog of the resource library) per tab.
struct FolderRedefinition {
    int id = 0;
    std::vector<std::string> prompts = {};   // the tabs' texts
    std::vector<std::string> pages = {};     // the pages' dialog templates
    rt::Value dialog = {};
    std::optional<int> option = {};          // the page shown first; none: the first
    rt::Value change = {};                   // bChange(nOption): a page shown
};
rt::Value redefineFolder(const FolderRedefinition& options);
// The folder's page dialogs (aDialogs, a TDialog per tab; nullptr when none), the page shown
// (nOption, from 1), and whether the tab of page `page` (from 1) takes clicks, of the folder's
// `pageCount` (aEnable).
const rt::ArrayData* folderPages(const rt::Value& folder);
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
