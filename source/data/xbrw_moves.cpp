// The extended browse's row movements, incremental seek and change notice: where the current
// row goes, which screen row shows it (nRowSel), how many rows are filled (nDataRows) and the
// vertical bar's position (nVScrollPos); a table browse leaving a record it no longer shows
// (DelRepos). Painting is the window's: after a move the window lent to the data layer shows
// it (browsehooks.h showRowMove), a step of single rows by scrolling.
#include <algorithm>
#include <optional>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/tables/workarea.h"
#include "source/data/browsehooks.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

using rt::lib::num;

int64_t rowCount(const Value& brw) { return std::max<int64_t>(1, xsel::RowCount(brw).asInt64()); }
int64_t skip(const Value& brw, int64_t n) { return evalIf(dget(brw, xsel::bSkip), {num(n)}).asInt64(); }
bool empty(const Value& brw) { return xsel::KeyCount(brw).asInt64() == 0; }
int64_t keyNo(const Value& brw) { return xsel::KeyNo(brw).asInt64(); }

// An edit in progress is cancelled, an edited row left (its source saves) and the seek text
// cleared before any move.
void leaveRow(const Value& brw) {
    if (lget(brw, xsel::lEditMode) || lget(brw, xsel::lEdited)) {
        if (xsel::CancelEdit.answeredBy(brw)) xsel::CancelEdit(brw);
        else leaveEditedRow(brw);
    }
    dset(brw, xsel::set_cSeek, Value::string(""));
}

// The change handling: bChange(browse, lRow), for a new column only with lColChangeNotify.
void changeHandling(const Value& brw, bool row) {
    if (row || lget(brw, xsel::lColChangeNotify)) evalIf(dget(brw, xsel::bChange), {brw, Value::logical(row)});
}

// The window shows the move first, then the change handling runs: a change block that repaints
// the whole browse finds the screen already showing the move.
void changed(const Value& brw, bool row, const RowMove& shown = RowMove{}) {
    if (const auto show = browseHooks().showRowMove) show(brw, shown);
    changeHandling(brw, row);
}

void setBar(const Value& brw, int64_t pos) {
    dset(brw, xsel::set_nVScrollPos, num(std::clamp<int64_t>(pos, 1, std::max<int64_t>(1, nget(brw, xsel::nLen)))));
}

// A step out of a vertically merged cell of the selected column covers its whole run: the rows
// above (up) or below (down) that show the same value are stepped over too.
int64_t stepOverRun(const Value& brw, int64_t want, bool up) {
    const Value col = xsel::SelectedCol(brw);
    const std::optional<MergeRun> run = col.isObject() ? mergeRun(col) : std::nullopt;
    return run ? want + (up ? run->above : run->below) : want;
}

Value brwRowCount(Frame& f) { return num(std::max<int64_t>(1, nget(f.self(), xsel::nVisibleRows))); }

Value brwGoUp(Frame& f) {
    const Value brw = f.self();
    if (empty(brw)) return Value();
    leaveRow(brw);
    const int64_t moved = -skip(brw, -stepOverRun(brw, std::max<int64_t>(1, rt::lib::intOr(f, 1, 1)), true));
    if (moved == 0) return Value();
    // The highlight climbs the screen rows; the steps past the first row scroll the rows down.
    const int64_t from = nget(brw, xsel::nRowSel), to = std::max<int64_t>(1, from - moved);
    dset(brw, xsel::set_nRowSel, num(to));
    dset(brw, xsel::set_nDataRows, num(std::min(rowCount(brw), std::max(nget(brw, xsel::nDataRows), to))));
    setBar(brw, nget(brw, xsel::nVScrollPos) - moved);
    changed(brw, true, RowMove{from, to, moved - (from - to), false});
    return Value();
}

// GoDown(n = 1): at the end (or empty) bPastEof runs instead; a single step that fails runs it
// too and puts the bar at the end; the highlight stays where it was.
Value brwGoDown(Frame& f) {
    const Value brw = f.self();
    const int64_t want = std::max<int64_t>(1, rt::lib::intOr(f, 1, 1));
    if (empty(brw)) {
        evalIf(dget(brw, xsel::bPastEof), {brw});
        return Value();
    }
    leaveRow(brw);
    const int64_t moved = skip(brw, stepOverRun(brw, want, false));
    if (moved == 0) {
        if (want == 1) {
            evalIf(dget(brw, xsel::bPastEof), {brw});
            setBar(brw, nget(brw, xsel::nLen));
            const int64_t row = nget(brw, xsel::nRowSel);
            changed(brw, true, RowMove{row, row, 0, false});   // the bar shows its new place
        }
        return Value();
    }
    // The highlight goes down the screen rows; the steps past the last row scroll the rows up.
    const int64_t from = nget(brw, xsel::nRowSel), to = std::min(rowCount(brw), from + moved);
    dset(brw, xsel::set_nRowSel, num(to));
    dset(brw, xsel::set_nDataRows, num(std::min(rowCount(brw), std::max(nget(brw, xsel::nDataRows), to))));
    setBar(brw, nget(brw, xsel::nVScrollPos) + moved);
    changed(brw, true, RowMove{from, to, -(moved - (to - from)), false});
    return Value();
}

