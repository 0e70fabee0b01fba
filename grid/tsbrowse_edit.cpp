// TSBrowse's in-cell editing: opening the editor over the cell (lEditCol), ending it
// (EditExit), storing the value (PostEdit) and putting the cursor back on the edited record
// after its key moved it (UpStable).
//
// Locks: a table grid locks the record (or appends one) for the store only; the lock is given
// back on every path out of the store, a failing block included, before bPostEdit runs. The
// editor's states: idle -> open (lEditing) -> storing (PostEdit) -> idle, or reopened on the
// next cell with lAutoEdit.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grid/celleditor.h"
#include "grid/editmemo.h"
#include "grid/keyrange.h"
#include "grid/paintparts.h"
#include "grid/tsbrowse.h"
#include "runtime/lib/console.h"
#include "runtime/lib/dates.h"
#include "source/base/gdiargs.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "runtime/tables/workarea.h"
#include "source/graphics/tfont.h"
#include "grid/gridlib.h"
#include "grid/model/gridrules.h"
#include "runtime/expr/macro.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_edit_local {

using namespace grid;

const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kGoLeft("GoLeft"), kGoRight("GoRight"), kGoNext("GoNext"),
    kPostEdit("PostEdit"), kUpStable("UpStable"), kResetBarPos("ResetBarPos"),
    kNRowCount("nRowCount"), kSetRange("SetRange");

Value parentOf(const Value& s) { return getData(s, WindowData::oWnd); }
void setLastKey(const Value& s, int64_t key) { setData(parentOf(s), WindowData::nLastKey, num(key)); }
int64_t lastKey(const Value& s) { return getData(parentOf(s), WindowData::nLastKey).asInt64(); }

void endEditor(const Value& s) {
    closeEditor();
    SetFocus(windowOf(s));
}

// A cell's x: the frozen columns before it, then the columns from nColPos up to it.
int64_t cellX(const Value& s, int64_t pos) {
    int64_t x = 0;
    const int64_t freeze = count(s, D::nFreeze);
    for (int64_t i = 1; i <= std::min(freeze, pos - 1); ++i) x += columnWidth(s, i);
    for (int64_t i = std::max(count(s, D::nColPos), freeze + 1); i < pos; ++i) x += columnWidth(s, i);
    return x;
}

// A text cut or padded to the old text's length (a field keeps its width).
Value fitted(const Value& value, const Value& old) {
    if (!value.isString() || !old.isString() || old.isMemo()) return value;
    std::string t = value.str();
    t.resize(old.str().size(), ' ');
    return Value::string(t);
}

bool sameValue(const Value& a, const Value& b) {
    if (a.isString() && b.isString()) return a.str() == b.str();
    if (a.isNumber() && b.isNumber()) return a.asDouble() == b.asDouble();
    if (a.isLogical() && b.isLogical()) return a.asLogical() == b.asLogical();
    if (a.isDate() && b.isDate()) return rt::lib::dateKey(a.julian()) == rt::lib::dateKey(b.julian());
    return a.isNil() && b.isNil();
}

// A check-box cell toggles without an editor: Y, C, S, T set it, F, N clear it, others invert.
void toggleCheck(const Value& s, const Value& value, int64_t pos) {
    const int64_t key = count(s, D::nKeyDown);
    setNum(s, D::nKeyDown, 0);
    setNum(s, D::nKeyFlag, 0);
    Value now = value;
    if (lastKey(s) != VK_RETURN) {
        const char c = static_cast<char>(std::toupper(static_cast<int>(key & 0xFF)));
        const bool v = std::string_view("YCST").find(c) != std::string_view::npos ? true
                       : std::string_view("FN").find(c) != std::string_view::npos ? false
                                                                                  : !value.asLogical();
        now = flag(v);
        setFlag(s, D::lChanged, v != value.asLogical());
        setLastKey(s, VK_RETURN);
    } else {
        setFlag(s, D::lChanged, false);
    }
    kPostEdit(s, {now, num(pos)});
}

