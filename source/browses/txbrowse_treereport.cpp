#include "source/browses/txbrowse_treereport.h"

#include <algorithm>
#include <unordered_map>

#include "source/browses/txbrowse.h"
#include "source/controls/ttreeitem.h"
#include "source/data/sourcesel.h"

namespace win::xbrowse {

// The browse walked and the texts kept, shared with the report's blocks.
struct TreeReportWalk::Leaves {
    Value browse;
    std::vector<std::string> kept;
};

namespace {
namespace txbrowse_treereport_local {

constexpr int64_t kMaxItems = 1'000'000;   // a walk of a damaged (circular) list ends

namespace src = data::srcsel;
using trees::parentOf;

const rt::Selector kOpenAll("OpenAll"), kCollapse("Collapse"), kLevels("Levels"), kRefresh("Refresh");

using Leaves = TreeReportWalk::Leaves;

int64_t levelOf(const Value& item) { return src::nLevel.sendIf(item).asInt64(); }
bool isBranch(const Value& item) { return src::oTree.sendIf(item).isObject(); }

// Each wanted item's number among the items the tree shows (from 1; 0 when it is hidden), the
// tree walked once.
std::vector<int64_t> shownNumbers(const Value& tree, const std::vector<Value>& wanted) {
    std::unordered_map<const void*, std::vector<size_t>> slots;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i].isObject()) slots[wanted[i].obj()].push_back(i);
    std::vector<int64_t> numbers(wanted.size(), 0);
    size_t left = slots.size();
    int64_t n = 1;
    for (Value at = src::oFirst.sendIf(tree); left > 0 && at.isObject() && n < kMaxItems; at = src::GetNext.sendIf(at), ++n) {
        const auto found = slots.find(at.obj());
        if (found == slots.end()) continue;
        for (size_t i : found->second) numbers[i] = n;
        slots.erase(found);
        --left;
    }
    return numbers;
}

// The item's own level and those below it lose their texts; a branch keeps its prompt.
void note(Leaves& w, const Value& item) {
    const int64_t level = std::max<int64_t>(levelOf(item), 1);
    for (size_t i = static_cast<size_t>(level); i <= w.kept.size(); ++i) w.kept[i - 1].clear();
    if (isBranch(item) && static_cast<size_t>(level) <= w.kept.size()) {
        const Value prompt = src::cPrompt.sendIf(item);
        w.kept[static_cast<size_t>(level) - 1] = prompt.isString() ? prompt.str() : std::string();
    }
}

// The texts of the branches above the item, from its parents.
void noteParents(Leaves& w, const Value& item) {
    for (std::string& t : w.kept) t.clear();
    for (Value p = parentOf(item); p.isObject(); p = parentOf(p)) {
        const int64_t level = levelOf(p);
        const Value prompt = src::cPrompt.sendIf(p);
        if (level >= 1 && static_cast<size_t>(level) <= w.kept.size())
            w.kept[static_cast<size_t>(level) - 1] = prompt.isString() ? prompt.str() : std::string();
    }
}

// The browse to selected leaf `at`, or the next one the tree shows: false when none is left.
bool toSelectedLeaf(Leaves& w, const std::vector<Value>& items, const std::vector<int64_t>& numbers, size_t& at) {
    for (; at < items.size(); ++at) {
        const int64_t number = numbers[at];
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
        const Value item = src::oTreeItem.sendIf(w.browse);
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
    return (nOf(xsel::nDataType, browse) & data::xbrw::kTree) != 0 && src::oTree.sendIf(browse).isObject();
}

TreeReportWalk::TreeReportWalk(const Value& browse) : leaves_(std::make_shared<Leaves>()) {
    using namespace txbrowse_treereport_local;
    leaves_->browse = browse;
    tree_ = src::oTree.sendIf(browse);
    startItem_ = src::oTreeItem.sendIf(browse);
    const Value marks = xsel::aSelected(browse);
    bySelection_ = marks.arr() && marks.arr()->size() > 1;
    for (const Value& mark : bySelection_ ? marks.arr()->items : std::vector<Value>{}) {
        xsel::BookMark(browse, {mark});
        if (const Value item = src::oTreeItem.sendIf(browse); item.isObject() && !isBranch(item)) selected_.push_back(item);
    }
    kOpenAll.sendIf(tree_);
    selectedNumbers_ = shownNumbers(tree_, selected_);   // the tree stands open while the walk lives
    leaves_->kept.resize(static_cast<size_t>(std::max<int64_t>(kLevels.sendIf(tree_).asInt64() - 1, 0)));
}

TreeReportWalk::~TreeReportWalk() {
    using namespace txbrowse_treereport_local;
    kCollapse.sendIf(tree_);
    // The item it stood on, or the nearest branch above it that shows.
    std::vector<Value> chain;
    for (Value back = startItem_; back.isObject() && chain.size() < static_cast<size_t>(kMaxItems); back = parentOf(back)) chain.push_back(back);
    for (const int64_t number : shownNumbers(tree_, chain)) {
        if (number == 0) continue;
        xsel::BookMark(leaves_->browse, {num(number)});
        break;
    }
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
        rows.top = [w = leaves_, items = selected_, numbers = selectedNumbers_, at] {
            *at = 0;
            toSelectedLeaf(*w, items, numbers, *at);
        };
        rows.next = [w = leaves_, items = selected_, numbers = selectedNumbers_, at] {
            ++*at;
            return int64_t{toSelectedLeaf(*w, items, numbers, *at) ? 1 : 0};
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
