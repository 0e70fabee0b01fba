// B+ tree operations of a tag (see cdx_tree.h).
#include "runtime/tables/cdx_tree.h"
#include "runtime/lib/uitext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace rt::tables {
namespace {

constexpr size_t kMaxDepth = 32;

// Key bytes compared as unsigned, eight at a time: every descent compares a few dozen keys
// of 10 to 30 bytes, where a call into the library's memcmp costs more than the comparing.
int compareKeyBytes(const char* a, const char* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x == y) continue;
        if constexpr (std::endian::native == std::endian::little) {
            x = __builtin_bswap64(x);
            y = __builtin_bswap64(y);
        }
        return x < y ? -1 : 1;
    }
    for (; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// <0, 0, >0 as entry i of n sorts before, with, after the target. A short target is a prefix.
int compare(const CdxNode& n, size_t i, std::string_view key, uint32_t recno, bool useRecno) {
    const auto len = static_cast<size_t>(n.keyLen());
    if (int c = compareKeyBytes(n.keyData(i), key.data(), std::min(key.size(), len))) return c;
    if (!useRecno || key.size() < len) return 0;
    const uint32_t r = n.recno(i);
    return r < recno ? -1 : r > recno ? 1 : 0;
}

bool sameEntry(const CdxNode& n, size_t i, std::string_view key, uint32_t recno) {
    return n.recno(i) == recno && key.size() == static_cast<size_t>(n.keyLen()) &&
           compareKeyBytes(n.keyData(i), key.data(), key.size()) == 0;
}

// Where an entry that sorts after a leaf's first entry and not after its last goes, between
// them (none of the parents' entries change then); nothing when it sorts elsewhere or is there
// already.
std::optional<size_t> placeWithin(const CdxNode& leaf, std::string_view key, uint32_t recno) {
    const size_t n = leaf.size();
    if (n == 0 || compare(leaf, 0, key, recno, true) >= 0 || compare(leaf, n - 1, key, recno, true) < 0) return {};
    size_t lo = 1, hi = n - 1;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (compare(leaf, mid, key, recno, true) < 0) lo = mid + 1; else hi = mid;
    }
    if (sameEntry(leaf, lo, key, recno)) return {};
    return lo;
}

}  // namespace

template <class Before>
CdxPos CdxTree::descend(Before before, std::vector<Step>* path) {
    settleEdge();
    uint32_t page = header().root;
    if (page == kNoPage) s_.fail(rt::uiText<u8"etiqueta sin raíz">);
    const CdxKeyFormat& f = fmt();
    for (size_t depth = 0;; ++depth) {
        if (depth > kMaxDepth) s_.fail(rt::uiText<u8"árbol del índice demasiado profundo">);
        const CdxNode& n = s_.peek(page, f);   // read before the next page is
        int lo = 0, hi = static_cast<int>(n.size());
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (before(n, static_cast<size_t>(mid))) lo = mid + 1; else hi = mid;
        }
        int idx = lo;
        if (n.leaf()) {
            if (path) path->push_back({page, idx});
            return normalize({page, idx});
        }
        if (n.empty()) s_.fail(rt::uiText<u8"página interior vacía">);
        if (idx == static_cast<int>(n.size())) {
            // Past every key: the end, but insertion goes to the last child.
            if (!path) return {};
            idx = static_cast<int>(n.size()) - 1;
        }
        if (path) path->push_back({page, idx});
        page = n.child(static_cast<size_t>(idx));
    }
}

CdxPos CdxTree::normalize(CdxPos p) {
    size_t guard = 0;
    while (p.leaf != kNoPage) {
        const CdxNode& n = s_.peek(p.leaf, fmt());
        if (!n.leaf()) s_.fail(rt::uiText<u8"enlace de hojas dañado">);
        if (p.index < static_cast<int>(n.size())) return p;
        p = {n.right, 0};
        if (++guard > maxSteps()) s_.fail("enlace de hojas en bucle");
    }
    return {};
}

CdxPos CdxTree::lowerBound(std::string_view key, uint32_t recno) {
    return descend([&](const CdxNode& n, size_t i) { return compare(n, i, key, recno, true) < 0; }, nullptr);
}

CdxPos CdxTree::upperBound(std::string_view key) {
    return descend([&](const CdxNode& n, size_t i) { return compare(n, i, key, 0, false) <= 0; }, nullptr);
}

