// TTreeItem and TLinkList: a tree as one doubly linked list of items in depth-first order, read
// row by row by a browse. An item's oNext is the next item of its own level (the last child's
// oNext the item after its parent); an open item leads on to its first child through oTree,
// and a first child's oPrev is its parent. Walking with GetNext/GetPrev sees only the items
// whose parents are open.
//
// Pictures: an item deletes only the pictures it loaded itself; those a builder lent it stay
// the builder's (TREEFREE). The seven connector pictures are shared by every tree and deleted
// when the last tree using them ends.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source/base/prelude.h"
#include "source/controls/controlstate.h"
#include "source/controls/ttreeitem.h"
#include "source/controls/ttreeitemdata.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace ttreeitem_local {

using D = TreeItemData;
using L = LinkListData;

constexpr int64_t kMaxItemNo = 10000;

// Connector codes of cDraw, one character per level.
constexpr char kBlank = '0', kLine = '1', kTee = '2', kCorner = '3', kTeeClosed = '4', kTeeOpen = '5',
               kCornerClosed = '6', kCornerOpen = '7';

const rt::ClassDef* itemClass() {
    static const rt::ClassDef* c = rt::runtime().classes.find("TTreeItem");
    return c;
}
const rt::ClassDef* listClass() {
    static const rt::ClassDef* c = rt::runtime().classes.find("TLinkList");
    return c;
}

int64_t levelOf(const Value& item) { return getData(item, D::nLevel).asInt64(); }
bool isOpen(const Value& item) { return getData(item, D::lOpened).asLogical(); }
Value childrenOf(const Value& item) { return getData(item, D::oTree); }
bool hasChildren(const Value& item) { return childrenOf(item).isObject(); }

// The last visible item of a list: its last item, or that one's own last visible child when
// it is open.
Value lastVisible(const Value& list) {
    Value item = getData(list, L::oLast);
    while (item.isObject() && isOpen(item) && hasChildren(item)) item = getData(childrenOf(item), L::oLast);
    return item;
}

Value nextOf(const Value& item) {
    if (isOpen(item) && hasChildren(item)) return getData(childrenOf(item), L::oFirst);
    return getData(item, D::oNext);
}

Value prevOf(const Value& item) {
    Value prev = getData(item, D::oPrev);
    if (!prev.isObject()) return Value();
    if (levelOf(prev) < levelOf(item)) return prev;   // the parent
    if (isOpen(prev) && hasChildren(prev)) return lastVisible(childrenOf(prev));
    return prev;
}

using trees::parentOf;

void setNext(const Value& item, const Value& next) {
    Value at = item;
    while (at.isObject()) {
        setData(at, D::oNext, next);
        at = hasChildren(at) ? getData(childrenOf(at), L::oLast) : Value();
    }
}

// The connector pictures, made on the first item.
void ensureConnectors() {
    Value& connectors = controlState().treeConnectors;
    if (!connectors.isArray()) connectors = treeConnectorBitmaps();
}

Value connector(char code) {
    const Value& connectors = controlState().treeConnectors;
    const rt::ArrayData* a = connectors.arr();
    const size_t i = static_cast<size_t>(code - kBlank);
    return a && i >= 1 && i <= a->size() ? a->items[i - 1] : num(0);
}

void initItem(const Value& item, const Value& prompt, int64_t level, const Value& openBmp, const Value& closeBmp,
              const Value& action, const Value& cargo) {
    setData(item, D::cPrompt, prompt);
    setData(item, D::nLevel, num(level));
    setData(item, D::hBmpOpen, openBmp.isNumber() ? openBmp : num(0));
    setData(item, D::hBmpClose, closeBmp.isNumber() ? closeBmp : num(0));
    setData(item, D::bAction, action);
    setData(item, D::Cargo, cargo);
    setData(item, D::cDraw, Value::string(""));
    setData(item, D::lOpened, flag(false));
    ensureConnectors();
    ++controlState().liveTreeItems;
}

