// The windows the application's screens make outside the kit: a TDialog placed in text units
// (a script's dialog FROM ... TO ...), with the options of its New by name instead of by
// position (a TMdiChild's maker is in core/tmdichild.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/value.h"

namespace win {

// A dialog from top, left to bottom, right in text units (rows of 15.1 pixels, columns of 7.9;
// fractions allowed).
struct TextUnitDialogOptions {
    double top = 0, left = 0, bottom = 0, right = 0;
    std::string title = {};
    std::optional<int64_t> style = {};   // none: the class's
    rt::Value owner = {};                // oWnd
};
rt::Value makeTextUnitDialog(const TextUnitDialogOptions& options);

// SetControl: the control fills the window's client area (an MDI child's, a dialog's).
void setClientControl(const rt::Value& window, const rt::Value& control);

}  // namespace win
