// Page layouts of the index file (see cdx_node.h).
#include "runtime/tables/cdx_node.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "runtime/lib/uitext.h"
#include "runtime/tables/cdx_bytes.h"

namespace rt::tables {
namespace {

using namespace cdxbytes;

// Converts between the bytes of an index page and a CdxNode, and works out how much of a leaf page
// its entries take. decodeNode and encodeNode go opposite ways over the same layout. The packing
// functions count with the same widths and prefix rules as encodeNode, so a leaf can be tested for
// room without being encoded; a change to one side must be made to the other. Entries sit in two
// parallel arrays, key bytes and refs, which each edit changes together.
constexpr int kLeafHeader = 24;
// Shared by the packed entries, growing up from the header, and the key text, growing down from
// the page end: 512 - 24 = 488 bytes.
constexpr int kLeafRoom = kCdxPage - kLeafHeader;

bool decodeInterior(const unsigned char* page, const CdxKeyFormat& fmt, int count, CdxNode& out,
                    std::string& err) {
    // Each entry is the key, then record number and child page, both big-endian unlike the page
    // header. With 10-byte keys a step is 18, so 27 entries end at 12 + 27 * 18 = 498 and a count
    // of 28 is refused before anything is copied.
    const int step = fmt.keyLen + 8;
    if (12 + count * step > kCdxPage) { err = rt::uiText<u8"demasiadas claves en una página interior">; return false; }
    out.resize(static_cast<size_t>(count), fmt.keyLen);
    const unsigned char* p = page + 12;
    for (size_t i = 0; i < out.size(); ++i) {
        std::memcpy(out.keyBytes(i), p, static_cast<size_t>(fmt.keyLen));
        out.setRef(i, be32(p + fmt.keyLen), be32(p + fmt.keyLen + 4));
        p += step;
    }
    return true;
}

bool decodeLeaf(const unsigned char* page, const CdxKeyFormat& fmt, int count, CdxNode& out,
                std::string& err) {
    // The widths come from the page itself rather than from widthsFor, so a leaf packed with other
    // widths still decodes.
    const int recBits = page[20], dupBits = page[21], trailBits = page[22], bytes = page[23];
    // Accepted before the width checks: an empty leaf needs no widths, and zeros there would fail
    // them.
    if (count == 0) { out.resize(0, fmt.keyLen); return true; }
    if (bytes < 1 || bytes > 8 || recBits > 32 || dupBits > 8 || trailBits > 8 ||
        recBits + dupBits + trailBits > bytes * 8 || count * bytes > kLeafRoom) {
        err = rt::uiText<u8"página hoja con cabecera inválida">;
        return false;
    }
    const uint64_t recMask = recBits == 32 ? 0xFFFFFFFFull : (1ull << recBits) - 1;
    const uint64_t dupMask = (1ull << dupBits) - 1, trailMask = (1ull << trailBits) - 1;
    const char pad = fmt.trimTrail ? ' ' : '\0';
    int textEnd = kCdxPage;
    const int infoEnd = kLeafHeader + count * bytes;
    // Sized once before the loop, because prev points into out's key bytes and a later
    // reallocation would leave it dangling.
    out.resize(static_cast<size_t>(count), fmt.keyLen);
    const char* prev = nullptr;
    for (int i = 0; i < count; ++i) {
        const unsigned char* q = page + kLeafHeader + i * bytes;
        uint64_t v = 0;
        for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | q[b];
        const int dup = static_cast<int>((v >> recBits) & dupMask);
        const int trail = static_cast<int>((v >> (recBits + dupBits)) & trailMask);
        // With 10-byte keys, SMITH after SMART shares 2 bytes and ends in 5 blanks, so 10 - 2 - 5
        // = 3 bytes, ITH, are stored.
        const int stored = fmt.keyLen - dup - trail;
        // Refuses counts that exceed the key length, a first entry that borrows from a key before
        // it, and text that would run into the entry table.
        if (stored < 0 || (dup > 0 && prev == nullptr) || textEnd - stored < infoEnd) {
            err = rt::uiText<u8"clave empaquetada fuera de la página">;
            return false;
        }
        textEnd -= stored;
        char* k = out.keyBytes(static_cast<size_t>(i));
        if (dup) std::memcpy(k, prev, static_cast<size_t>(dup));
        std::memcpy(k + dup, page + textEnd, static_cast<size_t>(stored));
        std::memset(k + dup + stored, pad, static_cast<size_t>(trail));
        out.setRef(static_cast<size_t>(i), static_cast<uint32_t>(v & recMask), 0);
        prev = k;
    }
    // Entries ascend by key, then record number; walks rely on it to catch a link that loops.
    const auto keyLen = static_cast<size_t>(fmt.keyLen);
    // Equal keys must have strictly rising record numbers, so a repeated (key, record number) pair
    // is refused as well.
    for (size_t i = 1; i < out.size(); ++i) {
        const int c = std::memcmp(out.keyData(i - 1), out.keyData(i), keyLen);
        if (c > 0 || (c == 0 && out.recno(i - 1) >= out.recno(i))) {
            err = rt::uiText<u8"claves fuera de orden en una página hoja">;
            return false;
        }
    }
    return true;
}

}  // namespace

// Fills out from a page, choosing the leaf or interior layout by its attributes. On false, err
// says why and out may be partly filled, so it must not be used. The packing count is not set
// here.
bool decodeNode(const unsigned char* page, const CdxKeyFormat& fmt, CdxNode& out, std::string& err) {
    out.attr = le16(page);
    const int count = le16(page + 2);
    out.left = le32(page + 4);
    out.right = le32(page + 8);
    if (out.attr > 3) { err = rt::uiText<u8"atributos de página inválidos">; return false; }
    return out.leaf() ? decodeLeaf(page, fmt, count, out, err)
                      : decodeInterior(page, fmt, count, out, err);
}

// ---- entries --------------------------------------------------------------------------------

void CdxNode::checkKey(std::string_view key) {
    // The first key put into an empty node fixes its key length; from then on an entry's key
    // starts at index * keyLen_, which holds only while the lengths are equal.
    if (refs_.empty()) keyLen_ = key.size();
    else if (key.size() != keyLen_) throw std::logic_error(rt::uiText<u8"clave de longitud distinta en una página del índice">);
}

// Makes room in both arrays at the same index. Like set, erase, moveTail and append, it leaves
// packing untouched, and nodeFits believes a known packing; whoever edits a leaf this way must
// refresh or drop the count. insertLeafEntry keeps it up to date.
void CdxNode::insert(size_t at, std::string_view key, uint32_t recno, uint32_t child) {
    checkKey(key);
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at * keyLen_), key.begin(), key.end());
    refs_.insert(refs_.begin() + static_cast<std::ptrdiff_t>(at), Ref{recno, child});
}