template <class Before>
std::optional<CdxPos> CdxTree::withinLeaf(uint32_t leaf, Before before) {
    const CdxNode& n = s_.peek(leaf, fmt());
    if (!n.leaf() || n.empty()) return std::nullopt;
    const int size = static_cast<int>(n.size());
    if (n.left != kNoPage && !before(n, 0)) return std::nullopt;
    if (n.right != kNoPage && before(n, static_cast<size_t>(size - 1))) return std::nullopt;
    int lo = 0, hi = size;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (before(n, static_cast<size_t>(mid))) lo = mid + 1; else hi = mid;
    }
    return normalize({leaf, lo});   // past the last leaf's entries: the end
}

std::optional<CdxPos> CdxTree::lowerBoundIn(uint32_t leaf, std::string_view key) {
    return withinLeaf(leaf, [&](const CdxNode& n, size_t i) { return compare(n, i, key, 0, true) < 0; });
}

std::optional<CdxPos> CdxTree::upperBoundIn(uint32_t leaf, std::string_view key) {
    return withinLeaf(leaf, [&](const CdxNode& n, size_t i) { return compare(n, i, key, 0, false) <= 0; });
}

CdxPos CdxTree::first() {
    return descend([](const CdxNode&, size_t) { return false; }, nullptr);
}

CdxPos CdxTree::last() {
    uint32_t page = header().root;
    for (size_t depth = 0;; ++depth) {
        if (depth > kMaxDepth) s_.fail(rt::uiText<u8"árbol del índice demasiado profundo">);
        const CdxNode& n = s_.peek(page, fmt());
        if (n.empty()) {
            if (n.leaf() && n.left == kNoPage) return {};
            s_.fail(rt::uiText<u8"página vacía en el índice">);
        }
        if (n.leaf()) return {page, static_cast<int>(n.size()) - 1};
        page = n.child(n.size() - 1);
    }
}

// Order across a page boundary: a damaged link that loops back is caught here, because
// somewhere along a loop the order must go backwards (each page was checked in order when it
// was read). A link back to its own page is a loop of one page.
void CdxTree::checkOrder(const CdxPos& a, const CdxPos& b) {
    if (a.atEnd() || b.atEnd()) return;
    if (a.leaf == b.leaf) {
        if (a.index >= b.index) s_.fail("enlace de hojas en bucle");
        return;
    }
    orderKey_.assign(keyAt(a));   // reading b's page may drop a's from the cache
    const uint32_t xRecno = recnoAt(a);
    const std::string_view y = keyAt(b);
    const int c = std::string_view(orderKey_).compare(y);
    if (c > 0 || (c == 0 && xRecno >= recnoAt(b))) s_.fail(rt::uiText<u8"claves fuera de orden en el índice">);
}

bool CdxTree::next(CdxPos& p) {
    if (p.atEnd()) return false;
    const CdxPos from = p;
    p = normalize({p.leaf, p.index + 1});
    checkOrder(from, p);
    return !p.atEnd();
}

bool CdxTree::prev(CdxPos& p) {
    if (p.atEnd()) {
        CdxPos l = last();
        if (l.atEnd()) return false;
        p = l;
        return true;
    }
    if (p.index > 0) { --p.index; return true; }
    uint32_t page = s_.peek(p.leaf, fmt()).left;
    size_t guard = 0;
    while (page != kNoPage) {
        const CdxNode& n = s_.peek(page, fmt());
        if (!n.leaf()) s_.fail(rt::uiText<u8"enlace de hojas dañado">);
        if (!n.empty()) {
            const CdxPos to{page, static_cast<int>(n.size()) - 1};
            checkOrder(to, p);
            p = to;
            return true;
        }
        page = n.left;
        if (++guard > maxSteps()) s_.fail("enlace de hojas en bucle");
    }
    return false;
}

const CdxNode& CdxTree::leafAt(const CdxPos& p) {
    const CdxNode& n = s_.peek(p.leaf, fmt());
    if (p.index < 0 || p.index >= static_cast<int>(n.size())) s_.fail(rt::uiText<u8"posición fuera de la página">);
    return n;
}

CdxEntry CdxTree::entry(const CdxPos& p) { return leafAt(p).entry(static_cast<size_t>(p.index)); }