// The editor's font: the grid font's face at its height (at least 10), its weight kept when
// bold, else 300. Nil when the grid font has no height.
Value editorFont(const Value& s) {
    const Value font = getData(s, WindowData::oFont);
    const int64_t height = font.isObject() ? std::llabs(getData(font, FontData::nInpHeight).asInt64()) : 0;
    if (!height) return Value();
    const bool bold = getData(font, FontData::lBold).asLogical();
    std::vector<Value> a(8);
    a[0] = getData(font, FontData::cFaceName), a[1] = num(0), a[2] = num(height < 10 ? -10 : -height);
    a[4] = flag(bold), a[7] = num(bold ? FW_BOLD : 300);
    return font::make(a);
}

// The kind of editor a cell value asks for, and a list's shown items and stored values.
EditorKind editorKindFor(const Value& s, const Value& col, const Value& value, EditorRequest& q) {
    if (value.isLogical() && isOn(s, D::lLogicDrop)) {
        q.items = Value::array({Value::string(message(s, 1)), Value::string(message(s, 2))});
        return EditorKind::LogicDrop;
    }
    const rt::ArrayData* list = getData(col, C::aList).arr();
    if (list && !list->items.empty()) {
        if (list->items[0].isArray()) {
            q.items = list->items[0];
            if (list->size() > 1) q.stored = list->items[1];
        } else {
            q.items = getData(col, C::aList);
        }
        return EditorKind::List;
    }
    if (value.isString() && value.str().find('\r') != std::string::npos) return EditorKind::Multi;
    const Value res = getData(col, C::cResName);
    if (res.isString() && !res.str().empty()) return EditorKind::ButtonGet;
    return EditorKind::Get;
}

// The memo of a table grid's cell in the memo editor; stored when accepted.
void editMemoCell(const Value& s, const Value& value, int64_t pos) {
    setNum(s, D::nKeyDown, 0);
    setNum(s, D::nKeyFlag, 0);
    std::string text = value.str();
    const Value heading = getData(column(s, pos), C::cHeading);
    if (!editMemo(text, heading.isString() ? heading.str() : std::string(), s)) {
        setFlag(s, D::lEditing, false);
        return;
    }
    const Value stored = Value::memo(text);
    setFlag(s, D::lChanged, text != value.str());
    if (isOn(s, D::lChanged)) setFlag(s, D::lHasChanged, true);
    put(s, D::oGet, stored);
    kPostEdit(s, {stored, num(pos)});
}

// lEditCol(uValue, nCol, cPicture, bValid, nClrFore, nClrBack)
Value mEditCol(Frame& f) {
    const Value& s = f.self();
    const Value value = f.arg(1);
    const int64_t pos = f.arg(2).isNumber() ? f.arg(2).asInt64() : count(s, D::nCell);
    const Value col = column(s, pos);
    setFlag(s, D::lEditing, true);
    setFlag(s, D::lUpdated, false);
    if (isTableGrid(s) && value.isMemo()) {
        editMemoCell(s, value, pos);
        return Value();
    }
    if (getData(col, C::lBitMap).asLogical() && value.isLogical()) {
        toggleCheck(s, value, pos);
        return Value();
    }
    const Value at = get(s, D::nAt);
    EditorRequest q;
    q.grid = s;
    q.column = col;
    q.value = value;
    q.owner = parentOf(s);
    q.picture = f.arg(3).isNil() ? getData(col, C::cPicture) : f.arg(3);
    q.valid = f.arg(4).isNil() ? getData(col, C::bValid) : f.arg(4);
    q.fore = evaluated(f.arg(5).isNil() ? getData(col, C::nClrEditFore) : f.arg(5), {at, num(pos), s});
    q.back = evaluated(f.arg(6).isNil() ? getData(col, C::nClrEditBack) : f.arg(6), {at, num(pos), s});
    if (!q.fore.isNumber()) q.fore = Value();   // a gradient or a brush: the field's own colours
    if (!q.back.isNumber()) q.back = Value();
    q.kind = editorKindFor(s, col, value, q);
    RECT rect = cellScreenRect(windowOf(s), static_cast<int>(get(s, D::nRowPos).asInt64()), static_cast<int>(cellX(s, pos)),
                               static_cast<int>(columnWidth(s, pos)), static_cast<int>(get(s, D::nHeightCell).asInt64()),
                               static_cast<int>(headHeight(s)), static_cast<int>(superHeight(s)));
    const int64_t style = count(s, D::nLineStyle);
    const bool plainText = q.kind == EditorKind::Get;
    if (plainText && style < 5 && (getData(col, C::l3DLook).asLogical() || style > 0)) {
        if (style != 2) rect.bottom -= 2;
        rect.right -= 1;
    } else if (plainText && style < 5) {
        rect.top += 1, rect.left += 2;
    } else if (plainText) {
        rect.top += 2, rect.left += 2, rect.bottom -= 1;
    }
    q.screen = rect;
    q.font = editorFont(s);
    q.typed = count(s, D::nKeyDown);
    q.typedFlags = count(s, D::nKeyFlag);
    q.fireKey = get(s, D::nFireKey).isNumber() ? count(s, D::nFireKey) : VK_F2;
    q.fixCaret = isOn(s, D::lFixCaret);
    setNum(s, D::nKeyDown, 0);
    setNum(s, D::nKeyFlag, 0);
    put(s, D::oGet, value);   // the value before the edit, until it ends
    if (!openEditor(q)) {
        setFlag(s, D::lEditing, false);
    }
    return Value();
}

