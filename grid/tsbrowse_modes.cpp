// TSBrowse's modes and life: appending, deleting (every record lock released on every path),
// multiple selection, child grids, the context object, and focus, size and destruction.
#include <algorithm>
#include <optional>
#include <vector>

#include "grid/gridbase.h"
#include "grid/sources.h"
#include "grid/tsbrowse.h"
#include "source/base/msgbox.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_modes_local {

using namespace grid::access;

const rt::Selector kGoTop("GoTop"), kGoDown("GoDown"), kReset("Reset"), kSave("Save"), kRestore("Restore"),
    kEnd("End"), kClose("Close"), kLastTag("bLastTag");

// Without an argument the setting is toggled. A grid with no alias or a text grid keeps its
// setting, and in every case the value from before the call is returned.
Value mSetAppendMode(Frame& f) {
    const Value& s = f.self();
    Value before = flag(isOn(s, D::lCanAppend));
    bool on = rt::lib::boolOr(f, 1, !isOn(s, D::lCanAppend));
    if (!grid::aliasOf(s).empty() && !grid::isTextGrid(s)) setFlag(s, D::lCanAppend, on);
    return before;
}

// Each call rewrites all four settings: leaving out the blocks replaces any earlier bDelete and
// bPostDel with nil, and leaving out the flags turns both deletion and the question on.
Value mSetDeleteMode(Frame& f) {
    const Value& s = f.self();
    setFlag(s, D::lCanDelete, rt::lib::boolOr(f, 1, true));
    setFlag(s, D::lConfirm, rt::lib::boolOr(f, 2, true));
    setData(s, WindowData::bDelete, f.arg(3));
    put(s, D::bPostDel, f.arg(4));
    return Value();
}

// A record lock of the grid's work area, released when the scope ends however it ends.
class RecordLock {
public:
    // The lock is tried only when the work area is open; otherwise held_ stays false, as it does
    // when the lock is refused. Callers must therefore ask held() before touching the record.
    RecordLock(const Value& s, const Value& rec) : grid_(s), rec_(rec) {
        grid::InArea in(s);
        held_ = in.open() && db::lockRecord(rec.asInt64());
    }
    ~RecordLock() { release(); }
    // A copy would release the same record lock a second time, so copying is ruled out.
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    bool held() const { return held_; }
    void release() {
        if (!held_) return;
        // Cleared first, so that the destructor does nothing after an explicit release and the
        // record is unlocked once.
        held_ = false;
        grid::InArea in(grid_);
        db::unlockRecord(rec_.asInt64());
    }

private:
    Value grid_, rec_;
    bool held_ = false;
};

// The table grid's deletion: bDelete asked, the record deleted (or recalled when deleted rows
// show), the rows counted again and, with deleted rows hidden, the cursor kept on a row that is
// still there. A work area's record is taken under its lock, released at once and on every
// other path; a table object deletes and recalls through its own methods, which lock.
bool deleteTableRow(const Value& s, const Value& rec) {
    static const rt::Selector kDelete("Delete"), kRecall("ReCall"), kLoad("Load");
    const bool deleteShown = !rt::runtime().settings.deleted;
    const Value object = isOn(s, D::lDbfObj) ? get(s, D::oDbf) : Value();
    std::optional<RecordLock> lock;
    // With a table object the optional stays empty, and the object's own Delete and ReCall handle
    // the locking.
    if (!object.isObject()) {
        lock.emplace(s, rec);
        if (!lock->held()) {
            call("MSGSTOP", {Value::string(grid::message(s, 40)), Value::string(grid::message(s, 28))});
            return false;
        }
    }
    // The block is asked while the record is already locked. Only a logical false refuses; nil or
    // any other answer lets the deletion go on. On refusal the lock goes with the scope.
    Value ask = getData(s, WindowData::bDelete);
    if (ask.deref().isBlock()) {
        Value answer = rt::runtime().evalBlock(ask, {rec, s});
        if (answer.isLogical() && !answer.asLogical()) return false;
    }
    bool wasDeleted;
    {
        // Read before anything is changed, since it decides both between deleting and recalling
        // and, further down, whether the rows must be counted again.
        grid::InArea in(s);
        wasDeleted = db::deleted();
    }
    if (object.isObject()) {
        // The object tells a record it could not take (its own message); nothing changed then.
        const Value done = !wasDeleted ? kDelete(object) : deleteShown ? kRecall(object) : Value();
        if (done.isLogical() && !done.asLogical()) return false;
    } else {
        grid::InArea in(s);
        if (!wasDeleted) db::deleteRecord();
        else if (deleteShown) db::recall();
    }
    if (lock) lock->release();
    if (!wasDeleted) {
        grid::countRows(s);
        if (!deleteShown) {
            // One record ahead of the deleted one (a table object may have moved already).
            grid::InArea in(s);
            db::goTo(rec.asInt64());
            db::skip(1);
            // When a later record exists, it takes over the screen row and nRowPos stays. When the
            // last one was deleted, the skip meets the end and steps back, so the cursor moves up
            // a row: nRowPos 5 becomes 4. Row 1 is never left upwards.
            if (db::eof()) {
                db::skip(-1);
                if (!db::bof() && count(s, D::nRowPos) > 1) setNum(s, D::nRowPos, count(s, D::nRowPos) - 1);
            }
        }
        kLoad.sendIf(object);
    }
    grid::refresh(s);
    return true;
}

