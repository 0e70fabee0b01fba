// The data grid's arithmetic, free of windows: which rows fit, which row lies under a y, where
// a cell's top edge is, and the colour of each line of a vertical gradient.
//
// The grid is laid out top to bottom as: super-header row, header row, data rows of one cell
// height each, and the footer row pinned to the client bottom. Rows that do not fit whole are
// never drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace win::grid {

// The heights of the grid's fixed rows and of one data row, in pixels.
struct RowHeights {
    int cell = 0;
    int head = 0;
    int foot = 0;
    int super = 0;
};

// What a cell belongs to (the renderer's "cell kind").
enum class CellKind { Data = 0, Header = 1, Footer = 2, SuperHeader = 3 };

// The row number that stands for the footer area: an unsigned 16-bit -1.
constexpr int kFooterRow = 65535;

// Whole data rows that fit in a client area `clientHeight` tall.
inline int rowsThatFit(int clientHeight, const RowHeights& h) {
    if (h.cell <= 0) return 0;
    const int data = clientHeight - h.foot - (h.head + h.super);
    return std::max(0, (data + 1) / h.cell);
}

// The row under y: 0 on the headers, kFooterRow on the footer area, else 1, 2, ...
inline int rowUnderY(int64_t y, int clientBottom, const RowHeights& h) {
    const int at = static_cast<int>(static_cast<uint16_t>(y));
    if (at <= h.head + h.super) return 0;
    if (at >= clientBottom - h.foot || h.cell <= 0) return kFooterRow;
    return (at - h.head - h.super) / h.cell + 1;
}

// The top edge of a cell: data row n, header, super header or footer; `rowHeight` is the
// height of the row being drawn.
inline int cellTop(CellKind kind, int row, int clientBottom, int rowHeight, const RowHeights& h) {
    switch (kind) {
        case CellKind::Header: return h.super - 1;
        case CellKind::SuperHeader: return 0;
        case CellKind::Footer: return clientBottom - h.foot;
        case CellKind::Data: break;
    }
    return h.head + h.super + (row - 1) * rowHeight - 1;
}

// The data area that a one-row scroll moves: from under the headers down over whole rows.
struct Band {
    int top = 0;
    int bottom = 0;
};
inline Band scrolledBand(int clientBottom, const RowHeights& h) {
    const int top = h.head + h.super, bottom = clientBottom - h.foot;
    const int rows = h.cell > 0 ? std::max(0, bottom - top) / h.cell : 0;
    return {top, top + rows * h.cell};
}

// One colour channel of gradient line `line` (0 = the top line) over `height` lines: from the
// top colour's channel toward the bottom's by a whole step per line, kept within 0..255.
inline int gradientChannel(int top, int bottom, int height, int line) {
    if (height <= 0) return top;
    const int step = std::abs(bottom - top) / height;
    const int v = top <= bottom ? top + step * line : top - step * line;
    return std::clamp(v, 0, 255);
}

// A colour (0x00BBGGRR) of gradient line `line`, channel by channel.
inline uint32_t gradientColour(uint32_t top, uint32_t bottom, int height, int line) {
    uint32_t c = 0;
    for (int shift : {0, 8, 16}) {
        const int t = static_cast<int>((top >> shift) & 0xFF), b = static_cast<int>((bottom >> shift) & 0xFF);
        c |= static_cast<uint32_t>(gradientChannel(t, b, height, line)) << shift;
    }
    return c;
}

}  // namespace win::grid
