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
#include <string>
#include <vector>

#include "grid/celleditor.h"
#include "grid/paintparts.h"
#include "grid/tsbrowse.h"
#include "source/function/gdiargs.h"
#include "source/handles.h"

namespace win {

namespace {

using namespace grid;

const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kGoLeft("GoLeft"), kGoRight("GoRight"), kGoNext("GoNext"),
    kGoBottom("GoBottom"), kPostEdit("PostEdit"), kUpStable("UpStable"), kResetBarPos("ResetBarPos"),
    kNRowCount("nRowCount"), kSetRange("SetRange");

Value parentOf(const Value& s) { return getData(s, WindowData::oWnd); }
void setLastKey(const Value& s, int64_t key) { setData(parentOf(s), WindowData::nLastKey, num(key)); }
int64_t lastKey(const Value& s) { return getData(parentOf(s), WindowData::nLastKey).asInt64(); }

// The parent's valid block while the editor is open: true unless Escape is held down.
Value& savedParentValid() {
    static Value saved;
    return saved;
}
void guardParentValid(const Value& s) {
    savedParentValid() = getData(parentOf(s), WindowData::bValid);
    setData(parentOf(s), WindowData::bValid, rt::nativeBlock([](Frame&) { return flag(GetKeyState(VK_ESCAPE) >= 0); }));
}
void restoreParentValid(const Value& s) { setData(parentOf(s), WindowData::bValid, std::exchange(savedParentValid(), Value())); }

void endEditor(const Value& s) {
    closeEditor();
    restoreParentValid(s);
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

std::string editText(const Value& v) {
    if (v.isString()) return v.str();
    if (v.isNumber()) return call("ALLTRIM", {call("STR", {v})}).str();
    if (v.isDate()) return call("DTOC", {v}).str();
    if (v.isLogical()) return v.asLogical() ? "T" : "F";
    return std::string();
}

// The edited text as a value of the old value's type.
Value typedValue(const std::string& text, const Value& old) {
    if (old.isNumber()) return call("VAL", {Value::string(text)});
    if (old.isDate()) return call("CTOD", {Value::string(text)});
    if (old.isLogical()) return flag(!text.empty() && std::string_view("TSYC").find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])))) != std::string_view::npos);
    if (old.isString() && text.size() < old.str().size()) return Value::string(text + std::string(old.str().size() - text.size(), ' '));
    return Value::string(text);
}