Value newItem(const Value& prompt, int64_t level, const Value& openBmp, const Value& closeBmp, const Value& action,
              const Value& cargo) {
    Value item = rt::newObject(itemClass());
    initItem(item, prompt, level, openBmp, closeBmp, action, cargo);
    return item;
}

// --- TTreeItem --------------------------------------------------------------------------

// New(cPrompt, nLevel, hBmpOpen, hBmpClose, bAction, Cargo): pictures given here are the item's.
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 2) || !rt::lib::optNumber(f, 3) || !rt::lib::optNumber(f, 4) || !rt::lib::optBlock(f, 5))
        return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    initItem(s, f.arg(1), rt::lib::intOr(f, 2, 1), f.arg(3), f.arg(4), f.arg(5), f.arg(6));
    trees::ownPictures(s, trees::kOwnOpen | trees::kOwnClosed);
    return s;
}

Value mOpen(Frame& f) {
    if (hasChildren(f.self())) setData(f.self(), D::lOpened, flag(true));
    return Value();
}
Value mClose(Frame& f) {
    setData(f.self(), D::lOpened, flag(false));
    return Value();
}
Value mToggle(Frame& f) {
    if (isOpen(f.self())) return mClose(f);
    return mOpen(f);
}

Value mGetNext(Frame& f) { return nextOf(f.self()); }
Value mGetPrev(Frame& f) { return prevOf(f.self()); }

// Skip(@n): up to n items on (n < 0: back); n receives the count moved.
Value mSkip(Frame& f) {
    const int64_t want = f.arg(1).asInt64();
    Value at = f.self();
    int64_t moved = 0;
    while (moved != want) {
        Value to = want > 0 ? nextOf(at) : prevOf(at);
        if (!to.isObject()) break;
        at = to;
        moved += want > 0 ? 1 : -1;
    }
    f.setRef(1, num(moved));
    return at;
}

Value mItemNo(Frame& f) {
    int64_t n = 0;
    for (Value p = prevOf(f.self()); p.isObject() && n < kMaxItemNo; p = prevOf(p)) ++n;
    return num(n);
}

Value mGetText(Frame& f) {
    const Value& s = f.self();
    std::string text = hasChildren(s) ? (isOpen(s) ? " - " : " + ") : "   ";
    text += getData(s, D::cDraw).str();
    text += getData(s, D::cPrompt).str();
    return Value::string(text);
}

bool lastOfLevel(const Value& item) {
    Value next = getData(item, D::oNext);
    return !next.isObject() || levelOf(next) < levelOf(item);
}

// {connector pictures per level..., the item's own picture, cPrompt}
Value mGetLabel(Frame& f) {
    const Value& s = f.self();
    const int64_t level = std::max<int64_t>(levelOf(s), 0);
    const std::string draw = getData(s, D::cDraw).str();
    std::vector<Value> label(static_cast<size_t>(level + 2), num(0));
    for (size_t i = 0; i < draw.size() && i < static_cast<size_t>(level); ++i)
        if (draw[i] != kBlank) label[i] = connector(draw[i]);
    if (hasChildren(s) && level >= 1) {
        const bool open = isOpen(s);
        label[level - 1] = connector(lastOfLevel(s) ? (open ? kCornerOpen : kCornerClosed) : (open ? kTeeOpen : kTeeClosed));
    }
    label[level] = getData(s, isOpen(s) ? D::hBmpClose : D::hBmpOpen);
    if (!label[level].isNumber()) label[level] = num(0);
    label[level + 1] = getData(s, D::cPrompt);
    return Value::array(std::move(label));
}

Value mColSizes(Frame& f) {
    const int64_t level = std::max<int64_t>(levelOf(f.self()), 0);
    std::vector<Value> sizes(static_cast<size_t>(level + 1), num(16));
    sizes.push_back(num(300));
    return Value::array(std::move(sizes));
}

void drawList(const Value& list, const std::string& prefix);

