// Orders of a work area (see orders.h).
#include "runtime/tables/orders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "runtime/expr/macro.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/tables/lockproto.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/tablepath.h"

namespace rt::tables {
namespace {

// The index file's lock of the table lock protocol: shared to read pages, exclusive to
// change them.
class IndexFileLock : public CdxLocker {
public:
    bool lock(fileio::Handle h, bool exclusive) override {
        return lockproto::lock(h, lockproto::kIndexLock, 1,
                               exclusive ? lockproto::Mode::Exclusive : lockproto::Mode::Shared,
                               lockproto::Wait::Yes);
    }
    void unlock(fileio::Handle h) override { lockproto::unlock(h, lockproto::kIndexLock, 1); }
};

bool hasExtension(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

std::string bagName(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return hasExtension(name) ? name : name + ".cdx";
}

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string fileNameOnly(const std::string& p) {
    const size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

void raiseIndexError(const CdxError& e) {
    if (e.osCode() != 0) {
        ErrorInfo info = tableError(eg::Open, sub::Open, rt::uiText<u8"Error de apertura del índice">, e.file());
        info.osCode = e.osCode();
        fail(info);
    }
    corrupt(e.file(), e.message());
}

// Every entry point turns index failures into run-time errors.
#define CDX_GUARD(body)                      \
    try {                                    \
        body                                 \
    } catch (const CdxError& cdxError) {     \
        raiseIndexError(cdxError);           \
    }

OrderSet::~OrderSet() = default;

OrderSet& OrderSet::of(WorkArea& wa) {
    if (auto* s = dynamic_cast<OrderSet*>(wa.indexHooks())) return *s;
    auto s = std::make_unique<OrderSet>(wa);
    OrderSet& ref = *s;
    wa.setIndexHooks(std::move(s));
    return ref;
}

Value OrderSet::eval(const Value& block) {
    return inArea(wa_.number(), [&] { return runtime().evalBlock(block); });
}

namespace {

std::string trimmedUpper(std::string s) {
    s = upper(std::move(s));
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The stored parts of a key made only of "+"-joined character fields and DTOS(date field)
// terms (a field may carry the "_FIELD->" prefix); empty for any other key.
std::vector<std::pair<int, int>> storedKeyParts(const std::string& keyExpr, const std::vector<FieldDesc>& fields) {
    std::vector<std::pair<int, int>> parts;
    const std::string text = upper(keyExpr);
    size_t from = 0;
    for (;;) {
        const size_t plus = text.find('+', from);
        std::string term = trimmedUpper(text.substr(from, plus == std::string::npos ? std::string::npos : plus - from));
        bool dtos = false;
        if (term.rfind("DTOS(", 0) == 0 && term.size() > 6 && term.back() == ')') {
            dtos = true;
            term = trimmedUpper(term.substr(5, term.size() - 6));
        }
        if (term.rfind("_FIELD->", 0) == 0) term = trimmedUpper(term.substr(8));
        const FieldDesc* field = nullptr;
        for (const FieldDesc& f : fields)
            if (f.name == term) field = &f;
        if (!field || field->type != (dtos ? 'D' : 'C')) return {};
        parts.emplace_back(field->offset, dtos ? -field->len : field->len);   // negative: a date
        if (plus == std::string::npos) return parts;
        from = plus + 1;
    }
}

}  // namespace

void OrderSet::compile(Order& o) {
    o.keyBlock = compileBlock(o.def.keyExpr);
    o.forBlock = o.def.forExpr.empty() ? Value() : compileBlock(o.def.forExpr);
    o.storedParts.clear();
    if (o.def.type == KeyType::Character) o.storedParts = storedKeyParts(o.def.keyExpr, wa_.fields());
}

bool OrderSet::included(Order& o) { return !o.forBlock.isBlock() || eval(o.forBlock).asLogical(); }

std::string OrderSet::keyBytes(const Order& o, const Value& v, bool prefix) {
    const int len = o.def.keyLen;
    switch (o.def.type) {
        case KeyType::Character:
            if (v.isString()) return prefix ? v.str().substr(0, static_cast<size_t>(len)) : cdxkey::character(v.str(), len);
            break;
        case KeyType::Numeric:
            if (v.isNumber()) return cdxkey::number(v.asDouble());
            break;
        case KeyType::Date:
            if (v.isDate() || v.isDateTime()) return cdxkey::date(static_cast<long>(v.julian()));
            break;
        case KeyType::Logical:
            if (v.isLogical()) return cdxkey::logical(v.asLogical());
            break;
    }
    fail(tableError(eg::DataType, sub::DataType, rt::uiText<u8"El tipo de la clave no coincide con el del índice">,
                    o.bag ? o.bag->path() : std::string()));
}

namespace {

// A bag's tag definitions; one that a failed write left marked in this process is read past
// its mark, as a bag found marked at open is.
std::vector<CdxTagDef> tagDefsForRebuild(CdxBag& bag) {
    auto read = [&bag] {
        std::vector<CdxTagDef> defs;
        for (CdxTag* t : bag.tags()) defs.push_back(t->def());
        return defs;
    };
    try {
        return read();
    } catch (const CdxError& e) {
        if (!e.halfWritten()) throw;
    }
    bag.store().setSalvage(true);
    return read();
}

}  // namespace

std::string OrderSet::keyOf(Order& o) {
    std::string key;
    keyInto(o, key);
    return key;
}

namespace {

// Whether a date field's stored bytes hold a valid date, the answer for the last 8 bytes seen
// kept in the order.
bool dateIsValid(Order& o, std::string_view stored) {
    if (stored.size() != sizeof o.lastDateBytes) return storedJulian(stored) != 0;
    uint64_t bytes;
    std::memcpy(&bytes, stored.data(), sizeof bytes);
    if (!o.lastDateChecked || bytes != o.lastDateBytes) {
        o.lastDateBytes = bytes;
        o.lastDateValid = storedJulian(stored) != 0;
        o.lastDateChecked = true;
    }
    return o.lastDateValid;
}

}  // namespace

void OrderSet::keyInto(Order& o, std::string& key) {
    if (o.storedParts.empty()) {
        key = keyBytes(o, eval(o.keyBlock), false);
        return;
    }
    // The stored pieces copied into a key of its final length (cut or padded with blanks): the
    // buffer is sized once for every record, and no append checks its room piece by piece.
    const std::string& rec = wa_.buffer();
    const auto keyLen = static_cast<size_t>(o.def.keyLen);
    key.resize(keyLen);
    char* const out = key.data();
    size_t at = 0;
    for (const auto& [offset, len] : o.storedParts) {
        if (at == keyLen) break;
        const size_t n = std::min(static_cast<size_t>(len > 0 ? len : -len), keyLen - at);
        const char* stored = rec.data() + offset;
        // DTOS: the stored digits of a valid date, blanks for any other bytes.
        if (len > 0 || dateIsValid(o, std::string_view(stored, static_cast<size_t>(-len)))) std::memcpy(out + at, stored, n);
        else std::memset(out + at, ' ', n);
        at += n;
    }
    std::memset(out + at, ' ', keyLen - at);
}

CdxBag* OrderSet::openBag(const std::string& native, bool create) {
    for (auto& b : bags_)
        if (b.file->path() == native) return b.file.get();
    static IndexFileLock indexLock;   // no state: the lock lives on the file handle
    ++engineCounters().opens;
    CdxLocker* locker = wa_.shared() ? &indexLock : nullptr;
    std::unique_ptr<CdxBag> bag;
    try {
        bag = create ? CdxBag::create(native, !wa_.shared(), locker)
                     : CdxBag::open(native, wa_.readOnly(), !wa_.shared(), locker);
    } catch (const CdxError& e) {
        if (!e.halfWritten()) raiseIndexError(e);
        // A bag a killed process left half-written: its orders stay listed, unusable, so
        // that DBREINDEX can rebuild it; the error is raised now all the same.
        try {
            Bag b;
            b.file = CdxBag::salvage(native, locker);
            b.appPath = native;
            b.damage = e.message();
            CdxBag* salvaged = b.file.get();
            bags_.push_back(std::move(b));
            loadOrders();
            for (int i = 1; focus_ == 0 && i <= count(); ++i)
                if (orders_[static_cast<size_t>(i - 1)].bag == salvaged) focus_ = i;
        } catch (const CdxError&) {
        }
        raiseIndexError(e);
    }
    if (!wa_.shared() && !wa_.readOnly()) {
        bag->beginBatch();   // one process holds the file: pages go out at commit
    } else if (wa_.fileLocked()) {
        CDX_GUARD(bag->setHeld(true);)
    }
    Bag b;
    b.file = std::move(bag);
    b.appPath = native;
    bags_.push_back(std::move(b));
    if (!create) catchUp(bags_.back());
    return bags_.back().file.get();
}

// Records past the bag's count of records indexed lost their keys: their appender died
// between the row and its keys, or the table grew without this bag open. They get them now,
// read under the bag's write lock so no other process changes them meanwhile; a record a
// live appender still holds locked is left to it. A bag that cannot be written (read only),
// or whose catching up fails, stays listed but unusable until DBREINDEX rebuilds it.
void OrderSet::catchUp(Bag& b) {
    static const char* const kMissed = rt::uiText<u8"al índice le faltan registros añadidos; reconstrúyalo con DBREINDEX">;
    CdxBag& bag = *b.file;
    try {
        const RecNo indexed = bag.recordsIndexed();
        if (wa_.recCount() <= indexed) return;
        loadOrders();
        if (wa_.readOnly()) throw CdxError(bag.path(), kMissed);
        wa_.flush();   // a pending record of this area goes in as any other write
        CdxStore::Access hold(bag.store(), true);
        const auto count = static_cast<uint32_t>(wa_.recCount());
        bag.noteRecords(keyRowsNotHeld(bag, bag.recordsIndexed() + 1, count, false));
    } catch (...) {
        try {
            throw;
        } catch (const CdxError& e) {
            b.damage = e.message();
        } catch (...) {
            b.damage = kMissed;
        }
        loadOrders();
        for (int i = 1; focus_ == 0 && i <= count(); ++i)
            if (orders_[static_cast<size_t>(i - 1)].bag == &bag) focus_ = i;
        try {
            throw;
        } catch (const CdxError& e) {
            raiseIndexError(e);
        }
    }
}

// Gives rows from..to their keys in the bag's tags (an entry already there is not added
// twice), each read as stored without moving the area. A row a live appender still holds
// locked is left to it: its keys are on their way. Returns the count of records the bag may
// note: `to`, or less, short of the first row left. A row a candidate tag refuses (a blank
// row whose append never completed, beside another blank one) stops the count there too when
// `capRefused`, else raises the refusal.
uint32_t OrderSet::keyRowsNotHeld(CdxBag& bag, uint32_t from, uint32_t to, bool capRefused) {
    uint32_t upTo = to;
    const bool othersMayLock = wa_.shared() && !wa_.fileLocked();
    std::string key;
    for (uint32_t r = from; r <= to && r != 0; ++r) {
        if (othersMayLock && !wa_.recordLocked(r)) {
            if (!wa_.table().lockRecord(r)) {   // a live appender's
                upTo = std::min(upTo, r - 1);
                continue;
            }
            wa_.table().unlockRecord(r);
        }
        wa_.withStoredRecord(r, [&] {
            for (auto& o : orders_) {
                if (o.bag != &bag || !o.def.candidate || !included(o)) continue;
                keyInto(o, key);
                if (!o.tag->refuses(key, r)) continue;
                if (!capRefused) throw o.tag->duplicateError();
                upTo = std::min(upTo, r - 1);
                return;
            }
            for (auto& o : orders_) {
                if (o.bag != &bag || !included(o)) continue;
                keyInto(o, key);
                o.tag->insert(key, r);
            }
        });
    }
    return upTo;
}

void OrderSet::loadOrders() {
    std::vector<Order> old = std::move(orders_);
    CdxTag* focusTag = focus_ > 0 && focus_ <= static_cast<int>(old.size()) ? old[static_cast<size_t>(focus_ - 1)].tag : nullptr;
    orders_.clear();
    anyCandidate_ = false;
    focus_ = 0;
    CDX_GUARD(
        for (auto& b : bags_) {
            for (CdxTag* t : b.file->tags()) {
                Order o;
                o.bag = b.file.get();
                o.tag = t;
                o.damaged = !b.damage.empty();
                o.def = t->def();
                for (auto& prev : old)
                    if (prev.tag == t) {
                        o.scopeTop = prev.scopeTop;
                        o.scopeBottom = prev.scopeBottom;
                        o.scopeTopValue = prev.scopeTopValue;
                        o.scopeBottomValue = prev.scopeBottomValue;
                        o.reversed = prev.reversed;
                    }
                anyCandidate_ = anyCandidate_ || o.def.candidate;
                orders_.push_back(std::move(o));
                if (t == focusTag) focus_ = static_cast<int>(orders_.size());
            }
        })
    for (auto& o : orders_) compile(o);
    cursor_.reset();
    // The orders are made anew: a record being changed gives them its keys from before the
    // change, taken from the record as stored (what their entries hold).
    wa_.retakeKeysBeforeChange();
}

void OrderSet::addBag(const std::string& appPath) {
    const std::string native = paths::resolve(findTable(bagName(appPath)));
    const bool hadOrders = !orders_.empty();
    const size_t before = orders_.size();
    openBag(native, false);
    loadOrders();
    if (!hadOrders && orders_.size() > before) focus_ = 1;
}

void OrderSet::clear() {
    wa_.flush();   // a pending change reaches the bags listed when it was made
    flush(wa_);
    for (auto& b : bags_) {
        const std::string path = b.file->path();
        const bool temp = b.temporary;
        b.file.reset();
        if (temp) fileio::eraseFile(path);
    }
    bags_.clear();
    orders_.clear();
    focus_ = 0;
    cursor_.reset();
}

int OrderSet::find(const std::string& tagName, const std::string& bag) const {
    std::string want = upper(tagName);
    while (!want.empty() && want.back() == ' ') want.pop_back();
    const std::string bagWant = upper(bag);
    for (size_t i = 0; i < orders_.size(); ++i) {
        if (upper(orders_[i].def.name) != want) continue;
        if (!bagWant.empty()) {
            const std::string file = upper(fileNameOnly(orders_[i].bag->path()));
            if (file != bagWant && file != upper(bagName(bagWant))) continue;
        }
        return static_cast<int>(i + 1);
    }
    return 0;
}

void OrderSet::setFocus(int n) {
    focus_ = (n >= 0 && n <= count()) ? n : 0;
    cursor_.reset();
}

std::string OrderSet::bagFileName(int n) {
    Order* o = order(n);
    return o ? fileNameOnly(o->bag->path()) : std::string();
}

void OrderSet::build(Order& o) {
    const RecNo saved = wa_.eof() ? 0 : wa_.recNo();
    std::vector<std::pair<std::string, uint32_t>> entries;
    const RecNo n = wa_.recCount();
    entries.reserve(static_cast<size_t>(n));
    for (RecNo r = 1; r <= n; ++r) {
        wa_.goTo(r);
        if (included(o)) entries.emplace_back(keyOf(o), static_cast<uint32_t>(r));
    }
    std::sort(entries.begin(), entries.end());
    CDX_GUARD(o.tag->insertAll(entries); o.bag->builtOver(static_cast<uint32_t>(n));)
    wa_.goTo(saved ? saved : n + 1);
}

void OrderSet::create(const std::string& bagPath, const std::string& tagNameIn, const std::string& keyText, bool unique) {
    OrderConditions cond = pending_;
    pending_ = OrderConditions{};
    const Value block = compileBlock(keyText);
    const Value sample = eval(block);
    CdxTagDef def;
    def.keyExpr = keyText;
    def.forExpr = cond.forText;
    def.unique = unique || runtime().settings.unique;
    def.descending = cond.descending;
    if (sample.isString()) {
        def.type = KeyType::Character;
        def.keyLen = static_cast<int>(std::min<size_t>(std::max<size_t>(sample.str().size(), 1), kCdxMaxKeyLen));
    } else if (sample.isNumber()) {
        def.type = KeyType::Numeric;
        def.keyLen = cdxkey::kNumericLen;
    } else if (sample.isDate() || sample.isDateTime()) {
        def.type = KeyType::Date;
        def.keyLen = cdxkey::kNumericLen;
    } else if (sample.isLogical()) {
        def.type = KeyType::Logical;
        def.keyLen = 1;
    } else {
        fail(tableError(eg::DataType, sub::DataType, rt::uiText<u8"Tipo de clave no válido: "> + keyText, bagPath));
    }
    const std::string app = bagPath.empty() ? withExtension(wa_.appPath(), ".cdx") : bagName(bagPath);
    const std::string native = paths::resolve(newFilePath(app));
    std::string tagName = tagNameIn;
    while (!tagName.empty() && tagName.back() == ' ') tagName.pop_back();
    // INDEX ON ... TO file (no tag name) makes the file anew with one tag named after it.
    const bool fresh = tagName.empty();
    if (fresh) tagName = baseName(app);
    def.name = upper(tagName.substr(0, kCdxTagNameLen));
    // The record a pending change is in goes to the table now, to the bags listed when it was
    // made (the area moves to the top afterwards anyway); the new tag is built from the table.
    wa_.flush();
    if (!cond.additive) clear();
    if (fresh) {
        for (auto it = bags_.begin(); it != bags_.end(); ++it)
            if (it->file->path() == native) { bags_.erase(it); break; }
        loadOrders();
    }
    CdxBag* bag = openBag(native, fresh || !fileio::exists(native));
    for (auto& b : bags_)
        if (b.file.get() == bag && cond.temporary) b.temporary = true;
    CdxTag* tag = nullptr;
    CDX_GUARD(tag = &bag->addTag(def);)
    loadOrders();
    for (int i = 1; i <= count(); ++i)
        if (orders_[static_cast<size_t>(i - 1)].tag == tag) {
            build(orders_[static_cast<size_t>(i - 1)]);
            setFocus(i);
        }
    wa_.goTop();
}

void OrderSet::reindex() {
    if (wa_.shared()) {
        fail(tableError(eg::Shared, sub::Exclusive, "DBREINDEX requiere la tabla en uso exclusivo", wa_.appPath()));
    }
    wa_.flush();   // the rebuilt bags are read from the table
    const int savedFocus = focus_;
    std::vector<std::pair<std::string, std::vector<CdxTagDef>>> plan;
    CDX_GUARD(
        for (auto& b : bags_) plan.emplace_back(b.file->path(), tagDefsForRebuild(*b.file));)
    std::vector<bool> temporary;
    for (auto& b : bags_) temporary.push_back(b.temporary);
    bags_.clear();
    orders_.clear();
    cursor_.reset();
    // Each bag is built whole in a file beside it, then renamed over it.
    for (auto& [path, defs] : plan) {
        const std::string temp = path + ".tmp";
        {
            auto fresh = CdxBag::create(temp, true);
            Bag holder;
            holder.file = std::move(fresh);
            holder.appPath = temp;
            bags_.push_back(std::move(holder));
            CDX_GUARD(for (const auto& s : defs) bags_.back().file->addTag(s);)
            loadOrders();
            for (auto& o : orders_) build(o);
            fileio::syncFile(bags_.back().file->store().handle());   // on disk before it replaces the old
            bags_.clear();
            orders_.clear();
        }
        if (fileio::renameOver(temp, path) != 0) {
            fileio::eraseFile(temp);
            fail(tableError(eg::Write, sub::Write, rt::uiText<u8"No se pudo reemplazar el índice">, path));
        }
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        openBag(plan[i].first, false);
        bags_.back().temporary = temporary[i];
    }
    loadOrders();
    setFocus(savedFocus);
    wa_.goTop();
}

// ---- the controlling order -----------------------------------------------------------------

Order& OrderSet::usable(int n) {
    Order& o = orders_[static_cast<size_t>(n - 1)];
    if (o.damaged) {
        for (auto& b : bags_)
            if (b.file.get() == o.bag) corrupt(b.file->path(), b.damage);
    }
    return o;
}

CdxCursor& OrderSet::cursor() {
    Order& o = usable(focus_);
    if (!cursor_ || &cursor_->tag() != o.tag) cursor_ = std::make_unique<CdxCursor>(*o.tag);
    cursor_->setReversed(o.reversed);
    cursor_->setScope(o.scopeTop, o.scopeBottom);
    return *cursor_;
}

void OrderSet::syncCursor() {
    CdxCursor& c = cursor();
    if (wa_.eof()) return;
    const auto rec = static_cast<uint32_t>(wa_.recNo());
    if (!c.eof() && c.recno() == rec) return;
    Order& o = orders_[static_cast<size_t>(focus_ - 1)];
    std::string key = keyOf(o);
    if (!wa_.dirty() && !entryAgrees(o, key, rec)) reportStale(*o.bag);
    c.placeAt(key, rec);
}

// Whether the record's entry stands where its computed key says (or the order is not to hold
// it): moving on from where the key would be is then moving on from the record. A record whose
// keys may still be on their way (past the bag's count of records indexed) is taken as it is.
// Before concluding, the record is read again under the index lock: another terminal may have
// just moved it, and its entry with it; `key` becomes the key read so.
bool OrderSet::entryAgrees(Order& o, std::string& key, uint32_t rec) {
    auto agrees = [&](bool include) {
        if (!include) return true;
        return o.tag->holds(key, rec) || (o.def.unique && o.tag->holdsKey(key));
    };
    if (agrees(included(o))) return true;
    CdxStore::Access look(o.bag->store(), false);
    if (rec > o.bag->recordsIndexed()) return true;
    bool include = false;
    if (!storedKey(o, rec, key, include)) return true;
    return agrees(include);
}

// Record `rec` as stored now (read again, the area not moved): whether the order takes it,
// and its key. False when there is no such record.
bool OrderSet::storedKey(Order& o, uint32_t rec, std::string& key, bool& include) {
    return wa_.withStoredRecord(rec, [&] {
        include = included(o);
        keyInto(o, key);
    });
}

// Before the cursor jumps elsewhere (a seek, the top or bottom, a key number) from the record
// the area stands on: the entry it reached that record by must be the record's. A record with
// a stale entry besides its own would otherwise be left from one and come back to by the other,
// and a walk that seeks its way along would go round forever. A mismatch is looked at again
// under the index lock: another terminal may have just changed the record, its entry with it.
void OrderSet::checkEntryBeforeJump() {
    if (!cursor_ || cursor_->eof() || wa_.eof() || wa_.dirty()) return;
    const auto rec = static_cast<uint32_t>(wa_.recNo());
    Order& o = orders_[static_cast<size_t>(focus_ - 1)];
    if (cursor_->recno() != rec || &cursor_->tag() != o.tag || o.damaged) return;
    keyInto(o, jumpKey_);
    if (jumpKey_ == cursor_->key()) return;
    CdxStore::Access look(o.bag->store(), false);
    if (!o.tag->holds(cursor_->key(), rec)) return;
    bool include = false;
    if (!storedKey(o, rec, jumpKey_, include) || (include && jumpKey_ == cursor_->key())) return;
    reportStale(*o.bag);
}

// The bag disagrees with the table: its orders stay listed, unusable until DBREINDEX, and
// the error names it.
void OrderSet::reportStale(CdxBag& bag) {
    static const char* const kStale = rt::uiText<u8"el índice no coincide con los registros de la tabla; reconstrúyalo con DBREINDEX">;
    for (auto& b : bags_)
        if (b.file.get() == &bag) b.damage = kStale;
    loadOrders();
    throw CdxError(bag.path(), kStale);
}

RecNo OrderSet::firstRecord(WorkArea&) {
    CDX_GUARD(checkEntryBeforeJump(); return cursor().first() ? cursor().recno() : 0;)
}

RecNo OrderSet::lastRecord(WorkArea&) {
    CDX_GUARD(checkEntryBeforeJump(); return cursor().last() ? cursor().recno() : 0;)
}

RecNo OrderSet::nextRecord(WorkArea&, int dir) {
    CDX_GUARD(
        syncCursor();
        CdxCursor& c = cursor();
        if (dir > 0) return c.next() ? c.recno() : 0;
        return c.prev() ? c.recno() : 0;)
}

bool OrderSet::inScope(WorkArea&) {
    Order& o = orders_[static_cast<size_t>(focus_ - 1)];
    if (!o.scopeTop && !o.scopeBottom && !o.forBlock.isBlock()) return true;
    if (!included(o)) return false;
    CDX_GUARD(return cursor().keyInScope(keyOf(o));)
}

bool OrderSet::seek(WorkArea& wa, const Value& key, bool softSeek, bool findLast) {
    Order& o = orders_[static_cast<size_t>(focus_ - 1)];
    // A text sought in a text order is its own bytes cut to the key length (keyBytes' prefix),
    // taken without a copy from a value held for the whole seek.
    const Value sought = key;
    std::string encoded;
    std::string_view want;
    if (o.def.type == KeyType::Character && sought.isString()) {
        want = std::string_view(sought.str()).substr(0, static_cast<size_t>(o.def.keyLen));
    } else {
        encoded = keyBytes(o, sought, true);
        want = encoded;
    }
    bool found = false;
    RecNo land = 0;
    CDX_GUARD(
        checkEntryBeforeJump();
        CdxCursor& c = cursor();
        found = c.seek(want, findLast);
        if (found || (softSeek && !c.eof())) land = c.recno();)
    wa.goTo(land ? land : wa.recCount() + 1);
    if (land && !wa.visible()) {
        if (findLast) wa.skip(-1); else wa.skip(1);
        if (wa.eof() || wa.bof()) {
            found = false;
            if (!softSeek) wa.goTo(wa.recCount() + 1);
        } else if (found) {
            found = keyOf(o).compare(0, want.size(), want) == 0;
        }
    }
    if (!found && !softSeek && !wa.eof()) wa.goTo(wa.recCount() + 1);
    wa.setFound(found);
    return found;
}

bool OrderSet::seekKey(const Value& key, bool soft, bool last) {
    if (focus_ == 0) {
        fail(tableError(eg::NoOrder, sub::NoTable, "No hay un orden activo", wa_.appPath()));
    }
    wa_.flush();
    return seek(wa_, key, soft, last);
}

void OrderSet::setDescending(int n, bool descending) {
    Order* o = order(n);
    if (o) o->reversed = descending != o->def.descending;
}

void OrderSet::setScope(int which, const Value& v) {
    Order* o = order(focus_);
    if (!o) return;
    std::optional<std::string> bytes;
    if (!v.isNil()) bytes = keyBytes(*o, v, true);
    if (which == 0) { o->scopeTop = bytes; o->scopeTopValue = v; }
    else { o->scopeBottom = bytes; o->scopeBottomValue = v; }
}

Value OrderSet::scopeValue(int which) {
    Order* o = order(focus_);
    if (!o) return Value();
    return which == 0 ? o->scopeTopValue : o->scopeBottomValue;
}

bool OrderSet::filtered() { return wa_.filterBlock().isBlock() || runtime().settings.deleted; }

// Walks the order's entries, reading each record, when a filter decides visibility: the
// entries are read under one index lock, the records in blocks (a walk, tablefile.h).
uint64_t OrderSet::visibleCount(int n, bool respectScope) {
    Order& o = usable(n);
    const RecNo saved = wa_.eof() ? 0 : wa_.recNo();
    CdxCursor c(*o.tag, o.reversed);
    if (respectScope) c.setScope(o.scopeTop, o.scopeBottom);
    WalkReads walk(wa_.table());
    uint64_t count = 0;
    CDX_GUARD(
        for (uint32_t rec : c.recordsInScope()) {
            wa_.goTo(rec);
            if (wa_.visible() || (n != focus_ && !(runtime().settings.deleted && wa_.deleted()))) ++count;
        })
    wa_.goTo(saved ? saved : wa_.recCount() + 1);
    return count;
}

uint64_t OrderSet::visibleNo(int n, bool respectScope) {
    Order& o = usable(n);
    const RecNo saved = wa_.recNo();
    const std::string key = keyOf(o);
    CdxCursor c(*o.tag, o.reversed);
    if (respectScope) c.setScope(o.scopeTop, o.scopeBottom);
    WalkReads walk(wa_.table());
    uint64_t count = 0;
    CDX_GUARD(
        if (!c.seekEntry(key, static_cast<uint32_t>(saved))) return 0;
        const std::vector<uint32_t> records = c.recordsInScope();
        const auto at = std::find(records.begin(), records.end(), static_cast<uint32_t>(saved));
        const size_t upTo = at == records.end() ? 0 : static_cast<size_t>(at - records.begin()) + 1;
        for (size_t i = 0; i < upTo; ++i) {
            wa_.goTo(records[i]);
            if (wa_.visible()) ++count;
        })
    wa_.goTo(saved);
    return count;
}

uint64_t OrderSet::keyCount(int n, bool respectScope, bool respectFilter) {
    if (n == 0) n = focus_;
    if (n < 0 || n > count()) return 0;
    if (n == 0) {
        if (!(respectFilter && filtered())) return static_cast<uint64_t>(wa_.recCount());
        const RecNo saved = wa_.eof() ? 0 : wa_.recNo();
        WalkReads walk(wa_.table());
        uint64_t c = 0;
        for (RecNo r = 1, last = wa_.recCount(); r <= last; ++r) {
            wa_.goTo(r);
            if (wa_.visible()) ++c;
        }
        wa_.goTo(saved ? saved : wa_.recCount() + 1);
        return c;
    }
    if (respectFilter && filtered()) return visibleCount(n, respectScope);
    Order& o = usable(n);
    CdxCursor c(*o.tag, o.reversed);
    if (respectScope) c.setScope(o.scopeTop, o.scopeBottom);
    CDX_GUARD(return c.keyCount();)
}

uint64_t OrderSet::keyNo(int n, bool respectScope, bool respectFilter) {
    if (n == 0) n = focus_;
    if (wa_.eof() || n < 0 || n > count()) return 0;
    if (n == 0) {
        if (!(respectFilter && filtered())) return static_cast<uint64_t>(wa_.recNo());
        const RecNo saved = wa_.recNo();
        WalkReads walk(wa_.table());
        uint64_t c = 0;
        for (RecNo r = 1; r <= saved; ++r) {
            wa_.goTo(r);
            if (wa_.visible()) ++c;
        }
        wa_.goTo(saved);
        return c;
    }
    if (respectFilter && filtered()) return visibleNo(n, respectScope);
    Order& o = usable(n);
    const std::string key = keyOf(o);
    CdxCursor c(*o.tag, o.reversed);
    if (respectScope) c.setScope(o.scopeTop, o.scopeBottom);
    CDX_GUARD(
        if (!c.seekEntry(key, static_cast<uint32_t>(wa_.recNo()))) return 0;
        return c.keyNo();)
}

bool OrderSet::goKeyNo(uint64_t k) {
    wa_.flush();
    if (focus_ == 0) {
        wa_.goTo(static_cast<RecNo>(k));
        return !wa_.eof();
    }
    RecNo land = 0;
    CDX_GUARD(checkEntryBeforeJump(); if (cursor().goKeyNo(k)) land = cursor().recno();)
    wa_.goTo(land ? land : wa_.recCount() + 1);
    return land != 0;
}

double OrderSet::relPos() {
    if (focus_ == 0) {
        const RecNo n = wa_.recCount();
        return n > 0 && !wa_.eof() ? static_cast<double>(wa_.recNo()) / static_cast<double>(n) : 0.0;
    }
    if (wa_.eof()) return 1.0;
    CDX_GUARD(syncCursor(); return cursor().relPos();)
}

void OrderSet::setRelPos(double r) {
    wa_.flush();
    if (!std::isfinite(r)) r = 0;
    r = std::clamp(r, 0.0, 1.0);
    if (focus_ == 0) {
        const RecNo n = wa_.recCount();
        wa_.goTo(std::max<RecNo>(1, static_cast<RecNo>(std::llround(r * static_cast<double>(n)))));
        return;
    }
    RecNo land = 0;
    CDX_GUARD(checkEntryBeforeJump(); if (cursor().setRelPos(r)) land = cursor().recno();)
    wa_.goTo(land ? land : wa_.recCount() + 1);
    if (land && !wa_.visible()) wa_.skip(1);
}

Value OrderSet::currentKey() {
    Order* o = order(focus_);
    return o ? eval(o->keyBlock) : Value();
}

// ---- upkeep --------------------------------------------------------------------------------

// A damaged bag's tags are left alone: DBREINDEX rebuilds them whole.
void OrderSet::recordChanging(WorkArea& wa) {
    for (auto& o : orders_) {
        if (o.damaged) continue;
        o.oldRecord = wa.recNo();
        o.oldIncluded = included(o);
        keyInto(o, o.oldKey);
    }
}

// Keys taken from the record's stored field bytes never include the flag (byte 0); any other
// key expression or FOR condition might call DELETED().
bool OrderSet::deletionMovesNoKey() {
    for (const auto& o : orders_)
        if (!o.damaged && (o.storedParts.empty() || o.forBlock.isBlock())) return false;
    return true;
}

// Works out the keys the record is about to get and holds every bag they change before the
// table write: a stored record's bags with a tag whose entry moves, every sound bag for an
// appended one (its keys and its record count go in one marked write). A key a candidate tag
// refuses is found while holding, before anything changes: the write is refused whole.
void OrderSet::recordWriting(WorkArea& wa, bool appended) {
    refused_ = false;
    for (auto& o : orders_) {
        o.moving = false;
        if (o.damaged) continue;
        o.newRecord = wa.recNo();
        o.newIncluded = included(o);
        keyInto(o, o.newKey);
        const bool known = !appended && o.oldRecord == wa.recNo();
        o.moving = !(known && o.oldIncluded == o.newIncluded && (!o.newIncluded || o.oldKey == o.newKey));
    }
    // Gathered after every key is known: no key evaluation runs while the list is in use.
    toHold_.clear();
    if (appended) {
        // Only bags with a candidate tag are held before the row is written (a refusal must
        // come before it); the others are held after it, in updateKeys, as before.
        for (auto& b : bags_)
            if (b.damage.empty() && hasCandidateTag(b)) toHold_.push_back(&b.file->store());
    } else {
        for (auto& o : orders_)
            if (o.moving && std::find(toHold_.begin(), toHold_.end(), &o.bag->store()) == toHold_.end())
                toHold_.push_back(&o.bag->store());
    }
    hold(toHold_, static_cast<uint32_t>(wa.recNo()));
}

bool OrderSet::hasCandidateTag(const Bag& b) const {
    for (const auto& o : orders_)
        if (o.def.candidate && o.bag == b.file.get()) return true;
    return false;
}

// The tag of `store` that refuses the record's new key, or null. Runs inside a write scope of
// the store, so nobody adds that key between this look and the change.
CdxTag* OrderSet::refusingTag(CdxStore& store, uint32_t rec) {
    for (auto& o : orders_)
        if (o.moving && o.newIncluded && o.def.candidate && &o.bag->store() == &store && o.tag->refuses(o.newKey, rec))
            return o.tag;
    return nullptr;
}

// Marks the bags in path order (so two processes take the locks alike); when one cannot be
// held, or refuses the record's keys, none stays held and none was changed. A bag is looked
// at under its write lock before its mark goes on: a refusal leaves it untouched.
void OrderSet::hold(std::vector<CdxStore*>& stores, uint32_t rec) {
    const auto byPath = [](CdxStore* a, CdxStore* b) { return a->path() < b->path(); };
    // Gathered in the order the bags were opened, which is mostly path order already.
    if (!std::is_sorted(stores.begin(), stores.end(), byPath)) std::sort(stores.begin(), stores.end(), byPath);
    CDX_GUARD(
        try {
            for (CdxStore* s : stores) {
                if (!anyCandidate_) {   // nothing to refuse: no look before the mark
                    s->holdForChange();
                    held_.push_back(s);
                    continue;
                }
                CdxTag* refusing = nullptr;
                {
                    CdxStore::Access look(*s, true);
                    refusing = refusingTag(*s, rec);
                    if (!refusing) {
                        s->holdForChange();
                        held_.push_back(s);
                    }
                }
                // Raised outside the scope: it ends as a write that changed nothing.
                if (refusing) {
                    refused_ = true;
                    throw refusing->duplicateError();
                }
            }
        } catch (...) {
            releaseHolds(false);
            throw;
        })
}

void OrderSet::recordWriteFailed(WorkArea&) { releaseHolds(true); }

void OrderSet::recordWritten(WorkArea& wa, bool appended) {
    try {
        updateKeys(wa, appended);
    } catch (...) {
        try { releaseHolds(true); } catch (...) {}
        throw;
    }
    CDX_GUARD(releaseHolds(false);)
}

void OrderSet::releaseHolds(bool failed) {
    // Releasing a hold runs no key or user code, so the list is walked in place (it keeps its
    // capacity for the next record) and emptied whatever happens.
    std::exception_ptr first;
    for (CdxStore* s : held_) {
        try {
            s->releaseHold(failed);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    held_.clear();
    if (first) std::rethrow_exception(first);
}

void OrderSet::updateKeys(WorkArea& wa, bool appended) {
    const RecNo recNo = wa.recNo();
    const auto rec = static_cast<uint32_t>(recNo);
    // The new keys were taken by recordWriting (each in its order's newKey, whose buffer
    // serves record after record); taken again only when it did not see this record.
    for (auto& o : orders_) {
        o.moving = false;
        if (o.damaged) continue;
        if (o.newRecord != recNo) {
            o.newIncluded = included(o);
            keyInto(o, o.newKey);
        }
        o.fromOld = !appended && o.oldRecord == recNo;
        o.newRecord = 0;
        o.oldRecord = 0;
        o.moving = !(o.fromOld && o.oldIncluded == o.newIncluded && o.oldKey == o.newKey);
    }
    // An appended record changes every sound bag in one marked write, its tags and its record
    // count together: a process killed before it leaves the bag short of records, one killed
    // during it leaves the bag marked. Bags with a candidate tag (and a stored record's bags)
    // were held by recordWriting; the rest are held now, after those in the same order
    // everywhere (candidate bags first, each group by path).
    if (appended) {
        toHold_.clear();
        for (auto& b : bags_)
            if (b.damage.empty() && std::find(held_.begin(), held_.end(), &b.file->store()) == held_.end())
                toHold_.push_back(&b.file->store());
        hold(toHold_, rec);
    }
    CDX_GUARD(
        for (auto& o : orders_) {
            if (!o.moving) continue;
            if (o.fromOld && o.oldIncluded) o.tag->erase(o.oldKey, rec);
            if (o.newIncluded) o.tag->insert(o.newKey, rec);
        }
        // Rows between the bag's count and this one whose appender died get their keys now,
        // so the count never passes a row without them.
        if (appended)
            for (auto& b : bags_) {
                if (!b.damage.empty()) continue;
                CdxBag& bag = *b.file;
                const uint32_t indexed = bag.recordsIndexed();
                const uint32_t upTo = indexed + 1 >= rec ? rec - 1 : keyRowsNotHeld(bag, indexed + 1, rec - 1, true);
                bag.noteRecords(upTo + 1 == rec ? rec : upTo);
            }
        // The controlling order follows the record to its new place.
        if (focus_ > 0 && !orders_[static_cast<size_t>(focus_ - 1)].damaged)
            cursor().placeAt(orders_[static_cast<size_t>(focus_ - 1)].newKey, rec);)
}

void OrderSet::tableRewritten(WorkArea&) {
    if (!bags_.empty()) reindex();
}

void OrderSet::flush(WorkArea&) {
    CDX_GUARD(
        for (auto& b : bags_) {
            if (wa_.readOnly() || (wa_.shared() && !b.file->store().held())) continue;
            b.file->endBatch();
            b.file->beginBatch();
        })
}

// Under the table's file lock nobody else changes the bags: they keep their pages (cdx_store.h).
void OrderSet::fileLockChanged(WorkArea&, bool held) {
    CDX_GUARD(
        for (auto& b : bags_)
            if (b.damage.empty()) b.file->setHeld(held);)
}

void OrderSet::close(WorkArea& wa) {
    flush(wa);
    clear();
}

void openProductionIndex(WorkArea& wa) {
    const std::string app = withExtension(wa.appPath(), ".cdx");
    const std::string native = paths::resolve(findTable(app));
    if (!fileio::exists(native)) return;
    OrderSet& s = OrderSet::of(wa);
    s.addBag(app);
    const int n = runtime().settings.autoOrder;
    s.setFocus(n >= 0 && n <= s.count() ? n : 0);
}

}  // namespace rt::tables
