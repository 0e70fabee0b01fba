// The library's own 32 x 32 monochrome cursors, drawn here as pictures and turned into the two
// 128-byte masks that CreateCursor takes.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace win {

enum class CursorShape { Stop, Drag, Hand, Catch, OpenHand };

struct CursorMasks {
    std::array<uint8_t, 128> andMask{}, xorMask{};
    int hotX = 0, hotY = 0;
};

// The masks of a shape: '.' transparent (AND 1, XOR 0), '#' black (0, 0), 'o' white (0, 1).
CursorMasks cursorMasks(CursorShape shape);
// A new cursor of the shape for the program's own module.
HCURSOR makeCursor(CursorShape shape);

}  // namespace win
