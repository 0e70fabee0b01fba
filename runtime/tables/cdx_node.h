// One 512-byte page of an index file, decoded, and its two on-disk layouts.
//
// Every page starts with
//   0  2  attributes: bit 0 root of its tag, bit 1 leaf
//   2  2  number of keys
//   4  4  page to the left (same level), 0xFFFFFFFF none
//   8  4  page to the right, 0xFFFFFFFF none
// (all little-endian). An interior page follows with its entries from offset 12: the whole
// key, then the record number and the child page, both 4 bytes big-endian; an entry's key and
// record number are the greatest of its child's subtree.
// A leaf page is compact:
//   12 2  free bytes left in the page
//   14 4  record-number mask     18 1 duplicate-count mask     19 1 trailing-count mask
//   20 1  record-number bits     21 1 duplicate-count bits     22 1 trailing-count bits
//   23 1  bytes per entry
//   24..  entries: record number | duplicate count << record bits | trailing count <<
//         (record + duplicate bits), little-endian, "bytes per entry" each; key texts are
//         packed from the end of the page backwards, each without its first "duplicate count"
//         bytes (shared with the previous key of the page) and its last "trailing count"
//         bytes (blanks of a character key).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt::tables {

constexpr int kCdxPage = 512;
constexpr uint32_t kNoPage = 0xFFFFFFFFu;

// One entry taken out of a page (cursors keep it); pages themselves keep theirs flat.
struct CdxEntry {
    std::string key;      // keyLen bytes
    uint32_t recno = 0;
    uint32_t child = 0;   // interior pages only
};

// How a leaf's entries pack: bytes per entry and bytes left free (negative: they do not fit).
struct CdxPacking {
    bool known = false;
    int entryBytes = 0;
    int freeBytes = 0;
};

// A decoded page. Its keys lie side by side in one buffer (keyLen bytes each) and its record
// numbers and children in another, so a page costs two allocations however many entries it
// holds, and inserting or removing an entry moves bytes instead of strings.
class CdxNode {
public:
    enum : uint16_t { Root = 1, Leaf = 2 };
    uint16_t attr = Leaf;
    uint32_t left = kNoPage;
    uint32_t right = kNoPage;
    // Kept up to date by insertLeafEntry; whoever changes the entries otherwise clears it.
    CdxPacking packing;

    CdxNode() = default;
    explicit CdxNode(int keyLen) : keyLen_(static_cast<size_t>(keyLen)) {}

    bool leaf() const { return (attr & Leaf) != 0; }
    bool root() const { return (attr & Root) != 0; }
    int keyLen() const { return static_cast<int>(keyLen_); }
    size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }

    const char* keyData(size_t i) const { return keys_.data() + i * keyLen_; }
    std::string_view key(size_t i) const { return {keyData(i), keyLen_}; }
    uint32_t recno(size_t i) const { return refs_[i].recno; }
    uint32_t child(size_t i) const { return refs_[i].child; }
    CdxEntry entry(size_t i) const { return {std::string(key(i)), recno(i), child(i)}; }

    // An empty node takes the length of its first key; every later key has that length.
    void insert(size_t at, std::string_view key, uint32_t recno, uint32_t child = 0);
    void set(size_t i, std::string_view key, uint32_t recno, uint32_t child);
    void erase(size_t at);
    // Entries [from, size()) move to the end of `to` (same key length).
    void moveTail(size_t from, CdxNode& to);
    // Appends a copy of every entry of `other` (same key length).
    void append(const CdxNode& other);
    // Makes room for n entries of keyLen bytes; the decoder fills them through the setters.
    void resize(size_t n, int keyLen);
    char* keyBytes(size_t i) { return keys_.data() + i * keyLen_; }
    void setRef(size_t i, uint32_t recno, uint32_t child) { refs_[i] = {recno, child}; }

private:
    struct Ref {
        uint32_t recno;
        uint32_t child;
    };
    void checkKey(std::string_view key);
    size_t keyLen_ = 0;
    std::vector<char> keys_;   // size() * keyLen_ bytes
    std::vector<Ref> refs_;
};

struct CdxKeyFormat {
    int keyLen = 10;
    bool trimTrail = true;   // character keys: trailing blanks are not stored
};

// Decodes a page; false with `err` set when the page is not a sound page of this key length.
bool decodeNode(const unsigned char* page, const CdxKeyFormat& fmt, CdxNode& out, std::string& err);
// Encodes a node; false when its entries do not fit in one page.
bool encodeNode(const CdxNode& node, const CdxKeyFormat& fmt, unsigned char* page);
// Whether encodeNode would succeed, without writing the page.
bool nodeFits(const CdxNode& node, const CdxKeyFormat& fmt);
// The packing of a leaf, counted from its entries [from, to) (to = npos: the end).
CdxPacking leafPacking(const CdxNode& node, const CdxKeyFormat& fmt, size_t from = 0, size_t to = std::string::npos);
// The packing of the leaf that `a`'s entries followed by `b`'s would make.
CdxPacking joinedLeafPacking(const CdxNode& a, const CdxNode& b, const CdxKeyFormat& fmt);
// The packing a leaf whose packing is known would have with an entry inserted at `at`: only
// the new entry and the one after it change how they pack (freeBytes < 0: it would not fit).
CdxPacking packingWith(const CdxNode& leaf, size_t at, std::string_view key, uint32_t recno, const CdxKeyFormat& fmt);
// Inserts an entry in a leaf at `at` and keeps its packing known when it was: only the new
// entry and the one after it change how they pack.
void insertLeafEntry(CdxNode& leaf, size_t at, std::string_view key, uint32_t recno, const CdxKeyFormat& fmt);
// Largest number of entries an interior page holds for this key length.
inline int interiorCapacity(int keyLen) { return (kCdxPage - 12) / (keyLen + 8); }

}  // namespace rt::tables
