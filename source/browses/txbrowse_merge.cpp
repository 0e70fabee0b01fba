// Vertically merged columns on the screen: a run of equal values in a merged column is drawn
// as one cell over the run's rows that are on screen, painted once by the first of them.
#include <algorithm>

#include "source/browses/txbrowse.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_merge_local {

const rt::Selector kWorkMergeData("WorkMergeData");

}  // namespace txbrowse_merge_local
}  // namespace

void workMergeData(const Value& s) {
    using namespace txbrowse_merge_local;
    bool merged = false;
    for (const Value& c : data::xbrw::columns(s).items) {
        if (!lOf(xsel::lMergeVert, c)) continue;
        // A nil value unmerges the column (after its message), so the mark is read again.
        kWorkMergeData(c);
        merged = merged || lOf(xsel::lMergeVert, c);
    }
    put(xsel::set_lMergeVert, s, flag(merged));
}

std::optional<MergedRows> mergedRows(const Value& col, int64_t row, int64_t rows) {
    const auto run = data::xbrw::mergeRun(col);
    if (!run) return std::nullopt;
    return MergedRows{std::max<int64_t>(1, row - run->above), std::min<int64_t>(rows, row + run->below)};
}

}  // namespace win::xbrowse
