// Date fields that say why they refuse: a date that does not exist beeps, keeps the focus and
// goes back to the field's date (the library's rule), and the main window's message bar tells
// the operator how to write it: as soon as it is typed, while the field has the focus again
// (the field's own message), and when a button would take it.
#pragma once

#include <string>

#include "app/shell/screens/getfields.h"
#include "runtime/lib/uitext.h"
#include "source/controls/controlfaces.h"
#include "source/core/controlface.h"
#include "source/kit/dialog.h"

namespace app::screens {

inline constexpr const char* kBadDateWhy = rt::uiText<u8"Fecha inválida: escríbala como dd-mm-aaaa.">;

// After every key (its change block, which never keeps the focus itself) the field tells on the
// bar when it holds a date that does not exist, and keeps that as its message until a good one.
inline void tellsBadDate(const win::kit::Control& field) {
    win::control::onChange(field.object(), rt::nativeBlock([](rt::Frame& f) {
        if (f.count() < 3) return rt::Value::logical(true);
        const bool bad = win::getHoldsBadDate(f.arg(3));
        win::control::setMessage(f.arg(3), bad ? kBadDateWhy : "");
        if (bad) tellOnBar(kBadDateWhy);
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
