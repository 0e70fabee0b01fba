// What the extended browse's row tests share: where a cell of a screen row lies clear of its
// text, the colour the screen shows there, and keys held down for the messages that follow.
// The browse's columns are all `cellWidth` wide, the first a text (left aligned), the second a
// number (right aligned).
#pragma once

#include <windows.h>

#include <vector>

#include "tests/gui/ownerdrawn.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowserows {

using namespace wbrowsetest;

// A point of a cell on screen row `row`: the text's right end in the first column, the
// number's left end in the second.
inline POINT cellPoint(const Value& brw, int cellWidth, int row, int column) {
    const int header = static_cast<int>(send(brw, "nHeaderHeight").asInt64());
    const int height = static_cast<int>(send(brw, "nRowHeight").asInt64());
    const int left = 25 + (column - 1) * (cellWidth + 2);
    return {column == 1 ? left + cellWidth - 8 : left + 8, header + (row - 1) * height + height / 2};
}

inline COLORREF shownCell(const Value& brw, int cellWidth, int row, int column) {
    const POINT p = cellPoint(brw, cellWidth, row, column);
    return ownerdrawn::shownPixel(hwnd(brw), p.x, p.y) & 0xFFFFFF;
}

// Keys held down for the messages that follow (the browse reads them with GetKeyState).
inline void holdKeys(const std::vector<int>& keys) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    for (int k : {VK_SHIFT, VK_CONTROL}) state[k] = 0;
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
}

}  // namespace xbrowserows
