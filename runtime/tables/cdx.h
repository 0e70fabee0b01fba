// Compound index files: a bag of named tags, each a sorted list of (key, record number).
//
// A bag file is a tag directory (a tag whose keys are the tag names, upper case, padded to
// 10, and whose record numbers are the offsets of the tags' headers) followed by the tags'
// headers and pages; page layouts are in cdx_node.h, headers and the crash rule in
// cdx_store.h. Tags are numbered in creation order (the order of their headers in the file).
//
// Every operation takes the index lock itself (shared file) and sees the other processes'
// committed changes; a damaged or truncated file raises CdxError naming it.
#pragma once

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables/cdx_key.h"
#include "runtime/tables/cdx_store.h"
#include "runtime/tables/cdx_tree.h"

namespace rt::tables {

constexpr int kCdxTagNameLen = 10;
constexpr int kCdxMaxKeyLen = 240;

struct CdxTagDef {
    std::string name;      // stored upper case, at most 10 characters
    std::string keyExpr;
    std::string forExpr;   // "" when none
    KeyType type = KeyType::Character;
    int keyLen = 10;       // numeric and date keys are 8, logical 1
    bool unique = false;     // one entry per key value: later duplicates are left out
    bool candidate = false;  // one entry per key value: a duplicate is refused
    bool descending = false;
};

class CdxBag;

class CdxTag {
public:
    CdxTag(CdxBag& bag, uint32_t headerAt, std::string name) : bag_(bag), tree_(store(), headerAt), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    CdxTagDef def();
    CdxBag& bag() { return bag_; }
    CdxStore& store();
    CdxTree& tree() { return tree_; }
    int keyLen() { return def().keyLen; }

    // False when left out (unique tag, key already present) or already there.
    // Throws CdxError for a candidate tag's duplicate key.
    bool insert(const std::string& key, uint32_t recno);
    // Whether insert would refuse (key, recno): a candidate tag already holds the key for
    // another record. Only reads; a writer that must change nothing when refused asks first,
    // under the same write lock it then changes the tag in.
    bool refuses(const std::string& key, uint32_t recno);
    // The error a refused duplicate raises.
    CdxError duplicateError() const;
    bool erase(const std::string& key, uint32_t recno);
    // Whether the tag has the entry (key, recno); whether it has any entry with the key.
    bool holds(const std::string& key, uint32_t recno);
    bool holdsKey(const std::string& key);
    // Adds many entries (sorted or not) in one locked change.
    void insertAll(const std::vector<std::pair<std::string, uint32_t>>& entries);
    uint64_t count();

private:
    CdxBag& bag_;
    CdxTree tree_;
    std::string name_;
};

class CdxBag {
public:
    // Creates (or empties) a bag file; `exclusive` denies every other open while it is open.
    // A shared bag takes `locker`'s lock around every access, the first one included.
    static std::unique_ptr<CdxBag> create(const std::string& path, bool exclusive = true, CdxLocker* locker = nullptr);
    static std::unique_ptr<CdxBag> open(const std::string& path, bool readOnly, bool exclusive,
                                        CdxLocker* locker = nullptr);
    // Opens a half-written bag read-only, past its mark, to learn its tags for a rebuild.
    static std::unique_ptr<CdxBag> salvage(const std::string& path, CdxLocker* locker = nullptr);

    const std::string& path() const { return store_->path(); }
    CdxStore& store() { return *store_; }
    void setLocker(CdxLocker* l) { store_->setLocker(l); }

    // Tags in creation order.
    std::vector<CdxTag*> tags();
    CdxTag* find(std::string_view name);
    // Adds an empty tag; a tag of the same name is removed first.
    CdxTag& addTag(const CdxTagDef& def);
    bool removeTag(std::string_view name);

    // The highest record number whose keys the tags were given: a table with more records
    // has rows whose keys never reached the bag (orders.h gives them their keys).
    uint32_t recordsIndexed();
    void noteRecords(uint32_t n);
    // A tag was just built over the table's n records (a count left from a longer table goes).
    void builtOver(uint32_t n);

    // One process holding the file: written pages stay in memory until endBatch. The tags'
    // lagging entries are settled before the pages go out.
    void beginBatch() { store_->beginBatch(); }
    void endBatch() {
        settleTags();
        store_->endBatch();
    }
    void setHeld(bool held) {
        if (!held) settleTags();
        store_->setHeld(held);
    }
    ~CdxBag();

private:
    explicit CdxBag(std::unique_ptr<CdxStore> s) : store_(std::move(s)) {}
    void refresh();
    CdxTree directory() { return CdxTree(*store_, 0); }
    void freeTree(uint32_t root, const CdxKeyFormat& f);
    void settleTags();

