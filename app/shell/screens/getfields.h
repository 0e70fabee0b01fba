// The screens' fields as the library's edit field TGet: each edits a value the screen keeps,
// under its picture (dates under "99-99-9999", amounts with their separators), so typing
// overwrites, masks and upper-cases as the field's picture says instead of the screen parsing
// free text afterwards.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/calendar.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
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

// A whole date typed that is not in the calendar (31-02-2026): all its digits given, yet no day.
inline bool isImpossibleDate(const std::string& shown) {
    size_t digits = 0;
    for (char c : shown) digits += c >= '0' && c <= '9';
    return digits == 8 && payDateFromText(rt::lib::trimmed(shown)) <= 0;
}

// A date field under the date picture editing *value (a date). A date typed that is not in
// the calendar keeps the focus in the field, as every date field does, and the message bar
// says why as soon as its last position is typed or the field is left by Tab or Enter (not
// while a filled date is being typed over: "35-01-2024" on the way from 15 to 31 January).
inline win::kit::Control dateField(win::kit::Dialog& d, int id, rt::Value* value, bool readOnly = false) {
    auto before = std::make_shared<std::string>();   // the text after the key before
    rt::Value sayWhy = rt::nativeBlock([before](rt::Frame& f) {
        const rt::Value& field = f.arg(3);
        if (!field.isObject()) return rt::Value::logical(true);
        std::string shown = win::kit::Control(field).text();
        int64_t key = f.arg(1).asInt64();
        // The last position was typed when only it changed, or when nothing changed and the key
        // is the digit already there (a year typed over with the same year).
        bool sameFirst = shown.size() == before->size() && shown.size() >= 10 && shown.compare(0, 9, *before, 0, 9) == 0;
        bool lastTyped = sameFirst && (shown[9] != (*before)[9] || key == static_cast<unsigned char>(shown[9]));
        *before = shown;
        if ((lastTyped || key == VK_TAB || key == VK_RETURN) && isImpossibleDate(shown))
            tellOnBar(rt::uiText<u8"Fecha inválida: el "> + rt::lib::trimmed(shown) + " no existe en el calendario.");
        return rt::Value::logical(true);   // the key goes on as typed
    });
    return d.adopt(win::redefineGet({.id = id,
                                     .value = rt::nativeBlock([value](rt::Frame& f) {
                                         if (f.count() >= 1) *value = f.arg(1);
                                         return *value;
                                     }),
                                     .dialog = d.object(),
                                     .picture = std::string(kDatePicture),
                                     .readOnly = readOnly,
                                     .change = sayWhy}));
}

// The day a date field's value holds; 0 for the empty date.
inline int64_t dayOf(const rt::Value& v) { return v.isDate() ? v.julian() : 0; }

}  // namespace app::screens
