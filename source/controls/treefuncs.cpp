// Building trees level by level: TREEBEGIN opens a level, _TREEITEM adds to it, TREEEND closes
// it and hangs it under the last item of the level around it, TREEFREE frees the default
// pictures; SUMMARYDATAASTREE makes a tree of rows by comparing their keys level by level.
// One build runs at a time: the stack of lists being built is shared by the whole program.
#include <windows.h>

#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/controls/controlstate.h"
#include "source/controls/controls.h"
#include "source/controls/ttreeitem.h"
#include "source/controls/ttreeitemdata.h"
#include "source/base/resources.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/graphics/bitmaps.h"
#include "source/data/browsehooks.h"
#include "source/handles.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

using D = TreeItemData;
using L = LinkListData;

using rt::lib::call;

Value resourcePicture(const Value& name) { return loadBitmap(resourceModule(), name); }
Value filePicture(const Value& name) { return handleValue(readBitmapFile(nullptr, name.str())); }

// A default picture of the builder: kept in its list until TREEFREE.
Value defaultPicture(const Value& name) {
    Value h = resourcePicture(name);
    if (h.asInt64()) controlState().treeDefaultBmps.push_back(h);
    return h;
}

Value treeBegin(const Value& openName, const Value& closeName) {
    ControlState& st = controlState();
    Value list = trees::newList();
    st.treeStack.push_back(list);
    ++st.treeLevel;
    if (!openName.isNil()) st.treeOpenBmp = defaultPicture(openName);
    if (!closeName.isNil()) st.treeCloseBmp = defaultPicture(closeName);
    return list;
}

Value treeEnd() {
    ControlState& st = controlState();
    if (st.treeStack.empty()) return Value();
    Value list = st.treeStack.back();
    st.treeStack.pop_back();
    if (st.treeLevel > 0) --st.treeLevel;
    if (st.treeStack.empty()) return Value();
    Value owner = getData(st.treeStack.back(), L::oLast);
    if (!owner.isObject() || !trees::setTree(owner, list)) return Value();
    // The defaults are lent: the owner does not delete them.
    if (!getData(owner, D::hBmpOpen).asInt64() && st.treeOpenBmp.asInt64()) {
        setData(owner, D::hBmpOpen, st.treeOpenBmp);
        setData(owner, D::nOwnBmps, Value::integer(getData(owner, D::nOwnBmps).asInt64() & ~trees::kOwnOpen));
    }
    if (!getData(owner, D::hBmpClose).asInt64() && st.treeCloseBmp.asInt64()) {
        setData(owner, D::hBmpClose, st.treeCloseBmp);
        setData(owner, D::nOwnBmps, Value::integer(getData(owner, D::nOwnBmps).asInt64() & ~trees::kOwnClosed));
    }
    return owner;
}

Value addItem(const Value& prompt, const Value& openBmp, const Value& closeBmp, bool opened, const Value& action,
              const Value& cargo) {
    ControlState& st = controlState();
    if (st.treeStack.empty()) return Value();
    return trees::addToList(st.treeStack.back(), prompt, Value::integer(st.treeLevel), openBmp, closeBmp, opened, action,
                            cargo);
}

// TREEBEGIN(cOpenRes, cCloseRes): the new level's list.
Value fnTreeBegin(Frame& f) { return treeBegin(f.arg(1), f.arg(2)); }

// _TREEITEM(cPrompt, cOpenRes, cCloseRes, cOpenFile, cCloseFile, lOpened, bAction, Cargo): the
// open picture serves both states unless a closed one is given; a file wins over a resource.
// Each picture is loaded once and belongs to the item.
Value fnTreeItem(Frame& f) {
    if (controlState().treeStack.empty()) return Value();
    const Value& openRes = f.arg(2);
    const Value& closeRes = f.arg(3);
    const Value& openFile = f.arg(4);
    const Value& closeFile = f.arg(5);
    Value open, closed;
    if (!openFile.isNil()) open = filePicture(openFile);
    else if (!openRes.isNil()) open = resourcePicture(openRes);
    if (!closeFile.isNil()) closed = filePicture(closeFile);
    else if (openFile.isNil() && !closeRes.isNil()) closed = resourcePicture(closeRes);
    else closed = open;
    Value item = addItem(f.arg(1), open, closed, rt::lib::boolOr(f, 6, false), f.arg(7), f.arg(8));
    trees::ownPictures(item, trees::kOwnOpen | trees::kOwnClosed);
    return item;
}

// TREEEND(): the owner the closed level hangs under; nil for the outermost level or when no
// level is open.
Value fnTreeEnd(Frame&) { return treeEnd(); }

// TREEFREE(): every default picture the builder loaded, deleted once.
Value fnTreeFree(Frame&) {
    trees::freeBuilderPictures();
    return Value();
}

bool sameKey(const Value& a, const Value& b) { return rt::opExactEqual(a, b).asLogical(); }

// SUMMARYDATAASTREE(bSkip, bStop, aLevelBlocks, bCargo): one item per row, at the first level
// where its keys differ from the row before.
Value fnSummaryDataAsTree(Frame& f) { return trees::summaryDataAsTree(f.arg(1), f.arg(2), f.arg(3), f.arg(4)); }

}  // namespace

void trees::freeBuilderPictures() {
    ControlState& st = controlState();
    for (const Value& h : st.treeDefaultBmps) freePaletteBitmap(h, Value::integer(0));
    st.treeDefaultBmps.clear();
    st.treeOpenBmp = Value();
    st.treeCloseBmp = Value();
}

Value trees::summaryDataAsTree(const Value& skip, const Value& stop, const Value& keyBlocks, const Value& cargo) {
    const rt::ArrayData* blocks = keyBlocks.deref().arr();
    if (!blocks || blocks->items.empty()) return trees::newList();
    const size_t levels = blocks->items.size();
    Value tree;
    std::vector<Value> previous;
    size_t lastLevel = 0;   // the level of the last item made
    const int64_t baseLevel = controlState().treeLevel;
    for (int64_t row = 1; !evalBlock(stop, {Value::integer(row)}).asLogical(); ++row) {
        std::vector<Value> keys;
        for (const Value& b : blocks->items) keys.push_back(evalBlock(b, {}));
        size_t level = 0;
        if (!tree.isObject()) {
            tree = treeBegin(Value(), Value());
            level = 1;
        } else {
            size_t differs = 0;
            for (size_t i = 1; i <= lastLevel && !differs; ++i)
                if (!sameKey(keys[i - 1], previous[i - 1])) differs = i;
            if (differs) {
                while (controlState().treeLevel > baseLevel + static_cast<int64_t>(differs)) treeEnd();
                level = differs;
            } else if (lastLevel < levels) {
                treeBegin(Value(), Value());
                level = lastLevel + 1;
            } else {
                level = levels;
            }
        }
        Value item = addItem(keys[level - 1], Value(), Value(), false, Value(), Value());
        setData(item, D::Cargo, evalBlock(cargo, {}));
        lastLevel = level;
        previous = std::move(keys);
        evalBlock(skip, {});
    }
    while (controlState().treeLevel > baseLevel) treeEnd();
    return tree.isObject() ? tree : trees::newList();
}

void registerTreeFunctions() {
    data::browseHooks().summaryTree = trees::summaryDataAsTree;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"TREEBEGIN", fnTreeBegin}, {"_TREEITEM", fnTreeItem},
        {"TREEEND", fnTreeEnd},     {"TREEFREE", fnTreeFree},
        {"SUMMARYDATAASTREE", fnSummaryDataAsTree},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
