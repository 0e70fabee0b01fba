// The screens' fields as the library's edit field TGet: each edits a value the screen keeps,
// under its picture (dates under "99-99-9999", amounts with their separators), so typing
// overwrites, masks and upper-cases as the field's picture says instead of the screen parsing
// free text afterwards.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "runtime/value.h"
#include "source/controls/controlfaces.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"

namespace app::screens {

inline constexpr const char* kDatePicture = "99-99-9999";

// A TGet over the dialog's item `id` editing *value (which outlives the dialog's run), adopted
// by the dialog.
inline win::kit::Control getField(win::kit::Dialog& d, int id, rt::Value* value, const char* picture = nullptr,
                                  bool readOnly = false) {
    return d.adopt(win::redefineGet({.id = id,
                                     .value = rt::nativeBlock([value](rt::Frame& f) {
                                         if (f.count() >= 1) *value = f.arg(1);
                                         return *value;
                                     }),
                                     .dialog = d.object(),
                                     .picture = picture ? std::optional<std::string>(picture) : std::nullopt,
                                     .readOnly = readOnly}));
}

// The field being typed in gives its buffer to its value (a field left has already).
inline void assignAll(std::initializer_list<const win::kit::Control*> fields) {
    for (const win::kit::Control* f : fields)
        if (f && *f) win::assignGet(f->object());
}

// A text value of the field's width: the edit buffer is as wide as its text.
inline rt::Value paddedText(const std::string& text, size_t width) {
    return rt::Value::string(text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' '));
}

// Why a field refused, on the main window's message bar.
inline void tellOnBar(const std::string& why) { win::window::showMessage(pub::OWIN.get(), why); }

}  // namespace app::screens