    std::unique_ptr<CdxStore> store_;
    uint64_t seen_ = 0;
    std::map<uint32_t, std::unique_ptr<CdxTag>> tags_;   // by header offset = creation order
    std::map<uint32_t, std::unique_ptr<CdxTag>> retired_; // removed tags, kept alive for holders
};

// A position in one tag's logical order (descending tags run backwards) limited by scopes.
// It remembers its entry, so after changes by anyone it finds its place again.
class CdxCursor {
public:
    // A reversed cursor walks the tag against the direction its header stores (the switch a
    // work area keeps per order; the file is not changed).
    explicit CdxCursor(CdxTag& tag, bool reversed = false) : tag_(&tag), reversed_(reversed) {}
    CdxTag& tag() { return *tag_; }
    void setReversed(bool reversed) { reversed_ = reversed; }

    // Scope bounds are key prefixes in logical order: top first, bottom last.
    // Copies only a bound that changed: most callers set the scope as it was.
    void setScope(const std::optional<std::string>& top, const std::optional<std::string>& bottom) {
        if (top_ != top) top_ = top;
        if (bottom_ != bottom) bottom_ = bottom;
    }
    const std::optional<std::string>& scopeTop() const { return top_; }
    const std::optional<std::string>& scopeBottom() const { return bottom_; }

    bool first();
    bool last();
    bool next();
    bool prev();
    // Positions on the first (or, with lastKey, last) entry whose key starts with `key`;
    // true when there is one. When there is none the cursor stands where the key would be
    // (the next entry in order, or past the end).
    bool seek(std::string_view key, bool lastKey = false);
    // Positions on exactly this entry; false (and past the end) when the tag lacks it.
    bool seekEntry(const std::string& key, uint32_t recno);
    // Stands where (key, recno) is or would be: next() and prev() then move to the entries
    // after and before that place.
    void placeAt(const std::string& key, uint32_t recno);
    // Whether a key lies within the scope.
    bool keyInScope(const std::string& key);

    bool eof() const { return eof_; }
    uint32_t recno() const { return eof_ ? 0 : cur_.recno; }
    const std::string& key() const { return cur_.key; }

    // The record numbers of the entries within the scope in logical order, read under one
    // lock: a walk over them sees the tag as it was then, as a walk step by step would have
    // seen it at its start.
    std::vector<uint32_t> recordsInScope();
    uint64_t keyCount();           // entries within the scope
    uint64_t keyNo();              // 1-based within the scope; 0 past the end
    bool goKeyNo(uint64_t n);      // false (past the end) outside 1..keyCount
    double relPos();               // 0..1: key number / key count
    bool setRelPos(double r);

private:
    struct Range { CdxPos lo, hi; };   // physical [lo, hi) of the scope
    bool desc();
    bool inScope(std::string_view key);
    Range range();
    bool land(CdxPos p);           // takes p when valid and within the scope
    CdxPos resync();

    // Where a seek goes in the tree, before the scope is applied: onto a matching entry, to the
    // entry where the key would be, or past the end.
    enum class SeekEnd { Match, Stand, End };
    struct SeekPlace {
        CdxPos at;
        SeekEnd end = SeekEnd::End;
    };
    SeekPlace locate(std::string_view key, bool lastKey, bool descending);
    // The last seek's place, kept while nothing in the bag changed since (the store's
    // generation): the same key sought again lands there at once.
    struct LastSeek {
        uint64_t gen = 0;          // 0: none kept
        bool lastKey = false;
        bool descending = false;
        size_t keyLen = 0;
        SeekPlace place;
        // The key in place: a seek of another key copies its few bytes, nothing allocated.
        std::array<char, kCdxMaxKeyLen> key{};
        // Keys sought one after another mostly differ at their ends: those bytes are compared first.
        bool sameKey(std::string_view k) const {
            if (k.size() != keyLen) return false;
            if (keyLen == 0) return true;
            return k.back() == key[keyLen - 1] && std::memcmp(k.data(), key.data(), keyLen) == 0;
        }
    };
    LastSeek lastSeek_;

    CdxTag* tag_;
    bool reversed_ = false;
    std::optional<std::string> top_, bottom_;
    bool eof_ = true;
    CdxEntry cur_;
    CdxPos pos_;
    uint64_t gen_ = 0;
};

}  // namespace rt::tables
