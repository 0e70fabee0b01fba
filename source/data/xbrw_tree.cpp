// The browse over a tree (SetTree): a tree object walked item by item, or a tree summarised
// from the browse's own rows whose items lead back to their rows; an "Item" column first with
// the prompt indented by level, a double click toggling a branch, and the branch and leaf
// pictures.
#include <algorithm>
#include <memory>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/data/guarded.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"
#include "source/data/browsehooks.h"

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;

constexpr int64_t kIndentPerLevel = 20;
constexpr int64_t kItemWidth = 200;
constexpr int64_t kMaxItems = 1'000'000;   // a walk of a damaged (circular) list ends

Value item(const Value& brw) { return dget(brw, srcsel::oTreeItem); }

void moveTo(const Value& brw, const Value& to) {
    if (!to.isObject()) return;
    dset(brw, srcsel::assign_oTreeItem, to);
    evalIf(dget(brw, xsel::bOnSkip), {to});
}

// The item's number in the tree, from 1.
int64_t itemNo(const Value& at) {
    int64_t n = 0;
    for (Value p = at; p.isObject() && n < kMaxItems; p = srcsel::GetPrev(p)) ++n;
    return n;
}

// Up to n items on (back when negative): the steps made.
int64_t skipItems(const Value& brw, int64_t n) {
    Value at = item(brw);
    if (!at.isObject()) return 0;
    int64_t moved = 0;
    while (moved != n) {
        const Value to = (n > 0 ? srcsel::GetNext : srcsel::GetPrev)(at);
        if (!to.isObject()) break;
        at = to;
        moved += n > 0 ? 1 : -1;
    }
    if (moved) moveTo(brw, at);
    return moved;
}

// The tree's visible items: the library's lists count them with nCount, other tree objects
// with Count.
int64_t itemCount(const Value& tree) {
    static const rt::Selector kNCount("nCount");
    if (kNCount.answeredBy(tree)) return kNCount(tree).asInt64();
    return srcsel::Count(tree).asInt64();
}

void treeBlocks(const Value& brw) {
    const Value tree = dget(brw, srcsel::oTree);
    dset(brw, xsel::set_bGoTop, rt::nativeBlock([brw, tree](Frame&) {
             moveTo(brw, srcsel::oFirst(tree));
             return Value();
         }));
    dset(brw, xsel::set_bGoBottom, rt::nativeBlock([brw, tree](Frame&) {
             moveTo(brw, srcsel::GetLast(tree));
             return Value();
         }));
    dset(brw, xsel::set_bSkip, rt::nativeBlock([brw](Frame& f) {
             return num(skipItems(brw, f.count() && f.arg(1).isNumber() ? f.arg(1).asInt64() : 1));
         }));
    dset(brw, xsel::set_bBof, rt::nativeBlock([](Frame&) { return Value::logical(false); }));
    dset(brw, xsel::set_bEof, rt::nativeBlock([](Frame&) { return Value::logical(false); }));
    dset(brw, xsel::set_bKeyCount, rt::nativeBlock([tree](Frame&) { return num(itemCount(tree)); }));
    Value position = rt::nativeBlock([brw, tree](Frame& f) {
        if (f.count() && f.arg(1).isNumber()) {
            moveTo(brw, srcsel::oFirst(tree));
            skipItems(brw, f.arg(1).asInt64() - 1);
        }
        return num(itemNo(item(brw)));
    });
    dset(brw, xsel::set_bBookMark, position);
    dset(brw, xsel::set_bKeyNo, position);
}

// The "Item" column, first: the prompt indented by level, a double click toggling the branch,
// the first picture for an open branch, the second for a closed one, the third for a leaf.
void itemColumn(const Value& brw, const Value& bitmaps) {
    Value col = srcsel::InsCol(brw, {num(1)});
    dset(col, xsel::set_cHeader, text("Item"));
    dset(col, xsel::set_nWidth, num(kItemWidth));
    dset(col, xsel::set_bEditValue, rt::nativeBlock([brw](Frame&) {
             const Value at = item(brw);
             return at.isObject() ? srcsel::cPrompt(at) : Value();
         }));
    dset(col, srcsel::assign_bIndent, rt::nativeBlock([brw](Frame&) {
             const Value at = item(brw);
             return num(at.isObject() ? srcsel::nLevel(at).asInt64() * kIndentPerLevel - kIndentPerLevel : 0);
         }));
    dset(col, xsel::set_bLDClickData, rt::nativeBlock([brw](Frame&) {
             const Value at = item(brw);
             if (at.isObject()) srcsel::Toggle(at);
             if (lget(brw, xsel::lCreated) && xsel::Refresh.answeredBy(brw)) xsel::Refresh(brw);
             return Value();
         }));
    if (bitmaps.isArray() && !bitmaps.arr()->items.empty()) {
        dset(col, srcsel::assign_aBitmaps, Value::array(bitmaps.arr()->items));
        dset(col, xsel::set_bBmpData, rt::nativeBlock([brw](Frame&) {
                 const Value at = item(brw);
                 if (!at.isObject()) return num(0);
                 const Value kids = srcsel::oTree(at);
                 if (!kids.isObject()) return num(3);
                 return num(srcsel::lOpened(at).asLogical() ? 1 : 2);
             }));
    }
    dset(brw, xsel::set_nFreeze, num(1));
}