// A cancelled edit: the old value kept, the editor gone, append mode left.
Value cancelEdit(const Value& s, const Value& old) {
    const bool appending = isOn(s, D::lAppendMode);
    setLastKey(s, VK_ESCAPE);
    setFlag(s, D::lChanged, false);
    put(s, D::oGet, old);
    setFlag(s, D::lEditing, false);
    endEditor(s);
    if (appending) dropNewRow(s);
    else drawSelect(s);
    return flag(true);
}

// An accepted edit: the value kept as oGet, the editor gone, PostEdit stores it.
Value acceptEdit(const Value& s, const Value& value, const Value& old, int64_t key, const Value& valid) {
    const bool changed = !sameValue(value, old);
    setFlag(s, D::lChanged, changed);
    if (changed) setFlag(s, D::lHasChanged, true);
    put(s, D::oGet, value);
    endEditor(s);
    setLastKey(s, key);
    kPostEdit(s, {value, get(s, D::nCell), valid});
    return flag(true);
}

// A list's chosen item as the value to store: the stored value at its place, its position for
// a number, true for an item among "SIYES" for a logical, else its text at the old width.
Value listValue(const Value& old) {
    const int64_t at = editorChoice();
    const Value item = editorValue();
    const std::string text = item.isString() ? item.str() : std::string();
    if (const rt::ArrayData* stored = editorStoredValues().arr(); stored && at >= 1 && at <= static_cast<int64_t>(stored->size()))
        return stored->items[at - 1];
    if (old.isNumber()) return num(at);
    if (old.isLogical()) {
        std::string up = text;
        for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return flag(!up.empty() && std::string_view("SIYES").find(up) != std::string_view::npos);
    }
    return fitted(Value::string(text), old);
}

// EditExit(nKey, oEditor, uOldValue, bValid, nMode): true when the edit is over.
Value mEditExit(Frame& f) {
    const Value& s = f.self();
    const int64_t key = f.arg(1).asInt64();
    if (!editorOf(s) || !isOn(s, D::lEditing)) {
        closeEditor();
        setFlag(s, D::lEditing, false);
        setLastKey(s, VK_ESCAPE);
        SetFocus(windowOf(s));
        return flag(true);
    }
    const Value old = f.arg(3).isNil() ? get(s, D::oGet) : f.arg(3);
    const int64_t mode = f.arg(5).isNumber() ? f.arg(5).asInt64() : 0;
    if (mode == 2) {
        // The logical drop-down: its chosen text is true when "SiYes" holds it. Enter and Tab
        // store it at once (an accepted choice is never left waiting in an open editor).
        if (key == VK_ESCAPE) return cancelEdit(s, old);
        if (key != VK_RETURN && key != VK_TAB) return flag(false);
        const Value chosen = editorValue();
        std::string text = chosen.isString() ? chosen.str() : std::string();
        text.erase(text.find_last_not_of(' ') + 1);
        const bool yes = !text.empty() && std::string_view("SiYes").find(text) != std::string_view::npos;
        setLastKey(s, VK_RETURN);
        return acceptEdit(s, flag(yes), old, key, f.arg(4));
    }
    if (mode == 1) {
        if (key == 0) return flag(true);
        if (key == VK_ESCAPE) return cancelEdit(s, old);
        if (key != VK_RETURN && key != VK_TAB) return flag(true);
        setLastKey(s, VK_RETURN);
        return acceptEdit(s, listValue(old), old, key, f.arg(4));
    }
    const bool multi = editorKind() == EditorKind::Multi;
    const bool sideways = editorRightLeftExit() && (key == VK_LEFT || key == VK_RIGHT);
    if (multi && (key == VK_TAB || key == 23)) return acceptEdit(s, editorValue(), old, key, f.arg(4));
    if (multi && key != VK_ESCAPE) return flag(false);   // Enter and the arrows are the text's
    if (key == VK_TAB || !(key == VK_RETURN || key == VK_UP || key == VK_DOWN || key == VK_ESCAPE || sideways))
        return flag(false);
    const Value value = editorValue();
    const bool empty = !value.isString() ? value.isNil() : value.str().find_first_not_of(' ') == std::string::npos;
    if (key == VK_ESCAPE || ((key == VK_UP || key == VK_DOWN) && isOn(s, D::lAppendMode) && empty))
        return cancelEdit(s, old);
    return acceptEdit(s, fitted(value, old), old, key, f.arg(4));
}

