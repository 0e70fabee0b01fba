// Table: the application's view of a work area, over the table engine and the run-time's
// order functions.
#include "app/shell/table.h"

#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/tableaccess.h"
#include "runtime/error.h"
#include "runtime/runtime.h"
#include "runtime/tables/orders.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/tablepath.h"
#include "runtime/tables/workarea.h"

namespace app {

using rt::Value;
namespace tb = rt::tables;

Table Table::byAlias(std::string_view alias) { return Table(tb::areas().aliasArea(alias)); }

Table Table::current() { return Table(tb::areas().currentNumber()); }

Table Table::firstFree() { return Table(tb::areas().lowestFree()); }

bool Table::open(const std::string& file, const std::string& alias, bool shared, OpenIn where) {
    tb::OpenOptions o;
    o.path = file;
    while (!o.path.empty() && o.path.back() == ' ') o.path.pop_back();
    o.alias = alias;
    o.shared = shared;
    tb::AreaRegistry& r = tb::areas();
    // The open below takes area 0, the current one, so a free area must be selected before it.
    if (where == OpenIn::FreeArea) r.selectFree();
    return r.open(0, o);
}

void Table::create(const std::string& file, const Value& structure) {
    tb::createTable(tb::newFilePath(tb::withTableExtension(file)), structure);
}

void Table::commitAll() { tb::areas().commitAll(); }
void Table::closeAll() { tb::areas().closeAll(); }


std::string Table::alias() const {
    const tb::WorkArea* w = area_ > 0 ? tb::areas().area(area_) : nullptr;
    return w ? w->alias() : std::string();
}

void Table::close() const {
    if (!isOpen()) return;
    tb::inArea(area_, [this] { tb::areas().close(area_); });
}

Value Table::structure() const {
    std::vector<Value> rows;
    for (const tb::FieldDesc& f : wa().fields())
        rows.push_back(Value::array({Value::string(f.name), Value::string(std::string(1, f.type)), Value::integer(f.len),
                                     Value::integer(f.dec)}));
    return Value::array(std::move(rows));
}

// Must not return: wa() dereferences its pointer right after this call.
void Table::noTable() { tb::failNoTable(""); }

// Field positions count from 1 and 0 means no such field, so a missing field gives nil instead of
// an error.
Value Table::get(std::string_view field) const {
    tb::WorkArea& w = wa();
    int pos = w.fieldPos(field);
    return pos > 0 ? w.getField(pos) : Value();
}

namespace {

// The stored bytes of field `f` in the current record.
std::string_view storedBytes(const tb::WorkArea& w, const tb::FieldDesc& f) {
    // This is a view into the record buffer, not a copy: use or copy it before the area moves or
    // the record is written. A field with offset 1 and length 4 covers bytes 1 to 4.
    return std::string_view(w.buffer()).substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.len));
}

}  // namespace