void CdxNode::set(size_t i, std::string_view key, uint32_t recno, uint32_t child) {
    if (key.size() != keyLen_) throw std::logic_error(rt::uiText<u8"clave de longitud distinta en una página del índice">);
    std::memcpy(keyBytes(i), key.data(), keyLen_);
    refs_[i] = {recno, child};
}

void CdxNode::erase(size_t at) {
    const auto k = keys_.begin() + static_cast<std::ptrdiff_t>(at * keyLen_);
    keys_.erase(k, k + static_cast<std::ptrdiff_t>(keyLen_));
    refs_.erase(refs_.begin() + static_cast<std::ptrdiff_t>(at));
}

// Moves entries [from, size) to the end of another node, after what it already holds; a from at or
// past the end moves nothing. Sibling links are left to the caller.
void CdxNode::moveTail(size_t from, CdxNode& to) {
    if (from >= size()) return;
    if (to.refs_.empty()) to.keyLen_ = keyLen_;
    else if (to.keyLen_ != keyLen_) throw std::logic_error(rt::uiText<u8"clave de longitud distinta en una página del índice">);
    const auto k = keys_.begin() + static_cast<std::ptrdiff_t>(from * keyLen_);
    const auto r = refs_.begin() + static_cast<std::ptrdiff_t>(from);
    // The new page fills up again as this one did: room for as many entries now, rather than
    // growing one insert at a time.
    to.keys_.reserve(keys_.capacity());
    to.refs_.reserve(refs_.capacity());
    to.keys_.insert(to.keys_.end(), k, keys_.end());
    to.refs_.insert(to.refs_.end(), r, refs_.end());
    keys_.erase(k, keys_.end());
    refs_.erase(r, refs_.end());
}