// Unlike the table version, bDelete gets the position in the array, not a record number. It is
// asked before the position is checked against the array, so it can run even when nothing is then
// deleted.
bool deleteArrayRow(const Value& s) {
    int64_t at = count(s, D::nAt);
    Value ask = getData(s, WindowData::bDelete);
    if (ask.deref().isBlock()) {
        Value answer = rt::runtime().evalBlock(ask, {num(at), s});
        if (answer.isLogical() && !answer.asLogical()) return false;
    }
    rt::ArrayData* rows = get(s, D::aArray).arr();
    if (!rows || at < 1 || at > static_cast<int64_t>(rows->size())) return false;
    rows->items.erase(rows->items.begin() + (at - 1));
    // The array is never left empty: one row built from aDefValue replaces the last one. A leading
    // nil in the defaults is dropped, so {nil, "x", 0} gives the row {"x", 0}; without defaults
    // the new row has no cells.
    if (rows->items.empty()) {
        std::vector<Value> row;
        if (const rt::ArrayData* d = get(s, D::aDefValue).arr()) row = d->items;
        if (!row.empty() && row.front().isNil()) row.erase(row.begin());
        rows->items.push_back(Value::array(row));
    }
    // Runs after the row is gone but before nLen, nAt and nRowPos are adjusted, so the block still
    // reads the old values. The length is taken afterwards, so rows the block adds to this array
    // are counted.
    evalBlock(get(s, D::bPostDel), {s});
    int64_t len = static_cast<int64_t>(rows->items.size());
    setNum(s, D::nLen, len);
    setNum(s, D::nAt, std::min(at, len));
    // The cursor is pulled back only when it would lie past the end. Deleting row 5 of 5 with nAt
    // and nRowPos at 5 leaves both at 4; in a long array, screen row 5 simply shows the next
    // element.
    setNum(s, D::nRowPos, std::max<int64_t>(std::min(count(s, D::nRowPos), len), 1));
    grid::refresh(s);
    grid::drawSelect(s);
    return true;
}

// DeleteRow(): the current row, asked for when lConfirm.
Value mDeleteRow(Frame& f) {
    const Value& s = f.self();
    if (!isOn(s, D::lCanDelete)) return Value();
    Value rec;
    {
        // The record number is noted before the question and the focus change, because GotFocus
        // can move the table to another record; the goTo further down returns to this one.
        grid::InArea in(s);
        rec = in.open() ? Value::integer(db::recNo()) : num(0);
    }
    // Must come before setFocus: with the flag still on, GotFocus would send a table grid to its
    // top instead of back to where it was.
    setFlag(s, D::lFirstFocus, false);
    // Text and tree grids delete nothing, even with lCanDelete on; they only take the focus and
    // redraw the current row.
    if (grid::isTextGrid(s) || grid::isTreeGrid(s)) {
        grid::setFocus(s);
        grid::drawSelect(s);
        return Value();
    }
    bool table = grid::isTableGrid(s);
    if (isOn(s, D::lConfirm) &&
        !win::askYesNo(grid::message(s, table ? 37 : 38), grid::message(s, 39)))
        return Value();
    if (isOn(s, D::lAppendMode)) return Value();
    if (windowOf(s)) grid::setFocus(s);
    if (table) {
        {
            grid::InArea in(s);
            db::goTo(rec.asInt64());
        }
        if (!deleteTableRow(s, rec)) return Value();
        // Deleting the last record of a grid that may append leads on to a new row. The key is
        // posted, not sent, so it is handled only after this method, bPostDel included, has
        // finished.
        if (isOn(s, D::lCanAppend) && count(s, D::nLen) == 0) {
            setNum(s, D::nRowPos, 1);
            setNum(s, D::nCell, 1);
            PostMessageW(windowOf(s), WM_KEYDOWN, isOn(s, D::lDbfObj) ? VK_RETURN : VK_DOWN, 0);
        }
        // Reached only when deleteTableRow returned true, which includes a recall. The array path
        // runs the same block inside deleteArrayRow.
        evalBlock(get(s, D::bPostDel), {s});
        return Value();
    }
    deleteArrayRow(s);
    return Value();
}

