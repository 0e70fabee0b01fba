// The B+ tree of one tag: entries (key, record number) in ascending order of key bytes, then
// record number, in leaf pages linked left and right; interior pages hold, per child, the
// child's greatest entry. Every function here runs inside an access scope of the store
// (CdxStore::Access) held by the caller.
#pragma once

#include <cstdint>
#include <memory>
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

    const CdxTagHeader& header() { return s_.tagHeader(at_); }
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
    CdxPos first();
    CdxPos last();
    bool next(CdxPos& p);   // false (and p at end) past the last entry
    bool prev(CdxPos& p);   // false (p unchanged) before the first entry
    CdxEntry entry(const CdxPos& p);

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
    std::shared_ptr<const CdxNode> load(uint32_t page) { return s_.node(page, fmt()); }
    // A page to change: the cached node itself when nothing else holds it (it is replaced
    // by the write that follows), else a copy.
    CdxNode take(uint32_t page);
    CdxNode take(std::shared_ptr<const CdxNode> n);
    template <class Before> CdxPos descend(Before before, std::vector<Step>* path);
    CdxPos normalize(CdxPos p);
    void checkOrder(const CdxPos& a, const CdxPos& b);
    void commit(std::vector<Step>& path, size_t level, CdxNode node, bool mayMerge);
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
};

}  // namespace rt::tables
