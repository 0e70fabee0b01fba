// TWBrowse's editors: the modal pop-up over a cell (lEditCol), the live editor inside the
// browse (EditCol) and Edit, which writes an accepted cell back to its field. A record locked
// for an edit is always unlocked again, whether the edit was accepted or cancelled.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/strings.h"
#include "runtime/runtime.h"
#include "source/browses/twbrowse.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "runtime/tables/workarea.h"
#include "runtime/lib/trim.h"
#include "source/controls/tcombobox.h"
#include "source/controls/tget.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win::wbrowse {

namespace {
namespace twbrowse_edit_local {

// Places an edit control or a combo box over one cell and passes the user's value back through a
// shared holder that the control reads and writes by a set/get block. popupEdit runs a borderless
// modal dialog and returns only once it closes; lEditCol and Edit are built on it. EditCol instead
// leaves a child control in the browse and returns at once, so its outcome arrives later, through
// the focus-loss block, in uEditValue and bValid. Both ways ask cellRect for the place, which
// depends on nColPos and nRowPos at the time of the call.
const rt::Selector kAssign("Assign"), kEnd("End"), kSetFocus("SetFocus"), kGoDown("GoDown");

constexpr int kEditId = 101, kActionId = 102;

// The cell's rectangle in the browse's client coordinates.
RECT cellRect(const Value& s, int64_t col) {
    const Value sizes = columnSizes(s);
    const int64_t cols = static_cast<int64_t>(sizes.arr()->size());
    int64_t left = 0;
    // Widths are summed from the first scrolled-in column, with one pixel for each separator. With
    // nColPos 2 and sizes 50, 60, 70, 40, column 4 starts at 61 + 71 = 132 and ends at 171. A
    // column left of nColPos gets left 0.
    for (int64_t i = count(s, W::nColPos); i < col; ++i) left += columnSize(sizes, i) + 1;
    // The header takes the first row's height, so nRowPos needs no minus one: row 3 at height 17
    // starts at 51.
    const int64_t h = rowHeight(s), top = count(s, W::nRowPos) * h;
    // The last column has no fixed right edge: it runs on to the usable width.
    int64_t right = col >= cols ? usableWidth(s) : left + columnSize(sizes, col) - 1;
    RECT c{};
    GetClientRect(windowOf(s), &c);
    right = std::min<int64_t>(right, c.right);
    // At least 8 pixels wide, even when clipping to the client area leaves less.
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(std::max(right, left + 8)),
                static_cast<LONG>(top + h - 1)};
}

// The block shares ownership of the holder, so the value outlives the method that made it; EditCol
// needs this, as its control stays after the return. Called with an argument it stores it, and
// either way it answers the held value.
Value holderBlock(const std::shared_ptr<Value>& held) {
    return rt::nativeBlock([held](Frame& f) {
        if (f.count() >= 1) *held = f.arg(1);
        return *held;
    }, "bSetGet");
}

// The controls' make functions take their arguments by position; slots left alone stay nil.
std::vector<Value> argsOf(size_t n) { return std::vector<Value>(n); }

}  // namespace twbrowse_edit_local
}  // namespace