void drawItem(const Value& s, const std::string& prefix) {
    const Value next = getData(s, D::oNext);
    const bool children = hasChildren(s), open = isOpen(s);
    char code = kTee;
    if (getData(s, D::oPrev).isObject()) {
        if (next.isObject() && levelOf(next) == levelOf(s))
            code = children ? (open ? kTeeOpen : kTeeClosed) : kTee;
        else
            code = children ? (open ? kCornerOpen : kCornerClosed) : kCorner;
    }
    setData(s, D::cDraw, Value::string(prefix + code));
    if (!children) return;
    std::string childPrefix = prefix;
    if (next.isObject() && levelOf(next) >= levelOf(s)) childPrefix += kLine;
    else if (next.isObject() && open) childPrefix += kLine;
    else childPrefix += kBlank;
    drawList(childrenOf(s), childPrefix);
}

Value mDraw(Frame& f) {
    drawItem(f.self(), rt::lib::textOr(f, 1));
    return Value();
}

Value mSetNext(Frame& f) {
    setNext(f.self(), f.arg(1));
    return Value();
}

Value mSetTree(Frame& f) { return flag(trees::setTree(f.self(), f.arg(1))); }

// Add(cPrompt): a new item of this level right after this one (and after its children).
Value mAdd(Frame& f) {
    const Value& s = f.self();
    Value item = newItem(f.arg(1), levelOf(s), Value(), Value(), Value(), Value());
    const Value oldNext = getData(s, D::oNext);
    setData(item, D::oPrev, s);
    setNext(item, oldNext);
    if (oldNext.isObject() && getData(oldNext, D::oPrev).identical(s)) setData(oldNext, D::oPrev, item);
    if (hasChildren(s)) setNext(getData(childrenOf(s), L::oLast), item);
    setData(s, D::oNext, item);
    // The parent's list gets its new last item; a first-level item has no list to update.
    Value parent = parentOf(s);
    if (parent.isObject() && hasChildren(parent) && getData(childrenOf(parent), L::oLast).identical(s))
        setData(childrenOf(parent), L::oLast, item);
    return item;
}

// Delete: the item leaves the list both ways; a first child leaves its parent's list, and an
// only child leaves the parent without children.
Value mDelete(Frame& f) {
    const Value s = f.self();
    const Value prev = getData(s, D::oPrev), next = getData(s, D::oNext);
    const bool nextIsSibling = next.isObject() && levelOf(next) == levelOf(s);
    const Value parent = parentOf(s);
    if (prev.isObject() && levelOf(prev) < levelOf(s)) {
        // A first child: the parent's own oNext is left as it is.
        if (nextIsSibling) {
            setData(childrenOf(prev), L::oFirst, next);
        } else {
            setData(prev, D::oTree, Value());
            setData(prev, D::lOpened, flag(false));
        }
    } else if (prev.isObject()) {
        setNext(prev, next);
        if (parent.isObject() && hasChildren(parent) && getData(childrenOf(parent), L::oLast).identical(s))
            setData(childrenOf(parent), L::oLast, prev);
    }
    if (next.isObject() && getData(next, D::oPrev).identical(s)) setData(next, D::oPrev, prev);
    setData(s, D::oPrev, Value());
    setData(s, D::oNext, Value());
    return Value();
}

Value mSetText(Frame& f) {
    setData(f.self(), D::cPrompt, f.arg(1));
    return Value();
}

// End: deletes the pictures the item loaded (a picture used for both states once) and no
// longer counts the item among those drawing with the connectors.
void endItem(const Value& s) {
    if (getData(s, D::lEnded).asLogical()) return;
    setData(s, D::lEnded, flag(true));
    const int64_t own = getData(s, D::nOwnBmps).asInt64();
    const Value open = getData(s, D::hBmpOpen), closed = getData(s, D::hBmpClose);
    if (own & trees::kOwnOpen && open.asInt64()) deleteGdiObject(open);
    if (own & trees::kOwnClosed && closed.asInt64() && !(own & trees::kOwnOpen && closed.asInt64() == open.asInt64()))
        deleteGdiObject(closed);
    setData(s, D::hBmpOpen, num(0));
    setData(s, D::hBmpClose, num(0));
    setData(s, D::nOwnBmps, num(0));
    if (controlState().liveTreeItems > 0) --controlState().liveTreeItems;
}

