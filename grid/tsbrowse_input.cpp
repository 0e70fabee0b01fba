// TSBrowse's keyboard: the key table (KeyDown), typed characters that open the editor
// (KeyChar), the key remapping (lIgnoreKey, aKeyRemap), the dialog code, and the double click
// on a cell (edit or toggle) or a header (take its order).
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "grid/celleditor.h"
#include "grid/paintparts.h"
#include "grid/sources.h"
#include "grid/tsbrowse.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_input_local {

using namespace grid;

const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kPageUp("PageUp"), kPageDown("PageDown"), kGoTop("GoTop"),
    kGoBottom("GoBottom"), kGoLeft("GoLeft"), kGoRight("GoRight"), kGoHome("GoHome"), kGoEnd("GoEnd"),
    kPanHome("PanHome"), kPanEnd("PanEnd"), kPanLeft("PanLeft"), kPanRight("PanRight"), kDeleteRow("DeleteRow"),
    kIgnoreKey("lIgnoreKey"), kEditCol("lEditCol"), kSeek("Seek"), kNAtCol("nAtCol"), kSetOrder("SetOrder"),
    kNTsbRow("nTSBRow"), kKeyDown("KeyDown");

constexpr int64_t kContextFlags = 22872065;   // the Applications key as the keyboard reports it

bool held(int vk) { return GetKeyState(vk) < 0; }

Value parentOf(const Value& s) { return getData(s, WindowData::oWnd); }
void setLastKey(const Value& s, int64_t key) { setData(parentOf(s), WindowData::nLastKey, num(key)); }

// The column's value in the current row (nil for none).
Value cellValue(const Value& col) { return evaluated(getData(col, C::bData)); }

bool editable(const Value& col) {
    if (!col.isObject() || !getData(col, C::lEdit).asLogical()) return false;
    Value when = getData(col, C::bWhen);
    return !when.deref().isBlock() || evaluated(when).asLogical();
}

bool anyEditable(const Value& s) {
    for (int64_t i = 1; i <= columnCount(s); ++i)
        if (getData(column(s, i), C::lEdit).asLogical()) return true;
    return false;
}

// The current row's selection flips: its record (array grids: nAt) leaves aSelected or joins it.
void toggleSelection(const Value& s) {
    Value rec = get(s, D::nAt);
    if (isTableGrid(s)) {
        InArea area(s);
        rec = Value::integer(db::recNo());
    }
    Value list = get(s, D::aSelected);
    if (!list.isArray()) {
        list = Value::array();
        put(s, D::aSelected, list);
    }
    auto& items = list.arr()->items;
    auto at = std::find_if(items.begin(), items.end(), [&](const Value& v) { return v.asInt64() == rec.asInt64(); });
    const bool now = at == items.end();
    if (now) items.push_back(rec);
    else items.erase(at);
    drawSelect(s);
    evaluated(get(s, D::bSelected), {s, rec, flag(now)});
}

// The value an edit of column `pos` starts from: on an array grid appending, the column's
// aDefValue entry (10 blanks beyond them), else the cell's value.
Value editValue(const Value& s, const Value& col, int64_t pos) {
    if (!isArrayGrid(s) || !isOn(s, D::lAppendMode)) return cellValue(col);
    const rt::ArrayData* defaults = get(s, D::aDefValue).arr();
    return defaults && pos >= 1 && pos <= static_cast<int64_t>(defaults->size()) ? defaults->items[pos - 1]
                                                                                : Value::string(std::string(10, ' '));
}

// Opens the editor on the current cell (a typed character in nKeyDown is replayed into it).
void startEdit(const Value& s, int64_t key) {
    if (count(s, D::nRowPos) == 0) {
        if (count(s, D::nLen) == 0 && isOn(s, D::lCanAppend) && isTableGrid(s)) kGoDown(s);
        return;
    }
    setLastKey(s, key);
    const int64_t pos = count(s, D::nCell);
    const Value col = column(s, pos);
    Value prev = getData(col, C::bPrevEdit);
    const Value allowed = prev.deref().isBlock() ? evaluated(prev) : Value();   // asked once
    if (allowed.isLogical() && !allowed.asLogical()) {
        setNum(s, D::nKeyDown, 0);
        setNum(s, D::nKeyFlag, 0);
        return;
    }
    const Value value = editValue(s, col, pos);
    if (prev.deref().isBlock()) evaluated(prev, {value, s});
    kEditCol(s, {value, num(pos)});
}

