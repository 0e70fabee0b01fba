// The graphics objects shared by the whole process: the live fonts and brushes, and the
// library's own cursors. Only the GUI thread touches them.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

#include "runtime/value.h"

namespace win {

struct GraphicsState {
    // Live TFont objects made by CreateFont, and every TBrush.
    std::vector<rt::Value> fonts;
    std::vector<rt::Value> brushes;
    // The library's own cursors (stop, drag, hand, catch, open hand), each made on first use.
    std::array<HCURSOR, 5> builtInCursors{};
};

GraphicsState& graphicsState();

}  // namespace win
