// B+ tree operations of a tag (see cdx_tree.h).
#include "runtime/tables/cdx_tree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace rt::tables {
namespace {

constexpr size_t kMaxDepth = 32;

// <0, 0, >0 as the entry sorts before, with, after the target. A short target is a prefix.
int compare(const CdxEntry& e, std::string_view key, uint32_t recno, bool useRecno) {
    const size_t n = std::min(key.size(), e.key.size());
    if (int c = std::memcmp(e.key.data(), key.data(), n)) return c;
    if (!useRecno || key.size() < e.key.size()) return 0;
    return e.recno < recno ? -1 : e.recno > recno ? 1 : 0;
}

}  // namespace

template <class Before>
CdxPos CdxTree::descend(Before before, std::vector<Step>* path) {
    uint32_t page = header().root;
    if (page == kNoPage) s_.fail("etiqueta sin raíz");
    for (size_t depth = 0;; ++depth) {
        if (depth > kMaxDepth) s_.fail("árbol del índice demasiado profundo");
        auto n = load(page);
        const auto& es = n->entries;
        int idx = 0;
        int lo = 0, hi = static_cast<int>(es.size());
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (before(es[static_cast<size_t>(mid)])) lo = mid + 1; else hi = mid;
        }
        idx = lo;
        if (n->leaf()) {
            if (path) path->push_back({page, idx});
            return normalize({page, idx});
        }
        if (es.empty()) s_.fail("página interior vacía");
        if (idx == static_cast<int>(es.size())) {
            // Past every key: the end, but insertion goes to the last child.
            if (!path) return {};
            idx = static_cast<int>(es.size()) - 1;
        }
        if (path) path->push_back({page, idx});
        page = es[static_cast<size_t>(idx)].child;
    }
}

CdxPos CdxTree::normalize(CdxPos p) {
    size_t guard = 0;
    while (p.leaf != kNoPage) {
        auto n = load(p.leaf);
        if (!n->leaf()) s_.fail("enlace de hojas dañado");
        if (p.index < static_cast<int>(n->entries.size())) return p;
        p = {n->right, 0};
        if (++guard > maxSteps()) s_.fail("enlace de hojas en bucle");
    }
    return {};
}

CdxPos CdxTree::lowerBound(std::string_view key, uint32_t recno) {
    return descend([&](const CdxEntry& e) { return compare(e, key, recno, true) < 0; }, nullptr);
}

CdxPos CdxTree::upperBound(std::string_view key) {
    return descend([&](const CdxEntry& e) { return compare(e, key, 0, false) <= 0; }, nullptr);
}

CdxPos CdxTree::first() {
    return descend([](const CdxEntry&) { return false; }, nullptr);
}

CdxPos CdxTree::last() {
    uint32_t page = header().root;
    for (size_t depth = 0;; ++depth) {
        if (depth > kMaxDepth) s_.fail("árbol del índice demasiado profundo");
        auto n = load(page);
        if (n->entries.empty()) {
            if (n->leaf() && n->left == kNoPage) return {};
            s_.fail("página vacía en el índice");
        }
        if (n->leaf()) return {page, static_cast<int>(n->entries.size()) - 1};
        page = n->entries.back().child;
    }
}

// Order across a page boundary: a damaged link that loops back is caught here, because
// somewhere along a loop the order must go backwards.
void CdxTree::checkOrder(const CdxPos& a, const CdxPos& b) {
    if (a.leaf == b.leaf || a.atEnd() || b.atEnd()) return;
    const CdxEntry x = entry(a), y = entry(b);
    if (x.key > y.key || (x.key == y.key && x.recno >= y.recno)) s_.fail("claves fuera de orden en el índice");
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
    uint32_t page = load(p.leaf)->left;
    size_t guard = 0;
    while (page != kNoPage) {
        auto n = load(page);
        if (!n->leaf()) s_.fail("enlace de hojas dañado");
        if (!n->entries.empty()) {
            const CdxPos to{page, static_cast<int>(n->entries.size()) - 1};
            checkOrder(to, p);
            p = to;
            return true;
        }
        page = n->left;
        if (++guard > maxSteps()) s_.fail("enlace de hojas en bucle");
    }
    return false;
}

CdxEntry CdxTree::entry(const CdxPos& p) {
    auto n = load(p.leaf);
    if (p.index < 0 || p.index >= static_cast<int>(n->entries.size())) s_.fail("posición fuera de la página");
    return n->entries[static_cast<size_t>(p.index)];
}

