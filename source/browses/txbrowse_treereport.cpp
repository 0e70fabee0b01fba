#include "source/browses/txbrowse_treereport.h"

#include <algorithm>

#include "source/browses/txbrowse.h"

namespace win::xbrowse {

// The browse walked and the texts kept, shared with the report's blocks.
struct TreeReportWalk::Leaves {
    Value browse;
    std::vector<std::string> kept;
};

namespace {
namespace txbrowse_treereport_local {

constexpr int64_t kTreeType = 32;
constexpr int64_t kMaxItems = 1'000'000;   // a walk of a damaged (circular) list ends

const rt::Selector kOTree("oTree"), kOTreeItem("oTreeItem"), kNLevel("nLevel"), kCPrompt("cPrompt"), kOFirst("oFirst"),
    kGetNext("GetNext"), kOPrev("oPrev"), kOpenAll("OpenAll"), kCollapse("Collapse"), kLevels("Levels"),
    kRefresh("Refresh");

using Leaves = TreeReportWalk::Leaves;

int64_t levelOf(const Value& item) { return kNLevel.sendIf(item).asInt64(); }
bool isBranch(const Value& item) { return kOTree.sendIf(item).isObject(); }

// The item's parent: the nearest item before it of a lower level; nil on the first level.
Value parentOf(const Value& item) {
    const int64_t level = levelOf(item);
    Value p = kOPrev.sendIf(item);
    for (int64_t n = 0; p.isObject() && levelOf(p) >= level && n < kMaxItems; ++n) p = kOPrev.sendIf(p);
    return p;
}

// The item's number among the items the tree shows (from 1); 0 when it is hidden.
int64_t shownNumber(const Value& tree, const Value& item) {
    int64_t n = 1;
    for (Value at = kOFirst.sendIf(tree); at.isObject() && n < kMaxItems; at = kGetNext.sendIf(at), ++n)
        if (at.identical(item)) return n;
    return 0;
}

// The item's own level and those below it lose their texts; a branch keeps its prompt.
void note(Leaves& w, const Value& item) {
    const int64_t level = std::max<int64_t>(levelOf(item), 1);
    for (size_t i = static_cast<size_t>(level); i <= w.kept.size(); ++i) w.kept[i - 1].clear();
    if (isBranch(item) && static_cast<size_t>(level) <= w.kept.size()) {
        const Value prompt = kCPrompt.sendIf(item);
        w.kept[static_cast<size_t>(level) - 1] = prompt.isString() ? prompt.str() : std::string();
    }
}

// The texts of the branches above the item, from its parents.
void noteParents(Leaves& w, const Value& item) {
    for (std::string& t : w.kept) t.clear();
    for (Value p = parentOf(item); p.isObject(); p = parentOf(p)) {
        const int64_t level = levelOf(p);
        const Value prompt = kCPrompt.sendIf(p);
        if (level >= 1 && static_cast<size_t>(level) <= w.kept.size())
            w.kept[static_cast<size_t>(level) - 1] = prompt.isString() ? prompt.str() : std::string();
    }
}

// The browse to selected leaf `at`, or the next one the tree shows: false when none is left.
bool toSelectedLeaf(Leaves& w, const Value& tree, const std::vector<Value>& items, size_t& at) {
    for (; at < items.size(); ++at) {
        const int64_t number = shownNumber(tree, items[at]);
        if (number == 0) continue;
        xsel::BookMark(w.browse, {num(number)});
        noteParents(w, items[at]);
        return true;
    }
    return false;
}

// On from the current item to the first leaf at or after it: false when there is none.
bool settle(Leaves& w) {
    for (int64_t n = 0; n < kMaxItems; ++n) {
        const Value item = kOTreeItem.sendIf(w.browse);
        if (!item.isObject()) return false;
        note(w, item);
        if (!isBranch(item)) return true;
        if (data::xbrw::evalIf(xsel::bSkip(w.browse), {num(1)}).asInt64() != 1) return false;
    }
    return false;
}

}  // namespace txbrowse_treereport_local
}  // namespace

bool isTreeBrowse(const Value& browse) {
    using namespace txbrowse_treereport_local;
    return (nOf(xsel::nDataType, browse) & kTreeType) != 0 && kOTree.sendIf(browse).isObject();
}

TreeReportWalk::TreeReportWalk(const Value& browse) : leaves_(std::make_shared<Leaves>()) {
    using namespace txbrowse_treereport_local;
    leaves_->browse = browse;
    tree_ = kOTree.sendIf(browse);
    startItem_ = kOTreeItem.sendIf(browse);
    const Value marks = xsel::aSelected(browse);
    bySelection_ = marks.arr() && marks.arr()->size() > 1;
    for (const Value& mark : bySelection_ ? marks.arr()->items : std::vector<Value>{}) {
        xsel::BookMark(browse, {mark});
        if (const Value item = kOTreeItem.sendIf(browse); item.isObject() && !isBranch(item)) selected_.push_back(item);
    }
    kOpenAll.sendIf(tree_);
    leaves_->kept.resize(static_cast<size_t>(std::max<int64_t>(kLevels.sendIf(tree_).asInt64() - 1, 0)));
}

TreeReportWalk::~TreeReportWalk() {
    using namespace txbrowse_treereport_local;
    kCollapse.sendIf(tree_);
    Value back = startItem_;
    int64_t number = 0;
    while (back.isObject() && (number = shownNumber(tree_, back)) == 0) back = parentOf(back);
    if (number > 0) xsel::BookMark(leaves_->browse, {num(number)});
    kRefresh.sendIf(leaves_->browse);
}

size_t TreeReportWalk::keptLevels() const { return leaves_->kept.size(); }

Value TreeReportWalk::keptTextBlock(size_t level) const {
    return rt::nativeBlock([w = leaves_, level](Frame&) {
        return Value::string(level >= 1 && level <= w->kept.size() ? w->kept[level - 1] : std::string());
    }, "bGroup");
}

wbrowse::ReportRows TreeReportWalk::rows() const {
    using namespace txbrowse_treereport_local;
    wbrowse::ReportRows rows;
    rows.mark = [] { return Value(); };
    rows.back = [](const Value&) {};
    if (bySelection_) {
        auto at = std::make_shared<size_t>(0);
        rows.count = [n = selected_.size()] { return static_cast<int64_t>(n); };
        rows.top = [w = leaves_, tree = tree_, items = selected_, at] {
            *at = 0;
            toSelectedLeaf(*w, tree, items, *at);
        };
        rows.next = [w = leaves_, tree = tree_, items = selected_, at] {
            ++*at;
            return int64_t{toSelectedLeaf(*w, tree, items, *at) ? 1 : 0};
        };
        return rows;
    }
    rows.count = [w = leaves_] { return xsel::KeyCount(w->browse).asInt64(); };
    rows.top = [w = leaves_] {
        data::xbrw::evalIf(xsel::bGoTop(w->browse));
        settle(*w);
    };
    rows.next = [w = leaves_] {
        if (data::xbrw::evalIf(xsel::bSkip(w->browse), {num(1)}).asInt64() != 1) return int64_t{0};
        return int64_t{settle(*w) ? 1 : 0};
    };
    return rows;
}

}  // namespace win::xbrowse
