// The B+ tree of one tag: entries (key, record number) in ascending order of key bytes, then
// record number, in leaf pages linked left and right; interior pages hold, per child, the
// child's greatest entry. Every function here runs inside an access scope of the store
// (CdxStore::Access) held by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables/cdx_store.h"

namespace rt::tables {

// A physical place in the leaf level; leaf == kNoPage is past the last entry.
struct CdxPos {
    uint32_t leaf = kNoPage;
    int index = 0;
    bool atEnd() const { return leaf == kNoPage; }
};

class CdxTree {
public:
    CdxTree(CdxStore& s, uint32_t headerAt) : s_(s), at_(headerAt) {}

    // The header stays where the store keeps it until the store drops its headers, which
    // moves its epoch on.
    const CdxTagHeader& header() {
        if (!header_ || headerEpoch_ != s_.epoch()) {
            header_ = &s_.tagHeader(at_);
            headerEpoch_ = s_.epoch();
        }
        return *header_;
    }
    uint32_t headerAt() const { return at_; }

    // False when the entry was already there (same key and record), or, with uniqueKeys,
    // when another entry has the same key.
    bool insert(const std::string& key, uint32_t recno, bool uniqueKeys);
    // False when the entry is not there.
    bool erase(const std::string& key, uint32_t recno);

    // First entry not before (key, recno); a key shorter than the key length compares as a
    // prefix and the record number is then ignored.
    CdxPos lowerBound(std::string_view key, uint32_t recno = 0);
    // First entry whose key (or key prefix) is after `key`.
    CdxPos upperBound(std::string_view key);
    // The same answers read from leaf page `leaf` alone, without a descent, when they lie
    // there: its first entry goes before the target (or it is the first leaf) and its last
    // does not (or it is the last). Nothing when they may lie elsewhere. The caller vouches
    // that `leaf` is still a leaf of this tag (the store's generation has not moved since).
    std::optional<CdxPos> lowerBoundIn(uint32_t leaf, std::string_view key);
    std::optional<CdxPos> upperBoundIn(uint32_t leaf, std::string_view key);
    CdxPos first();
    CdxPos last();
    bool next(CdxPos& p);   // false (and p at end) past the last entry
    bool prev(CdxPos& p);   // false (p unchanged) before the first entry
    CdxEntry entry(const CdxPos& p);
    // The key and record number at p, read in place: the key stays valid until the next call
    // on this tree or its store.
    std::string_view keyAt(const CdxPos& p) { return leafAt(p).key(static_cast<size_t>(p.index)); }
    uint32_t recnoAt(const CdxPos& p) { return leafAt(p).recno(static_cast<size_t>(p.index)); }

    // Inserts at the end of the tag within a batch leave the greatest entries along the
    // right edge behind (see insertNearLast); this brings them up to date. Every descent does
    // it first; the bag does it before a batch's pages are written.
    void settleEdge();
    bool edgeStale() const { return edgeStale_; }
    // The bag gave this tree's pages back itself (the tag removed): nothing kept points at them.
    void pagesFreedElsewhere();

    uint64_t countBefore(const CdxPos& p);   // entries before p (walks leaf pages only)
    uint64_t total();
    CdxPos nth(uint64_t n);                   // the n-th entry, 0-based; end when n >= total

private:
    struct Step { uint32_t page; int idx; };
    // Key length and type never change for a tag.
    const CdxKeyFormat& fmt() {
        if (!fmtKnown_) { fmt_ = header().format(); fmtKnown_ = true; }
        return fmt_;
    }
    // The leaf of p, checked to hold p's entry.
    const CdxNode& leafAt(const CdxPos& p);
    template <class Before> CdxPos descend(Before before, std::vector<Step>* path);
    template <class Before> std::optional<CdxPos> withinLeaf(uint32_t leaf, Before before);
    CdxPos normalize(CdxPos p);
    void checkOrder(const CdxPos& a, const CdxPos& b);
    bool pathUsable() const { return pathValid_ && pathEpoch_ == s_.epoch(); }
    bool onRightEdge();
    bool insertNearLast(const std::string& key, uint32_t recno, bool uniqueKeys);
    bool insertInKnownLeaf(const std::string& key, uint32_t recno, bool uniqueKeys);
    // The entry put in place at `at` of leaf `page` (seen as `seen`), when it fits and, for a
    // unique tag, no neighbour holds its key; false with nothing changed otherwise.
    bool insertInPlace(uint32_t page, const CdxNode& seen, size_t at, const std::string& key, uint32_t recno,
                       bool uniqueKeys);
    size_t knownSlot(const std::string& key) const;
    void forgetKnownLeavesIfStale();
    void freeOwnPage(uint32_t page);
    void commit(std::vector<Step>& path, size_t level, CdxNode node, bool mayMerge);
    void raiseEntry(std::vector<Step>& path, size_t level, std::string_view key, uint32_t recno, uint32_t child);
    void split(std::vector<Step>& path, size_t level, CdxNode& node);
    bool merge(std::vector<Step>& path, size_t level, CdxNode& node);
    void relinkLeft(uint32_t page, uint32_t newLeft);
    void setRoot(uint32_t page);
    size_t maxSteps() { return static_cast<size_t>(s_.fileSize() / kCdxPage) + 2; }

    CdxStore& s_;
    uint32_t at_;
    CdxKeyFormat fmt_;
    bool fmtKnown_ = false;
    std::vector<Step> path_;
    // The path of the last insert stays good for the next one while that insert left every
    // page in place and the store kept its pages (same epoch): only this tree changes its
    // own pages, and another process's change moves the epoch on.
    bool pathValid_ = false;
    uint64_t pathEpoch_ = 0;
    unsigned nearMisses_ = 0;   // inserts in a row that went elsewhere than the last one
    int pathOnEdge_ = -1;       // whether the kept path runs along the right edge; -1 unknown
    bool edgeStale_ = false;    // the right edge's entries lag behind the last leaf
    uint64_t reshapes_ = 0;   // pages split, joined, dropped or made root
    uint64_t pagesFreed_ = 0;   // pages of this tree given back to the store
    // Where a key went lately, by a hash of the key: keys that repeat out of order (a
    // posting's rows by concept, one row per employee) mostly go right after the last entry
    // of the same key again. A page of this tree stays one of its leaves until it is freed
    // (a split keeps the left half in place), so the slots hold while no page was freed and
    // the store kept its pages (the same epoch); each place is checked against the entries.
    struct KnownLeaf {
        uint32_t page = kNoPage;
        size_t index = 0;   // of the entry put there last
    };
    static constexpr size_t kKnownLeaves = 256;
    std::array<KnownLeaf, kKnownLeaves> knownLeaves_{};
    bool knownAny_ = false;
    uint64_t knownEpoch_ = 0, knownFreed_ = 0;
    const CdxTagHeader* header_ = nullptr;
    uint64_t headerEpoch_ = 0;
    // Keys copied out of pages while the pages change (no allocation per change).
    std::string lastKey_, leftMax_, rightMax_, orderKey_;
};

}  // namespace rt::tables