uint64_t CdxTree::countBefore(const CdxPos& p) {
    CdxPos f = first();
    uint64_t count = 0;
    uint32_t page = f.leaf;
    size_t guard = 0;
    while (page != kNoPage) {
        if (page == p.leaf) return count + static_cast<uint64_t>(p.index);
        auto n = load(page);
        count += n->entries.size();
        page = n->right;
        if (++guard > maxSteps()) s_.fail("enlace de hojas en bucle");
    }
    return count;
}

uint64_t CdxTree::total() { return countBefore({}); }

CdxPos CdxTree::nth(uint64_t k) {
    uint32_t page = first().leaf;
    size_t guard = 0;
    while (page != kNoPage) {
        auto n = load(page);
        if (k < n->entries.size()) return {page, static_cast<int>(k)};
        k -= n->entries.size();
        page = n->right;
        if (++guard > maxSteps()) s_.fail("enlace de hojas en bucle");
    }
    return {};
}

// ---- changes -------------------------------------------------------------------------------

CdxNode CdxTree::take(uint32_t page) { return take(load(page)); }

CdxNode CdxTree::take(std::shared_ptr<const CdxNode> n) {
    if (n.use_count() == 2) return std::move(const_cast<CdxNode&>(*n));   // the cache and us
    return *n;
}

bool CdxTree::insert(const std::string& key, uint32_t recno, bool uniqueKeys) {
    if (static_cast<int>(key.size()) != header().keyLen) s_.fail("clave de longitud errónea");
    if (uniqueKeys) {
        CdxPos p = lowerBound(key, 0);
        if (!p.atEnd() && entry(p).key == key) return false;
    }
    std::vector<Step>& path = path_;   // kept between calls: no allocation per change
    path.clear();
    descend([&](const CdxEntry& e) { return compare(e, key, recno, true) < 0; }, &path);
    const auto at = static_cast<size_t>(path.back().idx);
    auto peek = load(path.back().page);
    if (at < peek->entries.size() && peek->entries[at].key == key && peek->entries[at].recno == recno) return false;
    CdxNode leaf = take(std::move(peek));
    insertLeafEntry(leaf, at, CdxEntry{key, recno, 0}, fmt());
    commit(path, path.size() - 1, std::move(leaf), false);
    return true;
}

bool CdxTree::erase(const std::string& key, uint32_t recno) {
    std::vector<Step>& path = path_;   // kept between calls: no allocation per change
    path.clear();
    descend([&](const CdxEntry& e) { return compare(e, key, recno, true) < 0; }, &path);
    const auto at = static_cast<size_t>(path.back().idx);
    {
        auto peek = load(path.back().page);
        if (at >= peek->entries.size() || peek->entries[at].key != key || peek->entries[at].recno != recno) return false;
    }
    CdxNode leaf = take(path.back().page);
    leaf.entries.erase(leaf.entries.begin() + static_cast<std::ptrdiff_t>(at));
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
    CdxNode n = *load(page);
    n.left = newLeft;
    s_.put(page, std::move(n), fmt());
}

void CdxTree::commit(std::vector<Step>& path, size_t level, CdxNode node, bool mayMerge) {
    const uint32_t page = path[level].page;
    const CdxKeyFormat f = fmt();
    if (level == 0) {
        node.attr |= CdxNode::Root;
        if (!node.leaf() && node.entries.size() == 1) {
            // A root with one child hands the root over to it.
            const uint32_t child = node.entries[0].child;
            CdxNode c = *load(child);
            c.attr |= CdxNode::Root;
            s_.put(child, std::move(c), f);
            setRoot(child);
            s_.freePage(page);
            return;
        }
        if (!node.leaf() && node.entries.empty()) node.attr = CdxNode::Root | CdxNode::Leaf;
        if (!s_.tryPut(page, node, f)) split(path, level, node);
        return;
    }
    Step& up = path[level - 1];
    if (node.entries.empty()) {
        // The page leaves its level and its parent.
        if (node.left != kNoPage) {
            CdxNode l = *load(node.left);
            l.right = node.right;
            s_.put(node.left, std::move(l), f);
        }
        relinkLeft(node.right, node.left);
        s_.freePage(page);
        CdxNode parent = *load(up.page);
        parent.entries.erase(parent.entries.begin() + up.idx);
        commit(path, level - 1, std::move(parent), true);
        return;
    }
    if (mayMerge && merge(path, level, node)) return;
    // The parent's entry follows the page's greatest entry; mostly it is unchanged.
    bool parentChanges;
    {
        const auto peek = load(up.page);
        const CdxEntry& pe = peek->entries[static_cast<size_t>(up.idx)];
        const CdxEntry& last = node.entries.back();
        parentChanges = !(pe.key == last.key && pe.recno == last.recno && pe.child == page);
    }
    std::optional<CdxEntry> last;
    if (parentChanges) last = node.entries.back();
    if (!s_.tryPut(page, node, f)) { split(path, level, node); return; }
    if (!parentChanges) return;
    CdxNode parent = take(up.page);
    CdxEntry& pe = parent.entries[static_cast<size_t>(up.idx)];
    pe.key = std::move(last->key);
    pe.recno = last->recno;
    pe.child = page;
    commit(path, level - 1, std::move(parent), false);
}

