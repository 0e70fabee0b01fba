// Page cache, crash mark and headers of an index file (see cdx_store.h).
#include "runtime/tables/cdx_store.h"

#include <cstring>
#include <exception>

#include "runtime/lib/uitext.h"
#include "runtime/tables/cdx_bytes.h"
#include "runtime/tables/rawio.h"

namespace rt::tables {
namespace {

using namespace cdxbytes;

constexpr int kMaxKeyLen = 240;

}  // namespace

CdxStore::CdxStore(std::string path, fileio::File file, bool readOnly, bool shared)
    : path_(std::move(path)), file_(std::move(file)), readOnly_(readOnly), shared_(shared) {}

CdxStore::~CdxStore() {
    try {
        if (batch_ > 0 && !broken_) { batch_ = 0; flushDirty(); }
    } catch (...) {
        // A failed final write leaves the mark set; the next open reports the damage.
    }
}

bool indexLeftHalfWritten(const std::string& native) {
    fileio::File f;
    if (fileio::openFile(native, fileio::Access::Read, fileio::Share::DenyNone, f) != 0) return false;
    unsigned char h[20];
    if (rawio::readAt(f.handle(), 0, reinterpret_cast<char*>(h), sizeof h) != static_cast<int64_t>(sizeof h)) return false;
    return le32(h + 16) != 0;
}

void CdxStore::fail(const std::string& message) const { throw CdxError(path_, message); }

// Whether a scope ends by an exception matters only to the outermost write scope (its pages
// are dropped, the file may stay marked); the others end alike either way and cannot throw.
// So only that scope reads the count of exceptions in flight, which on some platforms is a
// thread-local look-up behind a lock, too dear for every seek.
CdxStore::Access::Access(CdxStore& s, bool write)
    : s_(s), write_(write), uncaught_(write && s.depth_ == 0 ? std::uncaught_exceptions() : -1) {
    s_.begin(write);
}

CdxStore::Access::~Access() noexcept(false) {
    if (uncaught_ < 0) {
        s_.end(write_, false);
        return;
    }
    const bool failed = std::uncaught_exceptions() > uncaught_;
    if (failed) {
        try { s_.end(write_, true); } catch (...) {}
        return;
    }
    s_.end(write_, false);
}

void CdxStore::begin(bool write) {
    if (depth_++ > 0) {
        if (write && !writing_) { --depth_; fail("acceso de escritura anidado en una lectura"); }
        return;
    }
    if (broken_ && (write || !salvage_)) {   // salvage only reads the tags for a rebuild
        --depth_;
        throw CdxError(path_, rt::uiText<u8"el índice quedó a medio escribir; reconstrúyalo con DBREINDEX">, 0, true);
    }
    if (write && readOnly_) { --depth_; fail(rt::uiText<u8"el índice está abierto sólo para lectura">); }
    // Held (invariant 6): no other process changes the file, and a mark on disk is our own.
    const bool lockIt = shared_ && locker_ && !held_;
    if (lockIt && !locker_->lock(handle(), write)) { --depth_; fail(rt::uiText<u8"no se pudo bloquear el índice">); }
    locked_ = lockIt;
    try {
        if ((shared_ && !held_ && !markSet_) || !headerKnown_) readFileHeader();
    } catch (...) {
        if (lockIt) locker_->unlock(handle());
        locked_ = false;
        --depth_;
        throw;
    }
    writing_ = write;
}

void CdxStore::end(bool write, bool failed) {
    if (--depth_ > 0) return;
    struct Unlock {
        CdxStore& s;
        ~Unlock() {
            if (s.locked_) s.locker_->unlock(s.handle());
            s.locked_ = false;
            s.writing_ = false;
        }
    } unlock{*this};
    if (!write) return;
    if (failed) {
        // Pages of earlier changes still in memory (a batch), or a file already marked by a
        // half-done write: the file can no longer be trusted in this process either. It keeps
        // its mark, so it stays an error until rebuilt.
        if (batch_ > 0 || markSet_) broken_ = true;
        // The in-memory pages may be half changed: forget them and read the file again.
        dirty_.clear();
        changed_.clear();
        headerDirty_ = false;
        nodes_.clear();
        headers_.clear();
        headerKnown_ = false;
        ++generation_;
        ++epoch_;
        return;
    }
    if (batch_ == 0) flushDirty();
}

void CdxStore::readFileHeader() {
    unsigned char h[24];
    if (rawio::readAt(handle(), 0, reinterpret_cast<char*>(h), sizeof h) != static_cast<int64_t>(sizeof h))
        fail(rt::uiText<u8"el índice está truncado">);
    if (le32(h + 16) != 0 && !salvage_ && !markSet_)
        throw CdxError(path_, rt::uiText<u8"el índice quedó a medio escribir; reconstrúyalo con DBREINDEX">, 0, true);
    if (le16(h + 12) != 10 || h[15] != 1)
        fail(rt::uiText<u8"el archivo no es un índice compuesto">);
    const uint32_t counter = le32(h + 8);
    if (!headerKnown_ || counter != counter_) {
        spill();
        nodes_.clear();
        headers_.clear();
        ++generation_;
        ++epoch_;
    }
    counter_ = counter;
    freeList_ = le32(h + 4);
    // A count noted in a batch and not yet written stays, unless the file already has more.
    const uint32_t records = le32(h + 20);
    if (!headerDirty_ || records >= records_) {
        records_ = records;
        headerDirty_ = false;
    }
    size_ = rawio::fileSize(handle());
    if (size_ < 1024) fail(rt::uiText<u8"el índice está truncado">);
    headerKnown_ = true;
}

int64_t CdxStore::fileSize() { return size_; }

void CdxStore::checkPage(uint32_t page) {
    if (page % kCdxPage != 0 || page < 1024 || int64_t(page) + kCdxPage > size_)
        fail(rt::uiText<u8"referencia a una página inexistente ("> + std::to_string(page) + ")");
}

void CdxStore::writeRaw(uint32_t at, const unsigned char* p, size_t bytes) {
    if (!rawio::writeAt(handle(), at, reinterpret_cast<const char*>(p), bytes))
        fail(rt::uiText<u8"no se pudo escribir el índice">);
}

// A batch keeps its pages in memory, but the file is marked as being written from the first
// change on: a process killed before the batch ends leaves the mark (invariant 2).
void CdxStore::touch() {
    if (batch_ > 0) markNow();
}

void CdxStore::markNow() {
    if (markSet_) return;
    unsigned char mark[4];
    putLe32(mark, 1);
    if (!rawio::writeAt(handle(), 16, reinterpret_cast<const char*>(mark), 4)) fail(rt::uiText<u8"no se pudo escribir el índice">);
    markSet_ = true;
}

void CdxStore::holdForChange() {
    begin(true);
    try {
        markNow();
    } catch (...) {
        end(true, true);
        throw;
    }
}

void CdxStore::releaseHold(bool failed) { end(true, failed); }

// Changed pages are kept decoded and packed into their page bytes only when they leave
// memory: written out, or dropped with the cache.
void CdxStore::spill() {
    for (const uint32_t at : changed_) {
        CdxPageCache::Entry* e = nodes_.find(at);
        if (!e || !e->changed) continue;
        auto& raw = dirty_[at];
        if (!encodeNode(*e->node, e->fmt, raw.data())) fail(rt::uiText<u8"página desbordada al escribir">);
        e->changed = false;
    }
    changed_.clear();
}

void CdxStore::flushDirty() {
    spill();
    if (dirty_.empty() && !headerDirty_ && !markSet_) return;
    markNow();
    // Pages next to each other go out in one write.
    constexpr size_t kRunBytes = 64 * 1024;
    std::vector<unsigned char> run;
    uint32_t runAt = 0;
    for (auto& [at, raw] : dirty_) {
        if (at == 0) putLe32(raw.data() + 16, 1);   // the mark stays until the last page is out
        if (!run.empty() && (at != runAt + run.size() || run.size() >= kRunBytes)) {
            writeRaw(runAt, run.data(), run.size());
            run.clear();
        }
        if (run.empty()) runAt = at;
        run.insert(run.end(), raw.begin(), raw.end());
    }
    if (!run.empty()) writeRaw(runAt, run.data(), run.size());
    dirty_.clear();
    ++counter_;
    unsigned char f[20];   // bytes 4..23: free list, counter, key length, options, signature, mark, records
    putLe32(f, freeList_);
    putLe32(f + 4, counter_);
    putLe16(f + 8, 10);
    f[10] = cdxopt::Compact | cdxopt::Compound | cdxopt::Directory;
    f[11] = 1;
    putLe32(f + 12, 0);
    putLe32(f + 16, records_);
    if (!rawio::writeAt(handle(), 4, reinterpret_cast<const char*>(f), sizeof f)) fail(rt::uiText<u8"no se pudo escribir el índice">);
    headerDirty_ = false;
    markSet_ = false;
    size_ = std::max(size_, rawio::fileSize(handle()));
}

std::shared_ptr<const CdxNode> CdxStore::node(uint32_t page, const CdxKeyFormat& fmt) {
    if (CdxPageCache::Entry* e = nodes_.find(page)) return e->node;
    checkPage(page);
    unsigned char raw[kCdxPage];
    if (auto d = dirty_.find(page); d != dirty_.end()) {
        std::memcpy(raw, d->second.data(), kCdxPage);
    } else if (rawio::readAt(handle(), page, reinterpret_cast<char*>(raw), kCdxPage) != kCdxPage) {
        fail(rt::uiText<u8"el índice está truncado">);
    }
    auto n = std::make_shared<CdxNode>();
    std::string err;
    if (!decodeNode(raw, fmt, *n, err)) fail(rt::uiText<u8"página "> + std::to_string(page) + rt::uiText<u8" dañada: "> + err);
    if (nodes_.size() >= cacheLimit_) {
        spill();
        nodes_.clear();
    }
    nodes_.at(page).node = n;
    return n;
}

bool CdxStore::fits(const CdxNode& n, const CdxKeyFormat& fmt) const { return nodeFits(n, fmt); }

const CdxNode& CdxStore::peek(uint32_t page, const CdxKeyFormat& fmt) {
    if (CdxPageCache::Entry* e = nodes_.find(page)) return *e->node;
    return *node(page, fmt);   // the cache holds it now
}

CdxNode CdxStore::take(uint32_t page, const CdxKeyFormat& fmt) {
    peek(page, fmt);
    const auto& held = nodes_.find(page)->node;
    if (held.use_count() == 1) return std::move(*const_cast<CdxNode*>(held.get()));
    return *held;
}

CdxNode& CdxStore::edit(uint32_t page, const CdxKeyFormat& fmt) {
    peek(page, fmt);
    CdxPageCache::Entry& c = *nodes_.find(page);
    if (c.node.use_count() != 1) c.node = std::make_shared<CdxNode>(*c.node);
    auto& n = *const_cast<CdxNode*>(c.node.get());
    // A page read from the file must pack again as our own writer packs it.
    if (n.leaf() && !n.packing.known) n.packing = leafPacking(n, fmt);
    if (!nodeFits(n, fmt)) fail(rt::uiText<u8"página desbordada al escribir">);
    touch();
    markChanged(c, page, fmt);
    return n;
}

void CdxStore::markChanged(CdxPageCache::Entry& c, uint32_t page, const CdxKeyFormat& fmt) {
    c.fmt = fmt;
    if (!c.changed) {
        c.changed = true;
        changed_.push_back(page);
    }
    ++generation_;
}

void CdxStore::keep(uint32_t page, CdxNode&& n, const CdxKeyFormat& fmt) {
    touch();
    CdxPageCache::Entry& c = nodes_.at(page);
    // The cached node is replaced in place when nobody else holds it: no allocation per change.
    if (c.node && c.node.use_count() == 1) *const_cast<CdxNode*>(c.node.get()) = std::move(n);
    else c.node = std::make_shared<CdxNode>(std::move(n));   // not const: changed in place later
    markChanged(c, page, fmt);
}

void CdxStore::put(uint32_t page, CdxNode n, const CdxKeyFormat& fmt) {
    if (!tryPut(page, n, fmt)) fail(rt::uiText<u8"página desbordada al escribir">);
}

bool CdxStore::tryPut(uint32_t page, CdxNode& n, const CdxKeyFormat& fmt) {
    if (n.leaf()) {
        // Counted once; the inserts that follow keep it up to date.
        if (!n.packing.known) n.packing = leafPacking(n, fmt);
        if (n.packing.freeBytes < 0) return false;
    } else if (!nodeFits(n, fmt)) {
        return false;
    }
    keep(page, std::move(n), fmt);
    return true;
}

uint32_t CdxStore::allocPage() {
    if (freeList_ != kNoPage) {
        const uint32_t p = freeList_;
        checkPage(p);
        unsigned char raw[kCdxPage];
        if (auto d = dirty_.find(p); d != dirty_.end()) std::memcpy(raw, d->second.data(), kCdxPage);
        else if (rawio::readAt(handle(), p, reinterpret_cast<char*>(raw), kCdxPage) != kCdxPage) fail(rt::uiText<u8"el índice está truncado">);
        const uint32_t next = le32(raw + 4);
        if (next != kNoPage) checkPage(next);
        if (next == p) fail(rt::uiText<u8"lista de páginas libres dañada">);
        freeList_ = next;
        return p;
    }
    const auto p = static_cast<uint32_t>(size_);
    size_ += kCdxPage;
    return p;
}

void CdxStore::freePage(uint32_t page) {
    std::array<unsigned char, kCdxPage> raw{};
    putLe32(raw.data() + 4, freeList_);
    putLe32(raw.data() + 8, kNoPage);
    touch();
    dirty_[page] = raw;
    nodes_.erase(page);
    freeList_ = page;
    ++generation_;
}

uint32_t CdxStore::allocHeader() {
    const auto p = static_cast<uint32_t>(size_);
    size_ += 2 * kCdxPage;
    return p;
}

const CdxTagHeader& CdxStore::tagHeader(uint32_t at) {
    if (auto it = headers_.find(at); it != headers_.end()) return it->second;
    if (at % kCdxPage != 0 || int64_t(at) + 2 * kCdxPage > size_) fail(rt::uiText<u8"cabecera de etiqueta fuera del índice">);
    unsigned char raw[2 * kCdxPage];
    for (int half = 0; half < 2; ++half) {
        const uint32_t p = at + uint32_t(half) * kCdxPage;
        if (auto d = dirty_.find(p); d != dirty_.end()) std::memcpy(raw + half * kCdxPage, d->second.data(), kCdxPage);
        else if (rawio::readAt(handle(), p, reinterpret_cast<char*>(raw + half * kCdxPage), kCdxPage) != kCdxPage) fail(rt::uiText<u8"el índice está truncado">);
    }
    CdxTagHeader h;
    h.root = le32(raw);
    h.keyLen = le16(raw + 12);
    h.options = raw[14];
    const char t = static_cast<char>(raw[16]);
    h.type = (t == 'N' || t == 'D' || t == 'L') ? static_cast<KeyType>(t) : KeyType::Character;
    if (at == 0) h.type = KeyType::Character;
    h.descending = le16(raw + 502) != 0;
    const int forLen = le16(raw + 506), keyLen = le16(raw + 510);
    if (h.keyLen < 1 || h.keyLen > kMaxKeyLen || forLen > kCdxPage || keyLen > kCdxPage || keyLen + forLen > kCdxPage)
        fail(rt::uiText<u8"cabecera de etiqueta dañada">);
    const char* pool = reinterpret_cast<const char*>(raw + 512);
    h.keyExpr.assign(pool, strnlen(pool, static_cast<size_t>(keyLen)));
    h.forExpr.assign(pool + keyLen, strnlen(pool + keyLen, static_cast<size_t>(forLen)));
    // A file left half-written may hold a header written before the new pages it points to
    // (a split going out when the writer was killed): salvage reads only the definitions.
    if (h.root != kNoPage && !salvage_) checkPage(h.root);
    return headers_[at] = std::move(h);
}

void CdxStore::putTagHeader(uint32_t at, const CdxTagHeader& h) {
    unsigned char raw[2 * kCdxPage] = {};
    putLe32(raw, h.root);
    putLe32(raw + 4, at == 0 ? freeList_ : kNoPage);
    putLe32(raw + 8, at == 0 ? counter_ : 0);
    putLe16(raw + 12, static_cast<uint32_t>(h.keyLen));
    raw[14] = h.options;
    raw[15] = 1;
    if (at != 0) raw[16] = static_cast<unsigned char>(h.type);
    putLe16(raw + 502, h.descending ? 1 : 0);
    // Key text then FOR text, each with its zero byte; lengths count the zero byte.
    std::string key = h.keyExpr.substr(0, 220), cond = h.forExpr.substr(0, 220);
    const int keyLen = static_cast<int>(key.size()) + 1, forLen = static_cast<int>(cond.size()) + 1;
    std::memcpy(raw + 512, key.c_str(), static_cast<size_t>(keyLen));
    std::memcpy(raw + 512 + keyLen, cond.c_str(), static_cast<size_t>(forLen));
    putLe16(raw + 506, static_cast<uint32_t>(forLen));
    putLe16(raw + 510, static_cast<uint32_t>(keyLen));
    touch();
    for (int half = 0; half < 2; ++half) {
        std::array<unsigned char, kCdxPage> page;
        std::memcpy(page.data(), raw + half * kCdxPage, kCdxPage);
        dirty_[at + uint32_t(half) * kCdxPage] = page;
    }
    headers_[at] = h;
    ++generation_;
}

void CdxStore::beginBatch() { ++batch_; }

void CdxStore::setHeld(bool held) {
    if (held == held_ || !shared_ || readOnly_) return;
    if (held) {
        { Access fresh(*this, false); }   // the header as another process may have left it
        held_ = true;
        beginBatch();
    } else {
        held_ = false;
        endBatch();   // the kept pages go out under the index lock like any change
    }
}

void CdxStore::endBatch() {
    if (batch_ > 0 && --batch_ == 0) {
        Access a(*this, true);
        flushDirty();
    }
}

void CdxStore::initialize() {
    size_ = 1024;
    headerKnown_ = true;
    counter_ = 0;
    freeList_ = kNoPage;
    records_ = 0;
    CdxTagHeader dir;
    dir.keyLen = 10;
    dir.options = cdxopt::Compact | cdxopt::Compound | cdxopt::Directory;
    dir.root = allocPage();
    CdxNode root(dir.keyLen);
    root.attr = CdxNode::Root | CdxNode::Leaf;
    put(dir.root, root, dir.format());
    putTagHeader(0, dir);
    flushDirty();
}

}  // namespace rt::tables
