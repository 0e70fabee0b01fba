// TXBrowse shows the moves of its rows (lent to the data layer, which moves them). A step of
// single rows redraws only what it changed: the row that lost the highlight and the row that
// took it; a step past the top or the bottom scrolls the data band by whole rows (XBRWSCROLLROW's
// scrollRowBand) and draws the rows that came in. Other moves, and browses whose cells reach
// over several rows, show a background or mark several rows, are shown again whole.
#include <windows.h>

#include <cstdlib>

#include "source/browses/txbrowse.h"
#include "source/data/browsehooks.h"
#include "source/graphics/gdifuncs.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_rowmove_local {

// A move drawn row by row keeps both rows on the screen and scrolls fewer rows than it shows.
bool rowByRow(const Value& s, const data::RowMove& m, int64_t rows) {
    if (m.whole || std::abs(m.scrolled) >= rows || m.from < 1 || m.from > rows || m.to < 1 || m.to > rows) return false;
    if (lOf(xsel::lMergeVert, s) || lOf(wsel::lSelectOff, s) || nOf(xsel::nMarqueeStyle, s) == kMultiSelect) return false;
    POINT origin{};
    return backgroundBrush(s, origin) == nullptr;
}

// The row `offset` rows from the current one drawn plain at screen row `row`; the source comes
// back to the current row.
void drawPlainRowAt(const Value& s, int64_t offset, int64_t row) {
    const Value skip = xsel::bSkip(s);
    if (offset == 0 || !skip.isBlock()) return;
    const Value back = xsel::BookMark(s);
    if (data::xbrw::evalIf(skip, {num(offset)}).asInt64() == offset) drawRowAt(s, false, row);
    xsel::BookMark(s, {back});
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
    showSeek(s);
    if (m.scrolled != 0) {
        const Bands b = bandsOf(s);
        if (!scrollRowBand(h, static_cast<int>(-m.scrolled * b.row), static_cast<int>(b.header), static_cast<int>(rows * b.row))) {
            repaint(s);   // what was covered came into view: the paint it asks for shows all
            return;
        }
        // The rows that came in at the top (scrolled down) or at the bottom (up).
        const int64_t first = m.scrolled > 0 ? 1 : rows + m.scrolled + 1, last = m.scrolled > 0 ? m.scrolled : rows;
        for (int64_t row = first; row <= last; ++row) drawPlainRowAt(s, row - m.to, row);
    }
    // The row that had the highlight, where the scroll took it.
    const int64_t old = m.from + m.scrolled;
    if (old >= 1 && old <= rows && old != m.to) drawPlainRowAt(s, old - m.to, old);
    drawRowAt(s, true, m.to);
}

}  // namespace txbrowse_rowmove_local
}  // namespace

void lendRowMoves() { data::browseHooks().showRowMove = txbrowse_rowmove_local::showRowMove; }

}  // namespace win::xbrowse
