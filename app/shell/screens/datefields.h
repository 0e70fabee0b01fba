// Date fields that say why they refuse: a date that does not exist beeps and keeps the field
// (the library's rule), and the main window's message bar tells the operator how to write it,
// as soon as it is typed and again when a button would take it.
#pragma once

#include <string>

#include "app/shell/screens/getfields.h"
#include "runtime/lib/uitext.h"
#include "source/controls/controlfaces.h"
#include "source/core/controlface.h"
#include "source/kit/dialog.h"

namespace app::screens {

inline constexpr const char* kBadDateWhy = rt::uiText<u8"Fecha inválida: escríbala como dd-mm-aaaa.">;

// The field tells on the bar, after every key, when it holds a date that does not exist (its
// change block; it never keeps the focus itself).
inline void tellsBadDate(const win::kit::Control& field) {
    win::control::onChange(field.object(), rt::nativeBlock([](rt::Frame& f) {
        if (f.count() >= 3 && win::getHoldsBadDate(f.arg(3))) tellOnBar(kBadDateWhy);
        return rt::Value::logical(true);
    }));
}

// For a button that takes its click without the field's own check: true, having told why and
// given the field the focus back, when the field holds a date that does not exist.
inline bool refusedBadDate(const win::kit::Control& field) {
    if (!field || !win::getHoldsBadDate(field.object())) return false;
    tellOnBar(kBadDateWhy);
    field.focus();
    return true;
}

}  // namespace app::screens
