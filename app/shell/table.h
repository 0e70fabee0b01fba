// The application's one C++ view of a table open in a work area, over the run-time's table
// engine: opening, creating and closing tables, fields by name (or by a position resolved
// once, for loops), orders, seeks, movement, appends and deletions, each on its own area
// whatever area is current. Locks on shared tables are taken by the caller (or come with the
// append). ScopedTable (scopedtable.h) opens one for the life of an object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables/areas.h"
#include "runtime/value.h"

namespace app {

class Table {
public:
    Table() = default;
    explicit Table(int area) : area_(area) {}
    // The area open under `alias`; an unopened Table when there is none.
    static Table byAlias(std::string_view alias);
    // The current area.
    static Table current();
    // The lowest free area (area() 0 when all are in use); nothing is selected.
    static Table firstFree();

    // Where open() puts a table: the current area, or the lowest free one.
    enum class OpenIn { CurrentArea, FreeArea };
    // Opens `file` (trailing blanks dropped) under `alias` (empty: the file's name), shared or
    // exclusive, and selects its area. The open's errors go through the error block; false
    // when it took the default (NETERR then tells a table somebody else holds).
    static bool open(const std::string& file, const std::string& alias, bool shared, OpenIn where);
    // Creates `file` (".DBF" added when it has none; a bare name goes to the default folder)
    // from `structure`, {{name, type, len, dec}, ...}; raises the create error naming it.
    static void create(const std::string& file, const rt::Value& structure);
    // Every area's buffers to the files.
    static void commitAll();
    // Every area closed, also past one whose close failed (the first failure raised again).
    static void closeAll();

    bool isOpen() const;
    int area() const { return area_; }
    void select() const;
    std::string alias() const;                      // "" when not open
    // Closes the table (nothing when it is not open). Its area is selected while its pending
    // record is written (the keys are evaluated there); the current area stays what it was.
    void close() const;
    rt::Value structure() const;                    // {{name, type, len, dec}, ...}

    rt::Value get(std::string_view field) const;   // nil when there is no such field
    std::string text(std::string_view field) const;  // trimmed on the right
    double number(std::string_view field) const;
    int64_t date(std::string_view field) const;
    bool hasField(std::string_view field) const;
    void put(std::string_view field, const rt::Value& v) const;
    // A field's position (0 when there is none) and a write by position, for loops that
    // write the same fields many times.
    int fieldIndex(std::string_view field) const;
    void putAt(int pos, const rt::Value& v) const;
    rt::Value getAt(int pos) const;                 // nil when pos is 0
    int fieldCount() const;
    int64_t headerLength() const;                   // bytes before the first record
    int64_t recordLength() const;                   // bytes of a record, its deletion flag included
    std::string fieldName(int pos) const;           // "" when there is no such field

    void clearOrders() const;                       // the order list emptied, pending writes first
    void addOrders(const std::string& bag) const;   // the orders of an index file added
    // A tag `tag` keyed by `key` (an expression) made in index file `bag`; it takes the focus
    // and the table goes to its top.
    void createOrder(const std::string& bag, const std::string& tag, const std::string& key) const;
    // The same with a FOR condition ("" for none) and unique keys, in place of the conditions
    // left pending for the next order.
    void createOrder(const std::string& bag, const std::string& tag, const std::string& key, const std::string& forExpr,
                     bool unique) const;
    void order(int n) const;                        // focus on the n-th order (0: natural)
    int currentOrder() const;
    // The n-th order's key expression and tag name ("" when there is no such order).
    std::string orderKey(int n) const;
    std::string orderName(int n) const;
    // The n-th relation out of this area: its expression ("" when there is none) and the
    // area it moves (0 when none).
    std::string relation(int n) const;
    int relationChild(int n) const;
    bool seek(const rt::Value& key, bool soft = false) const;
    void goTop() const;
    void goBottom() const;
    void goTo(int64_t rec) const;
    void skip(int64_t n = 1) const;
    bool eof() const;
    bool bof() const;
    int64_t recNo() const;
    int64_t recCount() const;
    bool deleted() const;

