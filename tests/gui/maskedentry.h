// Shared by the window tests of the novelty screens that type over a field's mask (loans,
// advances, the attendance queries): the digits a masked field shows, and what a date typed
// over its mask leaves on the screen, read in a wait until it is what the case expects.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "tests/gui/harness.h"

namespace guitest::masked {

// The digits of a field's text, its mask and separators left out.
inline std::string digitsOf(const std::string& shown) {
    std::string digits;
    for (char c : shown)
        if (c >= '0' && c <= '9') digits.push_back(c);
    return digits;
}

// What a date typed over a field leaves: the field's text, the bar's message and whether the
// focus stayed in the field (a refused date keeps it).
struct Left {
    std::string shown, why;
    bool kept = false;
    // Whether it is what a case (its `shown`, `kept` and `why`) expects.
    template <class Case>
    bool is(const Case& c) const {
        return shown == c.shown && kept == c.kept && why == c.why;
    }
};

// What `field` leaves now, with `why` the bar's message.
inline Left leftBy(HWND field, std::string why) { return {textOf(field), std::move(why), GetFocus() == field}; }

}  // namespace guitest::masked