// KeyDown(nKey, nFlags)
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    const Value flags = f.arg(2);
    const int64_t fire = get(s, D::nFireKey).isNumber() ? count(s, D::nFireKey) : VK_F2;
    setLastKey(s, key);
    setFlag(s, D::lFirstFocus, false);
    if (flags.asInt64() != 0) setFlag(s, D::lEditing, false);
    if (Value hook = get(s, D::bUserKeys); hook.deref().isBlock()) {
        Value r = evaluated(hook, {num(key), flags, s});
        if (r.isNumber() && r.asInt64() < 200) key = r.asInt64();
        if (r.isLogical() && !r.asLogical()) {
            setNum(s, D::nKeyDown, 0);
            return num(0);
        }
    }
    auto toControl = [&] {
        const Value keyArgs[] = {num(key), flags};
        return sel::KeyDown.sendSuper(s, f.methodClass, keyArgs);
    };
    if (kIgnoreKey(s, {num(key), flags}).asLogical()) return toControl();
    const bool ctrl = held(VK_CONTROL), shift = held(VK_SHIFT);
    if (ctrl && shift) {
        const int64_t moves[][2] = {{VK_RIGHT, 1}, {VK_DOWN, 2}, {VK_UP, 4}, {VK_LEFT, 3}};
        for (const auto& m : moves)
            if (m[0] == key) setData(column(s, count(s, D::nCell)), C::nEditMove, num(m[1]));
        return num(0);
    }
    if (ctrl) {
        switch (key) {
            case VK_HOME: kGoTop(s), kPanHome(s); break;
            case VK_END: (isOn(s, D::lHitBottom) ? kPanEnd : kGoBottom)(s); break;
            case VK_PRIOR: kGoTop(s); break;
            case VK_NEXT: kGoBottom(s); break;
            case VK_LEFT: kPanLeft(s); break;
            case VK_RIGHT: kPanRight(s); break;
            default: return toControl();
        }
        return num(0);
    }
    if (shift && count(s, D::nKeyDown) == 0) {
        if (key == VK_HOME) kPanHome(s);
        else if (key == VK_END) kPanEnd(s);
        else if ((key == VK_UP || key == VK_DOWN) && isOn(s, D::lCanSelect)) toggleSelection(s);
        else return toControl();
        return num(0);
    }
    if (key == VK_HOME) return kGoHome(s), num(0);
    if (key == VK_END) return kGoEnd(s), num(0);
    if (key == VK_RETURN && grid::toggleTreeItem(s)) return num(0);
    // The Enter a new row posts to open its editor finds it already opened by a typed key.
    if (key == VK_RETURN && isOn(s, D::lAppendMode) && grid::editorOf(s)) return num(0);
    const bool asked = key == VK_RETURN || count(s, D::nKeyDown) != 0 || key == fire;
    const bool cellEdit = asked && isOn(s, D::lCellBrw) && editable(column(s, count(s, D::nCell)));
    if (cellEdit || (isOn(s, D::lAppendMode) && isOn(s, D::lCanAppend) && anyEditable(s))) {
        startEdit(s, key);
        return num(0);
    }
    switch (key) {
        case VK_UP: kGoUp(s); break;
        case VK_DOWN: kGoDown(s); break;
        case VK_LEFT: kGoLeft(s); break;
        case VK_RIGHT: kGoRight(s); break;
        case VK_PRIOR: kPageUp(s); break;
        case VK_NEXT: kPageDown(s); break;
        default:
            if (key == VK_DELETE && isOn(s, D::lCanDelete)) {
                kDeleteRow(s);
            } else if (key == VK_APPS && flags.asInt64() == kContextFlags) {
                setFlag(s, D::lFirstFocus, false);
                evaluated(get(s, D::bContext), {get(s, D::nRowPos), get(s, D::nColPos), s});
            } else {
                setNum(s, D::nKeyDown, 0);
                return toControl();
            }
    }
    return num(0);
}

// lIgnoreKey(nKey, nFlags): the first aKeyRemap row of the key says, in the column of the
// modifiers held, whether the grid leaves the key alone; its block runs when it does.
Value mIgnoreKey(Frame& f) {
    const rt::ArrayData* rows = get(f.self(), D::aKeyRemap).arr();
    if (!rows) return flag(false);
    const int64_t key = f.arg(1).asInt64();
    for (const Value& row : rows->items) {
        const rt::ArrayData* r = row.arr();
        if (!r || r->items.empty() || r->items[0].asInt64() != key) continue;
        const bool ctrl = held(VK_CONTROL), shift = held(VK_SHIFT);
        const size_t column = ctrl && shift ? 6 : ctrl ? 3 : shift ? 4 : held(VK_MENU) ? 5 : 2;
        const bool ignore = column <= r->size() && r->items[column - 1].isLogical() && r->items[column - 1].asLogical();
        if (ignore && r->size() >= 7 && r->items[6].deref().isBlock()) rt::runtime().evalBlock(r->items[6], {});
        return flag(ignore);
    }
    return flag(false);
}

