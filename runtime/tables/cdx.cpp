// Bags, tags and cursors of compound index files (see cdx.h).
#include "runtime/tables/cdx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "runtime/lib/uitext.h"
#include "runtime/tables/counters.h"

namespace rt::tables {
namespace {

// Cuts a tag name to kCdxTagNameLen, upper-cases it and pads it with blanks, the form in which the
// directory tree stores its keys. Names that differ in case, or past the cut, therefore mean the
// same tag.
std::string tagKey(std::string_view name) {
    std::string k(name.substr(0, kCdxTagNameLen));
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, which accented letters can be when char is signed.
    for (auto& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    k.resize(kCdxTagNameLen, ' ');
    return k;
}

// A tag name as stored, without its padding (blanks and NULs).
std::string withoutPadding(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Compares no further than the shorter of the two, so a short bound equals any key that begins
// with it: key "ABCD" against bound "AB" gives 0. This lets a scope bound be a partial key.
int comparePrefix(std::string_view key, std::string_view bound) {
    const size_t n = std::min(key.size(), bound.size());
    return std::memcmp(key.data(), bound.data(), n);
}

// Unlike comparePrefix(), a key shorter than the prefix does not match here.
bool startsWith(std::string_view key, std::string_view prefix) {
    return key.size() >= prefix.size() && std::memcmp(key.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

// ---- bag ------------------------------------------------------------------------------------

std::unique_ptr<CdxBag> CdxBag::create(const std::string& path, bool exclusive, CdxLocker* locker) {
    fileio::File f;
    if (int e = fileio::createFile(path, 0, f)) throw CdxError(path, rt::uiText<u8"no se pudo crear el índice">, e);
    auto bag = std::unique_ptr<CdxBag>(new CdxBag(std::make_unique<CdxStore>(path, std::move(f), false, !exclusive)));
    bag->setLocker(locker);
    // A shared file can be opened by others as soon as it exists, so its first pages are written
    // under the lock. Exclusive use, or no locker, goes straight to initialize().
    if (locker && !exclusive) {
        if (!locker->lock(bag->store_->handle(), true)) throw CdxError(path, rt::uiText<u8"no se pudo bloquear el índice">);
        // Declared after bag, so it is destroyed first: if initialize() throws, the lock is
        // released while the bag and its store still exist.
        struct Unlock { CdxLocker* l; fileio::Handle h; ~Unlock() { l->unlock(h); } } unlock{locker, bag->store_->handle()};
        bag->store_->initialize();
        return bag;
    }
    bag->store_->initialize();
    return bag;
}

std::unique_ptr<CdxBag> CdxBag::open(const std::string& path, bool readOnly, bool exclusive, CdxLocker* locker) {
    fileio::File f;
    const auto access = readOnly ? fileio::Access::Read : fileio::Access::ReadWrite;
    const auto share = exclusive ? fileio::Share::Exclusive : fileio::Share::DenyNone;
    if (int e = fileio::openFile(path, access, share, f)) throw CdxError(path, rt::uiText<u8"no se pudo abrir el índice">, e);
    auto bag = std::unique_ptr<CdxBag>(new CdxBag(std::make_unique<CdxStore>(path, std::move(f), readOnly, !exclusive)));
    bag->setLocker(locker);
    bag->tags();   // reads and checks the header and the directory now
    return bag;
}

std::unique_ptr<CdxBag> CdxBag::salvage(const std::string& path, CdxLocker* locker) {
    fileio::File f;
    if (int e = fileio::openFile(path, fileio::Access::Read, fileio::Share::DenyNone, f))
        throw CdxError(path, rt::uiText<u8"no se pudo abrir el índice">, e);
    auto bag = std::unique_ptr<CdxBag>(new CdxBag(std::make_unique<CdxStore>(path, std::move(f), true, true)));
    bag->setLocker(locker);
    // Must be set before tags(), whose directory read is the first one and already has to run in
    // salvage mode.
    bag->store_->setSalvage(true);
    bag->tags();
    return bag;
}

CdxBag::~CdxBag() {
    // settleTags() writes and can throw, and an exception leaving a destructor would end the
    // program.
    try {
        settleTags();   // the store writes a batch's pages when it goes, after the tags
    } catch (...) {
        // The failed write scope left the store broken: its pages stay unwritten and the
        // mark on the file reports the damage.
    }
}

// Looks first and writes second, so a bag with no stale edge does not open a write access. One
// access then covers the trees of all current tags.
void CdxBag::settleTags() {
    bool stale = false;
    for (auto& [at, t] : tags_) stale = stale || t->tree().edgeStale();
    if (!stale) return;
    CdxStore::Access a(*store_, true);
    for (auto& [at, t] : tags_) t->tree().settleEdge();
}

uint32_t CdxBag::recordsIndexed() {
    CdxStore::Access a(*store_, false);
    return store_->recordsIndexed();
}

void CdxBag::noteRecords(uint32_t n) {
    CdxStore::Access a(*store_, true);
    store_->noteRecords(n);
}

void CdxBag::builtOver(uint32_t n) {
    CdxStore::Access a(*store_, true);
    store_->setRecords(n);
}

CdxStore& CdxTag::store() { return bag_.store(); }

// Brings tags_ in line with the directory on file. It opens no access itself: the caller must hold
// one, as tags(), addTag() and removeTag() do. An unchanged epoch means the last reading still
// holds, and a seen_ of 0 forces a reading.
void CdxBag::refresh() {
    if (seen_ == store_->epoch() && seen_ != 0) return;
    CdxTree dir = directory();
    std::map<uint32_t, std::string> found;
    CdxPos p = dir.first();
    size_t guard = 0;
    while (!p.atEnd()) {
        const CdxEntry e = dir.entry(p);
        // In the directory tree the record number of an entry is the file offset of the tag's
        // header, so it must be a multiple of the page size and may not occur twice.
        if (found.count(e.recno) || e.recno % kCdxPage != 0) store_->fail(rt::uiText<u8"directorio de etiquetas dañado">);
        found[e.recno] = withoutPadding(e.key);
        dir.next(p);
        if (++guard > 10000) store_->fail(rt::uiText<u8"directorio de etiquetas dañado">);
    }
    for (auto it = tags_.begin(); it != tags_.end();) {
        auto f = found.find(it->first);
        // The name is compared as well as the offset, because a freed header page can be given to
        // another tag.
        if (f == found.end() || f->second != it->second->name()) {
            // The object is moved to retired_ instead of destroyed, so a pointer to it handed out
            // by tags() or find() does not dangle when the tag goes.
            retired_[it->first] = std::move(it->second);
            it = tags_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [at, name] : found) {
        // A tag already known at this offset keeps its object, and with it the state of its tree.
        if (!tags_.count(at)) {
            store_->tagHeader(at);   // checked now
            tags_[at] = std::make_unique<CdxTag>(*this, at, name);
        }
    }
    // Set last: if a check above throws, seen_ keeps its old value and the next call reads the
    // directory again.
    seen_ = store_->epoch();
}

std::vector<CdxTag*> CdxBag::tags() {
    CdxStore::Access a(*store_, false);
    refresh();
    std::vector<CdxTag*> out;
    for (auto& [at, t] : tags_) out.push_back(t.get());
    return out;
}

CdxTag* CdxBag::find(std::string_view name) {
    // The sought name goes through the same folding as a stored one, so "ab" finds "AB".
    const std::string want = withoutPadding(tagKey(name));
    for (CdxTag* t : tags())
        if (t->name() == want) return t;
    return nullptr;
}

// Creates an empty tag, replacing one of the same name. The header and root page are written
// before the directory entry that leads to them.
CdxTag& CdxBag::addTag(const CdxTagDef& def) {
    CdxStore::Access a(*store_, true);
    refresh();
    // This check and the one for an empty name come before removeTag(), so a refused definition
    // has not yet cost the existing tag of that name.
    if (def.keyLen < 1 || def.keyLen > kCdxMaxKeyLen) store_->fail(rt::uiText<u8"longitud de clave no válida">);
    const std::string key = tagKey(def.name);
    if (withoutPadding(key).empty()) store_->fail(rt::uiText<u8"nombre de etiqueta vacío">);
    removeTag(def.name);
    CdxTagHeader h;
    h.keyLen = def.keyLen;
    h.type = def.type;
    h.descending = def.descending;
    h.keyExpr = def.keyExpr;
    h.forExpr = def.forExpr;
    h.options = static_cast<uint8_t>(cdxopt::Compact | cdxopt::Compound | (def.unique ? cdxopt::Unique : 0) |
                                     (def.candidate ? cdxopt::Candidate : 0) |
                                     (def.forExpr.empty() ? 0 : cdxopt::For));
    const uint32_t at = store_->allocHeader();
    h.root = store_->allocPage();
    CdxNode root(h.keyLen);
    // A tree without entries is a single page that is root and leaf at once.
    root.attr = CdxNode::Root | CdxNode::Leaf;
    store_->put(h.root, root, h.format());
    store_->putTagHeader(at, h);
    // The padded name is the key and the header offset the record number, which is how refresh()
    // reads it back.
    directory().insert(key, at, false);
    auto tag = std::make_unique<CdxTag>(*this, at, withoutPadding(key));
    CdxTag& ref = *tag;
    // Entered here under the same offset and name that the directory now holds, so a later
    // refresh() keeps this object and the returned reference stays good.
    tags_[at] = std::move(tag);
    return ref;
}

bool CdxBag::removeTag(std::string_view name) {
    CdxStore::Access a(*store_, true);
    refresh();
    const std::string key = tagKey(name), want = withoutPadding(key);
    for (auto it = tags_.begin(); it != tags_.end(); ++it) {
        if (it->second->name() != want) continue;
        it->second->tree().settleEdge();   // its pages go: nothing lags behind in them later
        const uint32_t at = it->first;
        // A copy, because the root and key format are still needed after the directory entry is
        // gone.
        const CdxTagHeader h = store_->tagHeader(at);
        directory().erase(key, at);
        freeTree(h.root, h.format());
        it->second->tree().pagesFreedElsewhere();
        store_->freePage(at);
        // A tag header takes two consecutive pages, and both go back to the store.
        store_->freePage(at + kCdxPage);
        retired_[at] = std::move(it->second);
        tags_.erase(it);
        return true;
    }
    return false;
}

// Gathers the pages of the whole tree first and frees them afterwards, so a tree found damaged on
// the way fails before any of its pages is freed. The set also ensures that a page reached by two
// paths is freed once.
void CdxBag::freeTree(uint32_t root, const CdxKeyFormat& f) {
    std::vector<uint32_t> todo{root};
    std::set<uint32_t> seen;
    while (!todo.empty()) {
        const uint32_t p = todo.back();
        todo.pop_back();
        if (p == kNoPage || !seen.insert(p).second) continue;
        auto n = store_->node(p, f);
        if (!n->leaf())
            for (size_t i = 0; i < n->size(); ++i) todo.push_back(n->child(i));
        // A tree cannot have more distinct pages than the file has room for.
        if (seen.size() > static_cast<size_t>(store_->fileSize() / kCdxPage)) store_->fail(rt::uiText<u8"árbol del índice en bucle">);
    }
    for (uint32_t p : seen) store_->freePage(p);
}

// ---- tag ------------------------------------------------------------------------------------

CdxTagDef CdxTag::def() {
    CdxStore::Access a(store(), false);
    const CdxTagHeader& h = tree_.header();
    CdxTagDef s;
    s.name = name_;
    s.keyExpr = h.keyExpr;
    s.forExpr = h.forExpr;
    s.type = h.type;
    s.keyLen = h.keyLen;
    s.unique = (h.options & cdxopt::Unique) != 0;
    s.candidate = (h.options & cdxopt::Candidate) != 0;
    s.descending = h.descending;
    return s;
}

// Returns true if the entry was added. A unique tag that already has the key returns false; a
// candidate tag throws if the key belongs to another record, but returns false if this very entry
// is already there.
bool CdxTag::insert(const std::string& key, uint32_t recno) {
    ++engineCounters().indexInserts;
    bool duplicate = false;
    {
        CdxStore::Access a(store(), true);
        const uint8_t opts = tree_.header().options;
        const bool oneEach = (opts & (cdxopt::Unique | cdxopt::Candidate)) != 0;
        if (tree_.insert(key, recno, oneEach)) return true;
        if (opts & cdxopt::Candidate) {
            // Tells a repeated entry from a real duplicate. With key K held by record 7, adding K
            // for 7 finds that entry and is no duplicate; adding K for 9 lands beyond it and
            // adding K for 3 lands on record 7, so both are.
            CdxPos p = tree_.lowerBound(key, recno);
            duplicate = p.atEnd() || tree_.recnoAt(p) != recno || tree_.keyAt(p) != key;
        }
    }
    // Refused outside the write: nothing was changed, nothing is to be forgotten.
    if (duplicate) throw duplicateError();
    return false;
}

// Answers beforehand, without writing, whether insert() would throw for a duplicate key. With K
// held by record 7 it is false for record 7 and true for record 9.
bool CdxTag::refuses(const std::string& key, uint32_t recno) {
    CdxStore::Access a(store(), false);
    if ((tree_.header().options & cdxopt::Candidate) == 0) return false;
    // Entries of one key lie together, by record number: at most this record's and one other.
    for (CdxPos p = tree_.lowerBound(key, 0); !p.atEnd() && tree_.keyAt(p) == key; tree_.next(p))
        if (tree_.recnoAt(p) != recno) return true;
    return false;
}

CdxError CdxTag::duplicateError() const {
    return CdxError(bag_.path(), "clave duplicada en la etiqueta " + name_);
}

bool CdxTag::erase(const std::string& key, uint32_t recno) {
    CdxStore::Access a(store(), true);
    return tree_.erase(key, recno);
}

bool CdxTag::holds(const std::string& key, uint32_t recno) {
    CdxStore::Access a(store(), false);
    // lowerBound() gives the first entry not below the pair, which may be a different one, so both
    // parts are compared.
    const CdxPos p = tree_.lowerBound(key, recno);
    return !p.atEnd() && tree_.recnoAt(p) == recno && tree_.keyAt(p) == key;
}

bool CdxTag::holdsKey(const std::string& key) {
    CdxStore::Access a(store(), false);
    const CdxPos p = tree_.lowerBound(key, 0);
    return !p.atEnd() && tree_.keyAt(p) == key;
}

void CdxTag::insertAll(const std::vector<std::pair<std::string, uint32_t>>& entries) {
    CdxStore::Access a(store(), true);
    // A duplicate in a candidate tag throws out of the loop, and the entries after it are not
    // tried.
    for (const auto& [key, recno] : entries) insert(key, recno);
}

uint64_t CdxTag::count() {
    CdxStore::Access a(store(), false);
    return tree_.total();
}

// ---- cursor ---------------------------------------------------------------------------------

bool CdxCursor::desc() { return tag_->tree().header().descending != reversed_; }

// top_ and bottom_ follow the cursor's direction, not the physical order, so the sign is turned
// for a descending walk. Descending from top "M" to bottom "C", key "P" lies before the top and is
// out, while "MA" equals the top as a prefix and is in.
bool CdxCursor::inScope(std::string_view key) {
    const int s = desc() ? -1 : 1;
    if (top_ && s * comparePrefix(key, *top_) < 0) return false;
    if (bottom_ && s * comparePrefix(key, *bottom_) > 0) return false;
    return true;
}

// Gives the scope as a half-open stretch in physical order, lo included and hi not, whatever the
// direction. In a descending walk bottom_ is the low bound. A missing high bound leaves hi at the
// end position.
CdxCursor::Range CdxCursor::range() {
    CdxTree& t = tag_->tree();
    const auto& low = desc() ? bottom_ : top_;
    const auto& high = desc() ? top_ : bottom_;
    Range r;
    r.lo = low ? t.lowerBound(*low) : t.first();
    r.hi = high ? t.upperBound(*high) : CdxPos{};
    return r;
}

// Makes p the current entry if it exists and lies in scope. Otherwise only eof_ changes, and the
// key, record number and position keep their former values.
bool CdxCursor::land(CdxPos p) {
    if (p.atEnd()) { eof_ = true; return false; }
    CdxTree& t = tag_->tree();
    const std::string_view key = t.keyAt(p);
    if (!inScope(key)) { eof_ = true; return false; }
    cur_.key.assign(key);   // reuses the cursor's buffer
    cur_.recno = t.recnoAt(p);
    pos_ = p;
    // pos_ is trusted only while the store's generation stays at this value; see resync().
    gen_ = tag_->store().generation();
    eof_ = false;
    return true;
}

// After a change to the store, pos_ may no longer point at the same entry, so the place is looked
// up again by key and record number. If that entry is gone, the result is the first one after it,
// or the end.
CdxPos CdxCursor::resync() {
    if (gen_ == tag_->store().generation()) return pos_;
    pos_ = tag_->tree().lowerBound(cur_.key, cur_.recno);
    gen_ = tag_->store().generation();
    return pos_;
}

bool CdxCursor::first() {
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    if (!desc()) return land(top_ ? t.lowerBound(*top_) : t.first());
    // Descending, the first entry is the physically last one in scope: one step back from just
    // past the top bound, or from the end of the tree if there is none.
    CdxPos p = top_ ? t.upperBound(*top_) : CdxPos{};
    if (!t.prev(p)) { eof_ = true; return false; }
    return land(p);
}

bool CdxCursor::last() {
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    if (desc()) return land(bottom_ ? t.lowerBound(*bottom_) : t.first());
    CdxPos p = bottom_ ? t.upperBound(*bottom_) : CdxPos{};
    if (!t.prev(p)) { eof_ = true; return false; }
    return land(p);
}

bool CdxCursor::next() {
    if (eof_) return false;
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    // Must be taken before resync(), which brings gen_ up to date and would hide the change.
    const bool moved = gen_ != tag_->store().generation();
    CdxPos p = resync();
    // False when the current entry has vanished. p then already stands on its successor, and
    // another step forward would skip an entry: with 10, 20, 30 and the cursor on an erased 20, p
    // is at 30 and next() lands there. Descending needs no such case, since one step back from 30
    // gives 10 either way.
    const bool exact = !p.atEnd() && (!moved || (t.keyAt(p) == cur_.key && t.recnoAt(p) == cur_.recno));
    if (desc()) {
        if (!t.prev(p)) { eof_ = true; return false; }
    } else if (exact) {
        t.next(p);
    }
    return land(p);
}

bool CdxCursor::prev() {
    // From the end, going back means the last entry in scope.
    if (eof_) return last();
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    const bool moved = gen_ != tag_->store().generation();
    CdxPos p = resync();
    const bool exact = !p.atEnd() && (!moved || (t.keyAt(p) == cur_.key && t.recnoAt(p) == cur_.recno));
    if (!desc()) {
        // Running off the beginning returns false without setting eof_, so the cursor keeps its
        // current entry.
        if (!t.prev(p)) return false;
    } else if (exact) {
        if (!t.next(p)) return false;
    } else if (p.atEnd()) {
        return false;
    }
    // Tested here because land() would set eof_ for a key out of scope.
    if (!inScope(t.keyAt(p))) return false;
    return land(p);
}

// Returns true only for a match in scope. A missed seek still places the cursor where the key
// would be, if that lies in scope, and otherwise sets eof_. Keys longer than the tag's key length
// are cut to it.
bool CdxCursor::seek(std::string_view keyIn, bool lastKey) {
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    const std::string_view key = keyIn.substr(0, static_cast<size_t>(t.header().keyLen));
    const bool d = desc();
    // Read after the access began: a change by another terminal has moved it on by then.
    const uint64_t gen = tag_->store().generation();
    LastSeek& last = lastSeek_;
    if (last.gen != gen || last.lastKey != lastKey || last.descending != d || !last.sameKey(key)) {
        last.gen = 0;   // kept only once the place is found
        last.place = locate(key, lastKey, d);
        last.keyLen = std::min(key.size(), last.key.size());
        std::memcpy(last.key.data(), key.data(), last.keyLen);
        last.lastKey = lastKey;
        last.descending = d;
        last.gen = gen;
    }
    // Even a remembered place goes through land(), so the scope bounds are applied anew on a
    // repeated seek.
    const SeekPlace place = last.place;
    switch (place.end) {
    case SeekEnd::Match: return land(place.at);
    case SeekEnd::Stand: land(place.at); return false;
    case SeekEnd::End: break;
    }
    eof_ = true;
    return false;
}

// Finds the place in physical order, without regard to scope. With keys A, B1, B2, C and "B"
// sought, an ascending first-key seek gives B1 from the lower bound; an ascending last-key seek
// gets C from the upper bound and steps back to B2. Descending swaps the two. For the absent "BB",
// ascending stands on C and descending on B2.
CdxCursor::SeekPlace CdxCursor::locate(std::string_view key, bool lastKey, bool d) {
    CdxTree& t = tag_->tree();
    // Seeks in a walk go forward a little at a time: the leaf the cursor stands on answers
    // most of them, while nothing in the bag has changed since it landed there.
    std::optional<CdxPos> near;
    if (gen_ == tag_->store().generation() && !pos_.atEnd())
        near = (d == lastKey) ? t.lowerBoundIn(pos_.leaf, key) : t.upperBoundIn(pos_.leaf, key);
    // Without an answer from the leaf, the search goes through the whole tree.
    CdxPos p = near ? *near : (d == lastKey) ? t.lowerBound(key) : t.upperBound(key);
    if (d == lastKey) {
        // Ascending first-key seek, or descending last-key seek: the physical first match.
        if (!p.atEnd() && startsWith(t.keyAt(p), key)) return {p, SeekEnd::Match};
        if (!d) return {p, SeekEnd::Stand};
    } else {
        // The physical last match sits just before the first key past the sought one.
        CdxPos q = p;
        if (t.prev(q) && startsWith(t.keyAt(q), key)) return {q, SeekEnd::Match};
        if (!d) return {p, SeekEnd::Stand};
    }
    // Descending, not found: where the key would be is the physically previous entry.
    CdxPos q = p;
    // Nothing lies physically before the place, so a descending walk has no entry left to stand
    // on.
    if (!t.prev(q)) return {q, SeekEnd::End};
    return {q, SeekEnd::Stand};
}

// Needs the exact pair of key and record number. Unlike seek(), a miss leaves no nearby place but
// sets eof_, as does a pair outside the scope.
bool CdxCursor::seekEntry(const std::string& key, uint32_t recno) {
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    CdxPos p = t.lowerBound(key, recno);
    if (p.atEnd()) { eof_ = true; return false; }
    if (t.keyAt(p) != key || t.recnoAt(p) != recno) { eof_ = true; return false; }
    return land(p);
}

// Sets the place without reading the tree, so the pair need not be in the index: an ascending
// next() then lands on the first entry after it.
void CdxCursor::placeAt(const std::string& key, uint32_t recno) {
    cur_.key = key;
    cur_.recno = recno;
    gen_ = 0;   // found again on the next move
    eof_ = false;
}

bool CdxCursor::keyInScope(const std::string& key) {
    CdxStore::Access a(tag_->store(), false);
    return inScope(key);
}

std::vector<uint32_t> CdxCursor::recordsInScope() {
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    const Range r = range();
    std::vector<uint32_t> out;
    // With no high bound r.hi is the end position, and atEnd() stops the loop.
    for (CdxPos p = r.lo; !p.atEnd() && !(p.leaf == r.hi.leaf && p.index == r.hi.index); t.next(p)) out.push_back(t.recnoAt(p));
    // Gathered in physical order, then turned round for a descending cursor.
    if (desc()) std::reverse(out.begin(), out.end());
    return out;
}

uint64_t CdxCursor::keyCount() {
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    const Range r = range();
    const uint64_t lo = t.countBefore(r.lo), hi = t.countBefore(r.hi);
    // Bounds that enclose nothing give 0 instead of wrapping the unsigned difference. With 3
    // entries before lo and 8 before hi, the count is 5.
    return hi > lo ? hi - lo : 0;
}

// The number of the current entry in the cursor's own order, counted from 1, or 0 at the end. If
// the scope covers physical places 3 to 7, place 3 is number 1 ascending (3 - 3 + 1) and number 5
// descending (8 - 3).
uint64_t CdxCursor::keyNo() {
    if (eof_) return 0;
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    const CdxPos p = resync();
    const Range r = range();
    if (desc()) {
        const uint64_t hi = t.countBefore(r.hi), at = t.countBefore(p);
        return hi > at ? hi - at : 0;
    }
    const uint64_t lo = t.countBefore(r.lo), at = t.countBefore(p);
    return at >= lo ? at - lo + 1 : 0;
}

bool CdxCursor::goKeyNo(uint64_t n) {
    CdxStore::Access a(tag_->store(), false);
    CdxTree& t = tag_->tree();
    const Range r = range();
    const uint64_t lo = t.countBefore(r.lo), hi = t.countBefore(r.hi);
    // Checked before the arithmetic below, which is unsigned and would wrap for an n out of range.
    if (n < 1 || hi <= lo || n > hi - lo) { eof_ = true; return false; }
    // The inverse of keyNo(), with nth() counting from 0. For places 3 to 7, n = 1 goes to place 3
    // ascending and to 8 - 1 = 7 descending.
    return land(t.nth(desc() ? hi - n : lo + n - 1));
}

// The share of the scope reached, the current entry included: the third of four gives 0.75. The
// end gives 1, and an empty scope 0.
double CdxCursor::relPos() {
    if (eof_) return 1.0;
    CdxStore::Access a(tag_->store(), false);
    const uint64_t c = keyCount();
    return c ? static_cast<double>(keyNo()) / static_cast<double>(c) : 0.0;
}

bool CdxCursor::setRelPos(double r) {
    CdxStore::Access a(tag_->store(), false);
    // NaN and infinities count as 0, since std::llround has no meaningful result for them.
    r = std::clamp(std::isfinite(r) ? r : 0.0, 0.0, 1.0);
    const uint64_t c = keyCount();
    const auto n = static_cast<uint64_t>(std::llround(r * static_cast<double>(c)));
    // Rounding can give 0, which is raised to 1: of 4 keys, 0.1 gives 0 and so the first, 0.75 the
    // third. For an empty scope the inner max keeps the limits of the clamp in order, and
    // goKeyNo(1) then sets eof_.
    return goKeyNo(std::clamp<uint64_t>(n, 1, std::max<uint64_t>(c, 1)));
}

}  // namespace rt::tables
