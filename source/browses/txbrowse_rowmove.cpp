// TXBrowse shows the moves of its rows (lent to the data layer, which moves them). A step of
// single rows redraws only what it changed: the row that lost the highlight and the row that
// took it; a step past the top or the bottom scrolls the data band by whole rows (XBRWSCROLLROW's
// scrollRowBand) and draws the rows that came in. Other moves, and browses whose rows draw only
// whole (rowDrawing), are shown again whole.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "source/browses/txbrowse.h"
#include "source/data/browsehooks.h"
#include "source/graphics/gdifuncs.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_rowmove_local {

// A move drawn row by row keeps both rows on the screen and scrolls fewer rows than it shows.
bool rowByRow(const Value& s, const data::RowMove& m, int64_t rows) {
    if (m.whole || std::abs(m.scrolled) >= rows || m.from < 1 || m.from > rows || m.to < 1 || m.to > rows) return false;
    return rowDrawing(s) == RowDrawing::RowByRow;
}

void showRowMove(const Value& s, const data::RowMove& m) {
    // The data layer's own browses (no window below them) move without showing.
    HWND h = rt::isKindOf(s, "TXBrowse") ? windowOf(s) : nullptr;
    if (!h) return;
    const int64_t rows = rowsOnScreen(s);
    if (!rowByRow(s, m, rows)) {
        showAgain(s);
        return;
    }
    updateBars(s);
    // A caller that holds the rows draws the current ones and the seek text itself, after the move.
    const bool held = lOf(wsel::lRowsHeld, s);
    if (!held) showSeek(s);
    // The row that had the highlight, where the scroll took it, and the row that has it now.
    const int64_t old = m.from + m.scrolled;
    int64_t first = std::min(old, m.to), last = std::max(old, m.to);
    // The rows that came in at the top (scrolled down) or at the bottom (up); none without a scroll.
    int64_t inFirst = 1, inLast = 0;
    if (m.scrolled != 0) {
        const Bands b = bandsOf(s);
        if (!scrollRowBand(h, static_cast<int>(-m.scrolled * b.row), static_cast<int>(b.header), static_cast<int>(rows * b.row))) {
            repaint(s);   // what was covered came into view: the paint it asks for shows all
            return;
        }
        inFirst = m.scrolled > 0 ? 1 : rows + m.scrolled + 1;
        inLast = m.scrolled > 0 ? m.scrolled : rows;
        first = std::min(first, inFirst);
        last = std::max(last, inLast);
    }
    std::vector<int64_t> drawn;
    for (int64_t row = std::max<int64_t>(1, first); row <= std::min(rows, last); ++row) {
        const bool current = row == old || row == m.to, cameIn = row >= inFirst && row <= inLast;
        if (held ? cameIn && !current : current || cameIn) drawn.push_back(row);
    }
    drawScreenRows(s, drawn);
}

}  // namespace txbrowse_rowmove_local
}  // namespace

void lendRowMoves() { data::browseHooks().showRowMove = txbrowse_rowmove_local::showRowMove; }

}  // namespace win::xbrowse