// Both arguments are required, or nothing changes. Each accepted call also empties the list of
// selected rows, even one that merely turns selection off.
Value mSetSelectMode(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).isNil() || f.arg(2).isNil()) return Value();
    setFlag(s, D::lCanSelect, f.arg(1).asLogical());
    put(s, D::bSelected, f.arg(2));
    put(s, D::aSelected, Value::array());
    return Value();
}

// Lets SyncChild take one child or one block without an array around it; nil becomes an empty
// list.
Value listOf(const Value& v) { return v.isArray() ? v : v.isNil() ? Value::array() : Value::array({v}); }

// SyncChild(aChildren, aBlocks): bChange sends every child grid to its top and resets it.
Value mSyncChild(Frame& f) {
    const Value& s = f.self();
    Value children = listOf(f.arg(1)), blocks = listOf(f.arg(2));
    // The block holds its own values of both lists, as it runs long after this call has returned.
    // It takes the place of any bChange set earlier.
    setData(s, ControlData::bChange, rt::nativeBlock([children, blocks](Frame& b) {
        Value self = b.arg(1);
        const rt::ArrayData* kids = children.arr();
        const rt::ArrayData* each = blocks.arr();
        for (size_t i = 0; kids && i < kids->size(); ++i) {
            const Value& child = kids->items[i];
            // A child without an alias is skipped, but the index moves on, so the remaining
            // children keep their own blocks.
            if (grid::aliasOf(child).empty()) continue;
            setFlag(child, D::lHitTop, false);
            kGoTop(child);
            // Runs between GoTop and Reset, so what the block changes in the child is in place
            // when the reset comes. A missing or shorter block list just means no block for that
            // child.
            if (each && i < each->size() && each->items[i].deref().isBlock())
                rt::runtime().evalBlock(each->items[i], {self, child});
            kReset(child);
        }
        return Value();
    }, "bChange"));
    return Value();
}

// Anything but an object also turns lAutoCtx off; giving an object does not turn it back on.
Value mSetContext(Frame& f) {
    const Value& s = f.self();
    put(s, D::oCtx, f.arg(1));
    if (!f.arg(1).isObject()) setFlag(s, D::lAutoCtx, false);
    return Value();
}

// Counterpart of LostFocus, which saves the context, the record, nAt and the tag restored here. A
// table grid goes back to them on later focuses and to its top on the first; lNoResetPos or a
// running edit leaves the position alone.
Value mGotFocus(Frame& f) {
    const Value& s = f.self();
    kRestore.sendIf(get(s, D::oCtx));
    sel::GotFocus.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    bool painted = isOn(s, D::lPainted);
    if (grid::isTableGrid(s) && !isOn(s, D::lNoResetPos) && !isOn(s, D::lEditing)) {
        if (!isOn(s, D::lFirstFocus) && painted) {
            grid::InArea in(s);
            // The order is restored before the record, so that the goTo has the last word on the
            // position whatever the block does to it.
            if (!get(s, D::uLastTag).isNil()) evalBlock(get(s, D::bTagOrder), {get(s, D::uLastTag)});
            db::goTo(get(s, D::nLastPos).asInt64());
            put(s, D::nAt, get(s, D::nLastnAt));
        } else if (isOn(s, D::lFirstFocus)) {
            kGoTop(s);
            if (painted) grid::refresh(s);
            if (count(s, D::nLen) == 0) kGoDown(s);
        }
    }
    // A focus that arrives before the first painting keeps the flag, so the next one goes to the
    // top again.
    if (painted) setFlag(s, D::lFirstFocus, false);
    if (count(s, D::nLen) > 0 && !grid::aliasOf(s).empty() && !isOn(s, D::lIconView) && !isOn(s, D::lEditing))
        grid::drawSelect(s);
    setFlag(s, D::lHasFocus, true);
    return num(0);
}

