// The control classes the application's screens make and drive (TSay, TMeter, TActiveX,
// TComboBox, TFolder, TIcon), with the options of their New and ReDefine by name instead of by
// position.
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

// An ActiveX control of `progId` in `window`, 200 x 200 at its corner (setClientControl,
// core/windowmakers.h, makes it fill the window).
rt::Value makeActiveX(const rt::Value& window, const std::string& progId);
// The control's host window (hActiveX), nil when it has none.
rt::Value activeXHost(const rt::Value& control);
// Do: runs the control's automation method `method` with `args`.
rt::Value activeXDo(const rt::Value& control, const std::string& method, std::initializer_list<rt::Value> args = {});

// A combo box redefined on a dialog template's item.
struct ComboBoxRedefinition {
    int id = 0;
    rt::Value value = {};         // bSetGet: the chosen item (its place or text); given the new one
    std::vector<std::string> items = {};
    rt::Value dialog = {};
    rt::Value change = {};        // bChange: the choice changed
};
rt::Value redefineComboBox(const ComboBoxRedefinition& options);

// A folder redefined on a dialog template's item: its tabs' prompts and each page's dialog template.
struct FolderRedefinition {
    int id = 0;
    std::vector<std::string> prompts = {};
    std::vector<std::string> pages = {};   // resource names
    rt::Value dialog = {};
};
rt::Value redefineFolder(const FolderRedefinition& options);
// Its pages (aDialogs): a TDialog per tab, in order; nullptr when none.
const rt::ArrayData* folderPages(const rt::Value& folder);

// An icon of the resource library.
rt::Value iconFromResource(const std::string& name);

}  // namespace win