uint64_t CdxTree::countBefore(const CdxPos& p) {
    CdxPos f = first();
    uint64_t count = 0;
    uint32_t page = f.leaf;
    size_t guard = 0;
    while (page != kNoPage) {
        if (page == p.leaf) return count + static_cast<uint64_t>(p.index);
        const CdxNode& n = s_.peek(page, fmt());
        count += n.size();
        page = n.right;
        if (++guard > maxSteps()) s_.fail("enlace de hojas en bucle");
    }
    return count;
}

uint64_t CdxTree::total() { return countBefore({}); }

CdxPos CdxTree::nth(uint64_t k) {
    uint32_t page = first().leaf;
    size_t guard = 0;
    while (page != kNoPage) {
        const CdxNode& n = s_.peek(page, fmt());
        if (k < n.size()) return {page, static_cast<int>(k)};
        k -= n.size();
        page = n.right;
        if (++guard > maxSteps()) s_.fail("enlace de hojas en bucle");
    }
    return {};
}

// ---- changes -------------------------------------------------------------------------------

bool CdxTree::insert(const std::string& key, uint32_t recno, bool uniqueKeys) {
    if (static_cast<int>(key.size()) != header().keyLen) s_.fail(rt::uiText<u8"clave de longitud errónea">);
    // Keys in no order miss the last insert's leaf nearly every time: after a run of misses
    // it is looked at only now and then.
    if (nearMisses_ < 8 || nearMisses_ % 16 == 0) {
        if (insertNearLast(key, recno, uniqueKeys)) {
            nearMisses_ = 0;
            return true;
        }
    }
    ++nearMisses_;
    if (insertInKnownLeaf(key, recno, uniqueKeys)) return true;
    settleEdge();   // before the kept path goes
    if (uniqueKeys) {
        CdxPos p = lowerBound(key, 0);
        if (!p.atEnd() && keyAt(p) == key) return false;
    }
    std::vector<Step>& path = path_;   // kept between calls: no allocation per change
    pathValid_ = false;
    pathOnEdge_ = -1;
    path.clear();
    descend([&](const CdxNode& n, size_t i) { return compare(n, i, key, recno, true) < 0; }, &path);
    const auto at = static_cast<size_t>(path.back().idx);
    const CdxKeyFormat& f = fmt();
    {
        const CdxNode& leaf = s_.peek(path.back().page, f);
        if (at < leaf.size() && sameEntry(leaf, at, key, recno)) return false;
    }
    CdxNode leaf = s_.take(path.back().page, f);
    insertLeafEntry(leaf, at, key, recno, f);
    const uint64_t reshapes = reshapes_;
    commit(path, path.size() - 1, std::move(leaf), false);
    if (reshapes_ == reshapes) {
        pathValid_ = true;
        pathEpoch_ = s_.epoch();
        // The entry stands at `at` of that leaf: the next key like it is looked for there first.
        forgetKnownLeavesIfStale();
        knownLeaves_[knownSlot(key)] = {path.back().page, at};
        knownAny_ = true;
    }
    return true;
}

// Known once per path: while the path stays usable no page on it splits or joins, so the
// sizes of the pages above the leaf stay as they were.
bool CdxTree::onRightEdge() {
    if (pathOnEdge_ < 0) {
        const CdxKeyFormat& f = fmt();
        pathOnEdge_ = 1;
        for (size_t level = 0; level + 1 < path_.size(); ++level)
            if (path_[level].idx + 1 != static_cast<int>(s_.peek(path_[level].page, f).size())) pathOnEdge_ = 0;
    }
    return pathOnEdge_ == 1;
}

void CdxTree::settleEdge() {
    if (!edgeStale_) return;
    edgeStale_ = false;
    // Pages dropped after a failed write took the lagging entries with them.
    if (!pathUsable() || path_.size() < 2) return;
    const uint32_t page = path_.back().page;
    const CdxNode& leaf = s_.peek(page, fmt());
    if (leaf.empty()) return;
    lastKey_.assign(leaf.key(leaf.size() - 1));
    raiseEntry(path_, path_.size() - 2, lastKey_, leaf.recno(leaf.size() - 1), page);
}

