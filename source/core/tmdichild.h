// TMdiChild, a document window inside the main frame's MDI client, as the application's screens
// make it: the options of its New by name instead of by position.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/value.h"

namespace win {

struct MdiChildOptions {
    // Placement: text rows and columns, or pixels with `pixels`.
    int top = 0, left = 0, bottom = 0, right = 0;
    bool pixels = false;
    std::string title = {};
    rt::Value menu = {};      // its TMenu; nil: none of its own
    rt::Value frame = {};     // the frame whose client it lives in
    rt::Value icon = {};      // a TIcon
    std::optional<int64_t> backColour = {};   // BGR; none: the system's
};
rt::Value makeMdiChild(const MdiChildOptions& options);

// bPostEnd: run once the child has ended; nil takes it back.
void onPostEnd(const rt::Value& child, const rt::Value& block);

}  // namespace win
