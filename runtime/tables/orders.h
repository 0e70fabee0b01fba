// The orders of one work area: the open index bags, their tags as orders 1..n, the
// controlling order with its scopes, and the upkeep of every tag on every append and write.
//
// Keys are the tags' expression texts compiled once (rt::compileBlock) and evaluated with the
// area current. A record's keys are taken before its first change (recordChanging) and again
// after it was written (recordWritten): a tag whose key or FOR result moved gets the old entry
// removed and the new one added, under the index file's own lock. When a stored record's
// key moves, its bag is marked "being written" (under that lock) before the record goes to
// the table and unmarked once the entries follow: a process killed in between leaves a bag
// that reports itself damaged, never one with a stale entry. An appended record's bags are
// marked after its row is written (those with a candidate tag before it), and its keys go to
// each bag in that marked write with the bag's count of records indexed: a bag opened short of records no live appender
// holds missed appends, and gives them their keys or reports itself damaged. An append past
// such rows gives them their keys in its own marked write, and its count stops short of a row
// a live appender still holds: the count never passes a row without its keys. A key that a
// candidate tag refuses is found under the bag's write lock before its mark goes on and
// before the table write: the write is refused and nothing changed.
//
// Moving on from a record the cursor is not on starts where the record's computed key says;
// a record whose entry is not there (the bag disagrees with the table) is the damaged-index
// error, never a walk that revisits rows.
//
// Key numbers and counts come from the index pages (cdx.h), never from reading the table,
// unless a filter (or SET DELETED) asks which records are visible.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/tables/cdx.h"
#include "runtime/tables/workarea.h"

namespace rt::tables {

// What ORDCONDSET leaves for the next ORDCREATE of the area.
struct OrderConditions {
    std::string forText;
    bool descending = false;
    bool additive = true;
    bool temporary = false;
};

struct Order {
    CdxBag* bag = nullptr;
    CdxTag* tag = nullptr;
    CdxTagDef def;
    Value keyBlock, forBlock;
    // A character key that only joins character fields and DTOS of date fields is the
    // concatenation of those fields' stored bytes: {offset, length} in the record buffer,
    // taken without evaluating the expression (a negative length marks a DTOS part). Empty
    // when the key is anything else.
    std::vector<std::pair<int, int>> storedParts;
    // The 8 stored bytes of the last DTOS part checked and whether they hold a valid date:
    // rows written together mostly share their dates.
    uint64_t lastDateBytes = 0;
    bool lastDateChecked = false, lastDateValid = false;
    std::optional<std::string> scopeTop, scopeBottom;   // key prefixes
    Value scopeTopValue, scopeBottomValue;
    bool damaged = false;   // its bag was left half-written: only DBREINDEX serves it
    // Walks against the direction the tag was made with (ORDDESCEND's switch): this area
    // only, never written to the bag.
    bool reversed = false;
    bool descending() const { return def.descending != reversed; }
    // Keys of the record being changed, taken before the change.
    RecNo oldRecord = 0;
    std::string oldKey;
    bool oldIncluded = false;
    // Keys of the record about to be written, taken by recordWriting and used once.
    RecNo newRecord = 0;
    std::string newKey;
    bool newIncluded = false;
    // Set by updateKeys for a tag whose entry moves: the old entry goes (when `fromOld`),
    // the new one comes (when newIncluded).
    bool moving = false, fromOld = false;
};

class OrderSet : public IndexHooks {
public:
    explicit OrderSet(WorkArea& wa) : wa_(wa) {}
    ~OrderSet() override;

    // The area's order set, made on first use.
    static OrderSet& of(WorkArea& wa);

    // --- the order list ---
    void addBag(const std::string& appPath);              // ORDLISTADD
    void clear();                                          // ORDLISTCLEAR
    // ORDCREATE: builds (or rebuilds) a tag in a bag and makes it the controlling order.
    void create(const std::string& bagPath, const std::string& tagName, const std::string& keyText, bool unique);
    void reindex();                                        // DBREINDEX
    int count() const { return static_cast<int>(orders_.size()); }
    Order* order(int n) { return n >= 1 && n <= count() ? &orders_[static_cast<size_t>(n - 1)] : nullptr; }
    int find(const std::string& tagName, const std::string& bag = {}) const;   // 0 when none
    int focus() const { return focus_; }
    void setFocus(int n);
    std::string bagFileName(int n);
    OrderConditions& conditions() { return pending_; }
    // Makes order n walk descending (or ascending) in this area without rebuilding its tag:
    // skips, the top and bottom, seeks, scopes and key numbers follow the new direction; the
    // record stays where it is.
    void setDescending(int n, bool descending);

