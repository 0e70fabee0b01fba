// The rows' looks noted before a move or a change of the multiple selection, so that after it
// only the rows whose look changed are drawn again: the row that was current, the row that is,
// and the rows that came into or left the selection.
#include <algorithm>
#include <numeric>
#include <vector>

#include "runtime/ops.h"
#include "source/browses/txbrowse.h"

namespace win::xbrowse {

bool sameMark(const Value& a, const Value& b) { return a.type() == b.type() && rt::opExactEqual(a, b).asLogical(); }

bool amongMarks(const std::vector<Value>& marks, const Value& mark) {
    return std::any_of(marks.begin(), marks.end(), [&](const Value& m) { return sameMark(m, mark); });
}

bool isSelectedRow(const Value& s, const Value& mark) {
    const rt::ArrayData* sel = xsel::aSelected(s).arr();
    return sel && amongMarks(sel->items, mark);
}

namespace {
namespace txbrowse_rowlooks_local {

std::vector<Value> selectedMarks(const Value& s) {
    const rt::ArrayData* sel = xsel::aSelected(s).arr();
    return sel ? sel->items : std::vector<Value>{};
}

}  // namespace txbrowse_rowlooks_local
}  // namespace

RowLooks::RowLooks(const Value& s) : s_(s), current_(xsel::BookMark(s)), selected_(txbrowse_rowlooks_local::selectedMarks(s)) {}

void RowLooks::showChanges() const {
    using namespace txbrowse_rowlooks_local;
    showSeek(s_);
    const Value current = xsel::BookMark(s_);
    const std::vector<Value> selected = selectedMarks(s_);
    const int64_t shown = std::max<int64_t>(0, std::max(nOf(xsel::nDataRows, s_), nOf(xsel::nRowSel, s_)));
    std::vector<int64_t> rows(static_cast<size_t>(shown));
    std::iota(rows.begin(), rows.end(), 1);
    drawScreenRows(s_, rows, [&](const Value& mark) {
        return sameMark(mark, current_) || sameMark(mark, current) || amongMarks(selected_, mark) != amongMarks(selected, mark);
    });
}

}  // namespace win::xbrowse