Value mEnd(Frame& f) {
    endItem(f.self());
    return Value();
}

// GETTREEBMPS(): the connector pictures, forgotten here (the caller deletes them).
Value fnGetTreeBmps(Frame&) { return trees::takeConnectors(); }

// --- TLinkList ---------------------------------------------------------------------------

// Every item of the list's level, children not included.
std::vector<Value> levelItems(const Value& list) {
    std::vector<Value> items;
    const Value first = getData(list, L::oFirst), last = getData(list, L::oLast);
    for (Value at = first; at.isObject() && levelOf(at) == levelOf(first); at = getData(at, D::oNext)) {
        items.push_back(at);
        if (at.identical(last)) break;
    }
    return items;
}

template <class Fn>
void eachItem(const Value& list, const Fn& fn) {
    for (const Value& item : levelItems(list)) {
        fn(item);
        if (hasChildren(item)) eachItem(childrenOf(item), fn);
    }
}

void drawList(const Value& list, const std::string& prefix) {
    for (const Value& item : levelItems(list)) drawItem(item, prefix);
}

Value mListNew(Frame& f) {
    setData(f.self(), L::oFirst, Value());
    setData(f.self(), L::oLast, Value());
    return f.self();
}

// Add(cPrompt, nLevel, hBmpOpen, hBmpClose, lOpened, bAction, Cargo)
Value mListAdd(Frame& f) {
    if (!rt::lib::optNumber(f, 2) || !rt::lib::optNumber(f, 3) || !rt::lib::optNumber(f, 4) ||
        !rt::lib::optLogical(f, 5) || !rt::lib::optBlock(f, 6))
        return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    Value item = trees::addToList(f.self(), f.arg(1), f.arg(2), f.arg(3), f.arg(4), rt::lib::boolOr(f, 5, false),
                                  f.arg(6), f.arg(7));
    trees::ownPictures(item, trees::kOwnOpen | trees::kOwnClosed);
    return item;
}

Value mOpenAll(Frame& f) {
    for (Value at = getData(f.self(), L::oFirst); at.isObject(); at = nextOf(at))
        if (hasChildren(at)) setData(at, D::lOpened, flag(true));
    return Value();
}

// Expand(n = 1000): items above level n open; Collapse(n = 1): items of level n and deeper close.
void openByLevel(const Value& list, int64_t firstClosed) {
    eachItem(list, [&](const Value& item) {
        setData(item, D::lOpened, flag(hasChildren(item) && levelOf(item) < firstClosed));
    });
}
Value mExpand(Frame& f) {
    openByLevel(f.self(), rt::lib::intOr(f, 1, 1000));
    return Value();
}
Value mCollapse(Frame& f) {
    openByLevel(f.self(), rt::lib::intOr(f, 1, 1));
    return Value();
}

Value mEval(Frame& f) {
    const Value block = f.arg(1);
    eachItem(f.self(), [&](const Value& item) { evalBlock(block, {item}); });
    return Value();
}

Value mLevels(Frame& f) {
    int64_t most = 0;
    eachItem(f.self(), [&](const Value& item) { most = std::max(most, levelOf(item)); });
    return num(most);
}

Value mCount(Frame& f) {
    int64_t n = 0;
    for (Value at = getData(f.self(), L::oFirst); at.isObject(); at = nextOf(at)) ++n;
    return num(n);
}

Value mGetLast(Frame& f) { return lastVisible(f.self()); }

Value mListDraw(Frame& f) {
    drawList(f.self(), rt::lib::textOr(f, 1));
    return Value();
}

void setLevel(const Value& list, int64_t level) {
    for (const Value& item : levelItems(list)) {
        setData(item, D::nLevel, num(level));
        if (hasChildren(item)) setLevel(childrenOf(item), level + 1);
    }
}

Value mSetLevel(Frame& f) {
    setLevel(f.self(), f.arg(1).asInt64());
    return Value();
}