// A tree of the browse's own rows: the first Min(n, columns) columns give the level keys and
// are hidden; each item carries its row's bookmark and moving to it goes back to that row.
Value treeOfRows(const Value& brw, int64_t levels) {
    auto& cols = columns(brw).items;
    if (cols.size() < 2) return Value();
    const size_t n = static_cast<size_t>(std::clamp<int64_t>(levels, 1, static_cast<int64_t>(cols.size())));
    Value keyBlocks = Value::array();
    for (size_t i = 0; i < n; ++i) {
        const Value c = cols[i];
        const Value strData = dget(c, xsel::bStrData);
        keyBlocks.arr()->items.push_back(strData.isBlock() ? strData
                                                           : rt::nativeBlock([c](Frame&) { return xsel::Value(c); }));
    }
    // Rows from the first; the summary stops once a skip no longer moves (or at once when empty).
    evalIf(dget(brw, xsel::bGoTop));
    auto more = std::make_shared<bool>(!evalIf(dget(brw, xsel::bEof)).asLogical() && xsel::KeyCount(brw).asInt64() > 0);
    const Value skip = rt::nativeBlock([brw, more](Frame&) {
        *more = evalIf(dget(brw, xsel::bSkip), {num(1)}).asInt64() == 1;
        return Value();
    });
    const Value stop = rt::nativeBlock([more](Frame&) { return Value::logical(!*more); });
    const Value cargo = rt::nativeBlock([brw](Frame&) { return xsel::BookMark(brw); });
    const Value tree = askLibrary(browseHooks().summaryTree, skip, stop, keyBlocks, cargo);
    if (tree.isObject())
        for (size_t i = 0; i < n; ++i) dset(cols[i], xsel::set_lHide, Value::logical(true));
    return tree;
}

// SetTree(xTree = 2, aBitmaps, bOnSkip)
Value brwSetTree(Frame& f) {
    const Value brw = f.self();
    Value tree = f.count() && !f.arg(1).isNil() ? f.arg(1) : num(2);
    bool ofRows = false;
    if (tree.isNumber()) {
        tree = treeOfRows(brw, tree.asInt64());
        if (!tree.isObject()) return Value();
        ofRows = true;
    }
    if (!tree.isObject()) return Value();
    const Value rowsSkip = ofRows ? dget(brw, xsel::bBookMark) : Value();
    const int64_t before = nget(brw, xsel::nDataType);
    dset(brw, srcsel::assign_oTree, tree);
    dset(brw, srcsel::assign_oTreeItem, srcsel::oFirst(tree));
    Value onSkip = f.arg(3);
    if (ofRows) {
        // Moving to an item takes the rows' own position back to the item's row.
        const Value userSkip = onSkip;
        onSkip = rt::nativeBlock([rowsSkip, userSkip](Frame& b) {
            const Value cargo = b.arg(1).isObject() ? srcsel::Cargo(b.arg(1)) : Value();
            if (!cargo.isNil() && rowsSkip.isBlock()) rt::runtime().evalBlock(rowsSkip, {cargo});
            return evalIf(userSkip, {b.arg(1)});
        });
    }
    dset(brw, xsel::set_bOnSkip, onSkip);
    treeBlocks(brw);
    dset(brw, xsel::set_nDataType, num(ofRows ? (before | kTree) : kTree));
    itemColumn(brw, f.arg(2));
    relayout(brw);
    return brw;
}

}  // namespace

void declareTreeSource(rt::ClassBuilder& b) { b.method("SetTree", brwSetTree); }

}  // namespace data::xbrw