void CdxTree::split(std::vector<Step>& path, size_t level, CdxNode& node) {
    const CdxKeyFormat f = fmt();
    const uint32_t page = path[level].page;
    const size_t n = node.entries.size();
    // The rightmost page of a level mostly grows at its end (keys added in order): keep it
    // nearly full instead of halving it.
    size_t cut = node.right == kNoPage ? std::max<size_t>(1, n - std::max<size_t>(1, n / 10)) : n / 2;
    CdxNode left, right;
    for (;;) {
        left = CdxNode{};
        right = CdxNode{};
        left.attr = right.attr = static_cast<uint16_t>(node.attr & CdxNode::Leaf);
        left.entries.assign(node.entries.begin(), node.entries.begin() + static_cast<std::ptrdiff_t>(cut));
        right.entries.assign(node.entries.begin() + static_cast<std::ptrdiff_t>(cut), node.entries.end());
        if (s_.fits(left, f) && s_.fits(right, f)) break;
        if (cut == n / 2 || n < 2) s_.fail("no se pudo dividir una página");
        cut = n / 2;
    }
    const uint32_t newPage = s_.allocPage();
    left.left = node.left;
    left.right = newPage;
    right.left = page;
    right.right = node.right;
    relinkLeft(node.right, newPage);
    const CdxEntry leftMax{left.entries.back().key, left.entries.back().recno, page};
    const CdxEntry rightMax{right.entries.back().key, right.entries.back().recno, newPage};
    s_.put(page, std::move(left), f);
    s_.put(newPage, std::move(right), f);
    if (level == 0) {
        CdxNode root;
        root.attr = CdxNode::Root;
        root.entries = {leftMax, rightMax};
        const uint32_t rootPage = s_.allocPage();
        s_.put(rootPage, std::move(root), f);
        setRoot(rootPage);
        return;
    }
    Step& up = path[level - 1];
    CdxNode parent = take(up.page);
    parent.entries[static_cast<size_t>(up.idx)] = leftMax;
    parent.entries.insert(parent.entries.begin() + up.idx + 1, rightMax);
    commit(path, level - 1, std::move(parent), false);
}

bool CdxTree::merge(std::vector<Step>& path, size_t level, CdxNode& node) {
    const CdxKeyFormat f = fmt();
    const uint32_t page = path[level].page;
    Step& up = path[level - 1];
    CdxNode parent = *load(up.page);
    const auto idx = static_cast<size_t>(up.idx);
    auto join = [&](uint32_t keepPage, CdxNode keep, uint32_t gonePage, const CdxNode& gone, size_t keepIdx) {
        keep.entries.insert(keep.entries.end(), gone.entries.begin(), gone.entries.end());
        keep.packing = {};
        keep.right = gone.right;
        relinkLeft(gone.right, keepPage);
        parent.entries[keepIdx] = {keep.entries.back().key, keep.entries.back().recno, keepPage};
        parent.entries.erase(parent.entries.begin() + static_cast<std::ptrdiff_t>(keepIdx) + 1);
        s_.put(keepPage, std::move(keep), f);
        s_.freePage(gonePage);
        commit(path, level - 1, std::move(parent), true);
    };
    auto combinedFits = [&](const CdxNode& a, const CdxNode& b) {
        CdxNode c = a;
        c.entries.insert(c.entries.end(), b.entries.begin(), b.entries.end());
        c.packing = {};
        return s_.fits(c, f);
    };
    if (idx + 1 < parent.entries.size()) {
        const uint32_t sibPage = parent.entries[idx + 1].child;
        CdxNode sib = *load(sibPage);
        if (sib.leaf() == node.leaf() && combinedFits(node, sib)) {
            join(page, node, sibPage, sib, idx);
            return true;
        }
    }
    if (idx > 0) {
        const uint32_t sibPage = parent.entries[idx - 1].child;
        CdxNode sib = *load(sibPage);
        if (sib.leaf() == node.leaf() && combinedFits(sib, node)) {
            up.idx = static_cast<int>(idx - 1);
            join(sibPage, std::move(sib), page, node, idx - 1);
            return true;
        }
    }
    return false;
}

}  // namespace rt::tables
