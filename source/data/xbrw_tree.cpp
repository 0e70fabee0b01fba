// The browse over a tree (SetTree): a tree object walked item by item, or a tree summarised
// from the browse's own rows whose items lead back to their rows; an "Item" column first with
// the prompt indented by level, a double click toggling a branch, and the branch and leaf
// pictures.
#include <algorithm>
#include <memory>

#include "runtime/lib/argcheck.h"
#include "runtime/runtime.h"
#include "source/data/guarded.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

namespace {

Value text(std::string_view s) { return Value::string(s); }
Value num(int64_t n) { return Value::integer(n); }

constexpr int64_t kTree = 32;
constexpr int64_t kIndentPerLevel = 20;
constexpr int64_t kItemWidth = 200;
constexpr int64_t kMaxItems = 1'000'000;   // a walk of a damaged (circular) list ends

Value item(const Value& brw) { return dget(brw, "oTreeItem"); }

void moveTo(const Value& brw, const Value& to) {
    if (!to.isObject()) return;
    dset(brw, "oTreeItem", to);
    evalIf(dget(brw, "bOnSkip"), {to});
}

// The item's number in the tree, from 1.
int64_t itemNo(const Value& at) {
    int64_t n = 0;
    for (Value p = at; p.isObject() && n < kMaxItems; p = rt::send(p, "GetPrev")) ++n;
    return n;
}

// Up to n items on (back when negative): the steps made.
int64_t skipItems(const Value& brw, int64_t n) {
    Value at = item(brw);
    if (!at.isObject()) return 0;
    int64_t moved = 0;
    while (moved != n) {
        const Value to = rt::send(at, n > 0 ? "GetNext" : "GetPrev");
        if (!to.isObject()) break;
        at = to;
        moved += n > 0 ? 1 : -1;
    }
    if (moved) moveTo(brw, at);
    return moved;
}

void treeBlocks(const Value& brw) {
    const Value tree = dget(brw, "oTree");
    dset(brw, "bGoTop", rt::nativeBlock([brw, tree](Frame&) {
             moveTo(brw, rt::send(tree, "oFirst"));
             return Value();
         }));
    dset(brw, "bGoBottom", rt::nativeBlock([brw, tree](Frame&) {
             moveTo(brw, rt::send(tree, "GetLast"));
             return Value();
         }));
    dset(brw, "bSkip", rt::nativeBlock([brw](Frame& f) {
             return num(skipItems(brw, f.count() && f.arg(1).isNumber() ? f.arg(1).asInt64() : 1));
         }));
    dset(brw, "bBof", rt::nativeBlock([](Frame&) { return Value::logical(false); }));
    dset(brw, "bEof", rt::nativeBlock([](Frame&) { return Value::logical(false); }));
    dset(brw, "bKeyCount", rt::nativeBlock([tree](Frame&) { return num(rt::send(tree, "Count").asInt64()); }));
    Value position = rt::nativeBlock([brw, tree](Frame& f) {
        if (f.count() && f.arg(1).isNumber()) {
            moveTo(brw, rt::send(tree, "oFirst"));
            skipItems(brw, f.arg(1).asInt64() - 1);
        }
        return num(itemNo(item(brw)));
    });
    dset(brw, "bBookMark", position);
    dset(brw, "bKeyNo", position);
}

// The "Item" column, first: the prompt indented by level, a double click toggling the branch,
// the first picture for an open branch, the second for a closed one, the third for a leaf.
void itemColumn(const Value& brw, const Value& bitmaps) {
    Value col = rt::send(brw, "InsCol", {num(1)});
    dset(col, "cHeader", text("Item"));
    dset(col, "nWidth", num(kItemWidth));
    dset(col, "bEditValue", rt::nativeBlock([brw](Frame&) {
             const Value at = item(brw);
             return at.isObject() ? rt::send(at, "cPrompt") : Value();
         }));
    dset(col, "bIndent", rt::nativeBlock([brw](Frame&) {
             const Value at = item(brw);
             return num(at.isObject() ? rt::send(at, "nLevel").asInt64() * kIndentPerLevel - kIndentPerLevel : 0);
         }));
    dset(col, "bLDClickData", rt::nativeBlock([brw](Frame&) {
             const Value at = item(brw);
             if (at.isObject()) rt::send(at, "Toggle");
             if (lget(brw, "lCreated") && rt::answers(brw, "Refresh")) rt::send(brw, "Refresh");
             return Value();
         }));
    if (bitmaps.isArray() && !bitmaps.arr()->items.empty()) {
        dset(col, "aBitmaps", Value::array(bitmaps.arr()->items));
        dset(col, "bBmpData", rt::nativeBlock([brw](Frame&) {
                 const Value at = item(brw);
                 if (!at.isObject()) return num(0);
                 const Value kids = rt::send(at, "oTree");
                 if (!kids.isObject()) return num(3);
                 return num(rt::send(at, "lOpened").asLogical() ? 1 : 2);
             }));
    }
    dset(brw, "nFreeze", num(1));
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
        const Value strData = dget(c, "bStrData");
        keyBlocks.arr()->items.push_back(strData.isBlock() ? strData : rt::nativeBlock([c](Frame&) { return rt::send(c, "Value"); }));
    }
    // Rows from the first; the summary stops once a skip no longer moves (or at once when empty).
    evalIf(dget(brw, "bGoTop"));
    auto more = std::make_shared<bool>(!evalIf(dget(brw, "bEof")).asLogical() && rt::send(brw, "KeyCount").asInt64() > 0);
    const Value skip = rt::nativeBlock([brw, more](Frame&) {
        *more = evalIf(dget(brw, "bSkip"), {num(1)}).asInt64() == 1;
        return Value();
    });
    const Value stop = rt::nativeBlock([more](Frame&) { return Value::logical(!*more); });
    const Value cargo = rt::nativeBlock([brw](Frame&) { return rt::send(brw, "BookMark"); });
    const Value tree = callIfDefined("SUMMARYDATAASTREE", {skip, stop, keyBlocks, cargo});
    if (tree.isObject())
        for (size_t i = 0; i < n; ++i) dset(cols[i], "lHide", Value::logical(true));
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
    const Value rowsSkip = ofRows ? dget(brw, "bBookMark") : Value();
    const int64_t before = nget(brw, "nDataType");
    dset(brw, "oTree", tree);
    dset(brw, "oTreeItem", rt::send(tree, "oFirst"));
    Value onSkip = f.arg(3);
    if (ofRows) {
        // Moving to an item takes the rows' own position back to the item's row.
        const Value userSkip = onSkip;
        onSkip = rt::nativeBlock([rowsSkip, userSkip](Frame& b) {
            const Value cargo = b.arg(1).isObject() ? rt::send(b.arg(1), "Cargo") : Value();
            if (!cargo.isNil() && rowsSkip.isBlock()) rt::runtime().evalBlock(rowsSkip, {cargo});
            return evalIf(userSkip, {b.arg(1)});
        });
    }
    dset(brw, "bOnSkip", onSkip);
    treeBlocks(brw);
    dset(brw, "nDataType", num(ofRows ? (before | kTree) : kTree));
    itemColumn(brw, f.arg(2));
    relayout(brw);
    return brw;
}

}  // namespace

void declareTreeSource(rt::ClassBuilder& b) { b.method("SetTree", brwSetTree); }

}  // namespace data::xbrw
