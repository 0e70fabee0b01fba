// Where the extended browse goes after a cell edit (GoNextCtrl, by nMoveType), and Eval over
// its rows.
#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

using rt::lib::num;

constexpr int64_t kUp = 38, kDown = 40;
constexpr int64_t kRight = 1, kLeft = 2, kUpward = 3, kDownward = 4, kNextEditable = 6, kPrevEditable = 7;

bool editableAt(const Value& brw, int64_t pos) {
    const Value c = colAtPos(brw, pos);
    return c.isObject() && nget(c, xsel::nEditType) != 0;
}
bool atLastRow(const Value& brw) {
    if (evalIf(dget(brw, xsel::bSkip), {num(1)}).asInt64() == 0) return true;
    evalIf(dget(brw, xsel::bSkip), {num(-1)});
    return false;
}
void selectPos(const Value& brw, int64_t pos) { xsel::SelectCol(brw, {num(pos)}); }

// The next (dir 1) or previous (dir -1) editable display position from `from`; 0 when none.
int64_t editableFrom(const Value& brw, int64_t from, int dir) {
    for (int64_t p = from; p >= 1 && p <= displayCount(brw); p += dir)
        if (editableAt(brw, p)) return p;
    return 0;
}

void nextRow(const Value& brw, int64_t pos) {
    if (atLastRow(brw) && !lget(brw, xsel::lAutoAppend)) return;
    xsel::GoDown(brw);
    selectPos(brw, pos);
}

// GoNextCtrl: after an edit of the selected column, by the last key and nMoveType. A window
// given is an editor moving the focus on by itself (a field typed full, a list's Enter): the
// editor ends its edit, the browse stays.
Value brwGoNextCtrl(Frame& f) {
    const Value brw = f.self();
    if (f.count() >= 1 && !f.arg(1).isNil()) return Value();
    const int64_t key = nget(brw, xsel::nLastKey);
    if (key == kDown) return xsel::GoDown(brw);
    if (key == kUp) return xsel::GoUp(brw);
    int64_t type = nget(brw, xsel::nMoveType);
    const int64_t sel = nget(brw, xsel::nColSel);
    if (!lget(brw, xsel::lFastEdit) && (type == kNextEditable || type == kPrevEditable)) return Value();
    switch (type) {
    case kNextEditable:
        if (int64_t p = editableFrom(brw, sel + 1, 1)) selectPos(brw, p);
        else nextRow(brw, std::max<int64_t>(1, editableFrom(brw, 1, 1)));
        break;
    case kPrevEditable:
        if (int64_t p = editableFrom(brw, sel - 1, -1)) selectPos(brw, p);
        else if (evalIf(dget(brw, xsel::bSkip), {num(-1)}).asInt64() != 0) {
            evalIf(dget(brw, xsel::bSkip), {num(1)});
            xsel::GoUp(brw);
            selectPos(brw, std::max<int64_t>(1, editableFrom(brw, displayCount(brw), -1)));
        }
        break;
    case kRight:
        if (sel < displayCount(brw)) selectPos(brw, sel + 1);
        else nextRow(brw, 1);
        break;
    case kLeft:
        if (sel > 1) selectPos(brw, sel - 1);
        else if (evalIf(dget(brw, xsel::bSkip), {num(-1)}).asInt64() != 0) {
            evalIf(dget(brw, xsel::bSkip), {num(1)});
            xsel::GoUp(brw);
            selectPos(brw, displayCount(brw));
        }
        break;
    case kDownward:
        if (!atLastRow(brw) || lget(brw, xsel::lAutoAppend)) xsel::GoDown(brw);
        break;
    case kUpward: xsel::GoUp(brw); break;
    default: break;
    }
    return Value();
}

// Eval(bBlock, bFor, bWhile, nNext, nRec, lRest): from the top unless a while, next, record or
// rest is given; the position comes back afterwards.
Value brwEval(Frame& f) {
    const Value brw = f.self();
    const Value block = f.arg(1), forBlock = f.arg(2), whileBlock = f.arg(3);
    const Value back = xsel::BookMark(brw);
    int64_t count = 0;
    if (f.arg(5).isNumber()) {
        xsel::KeyNo(brw, {f.arg(5)});
        evalIf(block, {brw});
        count = 1;
    } else {
        if (whileBlock.isNil() && f.arg(4).isNil() && f.arg(6).isNil()) evalIf(dget(brw, xsel::bGoTop));
        const int64_t limit = f.arg(4).isNumber() ? f.arg(4).asInt64() : xsel::KeyCount(brw).asInt64();
        for (int64_t n = 0; n < limit && !evalIf(dget(brw, xsel::bEof)).asLogical(); ++n) {
            if (whileBlock.isBlock() && !rt::runtime().evalBlock(whileBlock, {brw}).asLogical()) break;
            if (!forBlock.isBlock() || rt::runtime().evalBlock(forBlock, {brw}).asLogical()) {
                evalIf(block, {brw});
                ++count;
            }
            if (evalIf(dget(brw, xsel::bSkip), {num(1)}).asInt64() == 0) break;
        }
    }
    xsel::BookMark(brw, {back});
    return num(count);
}

}  // namespace

void declareBrowseNextCell(rt::ClassBuilder& b, bool withOwnCargo) {
    if (withOwnCargo) b.data("nLastKey", "", Value::integer(0));
    b.method("GoNextCtrl", brwGoNextCtrl).method("Eval", brwEval);
}

}  // namespace data::xbrw