// Gives the record lock of the grid's work area back when the scope ends, however it ends.
class RecordLock {
public:
    explicit RecordLock(const Value& s) : area_(s) {}
    ~RecordLock() {
        if (held_) db::unlockRecord(record_.asInt64());
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    // Appends or locks through the grid's block when it has one; true when the record is held.
    bool take(const Value& s, const Value& value, bool appending) {
        const Value block = get(s, appending ? D::bAddRec : D::bRecLock);
        bool ok;
        if (block.deref().isBlock()) ok = evaluated(block, {value}).asLogical();
        else if (appending) ok = (db::append(), !rt::runtime().netErr);
        else ok = db::lockOnly();
        held_ = ok;
        record_ = Value::integer(db::recNo());
        return ok;
    }
    void release() {
        if (held_) db::unlockRecord(record_.asInt64());
        held_ = false;
    }

private:
    InArea area_;
    bool held_ = false;
    Value record_;
};

// The defaults of aDefault written into the other columns of a new row.
void applyDefaults(const Value& s, int64_t edited) {
    const rt::ArrayData* defaults = get(s, D::aDefault).arr();
    if (!defaults || defaults->items.empty()) return;
    for (int64_t i = 1; i <= columnCount(s); ++i) {
        if (i == edited || i > static_cast<int64_t>(defaults->size())) continue;
        const Value d = defaults->items[i - 1];
        if (d.isNil()) continue;
        evaluated(getData(column(s, i), C::bData), {evaluated(d, {s}), s});
    }
}

void barRange(const Value& s) {
    Value bar = getData(s, WindowData::oVScroll);
    if (bar.isObject()) kSetRange(bar, {num(1), num(std::max<int64_t>(1, count(s, D::nLen)))});
}

// A new row of a key range whose key column was written: a key inside the range joins it (the
// rows counted again, the cursor on the range's last row that fits); a key outside leaves it,
// and the grid returns to the row it left to append. False for any other new row.
bool placeNewRowOfRange(const Value& s, const Value& col) {
    if (!isOn(s, D::lFilterMode) || !getData(col, C::lIndexCol).asLogical()) return false;
    if (KeyRange(s).holds()) {
        const int64_t rows = countRows(s);
        const int64_t row = std::min(kNRowCount(s).asInt64(), rows);
        setNum(s, D::nRowPos, row);
        setNum(s, D::nAt, row);
        return true;
    }
    setFlag(s, D::lChanged, false);
    if (get(s, D::nPrevRec).isNumber()) db::goTo(get(s, D::nPrevRec).asInt64());
    put(s, D::nPrevRec, Value());
    refresh(s);
    return true;
}

// The record of a table grid is locked or appended for the store and given back at once.
bool storeInTable(const Value& s, const Value& value, const Value& col) {
    const bool appending = isOn(s, D::lAppendMode);
    {
        RecordLock lock(s);
        if (!lock.take(s, value, appending)) {
            const bool ownBlock = get(s, appending ? D::bAddRec : D::bRecLock).deref().isBlock();
            if (!ownBlock) call("MSGSTOP", {Value::string(message(s, appending ? 5 : 3)), Value::string(message(s, 4))});
            return false;
        }
        evaluated(getData(col, C::bData), {value, s});
        if (appending) {
            applyDefaults(s, count(s, D::nCell));
            setFlag(s, D::lAppendMode, false);
            if (!placeNewRowOfRange(s, col)) setNum(s, D::nLen, count(s, D::nLen) + 1);
            if (count(s, D::nRowPos) == 0 && isOn(s, D::lDrawHeaders)) setNum(s, D::nRowPos, 1);
        }
        lock.release();
    }
    drawSelect(s);
    barRange(s);
    evaluated(getData(col, C::bPostEdit), {value, s});
    setFlag(s, D::lUpdated, true);
    if (!isOn(s, D::lDbfObj) && getData(col, C::lIndexCol).asLogical() && isOn(s, D::lChanged)) kUpStable(s);
    InArea area(s);
    db::skip(0);
    return true;
}

void storeInArray(const Value& s, const Value& value, const Value& col) {
    if (isArrayGrid(s) && isOn(s, D::lAppendMode)) {
        setFlag(s, D::lAppendMode, false);
        std::vector<Value> row;
        if (const rt::ArrayData* d = get(s, D::aDefValue).arr())
            for (size_t i = d->items.empty() || !d->items[0].isNil() ? 0 : 1; i < d->size(); ++i) row.push_back(d->items[i]);
        Value rows = get(s, D::aArray);
        rows.arr()->items.push_back(Value::array(std::move(row)));
        // The rows counted afresh: a paint while the new row was open counted it already.
        setNum(s, D::nAt, static_cast<int64_t>(rows.arr()->size()));
        setNum(s, D::nLen, static_cast<int64_t>(rows.arr()->size()));
        barRange(s);
        applyDefaults(s, count(s, D::nCell));
    }
    evaluated(getData(col, C::bData), {value, s});
    evaluated(getData(col, C::bPostEdit), {value, s});
}

// PostEdit(uValue, nCol, bValid)
Value mPostEdit(Frame& f) {
    const Value& s = f.self();
    Value value = f.arg(1);
    const int64_t pos = f.arg(2).isNumber() ? f.arg(2).asInt64() : count(s, D::nCell);
    const Value col = column(s, pos);
    closeEditor();
    const Value valid = f.arg(3);
    if (valid.deref().isBlock() && !evaluated(valid, {value, s}).asLogical()) {
        setNum(s, D::nKeyDown, 0);
        setNum(s, D::nKeyFlag, 0);
        setFlag(s, D::lEditing, false);
        if (isOn(s, D::lAppendMode)) dropNewRow(s);
        return Value();
    }
    if (isTableGrid(s)) {
        if (!storeInTable(s, value, col)) {
            setFlag(s, D::lEditing, false);
            setNum(s, D::nKeyDown, 0);
            drawSelect(s);
            return Value();
        }
    } else {
        storeInArray(s, value, col);
    }
    if (!isOn(s, D::lAutoEdit)) setFlag(s, D::lEditing, false);
    const int64_t key = lastKey(s);
    setLastKey(s, 0);
    switch (key) {
        case VK_UP: kGoUp(s); break;
        case VK_RIGHT: kGoRight(s); break;
        case VK_LEFT: kGoLeft(s); break;
        case VK_DOWN: kGoDown(s); break;
        default:
            switch (getData(col, C::nEditMove).asInt64()) {
                case 1: kGoRight(s); break;
                case 2: kGoDown(s); break;
                case 3: kGoLeft(s); break;
                case 4: kGoUp(s); break;
                case 5: kGoNext(s); break;
                default:
                    if (!isTableGrid(s) || !isOn(s, D::lAutoEdit)) drawSelect(s);
            }
    }
    if (isOn(s, D::lAutoEdit) && !isOn(s, D::lAppendMode)) {
        setNum(s, D::nKeyDown, 0);
        drawSelect(s);
        PostMessageW(windowOf(s), WM_KEYDOWN, VK_RETURN, 0);
        if (isTableGrid(s)) PostMessageW(windowOf(s), WM_KEYUP, VK_RETURN, 0);
    } else {
        setFlag(s, D::lEditing, false);
        setNum(s, D::nKeyDown, 0);
    }
    return Value();
}

// UpStable(): after the current record's key moved it within the order, the cursor row is
// found again: near the end the rows end at the bottom, within the first screenful the record
// takes its row there, elsewhere it keeps the row it had. Every walk stops when a skip moves
// nothing, so a record the order no longer reaches (its key edited out of a key range) ends
// the walk instead of looping.
Value mUpStable(Frame& f) {
    const Value& s = f.self();
    InArea area(s);
    const Value record = Value::integer(db::recNo());
    const int64_t rows = kNRowCount(s).asInt64(), len = countRows(s);
    if (len > rows) {
        const int64_t down = rows - count(s, D::nRowPos);
        if (skipRows(s, down) < down || db::eof()) {
            goBottomRows(s);
            int64_t row = std::min(rows, len);
            while (row > 1 && db::recNo() != record.asInt64() && skipRows(s, -1) == -1) --row;
            if (db::recNo() != record.asInt64()) db::goTo(record.asInt64());
            setNum(s, D::nRowPos, std::max<int64_t>(row, 1));
            refresh(s, false);
            kResetBarPos.sendIf(s);
            return Value();
        }
        db::goTo(record.asInt64());
    }
    const int64_t oldRow = count(s, D::nRowPos);
    goTopRows(s);
    setNum(s, D::nRowPos, 1);
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    int64_t row = std::clamp<int64_t>(oldRow, 1, std::max<int64_t>(rows, 1));
    for (int64_t i = 1; i <= rows; ++i) {
        if (db::recNo() == record.asInt64()) {
            row = i;
            break;
        }
        if (skipRows(s, 1) != 1) break;
    }
    setNum(s, D::nRowPos, row);
    db::goTo(record.asInt64());
    barTo(s, evaluated(get(s, D::bKeyNo), {s}).asInt64());
    changed(s);
    refresh(s, len < rows);
    return Value();
}

bool columnInRange(const Value& s, const Value& n) {
    return n.isNumber() && n.asInt64() >= 1 && n.asInt64() <= columnCount(s);
}

// A block that sends `step` to the edit control it is given (the spinner's default steps).
Value stepBlock(const char* step) {
    return rt::nativeBlock([step](Frame& f) { return rt::send(f.arg(1), step); }, "bStep");
}

// SetSpinner(nCol, lOn, bUp, bDown, bMin, bMax)
Value mSetSpinner(Frame& f) {
    const Value& s = f.self();
    if (!columnInRange(s, f.arg(1))) return Value();
    const Value col = column(s, f.arg(1).asInt64());
    setData(col, C::lSpinner, flag(rt::lib::boolOr(f, 2, true)));
    setData(col, C::bUp, f.arg(3).deref().isBlock() ? f.arg(3) : stepBlock("++"));
    setData(col, C::bDown, f.arg(4).deref().isBlock() ? f.arg(4) : stepBlock("--"));
    setData(col, C::bMin, f.arg(5));
    setData(col, C::bMax, f.arg(6));
    return s;
}

// SetBtnGet(nCol, cResName, bAction, nBmpWidth)
Value mSetBtnGet(Frame& f) {
    const Value& s = f.self();
    if (!columnInRange(s, f.arg(1))) return Value();
    const Value col = column(s, f.arg(1).asInt64());
    setData(col, C::cResName, f.arg(2));
    setData(col, C::bAction, f.arg(3));
    setData(col, C::nBmpWidth, num(rt::lib::intOr(f, 4, 16)));
    return s;
}

// Inspect(cProperty): for "aColumns" a block that sounds a short tone and answers its argument.
Value mInspect(Frame& f) {
    if (!f.arg(1).isString() || f.arg(1).str() != "aColumns") return Value();
    return rt::nativeBlock([](Frame& b) {
        rt::lib::tone(500, 1);
        return b.arg(1);
    });
}

}  // namespace tsbrowse_edit_local
}  // namespace

void addSBrowseEditMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_edit_local;
    b.method("lEditCol", mEditCol).method("EditExit", mEditExit).method("PostEdit", mPostEdit);
    b.method("UpStable", mUpStable).method("SetSpinner", mSetSpinner).method("SetBtnGet", mSetBtnGet);
    b.method("Inspect", mInspect);
}

}  // namespace win
