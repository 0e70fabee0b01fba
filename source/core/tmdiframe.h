// TMdiFrame, the program's main window whose client area is the MDI client, as C++ makes it:
// the options of its New by name instead of by position.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/value.h"

namespace win {

struct MdiFrameOptions {
    // Placement in text rows and columns (the system's place for a window shown maximized).
    int top = 0, left = 0, bottom = 0, right = 0;
    std::string title = {};
    rt::Value menu = {};     // its TMenu; nil: the library's default frame menu
    rt::Value brush = {};    // the TBrush its client area is painted with
    rt::Value icon = {};     // a TIcon
    // Text and background colours (BGR) of the frame and its client; none: the system's.
    std::optional<int64_t> textColour = {}, backColour = {};
};

// A frame with those options, its window and its MDI client made.
rt::Value makeMdiFrame(const MdiFrameOptions& options);

}  // namespace win