// The pop-up editor over the cell; true when accepted, with the value in `value`.
bool popupEdit(const Value& s, int64_t col, Value& value, const Value& picture, const Value& valid, const Value& fore,
               const Value& back, const Value& givenItems, const Value& action) {
    using namespace twbrowse_edit_local;
    namespace kit = win::kit;
    HWND browse = windowOf(s);
    if (!browse) return false;
    RECT cell = cellRect(s, col);
    POINT origin{cell.left + 1, cell.top + 1};
    // Must come before the dialog is placed: the pop-up is positioned in screen coordinates, the
    // cell is in client ones.
    ClientToScreen(browse, &origin);
    const int w = std::max<int>(cell.right - cell.left - 1, 8), h = std::max<int>(cell.bottom - cell.top - 1, 8);
    const bool logical = value.isLogical();
    Value items = givenItems;
    if (logical && !items.isArray()) items = Value::array({Value::string(".T."), Value::string(".F."), });
    const bool combo = items.isArray();
    // A logical is edited as one of the item texts: the first stands for true, the second for
    // false. With {"Yes", "No"}, false starts on "No".
    auto held = std::make_shared<Value>(logical ? items.arr()->items[value.asLogical() ? 0 : std::min<size_t>(1, items.arr()->size() - 1)]
                                                : value);
    kit::Dialog d = kit::Dialog::inMemory("", w, h, WS_POPUP | DS_MODALFRAME);
    // A button of no size, there for its id: as the default button with IDOK it gets Enter from
    // the dialog manager, and so accepts.
    kit::Control accept = d.add("BUTTON", "", BS_DEFPUSHBUTTON, kit::PixelRect{0, 0, 0, 0}, IDOK);
    Value editor;
    // Captures the editor by reference, because it is created only in onInit; Assign moves the
    // typed text into the holder before the dialog ends.
    accept.onAction([&] {
        kAssign.sendIf(editor);
        d.end(1);
    });
    d.onInit([&] {
        d.placeClient(origin.x, origin.y, w, h);
        if (combo) {
            std::vector<Value> a = argsOf(14);
            a[0] = num(0), a[1] = num(0), a[2] = holderBlock(held), a[3] = items;
            // A combo's height includes its dropped list: 25 pixels an item but at least 200, so 3
            // items give 200 and 10 give 250.
            a[4] = num(logical ? std::max(w / 2, 20) : w), a[5] = num(logical ? 32 : std::max<int>(200, 25 * static_cast<int>(items.arr()->size())));
            a[6] = d.object();
            // Picking an item accepts at once, with no Enter needed.
            a[8] = rt::nativeBlock([&d, &editor](Frame&) {
                kAssign.sendIf(editor);
                d.end(1);
                return Value();
            }, "bChange");
            a[9] = valid, a[10] = fore, a[11] = back, a[12] = flag(true), a[13] = getData(s, WindowData::oFont);
            editor = tcombobox::make(a);
        } else {
            // An action block costs the edit control 12 pixels, taken by the "..." button at its
            // right. The combo branch has no such button.
            const int editWidth = action.deref().isBlock() ? w - 12 : w;
            std::vector<Value> a = argsOf(14);
            a[0] = num(0), a[1] = num(0), a[2] = holderBlock(held), a[3] = d.object(), a[4] = num(editWidth), a[5] = num(h);
            a[6] = picture, a[7] = valid, a[8] = fore, a[9] = back, a[10] = getData(s, WindowData::oFont), a[13] = flag(true);
            editor = tget::make(a);
            if (action.deref().isBlock()) {
                kit::Control button = d.add("BUTTON", "...", BS_PUSHBUTTON, kit::PixelRect{w - 12, 0, 12, 12}, kActionId);
                // The block's result replaces the held value and the edit is accepted. No Assign
                // here: it would put the control's own text over that result.
                button.onAction([&] {
                    *held = evalBlock(action, {*held, s});
                    sel::Refresh.sendIf(editor);
                    d.end(1);
                });
            }
        }
        kSetFocus.sendIf(editor);
        return false;
    });
    const bool accepted = d.runModal() == 1;
    // Any end but 1 leaves the caller's value untouched.
    if (!accepted) return false;
    if (logical) {
        const Value first = items.arr()->items.empty() ? Value::string(".T.") : items.arr()->items[0];
        // Back from item text to logical: true only when the choice reads the same as the first
        // item.
        value = flag(textOf(*held) == textOf(first));
    } else {
        value = *held;
    }
    return true;
}