Value brwPageUp(Frame& f) {
    const Value brw = f.self();
    const int64_t want = rt::lib::intOr(f, 1, rowCount(brw));
    leaveRow(brw);
    const int64_t moved = -skip(brw, -want);
    if (moved == 0) return Value();
    if (moved < want) {
        dset(brw, xsel::set_nRowSel, num(1));
        setBar(brw, 1);
    } else {
        dset(brw, xsel::set_nRowSel, num(std::max<int64_t>(1, std::min(nget(brw, xsel::nRowSel), keyNo(brw)))));
        setBar(brw, nget(brw, xsel::nVScrollPos) - moved);
    }
    changed(brw, true);
    return Value();
}

Value brwPageDown(Frame& f) {
    const Value brw = f.self();
    const int64_t want = rt::lib::intOr(f, 1, rowCount(brw));
    leaveRow(brw);
    const int64_t moved = skip(brw, want);
    if (moved == 0) return Value();
    if (moved < want) {
        // The view is rebuilt with the last row where the data end.
        dset(brw, xsel::set_nRowSel, num(std::min(rowCount(brw), nget(brw, xsel::nRowSel) + moved)));
        setBar(brw, nget(brw, xsel::nLen));
    } else {
        setBar(brw, nget(brw, xsel::nVScrollPos) + moved);
    }
    changed(brw, true);
    return Value();
}

Value brwGoTop(Frame& f) {
    const Value brw = f.self();
    if (empty(brw)) return Value();
    leaveRow(brw);
    const Value before = xsel::BookMark(brw);
    evalIf(dget(brw, xsel::bGoTop));
    const Value after = xsel::BookMark(brw);
    dset(brw, xsel::set_nRowSel, num(1));
    setBar(brw, 1);
    if (before.type() != after.type() || before.asInt64() != after.asInt64() || !before.isNumber()) changed(brw, true);
    return Value();
}

// GoBottom: the last row shown on the last filled screen row.
Value brwGoBottom(Frame& f) {
    const Value brw = f.self();
    leaveRow(brw);
    if (empty(brw)) return Value();
    evalIf(dget(brw, xsel::bGoBottom));
    const int64_t above = -skip(brw, -(rowCount(brw) - 1));
    skip(brw, above);
    dset(brw, xsel::set_nRowSel, num(above + 1));
    dset(brw, xsel::set_nDataRows, num(std::max(nget(brw, xsel::nDataRows), above + 1)));
    setBar(brw, nget(brw, xsel::nLen));
    changed(brw, true);
    return Value();
}

// Seek(cText): without a seek block nothing; "" clears; otherwise the seek block is asked and,
// when it fails, the position comes back (and a beep sounds).
Value brwSeek(Frame& f) {
    const Value brw = f.self();
    const Value block = dget(brw, xsel::bSeek);
    if (!block.isBlock()) return Value::logical(false);
    const std::string typed = f.arg(1).str();
    if (typed.empty()) {
        dset(brw, xsel::set_cSeek, Value::string(""));
        return Value::logical(true);
    }
    const Value back = xsel::BookMark(brw);
    if (!rt::runtime().evalBlock(block, {Value::string(typed)}).asLogical()) {
        xsel::BookMark(brw, {back});
        // Absent: the application's or the window library's beep; absent where the data layer runs alone.
        callIfDefined("MSGBEEP", {});
        return Value::logical(false);
    }
    dset(brw, xsel::set_cSeek, Value::string(typed));
    dset(brw, xsel::set_nRowSel, num(std::min(rowCount(brw), std::max<int64_t>(1, keyNo(brw)))));
    setBar(brw, keyNo(brw));
    changed(brw, true);
    return Value::logical(true);
}

Value brwDelRepos(Frame& f) { return Value::logical(delRepos(f.self())); }

// Change(lRow, lShown): lShown when the caller has drawn the move already (a click draws only
// the rows whose look it changed), so only the change handling runs.
Value brwChange(Frame& f) {
    const bool row = rt::lib::boolOr(f, 1, true);
    if (rt::lib::boolOr(f, 2, false)) changeHandling(f.self(), row);
    else changed(f.self(), row);
    return Value();
}

}  // namespace

bool delRepos(const Value& brw) {
    if ((nget(brw, xsel::nDataType) & (kTable | kArray)) != kTable) return false;
    const std::string alias = dget(brw, xsel::cAlias).str();
    const int n = alias.empty() ? 0 : rt::tables::current::numberOf(Value::string(alias));
    rt::tables::WorkArea* wa = n > 0 ? rt::tables::areas().area(n) : nullptr;
    if (!wa || wa->eof() || wa->visible()) return false;
    // The next row shown takes the screen row the record had; past the last one the browse's
    // last row, one screen row higher.
    if (skip(brw, 1) == 0) {
        evalIf(dget(brw, xsel::bGoBottom));
        dset(brw, xsel::set_nRowSel, num(std::max<int64_t>(1, nget(brw, xsel::nRowSel) - 1)));
    }
    setBar(brw, keyNo(brw));
    return true;
}

void leaveEditedRow(const Value& brw) {
    if (!lget(brw, xsel::lEdited)) return;
    dset(brw, xsel::set_lEdited, Value::logical(false));
    evalIf(dget(brw, xsel::bOnRowLeave), {brw});
}

void declareBrowseMoves(rt::ClassBuilder& b) {
    b.data("nVisibleRows", "", Value::integer(10));
    b.method("RowCount", brwRowCount).method("GoUp", brwGoUp).method("GoDown", brwGoDown);
    b.method("PageUp", brwPageUp).method("PageDown", brwPageDown).method("GoTop", brwGoTop);
    b.method("GoBottom", brwGoBottom).method("Seek", brwSeek).method("Change", brwChange);
    b.method("DelRepos", brwDelRepos);
}

}  // namespace data::xbrw