bool sameValue(const Value& a, const Value& b) {
    if (a.isString() && b.isString()) return a.str() == b.str();
    if (a.isNumber() && b.isNumber()) return a.asDouble() == b.asDouble();
    if (a.isLogical() && b.isLogical()) return a.asLogical() == b.asLogical();
    if (a.isDate() && b.isDate()) return call("DTOS", {a}).str() == call("DTOS", {b}).str();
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

// lEditCol(uValue, nCol, cPicture, bValid, nClrFore, nClrBack)
Value mEditCol(Frame& f) {
    const Value& s = f.self();
    const Value value = f.arg(1);
    const int64_t pos = f.arg(2).isNumber() ? f.arg(2).asInt64() : count(s, D::nCell);
    const Value col = column(s, pos);
    setFlag(s, D::lEditing, true);
    setFlag(s, D::lUpdated, false);
    if (getData(col, C::lBitMap).asLogical() && value.isLogical()) {
        toggleCheck(s, value, pos);
        return Value();
    }
    guardParentValid(s);
    const Value font = fontHandle(s, getData(col, C::oFont));
    Value r = call("ATSBRWPOSRECT", {getData(s, WindowData::hWnd), get(s, D::nRowPos), num(cellX(s, pos)),
                                     num(columnWidth(s, pos)), font, get(s, D::nHeightCell), num(headHeight(s)),
                                     num(superHeight(s))});
    RECT rect{};
    win::args::rectFromArray(r, rect);
    const int64_t style = count(s, D::nLineStyle);
    if (style < 5 && (getData(col, C::l3DLook).asLogical() || style > 0)) {
        if (style != 2) rect.bottom -= 2;
        rect.right -= 1;
    } else if (style < 5) {
        rect.top += 1, rect.left += 2;
    } else {
        rect.top += 2, rect.left += 2, rect.bottom -= 1;
    }
    EditorRequest request;
    request.grid = s;
    request.screen = rect;
    request.owner = windowOf(parentOf(s));
    request.font = toHandle<HFONT>(font);
    request.text = editText(value);
    const int64_t typed = count(s, D::nKeyDown);
    request.typed = static_cast<wchar_t>(static_cast<unsigned char>(typed));
    request.rightLeftExit = typed != 0;
    setNum(s, D::nKeyDown, 0);
    setNum(s, D::nKeyFlag, 0);
    put(s, D::oGet, value);   // the value before the edit, until it ends
    if (!openEditor(request)) {
        restoreParentValid(s);
        setFlag(s, D::lEditing, false);
    }
    return Value();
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
    const bool sideways = editorRightLeftExit() && (key == VK_LEFT || key == VK_RIGHT);
    if (key == VK_TAB || !(key == VK_RETURN || key == VK_UP || key == VK_DOWN || key == VK_ESCAPE || sideways))
        return flag(false);
    const Value old = f.arg(3).isNil() ? get(s, D::oGet) : f.arg(3);
    const std::string text = editorText();
    const bool appending = isOn(s, D::lAppendMode);
    const bool empty = text.find_first_not_of(' ') == std::string::npos;
    if (key == VK_ESCAPE || ((key == VK_UP || key == VK_DOWN) && appending && empty)) {
        setLastKey(s, VK_ESCAPE);
        setFlag(s, D::lChanged, false);
        put(s, D::oGet, old);
        setFlag(s, D::lEditing, false);
        endEditor(s);
        if (appending) {
            kGoBottom(s);
            if (count(s, D::nLen) < kNRowCount(s).asInt64()) refresh(s, true);
        } else {
            drawSelect(s);
        }
        return flag(true);
    }
    const Value value = typedValue(text, old);
    const bool changed = !sameValue(value, old);
    setFlag(s, D::lChanged, changed);
    if (changed) setFlag(s, D::lHasChanged, true);
    put(s, D::oGet, value);
    endEditor(s);
    setLastKey(s, key);
    kPostEdit(s, {value, get(s, D::nCell), f.arg(4)});
    return flag(true);
}

// Gives the record lock of the grid's work area back when the scope ends, however it ends.
class RecordLock {
public:
    explicit RecordLock(const Value& s) : area_(s) {}
    ~RecordLock() {
        if (held_) call("DBRUNLOCK", {record_});
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    // Appends or locks through the grid's block when it has one; true when the record is held.
    bool take(const Value& s, const Value& value, bool appending) {
        const Value block = get(s, appending ? D::bAddRec : D::bRecLock);
        bool ok;
        if (block.deref().isBlock()) ok = evaluated(block, {value}).asLogical();
        else if (appending) ok = (call("DBAPPEND"), !call("NETERR").asLogical());
        else ok = call("RLOCK").asLogical();
        held_ = ok;
        record_ = call("RECNO");
        return ok;
    }
    void release() {
        if (held_) call("DBRUNLOCK", {record_});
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
            setNum(s, D::nLen, count(s, D::nLen) + 1);
            setFlag(s, D::lAppendMode, false);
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
    call("DBSKIP", {num(0)});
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
        setNum(s, D::nAt, static_cast<int64_t>(rows.arr()->size()));
        setNum(s, D::nLen, count(s, D::nLen) + 1);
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
        if (isOn(s, D::lAppendMode)) {
            kGoBottom(s);
            if (count(s, D::nLen) < kNRowCount(s).asInt64()) refresh(s, true);
        }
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
// found again. Every walk stops when a skip moves nothing, so a record the order no longer
// reaches (its key edited out of a key range) ends the walk instead of looping.
Value mUpStable(Frame& f) {
    const Value& s = f.self();
    InArea area(s);
    const Value record = call("RECNO");
    const int64_t rows = kNRowCount(s).asInt64(), len = countRows(s);
    if (len > rows) {
        const int64_t down = rows - count(s, D::nRowPos);
        if (skipRows(s, down) < down || call("EOF").asLogical()) {
            goBottomRows(s);
            int64_t row = std::min(rows, len);
            while (row > 1 && call("RECNO").asInt64() != record.asInt64() && skipRows(s, -1) == -1) --row;
            if (call("RECNO").asInt64() != record.asInt64()) call("DBGOTO", {record});
            setNum(s, D::nRowPos, std::max<int64_t>(row, 1));
            refresh(s, false);
            kResetBarPos.sendIf(s);
            return Value();
        }
        call("DBGOTO", {record});
    }
    goTopRows(s);
    setNum(s, D::nRowPos, 1);
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    for (int64_t i = 1; i <= rows; ++i) {
        if (call("RECNO").asInt64() == record.asInt64()) {
            setNum(s, D::nRowPos, i);
            break;
        }
        if (skipRows(s, 1) != 1) break;
    }
    call("DBGOTO", {record});
    barTo(s, evaluated(get(s, D::bKeyNo), {s}).asInt64());
    changed(s);
    refresh(s, len < rows);
    return Value();
}

}  // namespace

void addSBrowseEditMethods(rt::ClassBuilder& b) {
    b.method("lEditCol", mEditCol).method("EditExit", mEditExit).method("PostEdit", mPostEdit);
    b.method("UpStable", mUpStable);
}

}  // namespace win
