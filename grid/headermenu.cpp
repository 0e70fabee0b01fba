// The header's pop-up menu: undo, copy, cut, paste and delete of a column through the grid's
// clipboard (aClipBoard: {column, position, operation word}), and the cursor's move after an
// edit of an editable column. The menu is the library's TMenu, shown in the grid's parent.
#include <string>
#include <vector>

#include "grid/gridbase.h"
#include "grid/popupmenu.h"
#include "grid/sources.h"
#include "grid/tsbrowse.h"
#include "runtime/classes.h"
#include "source/base/twindowdata.h"

namespace win {

namespace {
namespace headermenu_local {

using namespace grid::access;

enum Command : UINT { kUndo = 1, kCopy, kCut, kPaste, kDelete, kMoveFirst = 11 };

const rt::Selector kInsColumn("InsColumn"), kDelColumn("DelColumn");

using Line = grid::PopupLine;

Value clip(const Value& s, size_t i) {
    const rt::ArrayData* a = get(s, D::aClipBoard).arr();
    return a && i <= a->size() ? a->items[i - 1] : Value();
}

bool hasSuperHeads(const Value& s) {
    const rt::ArrayData* a = get(s, D::aSuperHead).arr();
    return a && !a->items.empty();
}

void takeToClipboard(const Value& s, int64_t col, size_t word, bool remove) {
    put(s, D::aClipBoard, Value::array({rt::cloneObject(grid::column(s, col)), num(col),
                                        Value::string(grid::message(s, word))}));
    if (!remove) return;
    kDelColumn(s, {num(col)});
    grid::refresh(s);
    setFlag(s, D::lUndo, true);
}

void putBack(const Value& s, int64_t at) {
    kInsColumn(s, {num(at), clip(s, 1)});
    setNum(s, D::nCell, at);
    grid::kHiliteCell.sendIf(s, {num(at)});
    grid::refresh(s);
    put(s, D::aClipBoard, Value());
}

}  // namespace headermenu_local
}  // namespace

namespace grid {

// The header menu of column `col`, opened at (y, x) of the grid's client area.
void headerMenu(const Value& s, int64_t col, int64_t y, int64_t x) {
    using namespace headermenu_local;
    bool undo = isOn(s, D::lUndo), supers = hasSuperHeads(s);
    Value word = clip(s, 3);
    bool pasteable = word.isString() && word.str() != grid::message(s, 12) && !supers;
    std::vector<Line> lines;
    lines.push_back(undo ? Line{kUndo, grid::message(s, 6) + " " + word.str(), true} : Line{kUndo, grid::message(s, 6), false});
    lines.push_back({0, "", false});
    lines.push_back({kCopy, grid::message(s, 7), true});
    lines.push_back({kCut, grid::message(s, 8), !supers});
    lines.push_back({kPaste, grid::message(s, 9), pasteable});
    lines.push_back({0, "", false});
    lines.push_back({kDelete, grid::message(s, 10), !supers});
    std::vector<Line> moves;
    if (getData(column(s, col), SColumnData::lEdit).asLogical())
        for (size_t i = 0; i < 5; ++i) moves.push_back({kMoveFirst + static_cast<UINT>(i), grid::message(s, 14 + i), true});
    // The point under the header in the grid, as the parent's client point.
    const Value parent = getData(s, WindowData::oWnd);
    POINT at{static_cast<LONG>(x), static_cast<LONG>(y + count(s, D::nHeightHead) + 2)};
    ClientToScreen(windowOf(s), &at);
    ScreenToClient(windowOf(parent), &at);
    UINT chosen = choosePopup(parent, at, lines, grid::message(s, 19), moves);
    switch (chosen) {
        case kUndo:
            putBack(s, clip(s, 2).asInt64());
            setFlag(s, D::lUndo, false);
            break;
        case kCopy: takeToClipboard(s, col, 12, false); break;
        case kCut: takeToClipboard(s, col, 13, true); break;
        case kPaste:
            putBack(s, col);
            setFlag(s, D::lUndo, false);
            break;
        case kDelete: takeToClipboard(s, col, 12, true); break;
        default:
            if (chosen >= kMoveFirst && chosen < kMoveFirst + 5) {
                constexpr int64_t editMove[] = {2, 1, 4, 3, 5};
                setData(column(s, col), SColumnData::nEditMove, num(editMove[chosen - kMoveFirst]));
            }
    }
}

}  // namespace grid

}  // namespace win