// End: every item ended, children included; the connectors go with the last tree drawing
// with them; the builder's default pictures are freed.
Value mListEnd(Frame& f) {
    eachItem(f.self(), endItem);
    if (controlState().liveTreeItems == 0) {
        Value connectors = trees::takeConnectors();
        if (const rt::ArrayData* a = connectors.arr())
            for (const Value& h : a->items)
                if (h.asInt64()) deleteGdiObject(h);
    }
    trees::freeBuilderPictures();
    return Value();
}

}  // namespace ttreeitem_local
}  // namespace

namespace trees {

Value parentOf(const Value& item) {
    using namespace ttreeitem_local;
    const int64_t level = levelOf(item);
    Value p = getData(item, D::oPrev);
    while (p.isObject() && levelOf(p) >= level) p = getData(p, D::oPrev);
    return p;
}

Value newList() { return rt::newObject(ttreeitem_local::listClass()); }

Value addToList(const Value& list, const Value& prompt, const Value& level, const Value& openBmp, const Value& closeBmp,
                bool opened, const Value& action, const Value& cargo) {
    using namespace ttreeitem_local;
    const Value first = getData(list, L::oFirst), last = getData(list, L::oLast);
    const int64_t lvl = level.isNumber() ? level.asInt64() : first.isObject() ? levelOf(first) : 1;
    Value item = newItem(prompt, lvl, openBmp, closeBmp, action, cargo);
    setData(item, D::lOpened, flag(opened));
    if (!first.isObject()) {
        setData(list, L::oFirst, item);
    } else {
        setNext(last, item);
        setData(item, D::oPrev, last);
    }
    setData(list, L::oLast, item);
    return item;
}

bool setTree(const Value& item, const Value& list) {
    using namespace ttreeitem_local;
    const Value first = getData(list, L::oFirst);
    if (!first.isObject()) return false;
    setData(first, D::oPrev, item);
    setNext(getData(list, L::oLast), getData(item, D::oNext));
    setLevel(list, levelOf(item) + 1);
    setData(item, D::oTree, list);
    return true;
}

void ownPictures(const Value& item, int which) {
    using namespace ttreeitem_local;
    int own = 0;
    if (which & trees::kOwnOpen && getData(item, D::hBmpOpen).asInt64()) own |= trees::kOwnOpen;
    if (which & trees::kOwnClosed && getData(item, D::hBmpClose).asInt64()) own |= trees::kOwnClosed;
    setData(item, D::nOwnBmps, num(own));
}

}  // namespace trees

rt::Value trees::takeConnectors() {
    Value connectors = controlState().treeConnectors;
    controlState().treeConnectors = Value();
    return connectors.isArray() ? connectors : Value::array();
}

void registerTTreeItem() {
    using namespace ttreeitem_local;
    rt::ClassBuilder item("TTreeItem");
    item.dataList<TreeItemData>();
    item.method("New", mNew).method("Open", mOpen).method("Close", mClose).method("Toggle", mToggle);
    item.method("GetNext", mGetNext).method("GetPrev", mGetPrev).method("Skip", mSkip).method("ItemNo", mItemNo);
    item.method("GetText", mGetText).method("GetLabel", mGetLabel).method("ColSizes", mColSizes).method("Draw", mDraw);
    item.method("SetNext", mSetNext).method("SetTree", mSetTree).method("Add", mAdd).method("Delete", mDelete);
    item.method("SetText", mSetText).method("End", mEnd);
    item.build();

    rt::ClassBuilder list("TLinkList");
    list.dataList<LinkListData>();
    list.method("New", mListNew).method("Add", mListAdd).method("OpenAll", mOpenAll).method("Expand", mExpand);
    list.method("Collapse", mCollapse).method("Eval", mEval).method("Levels", mLevels).method("nCount", mCount);
    list.method("GetLast", mGetLast).method("Draw", mListDraw).method("SetLevel", mSetLevel).method("End", mListEnd);
    list.build();

    static constexpr rt::NamedFunction kFunctions[] = {{"GETTREEBMPS", fnGetTreeBmps}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
