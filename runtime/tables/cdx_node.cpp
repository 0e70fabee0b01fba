// Page layouts of the index file (see cdx_node.h).
#include "runtime/tables/cdx_node.h"

#include <algorithm>
#include <cstring>

#include "runtime/tables/cdx_bytes.h"

namespace rt::tables {
namespace {

using namespace cdxbytes;

constexpr int kLeafHeader = 24;
constexpr int kLeafRoom = kCdxPage - kLeafHeader;

int bitWidth(uint64_t v) {
    int n = 0;
    while (v) { ++n; v >>= 1; }
    return n;
}

bool decodeInterior(const unsigned char* page, const CdxKeyFormat& fmt, int count, CdxNode& out,
                    std::string& err) {
    const int step = fmt.keyLen + 8;
    if (12 + count * step > kCdxPage) { err = "demasiadas claves en una página interior"; return false; }
    out.entries.resize(static_cast<size_t>(count));
    const unsigned char* p = page + 12;
    for (auto& e : out.entries) {
        e.key.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(fmt.keyLen));
        e.recno = be32(p + fmt.keyLen);
        e.child = be32(p + fmt.keyLen + 4);
        p += step;
    }
    return true;
}

bool decodeLeaf(const unsigned char* page, const CdxKeyFormat& fmt, int count, CdxNode& out,
                std::string& err) {
    const int recBits = page[20], dupBits = page[21], trailBits = page[22], bytes = page[23];
    if (count == 0) { out.entries.clear(); return true; }
    if (bytes < 1 || bytes > 8 || recBits > 32 || dupBits > 8 || trailBits > 8 ||
        recBits + dupBits + trailBits > bytes * 8 || count * bytes > kLeafRoom) {
        err = "página hoja con cabecera inválida";
        return false;
    }
    const uint64_t recMask = recBits == 32 ? 0xFFFFFFFFull : (1ull << recBits) - 1;
    const uint64_t dupMask = (1ull << dupBits) - 1, trailMask = (1ull << trailBits) - 1;
    const char pad = fmt.trimTrail ? ' ' : '\0';
    int textEnd = kCdxPage;
    const int infoEnd = kLeafHeader + count * bytes;
    out.entries.resize(static_cast<size_t>(count));
    const std::string* prev = nullptr;
    for (int i = 0; i < count; ++i) {
        const unsigned char* q = page + kLeafHeader + i * bytes;
        uint64_t v = 0;
        for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | q[b];
        auto& e = out.entries[static_cast<size_t>(i)];
        e.recno = static_cast<uint32_t>(v & recMask);
        const int dup = static_cast<int>((v >> recBits) & dupMask);
        const int trail = static_cast<int>((v >> (recBits + dupBits)) & trailMask);
        const int stored = fmt.keyLen - dup - trail;
        if (stored < 0 || (dup > 0 && prev == nullptr) || textEnd - stored < infoEnd) {
            err = "clave empaquetada fuera de la página";
            return false;
        }
        textEnd -= stored;
        e.key.clear();
        e.key.reserve(static_cast<size_t>(fmt.keyLen));
        if (dup) e.key.append(*prev, 0, static_cast<size_t>(dup));
        e.key.append(reinterpret_cast<const char*>(page + textEnd), static_cast<size_t>(stored));
        e.key.append(static_cast<size_t>(trail), pad);
        e.child = 0;
        prev = &e.key;
    }
    return true;
}

}  // namespace

bool decodeNode(const unsigned char* page, const CdxKeyFormat& fmt, CdxNode& out, std::string& err) {
    out.attr = le16(page);
    const int count = le16(page + 2);
    out.left = le32(page + 4);
    out.right = le32(page + 8);
    if (out.attr > 3) { err = "atributos de página inválidos"; return false; }
    return out.leaf() ? decodeLeaf(page, fmt, count, out, err)
                      : decodeInterior(page, fmt, count, out, err);
}

namespace {

// The widths of a leaf's packed entry for its greatest record number.
struct LeafWidths {
    int recBits, dupBits, trailBits, bytes;
};

LeafWidths widthsFor(uint32_t maxRec, const CdxKeyFormat& fmt) {
    LeafWidths w;
    w.dupBits = w.trailBits = bitWidth(static_cast<uint64_t>(fmt.keyLen));
    w.recBits = std::max(bitWidth(maxRec), 8);
    w.bytes = (w.recBits + w.dupBits + w.trailBits + 7) / 8;
    w.recBits = std::min(32, w.bytes * 8 - w.dupBits - w.trailBits);
    return w;
}

LeafWidths leafWidths(const CdxNode& node, const CdxKeyFormat& fmt) {
    uint32_t maxRec = 0;
    for (const auto& e : node.entries) maxRec = std::max(maxRec, e.recno);
    return widthsFor(maxRec, fmt);
}

// Blanks that end a character key, and bytes it shares with the key before it.
int trailOf(const std::string& key, const CdxKeyFormat& fmt) {
    int trail = 0;
    if (fmt.trimTrail)
        while (trail < fmt.keyLen && key[static_cast<size_t>(fmt.keyLen - 1 - trail)] == ' ') ++trail;
    return trail;
}

int dupOf(const std::string* prev, const std::string& key, int trail, const CdxKeyFormat& fmt) {
    int dup = 0;
    if (prev)
        while (dup < fmt.keyLen - trail && (*prev)[static_cast<size_t>(dup)] == key[static_cast<size_t>(dup)]) ++dup;
    return dup;
}

}  // namespace

