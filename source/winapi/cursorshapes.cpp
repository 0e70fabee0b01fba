// The pictures of the library's own cursors. Rows not drawn are transparent.
#include "source/winapi/cursorshapes.h"

#include <initializer_list>
#include <string_view>

#include "source/winapi/winfuncs.h"

namespace win {

namespace {

struct Picture {
    int hotX, hotY;
    bool underArrow;   // drawn below the shared arrow's rows
    std::initializer_list<std::string_view> rows;
};

// The arrow that the stop and drag cursors share, its tip at (6, 0); their own rows follow it.
constexpr std::string_view kArrow[] = {
    "......#",
    "......##",
    "......#o#",
    "......#oo#",
    "......#ooo#",
    "......#oooo#",
    "......#ooooo#",
    "......#oooooo#",
    "......#ooooooo#",
    "......#oooo#####",
    "......#oo#oo#",
    "......#o#.#oo#",
    "......##..#oo#",
    "...........#oo#",
};

// The arrow with a "no" sign below it.
const Picture kStop{6, 0, true, {
    "...........#oo#..#####",
    "............##..#ooooo#",
    "...............#oo###oo#",
    "..............#oo#..#ooo#",
    "..............#o#..#oo#o#",
    "..............#o#.#oo##o#",
    "..............#o##oo#.#o#",
    "..............#ooo#..#oo#",
    "...............#oo###oo#",
    "................#ooooo#",
    ".................#####",
}};

// The arrow carrying a dotted box.
const Picture kDrag{6, 0, true, {
    "...........#oo#.# # # # #",
    "............##..",
    ".................#.......#",
    "................",
    ".................#.......#",
    "................",
    ".................#.......#",
    "................",
    ".................# # # # #",
}};

// A hand pointing up with its forefinger.
const Picture kHand{6, 0, false, {
    ".....##",
    "....#oo#",
    "....#oo#",
    "....#oo#",
    "....#oo#",
    "....#oo###",
    "....#oo#oo###",
    "....#oo#oo#oo##",
    ".##.#oo#oo#oo#o#",
    "#oo##oooooooo#oo#",
    "#ooo#oooooooooooo#",
    ".#oo#oooooooooooo#",
    "..#o#oooooooooooo#",
    "..#oooooooooooooo#",
    "...#ooooooooooooo#",
    "...#oooooooooooo#",
    "....#ooooooooooo#",
    "....#oooooooooo#",
    ".....#ooooooooo#",
    ".....#ooooooooo#",
    ".....###########",
}};

// A closed hand holding on, the hot spot in its middle.
const Picture kCatch{16, 16, false, {
    "", "", "", "", "", "", "", "", "",
    "...........##.##.##",
    "..........#oo#oo#oo##",
    "..........#oooooooo#o#",
    ".........##oooooooooo#",
    "........#o#ooooooooooo#",
    "........#oooooooooooo#",
    ".........#ooooooooooo#",
    ".........#oooooooooo#",
    "..........#ooooooooo#",
    "..........#oooooooo#",
    "...........#ooooooo#",
    "...........#ooooooo#",
    "...........#########",
}};

// An open hand, fingers spread.
const Picture kOpenHand{6, 13, false, {
    "", "", "", "", "",
    ".......##.##",
    "......#oo#oo#",
    "......#oo#oo#.##",
    ".......#oo#oo#oo#",
    ".......#oo#oo#oo#",
    "..##...#oo#oo#oo#",
    ".#oo#..#oooooooo#",
    "..#oo#.#oooooooo#",
    "...#oo#ooooooooo#",
    "....#oooooooooo#",
    "....#ooooooooo#",
    ".....#oooooooo#",
    ".....#ooooooo#",
    "......#######",
}};

const Picture& pictureOf(CursorShape shape) {
    switch (shape) {
        case CursorShape::Stop: return kStop;
        case CursorShape::Drag: return kDrag;
        case CursorShape::Hand: return kHand;
        case CursorShape::Catch: return kCatch;
        case CursorShape::OpenHand: return kOpenHand;
    }
    return kHand;
}

// Sets the pixels of one picture row into the masks.
void drawRow(CursorMasks& m, int y, std::string_view row) {
    for (int x = 0; x < 32 && x < static_cast<int>(row.size()); ++x) {
        char c = row[static_cast<size_t>(x)];
        if (c != '#' && c != 'o') continue;
        size_t byte = static_cast<size_t>(y * 4 + x / 8);
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
        m.andMask[byte] &= static_cast<uint8_t>(~bit);
        if (c == 'o') m.xorMask[byte] |= bit;
    }
}

}  // namespace

CursorMasks cursorMasks(CursorShape shape) {
    const Picture& p = pictureOf(shape);
    CursorMasks m;
    m.andMask.fill(0xFF);
    m.hotX = p.hotX;
    m.hotY = p.hotY;
    int y = 0;
    if (p.underArrow)
        for (std::string_view row : kArrow) drawRow(m, y++, row);
    for (std::string_view row : p.rows) {
        if (y == 32) break;
        drawRow(m, y++, row);
    }
    return m;
}

HCURSOR makeCursor(CursorShape shape) {
    CursorMasks m = cursorMasks(shape);
    return CreateCursor(programInstance(), m.hotX, m.hotY, 32, 32, m.andMask.data(), m.xorMask.data());
}

}  // namespace win