// Rows added one after another put their keys where the last insert put its key: at the end
// of the last leaf (keys that ascend with the record number, or repeat), or inside the leaf
// that insert changed. Such an entry goes into the cached page in place, packed only when the
// page is written (cdx_store.h, invariant 5): no descent, no copy of the page, and above it
// only the greatest entries along the right edge change. False, with nothing changed, when
// the entry goes elsewhere, is already there, may be a unique tag's duplicate or does not fit
// (the full insert then looks, refuses or splits).
bool CdxTree::insertNearLast(const std::string& key, uint32_t recno, bool uniqueKeys) {
    if (!pathUsable()) return false;
    const CdxKeyFormat& f = fmt();
    const uint32_t page = path_.back().page;
    const CdxNode* leafSeen = &s_.peek(page, f);
    const size_t n = leafSeen->size();
    if (!leafSeen->leaf() || n == 0 || !leafSeen->packing.known) return false;
    size_t at = n;
    if (compare(*leafSeen, n - 1, key, recno, true) >= 0) {
        // Within the leaf: after its first entry, not after its last (the parents' entries stay).
        const std::optional<size_t> within = placeWithin(*leafSeen, key, recno);
        if (!within) return false;
        at = *within;
    } else {
        if (leafSeen->right != kNoPage || !onRightEdge()) return false;
        leafSeen = &s_.peek(page, f);   // reading the parents may have dropped it from the cache
        if (!leafSeen->packing.known) return false;
    }
    if (!insertInPlace(page, *leafSeen, at, key, recno, uniqueKeys)) return false;
    if (at == n && path_.size() > 1) {
        // Within a batch nothing reads the pages above before a descent or the batch's end,
        // which raise the right edge's entries once for the whole run.
        if (s_.batching()) edgeStale_ = true;
        else raiseEntry(path_, path_.size() - 2, key, recno, page);
    }
    path_.back().idx = static_cast<int>(at);
    return true;
}

bool CdxTree::insertInPlace(uint32_t page, const CdxNode& seen, size_t at, const std::string& key, uint32_t recno,
                            bool uniqueKeys) {
    const CdxKeyFormat& f = fmt();
    // Entries of one key lie together: a duplicate would be a neighbour.
    const auto len = key.size();
    if (uniqueKeys && (compareKeyBytes(seen.keyData(at - 1), key.data(), len) == 0 ||
                       (at < seen.size() && compareKeyBytes(seen.keyData(at), key.data(), len) == 0)))
        return false;
    const CdxPacking packed = packingWith(seen, at, key, recno, f);
    if (packed.freeBytes < 0) return false;
    CdxNode& leaf = s_.edit(page, f);
    leaf.insert(at, key, recno, 0);
    leaf.packing = packed;
    return true;
}

size_t CdxTree::knownSlot(const std::string& key) const {
    uint64_t h = 14695981039346656037ULL;   // FNV-1a over the key's bytes
    for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return static_cast<size_t>(h % kKnownLeaves);
}

// A page of this tree goes back to the store: the leaves kept for keys may be among them.
void CdxTree::freeOwnPage(uint32_t page) {
    s_.freePage(page);
    ++pagesFreed_;
}

void CdxTree::pagesFreedElsewhere() {
    pathValid_ = false;
    ++pagesFreed_;
}

void CdxTree::forgetKnownLeavesIfStale() {
    if (knownEpoch_ == s_.epoch() && knownFreed_ == pagesFreed_) return;
    knownLeaves_.fill({});
    knownAny_ = false;
    knownEpoch_ = s_.epoch();
    knownFreed_ = pagesFreed_;
}

// An entry that goes strictly between two entries of a leaf belongs to that leaf whatever the
// pages above say, and none of their entries change: it goes in place, as insertNearLast puts
// it, into the leaf where the same key went last, mostly right after the entry put there then.
// False, with nothing changed, when there is no such leaf or the entry goes elsewhere (at
// either end of the leaf too), is already there, may be a unique tag's duplicate or does not fit.
bool CdxTree::insertInKnownLeaf(const std::string& key, uint32_t recno, bool uniqueKeys) {
    if (!knownAny_) return false;
    forgetKnownLeavesIfStale();
    KnownLeaf& known = knownLeaves_[knownSlot(key)];
    if (known.page == kNoPage) return false;
    const CdxNode& seen = s_.peek(known.page, fmt());
    const size_t n = seen.size();
    if (!seen.leaf() || n < 2 || !seen.packing.known) return false;
    size_t at = known.index + 1;
    if (at >= n || compare(seen, at - 1, key, recno, true) >= 0 || compare(seen, at, key, recno, true) <= 0) {
        const std::optional<size_t> within = placeWithin(seen, key, recno);
        if (!within) return false;
        at = *within;
    }
    if (!insertInPlace(known.page, seen, at, key, recno, uniqueKeys)) return false;
    known.index = at;
    return true;
}

