// Table: the application's view of a work area, over the table engine and the run-time's
// order functions.
#include "app/shell/table.h"

#include "app/shell/publics.h"
#include "app/shell/tableaccess.h"
#include "runtime/error.h"
#include "runtime/runtime.h"
#include "runtime/tables/orders.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/workarea.h"

namespace app {

using rt::Value;
namespace tb = rt::tables;

Table Table::byAlias(std::string_view alias) { return Table(tb::areas().aliasArea(alias)); }

Table Table::current() { return Table(tb::areas().currentNumber()); }

bool Table::isOpen() const { return area_ > 0 && tb::areas().area(area_) != nullptr; }

void Table::select() const { tb::areas().select(area_); }

tb::WorkArea& Table::wa() const {
    tb::WorkArea* w = tb::areas().area(area_);
    if (!w) {
        rt::ErrorInfo e;
        e.genCode = rt::eg::NoTable;
        e.description = "Tabla no abierta";
        rt::throwError(e);
    }
    return *w;
}

Value Table::get(std::string_view field) const {
    tb::WorkArea& w = wa();
    int pos = w.fieldPos(field);
    return pos > 0 ? w.getField(pos) : Value();
}

namespace {

// The stored bytes of field `f` in the current record.
std::string_view storedBytes(const tb::WorkArea& w, const tb::FieldDesc& f) {
    return std::string_view(w.buffer()).substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.len));
}

}  // namespace

std::string Table::text(std::string_view field) const {
    tb::WorkArea& w = wa();
    const int pos = w.fieldPos(field);
    if (pos == 0) return {};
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

double Table::number(std::string_view field) const {
    Value v = get(field);
    return v.isNumber() ? v.asDouble() : 0.0;
}

int64_t Table::date(std::string_view field) const {
    tb::WorkArea& w = wa();
    const int pos = w.fieldPos(field);
    if (pos == 0) return 0;
    const tb::FieldDesc& f = w.fields()[static_cast<size_t>(pos - 1)];
    if (f.type == 'D') return tb::storedJulian(storedBytes(w, f));
    return w.getField(pos).julian();
}

bool Table::hasField(std::string_view field) const { return wa().fieldPos(field) > 0; }

void Table::put(std::string_view field, const Value& v) const {
    tb::WorkArea& w = wa();
    int pos = w.fieldPos(field);
    if (pos > 0) w.putField(pos, v);
}

int Table::fieldIndex(std::string_view field) const { return wa().fieldPos(field); }

void Table::putAt(int pos, const Value& v) const {
    if (pos > 0) wa().putField(pos, v);
}

Value Table::getAt(int pos) const { return pos > 0 ? wa().getField(pos) : Value(); }

int Table::fieldCount() const { return static_cast<int>(wa().fields().size()); }

std::string Table::fieldName(int pos) const {
    const auto& fields = wa().fields();
    return pos > 0 && static_cast<size_t>(pos) <= fields.size() ? fields[static_cast<size_t>(pos - 1)].name : std::string();
}

void Table::order(int n) const { tb::OrderSet::of(wa()).setFocus(n); }
int Table::currentOrder() const { return tb::OrderSet::of(wa()).focus(); }

bool Table::seek(const Value& key, bool soft) const { return tb::OrderSet::of(wa()).seekKey(key, soft, false); }

void Table::goTop() const { wa().goTop(); }
void Table::goBottom() const { wa().goBottom(); }
void Table::goTo(int64_t rec) const { wa().goTo(rec); }
void Table::skip(int64_t n) const { wa().skip(n); }
bool Table::eof() const { return wa().eof(); }
bool Table::bof() const { return wa().bof(); }
int64_t Table::recNo() const { return wa().recNo(); }
int64_t Table::recCount() const { return wa().recCount(); }
bool Table::deleted() const { return wa().deleted(); }

bool Table::append() const { return wa().append(false); }
bool Table::lock() const {
    tb::WorkArea& w = wa();
    return w.lockRecord(w.recNo(), false);
}
void Table::unlock() const {
    tb::WorkArea& w = wa();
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
void Table::unlockFile() const { wa().unlockAll(); }
void Table::remove() const { wa().putDeleted(true); }
void Table::commit() const { wa().commit(); }

AreaKeeper::AreaKeeper() : saved_(tb::areas().currentNumber()) {}
AreaKeeper::~AreaKeeper() { tb::areas().select(saved_); }

TableForCall::TableForCall(std::string alias, const std::string& file, const std::vector<std::string>& indexes,
                           bool whenPresent, Opener opener)
    : alias_(std::move(alias)), table_(Table::byAlias(alias_)) {
    if (table_.isOpen()) return;
    if (whenPresent && (file.empty() || !fileExists(file))) return;
    AreaKeeper keep;
    // An open that fails half way (the table open, an index file refused) leaves nothing open.
    bool ok = false;
    try {
        ok = (opener ? opener : openTable)(alias_, file, "S", indexes);
    } catch (...) {
        closeOpenedTable(alias_);
        throw;
    }
    if (!ok) {
        closeOpenedTable(alias_);
        return;
    }
    table_ = Table::byAlias(alias_);
    opened_ = true;
}

TableForCall::~TableForCall() {
    if (opened_) closeOpenedTable(alias_);
}

void closeOpenedTable(const std::string& alias) {
    Table t = Table::byAlias(alias);
    if (!t.isOpen()) return;
    AreaKeeper keep;
    Value borrowed = var("ABIERTA");
    if (rt::ArrayData* a = borrowed.arr(); a && t.area() >= 1 && static_cast<size_t>(t.area()) <= a->size())
        a->items[static_cast<size_t>(t.area() - 1)] = Value::logical(false);
    closeTable(alias);
}

}  // namespace app