CdxPacking leafPacking(const CdxNode& node, const CdxKeyFormat& fmt) {
    const int count = static_cast<int>(node.entries.size());
    CdxPacking p;
    p.known = true;
    p.entryBytes = leafWidths(node, fmt).bytes;
    p.freeBytes = kLeafRoom - count * p.entryBytes;
    const std::string* prev = nullptr;
    for (const auto& e : node.entries) {
        const int trail = trailOf(e.key, fmt);
        p.freeBytes -= fmt.keyLen - dupOf(prev, e.key, trail, fmt) - trail;
        prev = &e.key;
    }
    return p;
}

bool nodeFits(const CdxNode& node, const CdxKeyFormat& fmt) {
    if (!node.leaf()) return static_cast<int>(node.entries.size()) <= interiorCapacity(fmt.keyLen);
    return (node.packing.known ? node.packing : leafPacking(node, fmt)).freeBytes >= 0;
}

void insertLeafEntry(CdxNode& leaf, size_t at, CdxEntry e, const CdxKeyFormat& fmt) {
    auto& es = leaf.entries;
    CdxPacking& p = leaf.packing;
    if (p.known) {
        // Key bytes a key stores after `prev` (none: the first of the page).
        auto stored = [&](const std::string* prev, const std::string& key) {
            const int trail = trailOf(key, fmt);
            return fmt.keyLen - dupOf(prev, key, trail, fmt) - trail;
        };
        const std::string* before = at > 0 ? &es[at - 1].key : nullptr;
        int text = stored(before, e.key);
        if (at < es.size()) text += stored(&e.key, es[at].key) - stored(before, es[at].key);
        const int bytes = std::max(p.entryBytes, widthsFor(e.recno, fmt).bytes);
        p.freeBytes -= text + bytes + static_cast<int>(es.size()) * (bytes - p.entryBytes);
        p.entryBytes = bytes;
    }
    es.insert(es.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
}

bool encodeNode(const CdxNode& node, const CdxKeyFormat& fmt, unsigned char* page) {
    std::memset(page, 0, kCdxPage);
    const int count = static_cast<int>(node.entries.size());
    putLe16(page, node.attr);
    putLe16(page + 2, static_cast<uint32_t>(count));
    putLe32(page + 4, node.left);
    putLe32(page + 8, node.right);
    if (!node.leaf()) {
        if (count > interiorCapacity(fmt.keyLen)) return false;
        unsigned char* p = page + 12;
        for (const auto& e : node.entries) {
            std::memcpy(p, e.key.data(), static_cast<size_t>(fmt.keyLen));
            putBe32(p + fmt.keyLen, e.recno);
            putBe32(p + fmt.keyLen + 4, e.child);
            p += fmt.keyLen + 8;
        }
        return true;
    }
    const LeafWidths w = leafWidths(node, fmt);
    const int recBits = w.recBits, dupBits = w.dupBits, trailBits = w.trailBits, bytes = w.bytes;
    int textEnd = kCdxPage;
    const std::string* prev = nullptr;
    for (int i = 0; i < count; ++i) {
        const auto& e = node.entries[static_cast<size_t>(i)];
        const int trail = trailOf(e.key, fmt);
        const int dup = dupOf(prev, e.key, trail, fmt);
        const int stored = fmt.keyLen - dup - trail;
        textEnd -= stored;
        if (textEnd < kLeafHeader + (i + 1) * bytes) return false;
        std::memcpy(page + textEnd, e.key.data() + dup, static_cast<size_t>(stored));
        const uint64_t v = uint64_t(e.recno) | uint64_t(dup) << recBits | uint64_t(trail) << (recBits + dupBits);
        unsigned char* q = page + kLeafHeader + i * bytes;
        for (int b = 0; b < bytes; ++b) q[b] = static_cast<unsigned char>(v >> (8 * b));
        prev = &e.key;
    }
    putLe16(page + 12, static_cast<uint32_t>(textEnd - kLeafHeader - count * bytes));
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