    bool append() const;          // a blank record appended and locked
    bool lock() const;            // the current record, others kept
    void unlock() const;          // every record lock of the area (a file lock stays)
    // A script's lone-record protocol: an append that first gives up the area's other record
    // locks (a file lock stays), and a record lock that gives up every other lock of the area,
    // the file lock too. False with NETERR set when the append lock is refused (after the
    // error block's default); false when the record is held by somebody else.
    bool appendAlone() const;
    bool lockAlone() const;
    // Every lock of the area, the file lock included (the buffers written first).
    void unlockAll() const;
    void remove() const;          // marks the current record deleted
    void pack() const;            // drops the deleted records (exclusive tables only)
    void zap() const;             // drops every record (exclusive tables only)
    void commit() const;          // buffers to the files
    // The table's records (not its index pages) to the file: the current record and the
    // buffered appends, with the record count.
    void flushRecords() const;
    // The file lock: while it is held nobody else writes the table, and the engine keeps its
    // records and index pages in memory (written at commit and at unlockFile).
    bool lockFile() const;
    bool fileLocked() const;
    void unlockFile() const;

private:
    // The area, looked up by its number on each call. Forced inline, as the registry's look-up
    // is: loops call these per record, and the registry's first-use guard would keep them out.
    [[gnu::always_inline]] rt::tables::WorkArea& wa() const {
        rt::tables::WorkArea* w = rt::tables::areas().area(area_);
        if (!w) noTable();
        return *w;
    }
    [[noreturn]] static void noTable();
    int area_ = 0;
};

[[gnu::always_inline]] inline bool Table::isOpen() const { return rt::tables::areas().area(area_) != nullptr; }
[[gnu::always_inline]] inline int64_t Table::recNo() const { return wa().recNo(); }
[[gnu::always_inline]] inline bool Table::eof() const { return wa().eof(); }
inline void Table::goTo(int64_t rec) const { wa().goTo(rec); }
[[gnu::always_inline]] inline void Table::select() const { rt::tables::areas().select(area_); }
inline rt::Value Table::getAt(int pos) const { return pos > 0 ? wa().getField(pos) : rt::Value(); }

// Runs fn with `t`'s area current; the previous area is current again afterwards.
template <class Fn>
auto withArea(const Table& t, Fn&& fn);

// The current area's number and a guard that selects it again when it ends.
class AreaKeeper {
public:
    [[gnu::always_inline]] AreaKeeper() : saved_(rt::tables::areas().currentNumber()) {}
    [[gnu::always_inline]] ~AreaKeeper() { rt::tables::areas().select(saved_); }
    AreaKeeper(const AreaKeeper&) = delete;
    AreaKeeper& operator=(const AreaKeeper&) = delete;

private:
    int saved_;
};

// Closes the table this code opened itself under `alias` (nothing when it is not open). The
// access layer keeps an area's "borrowed" mark after it gives a borrowed table back; on a
// table opened afresh that mark is stale and would keep it open with the order list of the
// table borrowed before, so it is cleared first.
void closeOpenedTable(const std::string& alias);

// The table open under `alias`, or `file` opened now (shared, with `indexes`) under it for the
// life of the object and closed again. `whenPresent`: a missing file leaves it unopened
// without a word (otherwise the access layer reports the failed open). `opener` opens it
// (alias, file, mode, index files; the access layer's ABRIR when none is given). The current
// area is the same before and after. A borrowed table is left where the caller's code moves
// it.
class TableForCall {
public:
    using Opener = bool (*)(const std::string& alias, const std::string& file, const std::string& mode,
                            const std::vector<std::string>& indexes);
    TableForCall(std::string alias, const std::string& file, const std::vector<std::string>& indexes,
                 bool whenPresent, Opener opener = nullptr);
    ~TableForCall();
    TableForCall(const TableForCall&) = delete;
    TableForCall& operator=(const TableForCall&) = delete;

    const Table& operator*() const { return table_; }
    const Table* operator->() const { return &table_; }
    bool isOpen() const { return table_.isOpen(); }
    // Opened by this object (else borrowed from whoever had it open).
    bool openedHere() const { return opened_; }

private:
    std::string alias_;
    Table table_;
    bool opened_ = false;
};

template <class Fn>
auto withArea(const Table& t, Fn&& fn) {
    AreaKeeper keep;
    t.select();
    return fn();
}

}  // namespace app