bool CdxTree::erase(const std::string& key, uint32_t recno) {
    settleEdge();   // before the kept path goes
    std::vector<Step>& path = path_;   // kept between calls: no allocation per change
    pathValid_ = false;
    pathOnEdge_ = -1;
    path.clear();
    descend([&](const CdxNode& n, size_t i) { return compare(n, i, key, recno, true) < 0; }, &path);
    const auto at = static_cast<size_t>(path.back().idx);
    const CdxKeyFormat& f = fmt();
    {
        const CdxNode& leaf = s_.peek(path.back().page, f);
        if (at >= leaf.size() || !sameEntry(leaf, at, key, recno)) return false;
    }
    CdxNode leaf = s_.take(path.back().page, f);
    leaf.erase(at);
    leaf.packing = {};
    commit(path, path.size() - 1, std::move(leaf), true);
    return true;
}

void CdxTree::setRoot(uint32_t page) {
    CdxTagHeader h = header();
    h.root = page;
    s_.putTagHeader(at_, h);
}

void CdxTree::relinkLeft(uint32_t page, uint32_t newLeft) {
    if (page == kNoPage) return;
    s_.edit(page, fmt()).left = newLeft;
}

void CdxTree::commit(std::vector<Step>& path, size_t level, CdxNode node, bool mayMerge) {
    const uint32_t page = path[level].page;
    const CdxKeyFormat f = fmt();
    if (level == 0) {
        node.attr |= CdxNode::Root;
        if (!node.leaf() && node.size() == 1) {
            // A root with one child hands the root over to it.
            const uint32_t child = node.child(0);
            ++reshapes_;
            s_.edit(child, f).attr |= CdxNode::Root;
            setRoot(child);
            freeOwnPage(page);
            return;
        }
        if (!node.leaf() && node.empty()) node.attr = CdxNode::Root | CdxNode::Leaf;
        if (!s_.tryPut(page, node, f)) split(path, level, node);
        return;
    }
    Step& up = path[level - 1];
    if (node.empty()) {
        // The page leaves its level and its parent.
        ++reshapes_;
        if (node.left != kNoPage) s_.edit(node.left, f).right = node.right;
        relinkLeft(node.right, node.left);
        freeOwnPage(page);
        CdxNode parent = s_.take(up.page, f);
        parent.erase(static_cast<size_t>(up.idx));
        commit(path, level - 1, std::move(parent), true);
        return;
    }
    if (mayMerge && merge(path, level, node)) return;
    // The parent's entry follows the page's greatest entry; mostly it is unchanged.
    const size_t last = node.size() - 1;
    const uint32_t lastRecno = node.recno(last);
    bool parentChanges;
    {
        const CdxNode& parent = s_.peek(up.page, f);
        const auto i = static_cast<size_t>(up.idx);
        parentChanges = !(parent.child(i) == page && sameEntry(parent, i, node.key(last), lastRecno));
    }
    if (parentChanges) lastKey_.assign(node.key(last));
    if (!s_.tryPut(page, node, f)) { split(path, level, node); return; }
    if (parentChanges) raiseEntry(path, level - 1, lastKey_, lastRecno, page);
}

// A page's greatest entry changed and nothing else about it: each parent's entry for it is
// replaced in place (an interior page keeps its size), going up while the entry replaced is
// its page's last one, whose greatest entry changed with it. Rows appended in key order change
// the greatest entry of the last leaf on nearly every insert.
void CdxTree::raiseEntry(std::vector<Step>& path, size_t level, std::string_view key, uint32_t recno,
                         uint32_t child) {
    const CdxKeyFormat& f = fmt();
    for (;;) {
        const Step& at = path[level];
        CdxNode& parent = s_.edit(at.page, f);
        const auto i = static_cast<size_t>(at.idx);
        parent.set(i, key, recno, child);
        if (level == 0 || i + 1 != parent.size()) return;
        child = at.page;
        --level;
    }
}