// Copies the other node's entries behind these and leaves the other unchanged. Order is not
// checked: its keys must follow this node's last one.
void CdxNode::append(const CdxNode& other) {
    if (other.empty()) return;
    if (refs_.empty()) keyLen_ = other.keyLen_;
    else if (other.keyLen_ != keyLen_) throw std::logic_error(rt::uiText<u8"clave de longitud distinta en una página del índice">);
    keys_.insert(keys_.end(), other.keys_.begin(), other.keys_.end());
    refs_.insert(refs_.end(), other.refs_.begin(), other.refs_.end());
}

void CdxNode::resize(size_t n, int keyLen) {
    keyLen_ = static_cast<size_t>(keyLen);
    keys_.resize(n * keyLen_);
    refs_.resize(n);
}

// ---- packing --------------------------------------------------------------------------------

namespace {

// The widths of a leaf's packed entry for its greatest record number.
struct LeafWidths {
    int recBits, dupBits, trailBits, bytes;
};

// For 10-byte keys and greatest record 1000: 4 bits each for dup and trail, 10 for the record, 18
// in all, so 3 bytes. The 6 spare bits go to the record number, making it 16 wide, and entries
// stay at 3 bytes up to record 65535.
LeafWidths widthsFor(uint32_t maxRec, const CdxKeyFormat& fmt) {
    LeafWidths w;
    // Both counts run from 0 to keyLen inclusive, hence the bit width of keyLen itself.
    w.dupBits = w.trailBits = static_cast<int>(std::bit_width(static_cast<unsigned>(fmt.keyLen)));
    w.recBits = std::max(static_cast<int>(std::bit_width(maxRec)), 8);
    w.bytes = (w.recBits + w.dupBits + w.trailBits + 7) / 8;
    w.recBits = std::min(32, w.bytes * 8 - w.dupBits - w.trailBits);
    return w;
}

uint32_t maxRecno(const CdxNode& node, size_t from, size_t to) {
    uint32_t maxRec = 0;
    for (size_t i = from; i < to; ++i) maxRec = std::max(maxRec, node.recno(i));
    return maxRec;
}

// Copied with memcpy because keys start at arbitrary addresses, where a direct 8-byte load could
// be misaligned.
uint64_t word(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Index of the first byte that differs between two unequal words read from memory.
int firstDiffering(uint64_t x, uint64_t y) {
    // The first byte in memory is the lowest on a little-endian machine and the highest on a
    // big-endian one. For words that differ first in their third byte, 16 to 23 equal bits
    // precede, and the division gives 2.
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(x ^ y) / 8;
    return std::countl_zero(x ^ y) / 8;
}

// Blanks that end a character key, and bytes it shares with the key before it. Both are
// counted eight bytes at a time: every insert and every split counts them for many keys.
int trailOf(const char* key, const CdxKeyFormat& fmt) {
    if (!fmt.trimTrail) return 0;
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    int trail = 0;
    while (trail + 8 <= fmt.keyLen && word(key + fmt.keyLen - trail - 8) == kBlanks) trail += 8;
    while (trail < fmt.keyLen && key[fmt.keyLen - 1 - trail] == ' ') ++trail;
    return trail;
}

int dupOf(const char* prev, const char* key, int trail, const CdxKeyFormat& fmt) {
    if (!prev) return 0;
    // Stops short of the trailing blanks, so none is counted both as shared and as trailing, and
    // dup + trail cannot exceed the key length. A repeat of AB in 10 bytes gives trail 8, dup 2
    // and nothing stored.
    const int most = fmt.keyLen - trail;
    int dup = 0;
    for (; dup + 8 <= most; dup += 8) {
        const uint64_t x = word(prev + dup), y = word(key + dup);
        if (x != y) return dup + firstDiffering(x, y);
    }
    while (dup < most && prev[dup] == key[dup]) ++dup;
    return dup;
}

// Key bytes a key stores after `prev` (none: the first of the page).
int storedOf(const char* prev, const char* key, const CdxKeyFormat& fmt) {
    const int trail = trailOf(key, fmt);
    return fmt.keyLen - dupOf(prev, key, trail, fmt) - trail;
}

// Takes away from p.freeBytes the key text of entries [from, to) of a leaf that follow `prev`.
const char* countText(CdxPacking& p, const CdxNode& node, size_t from, size_t to, const char* prev,
                      const CdxKeyFormat& fmt) {
    for (size_t i = from; i < to; ++i) {
        const char* k = node.keyData(i);
        p.freeBytes -= storedOf(prev, k, fmt);
        prev = k;
    }
    // Handed back so that joinedLeafPacking can carry the count on into the next node.
    return prev;
}

}  // namespace

// Measures entries [from, to) as if they stood alone on a page: the first key has no predecessor
// and shares nothing, and the entry width follows the greatest record number in that range. Bounds
// past the end are clamped. A negative freeBytes means that many bytes too many.
CdxPacking leafPacking(const CdxNode& node, const CdxKeyFormat& fmt, size_t from, size_t to) {
    to = std::min(to, node.size());
    from = std::min(from, to);
    CdxPacking p;
    p.known = true;
    p.entryBytes = widthsFor(maxRecno(node, from, to), fmt).bytes;
    p.freeBytes = kLeafRoom - static_cast<int>(to - from) * p.entryBytes;
    countText(p, node, from, to, nullptr, fmt);
    return p;
}

// Measures b's entries placed after a's on one page without building it. b's first key is
// compressed against a's last, and the greater record number of the two sets the width for all
// entries.
CdxPacking joinedLeafPacking(const CdxNode& a, const CdxNode& b, const CdxKeyFormat& fmt) {
    CdxPacking p;
    p.known = true;
    p.entryBytes = widthsFor(std::max(maxRecno(a, 0, a.size()), maxRecno(b, 0, b.size())), fmt).bytes;
    p.freeBytes = kLeafRoom - static_cast<int>(a.size() + b.size()) * p.entryBytes;
    countText(p, b, 0, b.size(), countText(p, a, 0, a.size(), nullptr, fmt), fmt);
    return p;
}

// An interior node is limited by its number of entries alone; a leaf by its bytes, counted afresh
// only when no known packing is kept.
bool nodeFits(const CdxNode& node, const CdxKeyFormat& fmt) {
    if (!node.leaf()) return static_cast<int>(node.size()) <= interiorCapacity(fmt.keyLen);
    return (node.packing.known ? node.packing : leafPacking(node, fmt)).freeBytes >= 0;
}

// Predicts the packing after an insert by looking only at the neighbours. leaf.packing must be
// known, at must be the position before the insert, and key must have the full key length.
CdxPacking packingWith(const CdxNode& leaf, size_t at, std::string_view key, uint32_t recno, const CdxKeyFormat& fmt) {
    CdxPacking p = leaf.packing;
    const size_t n = leaf.size();
    const char* before = at > 0 ? leaf.keyData(at - 1) : nullptr;
    int text = storedOf(before, key.data(), fmt);
    // The entry now at this place will be compressed against the new key instead of its old
    // predecessor, so its old cost is swapped for the new one.
    if (at < n) text += storedOf(key.data(), leaf.keyData(at), fmt) - storedOf(before, leaf.keyData(at), fmt);
    const int bytes = std::max(p.entryBytes, widthsFor(recno, fmt).bytes);
    // A wider entry is charged to the existing entries too. With 10-byte keys, record 70000 needs
    // 17 bits and so 4 bytes; in a leaf of 100 entries of 3 bytes that costs 4 + 100 * 1 bytes
    // besides the text.
    p.freeBytes -= text + bytes + static_cast<int>(n) * (bytes - p.entryBytes);
    p.entryBytes = bytes;
    return p;
}

void insertLeafEntry(CdxNode& leaf, size_t at, std::string_view key, uint32_t recno, const CdxKeyFormat& fmt) {
    // Counted before the insert, while the positions still name the old neighbours. An unknown
    // packing stays unknown.
    if (leaf.packing.known) leaf.packing = packingWith(leaf, at, key, recno, fmt);
    leaf.insert(at, key, recno, 0);
}

// Writes the node into a whole page. False means it does not fit; the page may then be partly
// written and must not be used.
bool encodeNode(const CdxNode& node, const CdxKeyFormat& fmt, unsigned char* page) {
    std::memset(page, 0, kCdxPage);
    const int count = static_cast<int>(node.size());
    putLe16(page, node.attr);
    putLe16(page + 2, static_cast<uint32_t>(count));
    putLe32(page + 4, node.left);
    putLe32(page + 8, node.right);
    if (!node.leaf()) {
        if (count > interiorCapacity(fmt.keyLen)) return false;
        unsigned char* p = page + 12;
        for (size_t i = 0; i < node.size(); ++i) {
            std::memcpy(p, node.keyData(i), static_cast<size_t>(fmt.keyLen));
            putBe32(p + fmt.keyLen, node.recno(i));
            putBe32(p + fmt.keyLen + 4, node.child(i));
            p += fmt.keyLen + 8;
        }
        return true;
    }
    const LeafWidths w = widthsFor(maxRecno(node, 0, node.size()), fmt);
    const int recBits = w.recBits, dupBits = w.dupBits, trailBits = w.trailBits, bytes = w.bytes;
    int textEnd = kCdxPage;
    const char* prev = nullptr;
    for (int i = 0; i < count; ++i) {
        const char* k = node.keyData(static_cast<size_t>(i));
        const int trail = trailOf(k, fmt);
        const int dup = dupOf(prev, k, trail, fmt);
        const int stored = fmt.keyLen - dup - trail;
        textEnd -= stored;
        // Checked before the copy, so key text cannot overwrite the entry table, including the
        // slot this entry is about to take.
        if (textEnd < kLeafHeader + (i + 1) * bytes) return false;
        std::memcpy(page + textEnd, k + dup, static_cast<size_t>(stored));
        // With 16 record bits and 4 for dup, record 1000, dup 2 and trail 5 give 0x5203E8, written
        // low byte first as E8 03 52.
        const uint64_t v = uint64_t(node.recno(static_cast<size_t>(i))) | uint64_t(dup) << recBits |
                           uint64_t(trail) << (recBits + dupBits);
        unsigned char* q = page + kLeafHeader + i * bytes;
        for (int b = 0; b < bytes; ++b) q[b] = static_cast<unsigned char>(v >> (8 * b));
        prev = k;
    }
    // The gap left between entry table and key text, the same figure leafPacking calls freeBytes.
    putLe16(page + 12, static_cast<uint32_t>(textEnd - kLeafHeader - count * bytes));
    // All 32 bits are a case of their own, since shifting a 32-bit value by 32 is undefined.
    putLe32(page + 14, recBits == 32 ? 0xFFFFFFFFu : (1u << recBits) - 1);
    page[18] = static_cast<unsigned char>((1u << dupBits) - 1);
    page[19] = static_cast<unsigned char>((1u << trailBits) - 1);
    page[20] = static_cast<unsigned char>(recBits);
    page[21] = static_cast<unsigned char>(dupBits);
    page[22] = static_cast<unsigned char>(trailBits);
    page[23] = static_cast<unsigned char>(bytes);
    return true;
}

}  // namespace rt::tables