    // --- the controlling order ---
    bool seekKey(const Value& key, bool soft, bool last);   // positions the area; found
    void setScope(int which, const Value& v);               // 0 top, 1 bottom; nil clears
    Value scopeValue(int which);
    // Key numbers and counts of order n (0 = the controlling one; with no order: records).
    // respectScope / respectFilter say what limits them.
    uint64_t keyCount(int n, bool respectScope, bool respectFilter);
    uint64_t keyNo(int n, bool respectScope, bool respectFilter);
    bool goKeyNo(uint64_t k);
    double relPos();
    void setRelPos(double r);
    Value currentKey();                                     // ORDKEYVAL
    // ORDWILDSEEK: positions the area on the first record, in the controlling order, whose
    // key text matches `pattern` ("*" any run of characters, "?" any one); from the top, or
    // with `fromNext` from the record after (before, with `backward`) the current one. Not
    // found: end of file, false. Orders whose key is not text match nothing.
    bool wildSeek(const std::string& pattern, bool fromNext, bool backward);

    // --- IndexHooks ---
    bool ordered() const override { return focus_ > 0; }
    RecNo firstRecord(WorkArea& wa) override;
    RecNo lastRecord(WorkArea& wa) override;
    RecNo nextRecord(WorkArea& wa, int dir) override;
    bool inScope(WorkArea& wa) override;
    bool seek(WorkArea& wa, const Value& key, bool softSeek, bool findLast) override;
    void recordChanging(WorkArea& wa) override;
    bool deletionMovesNoKey() override;
    void recordWriting(WorkArea& wa, bool appended) override;
    void recordWriteFailed(WorkArea& wa) override;
    bool refusedLastWrite() const override { return refused_; }
    void recordWritten(WorkArea& wa, bool appended) override;
    void tableRewritten(WorkArea& wa) override;
    void flush(WorkArea& wa) override;
    void fileLockChanged(WorkArea& wa, bool held) override;
    void close(WorkArea& wa) override;

private:
    struct Bag {
        std::unique_ptr<CdxBag> file;
        std::string appPath;
        bool temporary = false;
        std::string damage;   // why the bag cannot be used until rebuilt ("" when sound)
    };
    CdxBag* openBag(const std::string& native, bool create);
    void catchUp(Bag& b);
    uint32_t keyRowsNotHeld(CdxBag& bag, uint32_t from, uint32_t to, bool capRefused);
    bool hasCandidateTag(const Bag& b) const;
    void loadOrders();
    void compile(Order& o);
    Value eval(const Value& block);
    bool included(Order& o);
    std::string keyOf(Order& o);
    void keyInto(Order& o, std::string& key);   // keyOf into a buffer kept between records
    std::string keyBytes(const Order& o, const Value& v, bool prefix);
    void build(Order& o);
    CdxCursor& cursor();
    Order& usable(int n);   // order n, raising the damage error for a damaged one
    void syncCursor();
    bool entryAgrees(Order& o, std::string& key, uint32_t rec);
    bool storedKey(Order& o, uint32_t rec, std::string& key, bool& include);
    [[noreturn]] void reportStale(CdxBag& bag);
    void checkEntryBeforeJump();
    bool filtered();
    uint64_t visibleCount(int n, bool respectScope);
    uint64_t visibleNo(int n, bool respectScope);
    void updateKeys(WorkArea& wa, bool appended);
    void hold(std::vector<CdxStore*>& stores, uint32_t rec);   // sorts `stores`
    CdxTag* refusingTag(CdxStore& store, uint32_t rec);
    void releaseHolds(bool failed);

    WorkArea& wa_;
    std::vector<Bag> bags_;
    std::vector<Order> orders_;
    int focus_ = 0;
    std::unique_ptr<CdxCursor> cursor_;
    OrderConditions pending_;
    std::vector<CdxStore*> held_;   // bags marked while a record's entries follow its write
    std::vector<CdxStore*> toHold_;   // the bags one write marks, gathered (kept for its capacity)
    std::string jumpKey_;   // checkEntryBeforeJump's key of the current record (kept for its capacity)
    bool refused_ = false;   // the last recordWriting met a key a candidate tag refuses
    bool anyCandidate_ = false;   // some order refuses duplicates (known since loadOrders)
};

// Opens the table's same-named index bag into its order list when it exists (SET AUTOPEN).
void openProductionIndex(WorkArea& wa);

// Raises the run-time error for an index failure: open errors as generic 21 with the
// system's code, everything else as a damaged file naming it.
[[noreturn]] void raiseIndexError(const CdxError& e);

}  // namespace rt::tables