// A missing field and one whose value is not a string both give "", so callers cannot tell these
// from a blank field.
std::string Table::text(std::string_view field) const {
    tb::WorkArea& w = wa();
    const int pos = w.fieldPos(field);
    if (pos == 0) return {};
    // Position 3 is fields()[2]; the zero case has already returned, so the subtraction cannot
    // wrap.
    const tb::FieldDesc& f = w.fields()[static_cast<size_t>(pos - 1)];
    std::string s;
    if (f.type == 'C') {   // a text field's value is its stored bytes
        s = storedBytes(w, f);
    } else {
        Value v = w.getField(pos);
        if (!v.isString()) return {};
        s = v.str();
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A missing field or a non-numeric value reads as 0.0, the same as a stored zero; hasField() tells
// a missing one apart.
double Table::number(std::string_view field) const {
    Value v = get(field);
    return v.isNumber() ? v.asDouble() : 0.0;
}

// A date field is decoded straight from its stored bytes, without building a Value; other types go
// through the field's value. A missing field gives 0.
int64_t Table::date(std::string_view field) const {
    tb::WorkArea& w = wa();
    const int pos = w.fieldPos(field);
    if (pos == 0) return 0;
    const tb::FieldDesc& f = w.fields()[static_cast<size_t>(pos - 1)];
    if (f.type == 'D') return tb::storedJulian(storedBytes(w, f));
    return w.getField(pos).julian();
}

bool Table::hasField(std::string_view field) const { return wa().fieldPos(field) > 0; }

// A write to a field the table lacks is dropped without a sign; a caller that depends on it must
// check hasField() first.
void Table::put(std::string_view field, const Value& v) const {
    tb::WorkArea& w = wa();
    int pos = w.fieldPos(field);
    if (pos > 0) w.putField(pos, v);
}

int Table::fieldIndex(std::string_view field) const { return wa().fieldPos(field); }

// Takes the 0 that fieldIndex() gives for a missing field and does nothing. The upper bound is not
// checked here, so pass only positions obtained from this same table.
void Table::putAt(int pos, const Value& v) const {
    if (pos > 0) wa().putField(pos, v);
}

int Table::fieldCount() const { return static_cast<int>(wa().fields().size()); }
int64_t Table::headerLength() const { return wa().table().header().headerLen; }
int64_t Table::recordLength() const { return wa().table().recordLen(); }

// Both ends are checked: with 5 fields, position 5 gives the last name, while 0 and 6 give "".
std::string Table::fieldName(int pos) const {
    const auto& fields = wa().fields();
    return pos > 0 && static_cast<size_t>(pos) <= fields.size() ? fields[static_cast<size_t>(pos - 1)].name : std::string();
}

void Table::clearOrders() const { tb::OrderSet::of(wa()).clear(); }
void Table::addOrders(const std::string& bag) const { tb::OrderSet::of(wa()).addBag(bag); }
// Keys are not unique here, and conditions already pending on the order set are left as they are;
// the overload below resets them.
void Table::createOrder(const std::string& bag, const std::string& tag, const std::string& key) const {
    tb::OrderSet::of(wa()).create(bag, tag, key, false);
}
void Table::createOrder(const std::string& bag, const std::string& tag, const std::string& key,
                        const std::string& forExpr, bool unique) const {
    tb::OrderSet& orders = tb::OrderSet::of(wa());
    // The reset comes before the FOR text is set, so that no other pending condition carries over
    // into this order.
    orders.conditions() = tb::OrderConditions{};
    orders.conditions().forText = forExpr;
    orders.create(bag, tag, key, unique);
}
void Table::order(int n) const { tb::OrderSet::of(wa()).setFocus(n); }
int Table::currentOrder() const { return tb::OrderSet::of(wa()).focus(); }

std::string Table::orderKey(int n) const {
    const tb::Order* o = tb::OrderSet::of(wa()).order(n);
    return o ? o->def.keyExpr : std::string();
}

std::string Table::orderName(int n) const {
    const tb::Order* o = tb::OrderSet::of(wa()).order(n);
    return o ? o->def.name : std::string();
}

namespace {

// Relations count from 1. The lower check matters for 0, which would pass the upper one and then
// wrap when 1 is subtracted.
const tb::WorkArea::Relation* relationAt(tb::WorkArea& w, int n) {
    const auto& all = w.relations();
    return n >= 1 && static_cast<size_t>(n) <= all.size() ? &all[static_cast<size_t>(n - 1)] : nullptr;
}

}  // namespace

std::string Table::relation(int n) const {
    const tb::WorkArea::Relation* r = relationAt(wa(), n);
    return r ? r->text : std::string();
}

int Table::relationChild(int n) const {
    const tb::WorkArea::Relation* r = relationAt(wa(), n);
    return r ? r->child : 0;
}

bool Table::seek(const Value& key, bool soft) const { return tb::OrderSet::of(wa()).seekKey(key, soft, false); }

void Table::goTop() const { wa().goTop(); }
void Table::goBottom() const { wa().goBottom(); }
void Table::skip(int64_t n) const { wa().skip(n); }
bool Table::bof() const { return wa().bof(); }
int64_t Table::recCount() const { return wa().recCount(); }
bool Table::deleted() const { return wa().deleted(); }

bool Table::append() const { return wa().append(false); }
bool Table::appendAlone() const { return wa().append(true); }
bool Table::lockAlone() const {
    tb::WorkArea& w = wa();
    // The file lock goes before the record lock is tried, so when the record is refused the file
    // lock is already lost.
    if (w.fileLocked()) w.unlockAll();
    return w.lockRecord(w.recNo(), true);
}
void Table::unlockAll() const { wa().unlockAll(); }
void Table::pack() const { wa().pack(); }
void Table::zap() const { wa().zap(); }
bool Table::lock() const {
    tb::WorkArea& w = wa();
    return w.lockRecord(w.recNo(), false);
}
void Table::unlock() const {
    tb::WorkArea& w = wa();
    // unlockAll() would drop the file lock too, so under a file lock the pending record is only
    // flushed and the lock stays.
    if (w.fileLocked()) w.flush();
    else w.unlockAll();
}
void Table::flushRecords() const {
    tb::WorkArea& w = wa();
    w.flush();
    w.table().flush();
}
bool Table::lockFile() const { return wa().lockFile(); }
bool Table::fileLocked() const { return wa().fileLocked(); }
// Goes through unlockAll(), so record locks held in the area are released along with the file
// lock.
void Table::unlockFile() const { wa().unlockAll(); }
void Table::remove() const { wa().putDeleted(true); }
void Table::commit() const { wa().commit(); }

// The alias parameter is moved from, so the body uses alias_, which is declared before table_ and
// therefore ready when table_ is looked up. If the alias is already open, the constructor returns
// with opened_ false and the destructor leaves that table alone.
TableForCall::TableForCall(std::string alias, const std::string& file, const std::vector<std::string>& indexes,
                           bool whenPresent, Opener opener)
    : alias_(std::move(alias)), table_(Table::byAlias(alias_)) {
    if (table_.isOpen()) return;
    // An empty file name counts as missing.
    if (whenPresent && (file.empty() || !fileExists(file))) return;
    // Restores the caller's area on every way out from here, the rethrow included.
    AreaKeeper keep;
    // An open that fails half way (the table open, an index file refused) leaves nothing open.
    bool ok = false;
    try {
        ok = (opener ? opener : openTable)(alias_, file, "S", indexes);
    } catch (...) {
        // A constructor that throws never has its destructor run, so a half-opened table must be
        // closed here.
        closeOpenedTable(alias_);
        throw;
    }
    if (!ok) {
        closeOpenedTable(alias_);
        return;
    }
    // table_ was looked up before the open and still stands for no table, so it is looked up
    // again.
    table_ = Table::byAlias(alias_);
    // Set last: only a fully opened table is handed to the destructor to close.
    opened_ = true;
}

TableForCall::~TableForCall() {
    if (opened_) closeOpenedTable(alias_);
}

void closeOpenedTable(const std::string& alias) {
    Table t = Table::byAlias(alias);
    if (!t.isOpen()) return;
    AreaKeeper keep;
    // Marks are indexed by area number less one, so area 3 clears items[2]. When there is no
    // array, or it is shorter than the area number, there is no mark to clear. This must precede
    // closeTable(), which would otherwise act on the stale mark.
    Value borrowed = pub::ABIERTA.get();
    if (rt::ArrayData* a = borrowed.arr(); a && t.area() >= 1 && static_cast<size_t>(t.area()) <= a->size())
        a->items[static_cast<size_t>(t.area() - 1)] = Value::logical(false);
    closeTable(alias);
}

}  // namespace app