namespace {
namespace twbrowse_edit_local {

// lEditCol(nCol, @uVar, cPicture, bValid, nClrFore, nClrBack, aItems, bAction)
Value mLEditCol(Frame& f) {
    const Value& s = f.self();
    const int64_t col = rt::lib::intOr(f, 1, count(s, W::nColAct));
    // Without lCellStyle the edited column is also made the active one, and stays so after a
    // cancel.
    if (!isOn(s, W::lCellStyle)) setNum(s, W::nColAct, col);
    Value value = f.arg(2);
    const Value fore = f.arg(5).isNil() ? getData(s, WindowData::nClrText) : f.arg(5);
    const Value back = f.arg(6).isNil() ? getData(s, WindowData::nClrPane) : f.arg(6);
    if (!popupEdit(s, col, value, f.arg(3), f.arg(4), fore, back, f.arg(7), f.arg(8))) return flag(false);
    // The caller's variable is written only on acceptance.
    f.setRef(2, value);
    return flag(true);
}

// The text of a cell as the field's value: date, logical (".T." in any case), number, text.
Value fieldValueOf(const std::string& type, const Value& edited) {
    // Values already of the field's type pass unchanged; others are converted from their text. For
    // "L", " .t. " gives true and any other word, such as "Yes", false.
    const std::string text = textOf(edited);
    if (type == "D") return edited.isDate() ? edited : Value::date(rt::lib::dateFromText(text));
    if (type == "L") {
        if (edited.isLogical()) return edited;
        std::string t = rt::lib::trimmed(text);
        return flag(rt::lib::upperCased(t) == ".T.");
    }
    if (type == "N") return edited.isNumber() ? edited : rt::lib::numberFromText(text);
    return Value::string(text);
}

Value cellOf(const Value& s, int64_t col) {
    const Value row = rowCells(s);
    const rt::ArrayData* cells = row.arr();
    // A column outside the row's cells gives nil.
    return col >= 1 && col <= static_cast<int64_t>(cells->size()) ? cells->items[static_cast<size_t>(col - 1)] : Value();
}

// Edit(nCol): edits the cell under a record lock (alias browses) and writes an accepted value
// to its field; the record is unlocked after the edit, accepted or not. With lAutoSkip the
// next cell follows.
Value mEdit(Frame& f) {
    const Value& s = f.self();
    int64_t col = rt::lib::intOr(f, 1, 1);
    for (;;) {
        if (!isOn(s, W::lCellStyle)) setNum(s, W::nColAct, col);
        Value cell = cellOf(s, col);
        bool accepted = false;
        if (isAliasBrowse(s)) {
            Value record;
            {
                // The work area is selected only while locking, and again for the write, so the
                // modal editor does not run with it selected. The record number is kept for the
                // unlock.
                InArea area(s);
                record = Value::integer(db::recNo());
                if (!db::lockRecord(record.asInt64())) {
                    call("MSGSTOP", {Value::string("Record locked!"), Value::string("Please, try again")});
                    return Value();
                }
            }
            Value value = cell;
            accepted = popupEdit(s, col, value, Value(), Value(), getData(s, WindowData::nClrText),
                                 getData(s, WindowData::nClrPane), Value(), Value());
            InArea area(s);
            // Column number and field number need not match. The write happens only if the cell,
            // as shown before the edit, reads the same as field number `col`; a computed or
            // reordered column is thus not stored into an unrelated field.
            if (accepted && textOf(cell) == textOf(db::fieldGet(col))) {
                const std::string type = db::fieldType(col);
                db::fieldPut(col, fieldValueOf(type, value));
                // Committed while the lock is still held.
                db::commit();
            }
            db::unlockRecord(record.asInt64());
            if (accepted) drawSelect(s);
        } else {
            Value value = cell;
            accepted = popupEdit(s, col, value, Value(), Value(), getData(s, WindowData::nClrText),
                                 getData(s, WindowData::nClrPane), Value(), Value());
        }
        if (!accepted || !isOn(s, W::lAutoSkip)) break;
        if (col < static_cast<int64_t>(columnSizes(s).arr()->size())) {
            ++col;
        } else {
            col = 1;
            // After the last column the edit goes on in column 1 of the next row. The lHitBottom
            // test ends the loop there; without it the last row would be edited over and over.
            kGoDown(s);
            if (isOn(s, W::lHitBottom)) break;
        }
    }
    return Value();
}

// EditCol(nCol, uVar, cPicture, bValid, nClrFore, nClrBack, aItems): a live editor on the cell;
// Enter and Esc are remembered in nLastKey; losing the focus assigns the value and runs
// bValid(value, nLastKey, Self), with nil as the value after Esc. Answers false at once.
Value mEditCol(Frame& f) {
    const Value& s = f.self();
    // One live editor at a time: an earlier one is ended before oGet is reused.
    if (Value old = get(s, W::oGet); old.isObject()) kEnd.sendIf(old);
    const int64_t col = rt::lib::intOr(f, 1, count(s, W::nColAct));
    RECT cell = cellRect(s, col);
    const int64_t width = cell.right - cell.left, height = cell.bottom - cell.top;
    // Cleared so that an Esc from an earlier edit does not cancel this one.
    setData(s, WindowData::nLastKey, num(0));
    put(s, W::uEditValue, f.arg(2));
    // Not handed to the control: the focus-loss block runs it, with the key and the browse.
    const Value valid = f.arg(4);
    auto held = std::make_shared<Value>(f.arg(2).isLogical() ? Value::string(f.arg(2).asLogical() ? ".T." : ".F.") : f.arg(2));
    const bool logical = f.arg(2).isLogical();
    Value editor;
    if (logical || f.arg(7).isArray()) {
        Value items = f.arg(7).isArray() ? f.arg(7) : Value::array({Value::string(".T."), Value::string(".F.")});
        std::vector<Value> a = argsOf(14);
        a[0] = num(cell.top), a[1] = num(cell.left), a[2] = holderBlock(held), a[3] = items;
        // A logical's combo is kept between 50 and 100 pixels: a 30-pixel cell gives 50, a
        // 180-pixel one 100.
        a[4] = num(logical ? std::min<int64_t>(100, std::max<int64_t>(width, 50)) : width);
        a[5] = num(logical ? 100 : std::max<int64_t>(200, 25 * static_cast<int64_t>(items.arr()->size())));
        a[6] = s, a[10] = f.arg(5), a[11] = f.arg(6), a[12] = flag(true), a[13] = getData(s, WindowData::oFont);
        editor = tcombobox::make(a);
    } else {
        std::vector<Value> a = argsOf(14);
        a[0] = num(cell.top), a[1] = num(cell.left), a[2] = holderBlock(held), a[3] = s, a[4] = num(width), a[5] = num(height);
        a[6] = f.arg(3), a[8] = f.arg(5), a[9] = f.arg(6), a[10] = getData(s, WindowData::oFont), a[13] = flag(true);
        editor = tget::make(a);
    }
    put(s, W::oGet, editor);
    setData(editor, WindowData::bKeyDown, rt::nativeBlock([s](Frame& k) {
        const int64_t key = k.arg(1).asInt64();
        if (key == VK_RETURN || key == VK_ESCAPE) {
            // Stored before SetFocus, which sends the focus loss at once; the block below reads
            // this key.
            setData(s, WindowData::nLastKey, num(key));
            SetFocus(windowOf(s));
        }
        return Value();
    }, "bKeyDown"));
    setData(editor, WindowData::bLostFocus, rt::nativeBlock([s, held, logical, valid](Frame&) {
        Value ed = get(s, W::oGet);
        if (!ed.isObject()) return Value();
        // Emptied first, so that a second focus loss, raised by bValid or by End, finds no editor
        // and returns.
        put(s, W::oGet, Value());
        kAssign.sendIf(ed);
        const bool escaped = getData(s, WindowData::nLastKey).asInt64() == VK_ESCAPE;
        Value value = logical ? flag(textOf(*held) == ".T.") : *held;
        // After Esc uEditValue keeps the value the edit began with.
        if (!escaped) put(s, W::uEditValue, value);
        evalBlock(valid, {escaped ? Value() : value, getData(s, WindowData::nLastKey), s});
        kEnd.sendIf(ed);
        return Value();
    }, "bLostFocus"));
    // Last, once oGet and both blocks are in place.
    kSetFocus.sendIf(editor);
    return flag(false);
}

}  // namespace twbrowse_edit_local
}  // namespace

void addEditMethods(rt::ClassBuilder& b) {
    using namespace twbrowse_edit_local;
    // The method functions are local to this file, so these names are the way to them.
    b.method("lEditCol", mLEditCol).method("Edit", mEdit).method("EditCol", mEditCol);
}

}  // namespace win::wbrowse