// Whether a typed character edits the current cell rather than searching.
bool isEditKey(const Value& s, const Value& col, int64_t key) {
    const Value v = editValue(s, col, count(s, D::nCell));
    const std::string letters = rt::upperName(message(s, 1)) == "SI" ? "TFSCYN" : "TFYN";
    const char c = static_cast<char>(key);
    if (v.isString()) return key >= 32 && key <= 255;
    if (v.isNumber() || v.isDate()) return std::string_view(".+-0123456789").find(c) != std::string_view::npos;
    if (v.isLogical()) {
        if (getData(col, C::lBitMap).asLogical() && key == ' ') return true;
        return key < 256 && letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) != std::string::npos;
    }
    return false;
}

// KeyChar(nKey, nFlags)
Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    const int64_t key = f.arg(1).asInt64();
    const Value col = column(s, count(s, D::nCell));
    if (grid::editorOf(s)) {
        // Typed before the open editor took the focus (the first of them opened it): they are
        // the editor's, not a second opening's nor the search's.
        sel::KeyChar(grid::editorControl(), {f.arg(1), f.arg(2)});
        return num(0);
    }
    if (isOn(s, D::lAppendMode)) {
        // Typed on the new row before its editor opened: the first one opens it; never the
        // search.
        if (editable(col) && isEditKey(s, col, key)) {
            setNum(s, D::nKeyDown, key);
            put(s, D::nKeyFlag, f.arg(2));
            kKeyDown(s, {num(key), f.arg(2)});
        }
        return num(0);
    }
    if (rt::upperName(rt::className(parentOf(s))) == "TMDICHILD" && count(s, D::nLen) == 0) return num(0);
    if (isOn(s, D::lCellBrw) && getData(col, C::lEdit).asLogical() && isEditKey(s, col, key)) {
        setNum(s, D::nKeyDown, key);
        put(s, D::nKeyFlag, f.arg(2));
        kKeyDown(s, {num(key), f.arg(2)});
    } else if (isOn(s, D::lSeek) && key != VK_RETURN) {
        kSeek(s, {f.arg(1)});
    } else {
        sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    }
    return num(0);
}

// GetDlgCode(nKey): all keys but Escape, so a dialog leaves the arrows, Enter and Tab here.
Value mGetDlgCode(Frame& f) {
    const Value& s = f.self();
    const int64_t key = f.arg(1).asInt64();
    if (!getData(parentOf(s), WindowData::lValidating).asLogical())
        setLastKey(s, key == VK_UP || key == VK_DOWN || key == VK_RETURN || key == VK_TAB ? key : 0);
    return num(IsWindowEnabled(windowOf(s)) && key != VK_ESCAPE ? DLGC_WANTALLKEYS : 0);
}

// LDblClick(nRow, nCol, nFlags): y and x in pixels.
Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    const int64_t row = kNTsbRow(s, {f.arg(1)}).asInt64();
    if (row == 0 && isOn(s, D::lDrawHeaders)) {
        kSetOrder(s, {kNAtCol(s, {f.arg(2)})});
        return num(0);
    }
    if (row != count(s, D::nRowPos)) return num(0);
    if (grid::toggleTreeItem(s)) return num(0);
    const Value col = column(s, count(s, D::nCell));
    const bool selecting = isOn(s, D::lCanSelect);
    if (isOn(s, D::lCellBrw) && editable(col) && !selecting) {
        if (getData(col, C::lBitMap).asLogical() && cellValue(col).isLogical()) {
            setNum(s, D::nKeyDown, ' ');
            kKeyDown(s, {num(' '), num(0)});
        } else {
            setLastKey(s, VK_RETURN);
            kKeyDown(s, {num(VK_RETURN), num(0)});
        }
        return num(0);
    }
    if (selecting) toggleSelection(s);
    evaluated(getData(s, WindowData::bLDblClick), {f.arg(1), f.arg(2), f.arg(3)});
    return num(0);
}

}  // namespace tsbrowse_input_local
}  // namespace

void addSBrowseInputMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_input_local;
    b.method("KeyDown", mKeyDown).method("lIgnoreKey", mIgnoreKey).method("KeyChar", mKeyChar);
    b.method("GetDlgCode", mGetDlgCode).method("LDblClick", mLDblClick);
}

}  // namespace win