Value mLostFocus(Frame& f) {
    const Value& s = f.self();
    // While a cell is edited the grid counts as still focused: nothing is saved and lHasFocus
    // stays on. GotFocus likewise skips the repositioning during an edit.
    if (isOn(s, D::lEditing)) return num(0);
    sel::LostFocus.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    if (count(s, D::nLen) > 0 && !grid::aliasOf(s).empty() && !isOn(s, D::lIconView)) grid::drawSelect(s);
    kSave.sendIf(get(s, D::oCtx));
    if (grid::isTableGrid(s)) {
        grid::InArea in(s);
        put(s, D::nLastPos, in.open() ? Value::integer(db::recNo()) : num(0));
        put(s, D::nLastnAt, get(s, D::nAt));
        // Evaluated with the grid's area selected, since the block is about that area's order; the
        // result is what GotFocus hands to bTagOrder.
        if (!isOn(s, D::lNoResetPos) && get(s, D::bLastTag).deref().isBlock())
            put(s, D::uLastTag, evalBlock(get(s, D::bLastTag), {}));
    }
    setFlag(s, D::lHasFocus, false);
    return num(0);
}

// Keeps the cursor row within the new height before the base class handles the size: with 8
// visible rows, nRowPos 12 becomes 8. A height with no visible rows counts as 1.
Value mReSize(Frame& f) {
    const Value& s = f.self();
    setNum(s, D::nRowPos, std::min(count(s, D::nRowPos), std::max<int64_t>(grid::visibleRows(s), 1)));
    return sel::ReSize.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

Value mDestroy(Frame& f) {
    const Value& s = f.self();
    kEnd.sendIf(get(s, D::oCtx));
    if (grid::isTextGrid(s)) {
        kClose.sendIf(get(s, D::oTxtFile));
        // The text column's block reads through the grid: dropped so that the two can go.
        for (int64_t i = 1; i <= grid::columnCount(s); ++i) setData(grid::column(s, i), SColumnData::bData, Value());
    }
    Value font = getData(s, WindowData::oFont);
    // Only a font the grid owns is ended and dropped; one that came from elsewhere stays in oFont
    // for its owner to end.
    if (isOn(s, D::lMyFont)) {
        kEnd.sendIf(font);
        setData(s, WindowData::oFont, Value());
    }
    setData(s, WindowData::oVScroll, Value());
    setData(s, WindowData::oHScroll, Value());
    sel::Destroy.sendSuper(s, f.methodClass, {});
    // Cleared after the base Destroy, so the handle is still in its slot while that runs.
    setData(s, WindowData::hWnd, num(0));
    return Value();
}

// Returns false for grids not on a table. A table grid gets true even when its area was already
// closed.
Value mLCloseArea(Frame& f) {
    const Value& s = f.self();
    if (!grid::isTableGrid(s)) return flag(false);
    {
        grid::InArea in(s);
        if (in.open()) db::closeArea();
    }
    put(s, D::cAlias, Value::string(""));
    return flag(true);
}

}  // namespace tsbrowse_modes_local
}  // namespace

void addSBrowseModeMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_modes_local;
    b.method("SetAppendMode", mSetAppendMode).method("SetDeleteMode", mSetDeleteMode).method("DeleteRow", mDeleteRow);
    b.method("SetSelectMode", mSetSelectMode).method("SyncChild", mSyncChild).method("SetContext", mSetContext);
    b.method("GotFocus", mGotFocus).method("LostFocus", mLostFocus).method("ReSize", mReSize).method("Destroy", mDestroy);
    b.method("lCloseArea", mLCloseArea);
}

}  // namespace win