void CdxTree::split(std::vector<Step>& path, size_t level, CdxNode& node) {
    const CdxKeyFormat f = fmt();
    const uint32_t page = path[level].page;
    const size_t n = node.size();
    // The rightmost page of a level mostly grows at its end (keys added in order): keep it
    // nearly full instead of halving it.
    size_t cut = node.right == kNoPage ? std::max<size_t>(1, n - std::max<size_t>(1, n / 10)) : n / 2;
    CdxPacking leftPacking, rightPacking;   // leaves only
    for (;;) {
        bool fit;
        if (node.leaf()) {
            leftPacking = leafPacking(node, f, 0, cut);
            rightPacking = leafPacking(node, f, cut, n);
            fit = leftPacking.freeBytes >= 0 && rightPacking.freeBytes >= 0;
        } else {
            const int most = interiorCapacity(f.keyLen);
            fit = static_cast<int>(cut) <= most && static_cast<int>(n - cut) <= most;
        }
        if (fit) break;
        if (cut == n / 2 || n < 2) s_.fail(rt::uiText<u8"no se pudo dividir una página">);
        cut = n / 2;
    }
    // The node keeps the left half in place; the right half moves to a new page.
    ++reshapes_;
    CdxNode right(node.keyLen());
    node.moveTail(cut, right);
    node.attr = right.attr = static_cast<uint16_t>(node.attr & CdxNode::Leaf);
    node.packing = leftPacking;
    right.packing = rightPacking;
    const uint32_t newPage = s_.allocPage();
    right.left = page;
    right.right = node.right;
    node.right = newPage;
    relinkLeft(right.right, newPage);
    leftMax_.assign(node.key(node.size() - 1));
    rightMax_.assign(right.key(right.size() - 1));
    const uint32_t leftRecno = node.recno(node.size() - 1), rightRecno = right.recno(right.size() - 1);
    s_.put(page, std::move(node), f);
    s_.put(newPage, std::move(right), f);
    if (level == 0) {
        CdxNode root(f.keyLen);
        root.attr = CdxNode::Root;
        root.insert(0, leftMax_, leftRecno, page);
        root.insert(1, rightMax_, rightRecno, newPage);
        const uint32_t rootPage = s_.allocPage();
        s_.put(rootPage, std::move(root), f);
        setRoot(rootPage);
        return;
    }
    Step& up = path[level - 1];
    CdxNode parent = s_.take(up.page, f);
    parent.set(static_cast<size_t>(up.idx), leftMax_, leftRecno, page);
    parent.insert(static_cast<size_t>(up.idx) + 1, rightMax_, rightRecno, newPage);
    commit(path, level - 1, std::move(parent), false);
}

bool CdxTree::merge(std::vector<Step>& path, size_t level, CdxNode& node) {
    const CdxKeyFormat f = fmt();
    const uint32_t page = path[level].page;
    Step& up = path[level - 1];
    const auto idx = static_cast<size_t>(up.idx);
    // The pages around this one, read now: reading a sibling may drop the parent's page.
    uint32_t rightSib = kNoPage, leftSib = kNoPage;
    {
        const CdxNode& parent = s_.peek(up.page, f);
        if (idx + 1 < parent.size()) rightSib = parent.child(idx + 1);
        if (idx > 0) leftSib = parent.child(idx - 1);
    }
    auto fitTogether = [&](const CdxNode& a, const CdxNode& b) {
        if (a.leaf() != b.leaf()) return false;
        if (!a.leaf()) return static_cast<int>(a.size() + b.size()) <= interiorCapacity(f.keyLen);
        return joinedLeafPacking(a, b, f).freeBytes >= 0;
    };
    // `keep` takes the entries of the page after it, which leaves the level and the parent.
    // `gone` may be the cached page itself: it is read before anything else reads a page.
    auto join = [&](uint32_t keepPage, CdxNode keep, uint32_t gonePage, const CdxNode& gone, size_t keepIdx) {
        ++reshapes_;
        keep.append(gone);
        keep.packing = {};
        keep.right = gone.right;
        relinkLeft(keep.right, keepPage);
        CdxNode parent = s_.take(up.page, f);
        const size_t last = keep.size() - 1;
        parent.set(keepIdx, keep.key(last), keep.recno(last), keepPage);
        parent.erase(keepIdx + 1);
        s_.put(keepPage, std::move(keep), f);
        freeOwnPage(gonePage);
        commit(path, level - 1, std::move(parent), true);
    };
    if (rightSib != kNoPage) {
        const CdxNode& sib = s_.peek(rightSib, f);
        if (fitTogether(node, sib)) {
            join(page, std::move(node), rightSib, sib, idx);
            return true;
        }
    }
    if (leftSib != kNoPage) {
        if (fitTogether(s_.peek(leftSib, f), node)) {
            up.idx = static_cast<int>(idx - 1);
            join(leftSib, s_.take(leftSib, f), page, node, idx - 1);
            return true;
        }
    }
    return false;
}

}  // namespace rt::tables
