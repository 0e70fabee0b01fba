// The query classes TMySqlQuery and TDolphinQry over a SQLite file: the rows of one table,
// filtered and ordered, walked like a table and edited in place. Their messages (ours):
//
//   New(cFile, cTable, cWhere, cOrderBy[, nPageStep])  opens and reads; on failure cError
//                                                      says why and the query is empty
//   GoTop(), GoBottom(), GoTo(n), Skip(n) -> moved, RecNo(), RecCount(), LastRec(), Bof(), Eof()
//   FCount(), FieldName(n), FieldType(n), FieldLen(n), FieldDec(n), FieldPos(cName),
//   aStructure() -> {{name, type, len, dec}, ...}
//   FieldGet(nField | cName), FieldPut(nField | cName, xValue); a field's name reads it and
//   "_" + the name writes it
//   Save() -> written: the current row's changed fields, values bound
//   Seek(cField, cOp, xValue, nFrom = 1, nTo = LastRec()) -> the first record from nFrom whose
//   field compares by cOp ("=", "LIKE" with "%" or "*", ">=", ">") with the bound value,
//   found by the database; the query moves there; 0 when none up to nTo
//   OrderBy(cOrderBy) reads the rows again in that order, from the first page
//   End() closes the file
// TDolphinQry reads nPageStep rows at a time (0: all) and adds nCurrentPage, nMaxPages,
// NextPage() and PrevPage() (each true when it loaded another page).
#include <algorithm>
#include <memory>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/lib/argcheck.h"
#include "runtime/runtime.h"
#include "source/data/sqlcells.h"
#include "source/data/sqltable.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

namespace {

using sql::Table;

using rt::lib::text;
using rt::lib::num;

Table* tableOf(const Value& self) { return reinterpret_cast<Table*>(dget(self, srcsel::hTable).asHandle()); }

void closeTable(const Value& self) {
    delete tableOf(self);
    dset(self, srcsel::assign_hTable, num(0));
}

int64_t rowCount(const Value& self) {
    Table* t = tableOf(self);
    return t ? static_cast<int64_t>(t->rows()) : 0;
}

void place(const Value& self, int64_t recno, bool bof, bool eof) {
    dset(self, xsel::set_nRecNo, num(recno));
    dset(self, srcsel::assign_lBof, Value::logical(bof));
    dset(self, srcsel::assign_lEof, Value::logical(eof));
}

bool loadPage(const Value& self, int64_t page) {
    const std::string file = dget(self, srcsel::cFile).str(), table = dget(self, srcsel::cTable).str();
    const int64_t step = nget(self, srcsel::nPageStep);
    std::string error;
    std::unique_ptr<Table> t =
        Table::open(file, table, dget(self, srcsel::cWhere).str(), dget(self, srcsel::cOrderBy).str(), error, step,
                    step > 0 ? (page - 1) * step : 0);
    closeTable(self);
    dset(self, srcsel::assign_cError, text(error));
    if (!t) {
        place(self, 0, true, true);
        return false;
    }
    const int64_t total = t->total();
    dset(self, srcsel::assign_hTable, Value::handle(reinterpret_cast<uint64_t>(t.release())));
    dset(self, srcsel::assign_nCurrentPage, num(page));
    dset(self, srcsel::assign_nMaxPages, num(step > 0 ? std::max<int64_t>(1, (total + step - 1) / step) : 1));
    const int64_t n = rowCount(self);
    place(self, n ? 1 : 0, n == 0, n == 0);
    return true;
}

// New(cFile, cTable, cWhere, cOrderBy, nPageStep)
Value qNew(Frame& f) {
    const Value self = f.self();
    dset(self, srcsel::assign_cFile, text(rt::lib::textOr(f, 1)));
    dset(self, srcsel::assign_cTable, text(rt::lib::textOr(f, 2)));
    dset(self, srcsel::assign_cWhere, text(rt::lib::textOr(f, 3)));
    dset(self, srcsel::assign_cOrderBy, text(rt::lib::textOr(f, 4)));
    dset(self, srcsel::assign_nPageStep, num(std::max<int64_t>(0, rt::lib::intOr(f, 5, 0))));
    loadPage(self, 1);
    return self;
}

Value qGoTop(Frame& f) {
    const int64_t n = rowCount(f.self());
    place(f.self(), n ? 1 : 0, n == 0, n == 0);
    return Value();
}
Value qGoBottom(Frame& f) {
    const int64_t n = rowCount(f.self());
    place(f.self(), n, n == 0, n == 0);
    return Value();
}
Value qGoTo(Frame& f) {
    const int64_t n = rowCount(f.self()), to = rt::lib::intOr(f, 1, 0);
    if (to >= 1 && to <= n) place(f.self(), to, false, false);
    return num(nget(f.self(), xsel::nRecNo));
}

// Skip(n = 1) -> records moved; past either end it stays on the first or last row and
// reports the beginning or the end.
Value qSkip(Frame& f) {
    const Value self = f.self();
    const int64_t n = rowCount(self), at = nget(self, xsel::nRecNo), by = rt::lib::intOr(f, 1, 1);
    if (n == 0) {
        place(self, 0, true, true);
        return num(0);
    }
    const int64_t to = std::clamp<int64_t>(at + by, 1, n);
    place(self, to, at + by < 1, at + by > n);
    return num(to - at);
}

Value qRecNo(Frame& f) { return num(nget(f.self(), xsel::nRecNo)); }
Value qLastRec(Frame& f) { return num(rowCount(f.self())); }
Value qRecCount(Frame& f) {
    Table* t = tableOf(f.self());
    return num(t ? t->total() : 0);
}
Value qBof(Frame& f) { return Value::logical(lget(f.self(), srcsel::lBof)); }
Value qEof(Frame& f) { return Value::logical(lget(f.self(), srcsel::lEof)); }

// The field numbered or named (0-based; -1 unknown).
int fieldAt(const Value& self, const Value& x) {
    Table* t = tableOf(self);
    if (!t) return -1;
    if (x.isNumber()) {
        const int64_t n = x.asInt64();
        return n >= 1 && static_cast<size_t>(n) <= t->fields().size() ? static_cast<int>(n - 1) : -1;
    }
    return x.isString() ? t->fieldIndex(x.str()) : -1;
}

Value qFCount(Frame& f) {
    Table* t = tableOf(f.self());
    return num(t ? static_cast<int64_t>(t->fields().size()) : 0);
}

template <int kWhat>
Value qFieldInfo(Frame& f) {
    const int i = fieldAt(f.self(), f.arg(1));
    if (i < 0) return kWhat == 0 || kWhat == 1 ? text("") : num(0);
    const sql::Field& fld = tableOf(f.self())->fields()[static_cast<size_t>(i)];
    if constexpr (kWhat == 0) return text(fld.name);
    if constexpr (kWhat == 1) return text(std::string(1, fld.type));
    if constexpr (kWhat == 2) return num(fld.len);
    return num(fld.dec);
}

Value qFieldPos(Frame& f) { return num(fieldAt(f.self(), f.arg(1)) + 1); }

Value qStructure(Frame& f) {
    Value out = Value::array();
    if (Table* t = tableOf(f.self()))
        for (const sql::Field& fld : t->fields())
            out.arr()->items.push_back(Value::array({text(fld.name), text(std::string(1, fld.type)), num(fld.len), num(fld.dec)}));
    return out;
}

Value fieldGet(const Value& self, const Value& x) {
    const int i = fieldAt(self, x);
    const int64_t at = nget(self, xsel::nRecNo);
    if (i < 0 || at < 1 || at > rowCount(self)) return Value();
    Table* t = tableOf(self);
    return sql::toValue(t->cell(static_cast<size_t>(at - 1), static_cast<size_t>(i)), t->fields()[static_cast<size_t>(i)]);
}

Value fieldPut(const Value& self, const Value& x, const Value& v) {
    const int i = fieldAt(self, x);
    const int64_t at = nget(self, xsel::nRecNo);
    if (i < 0 || at < 1 || at > rowCount(self)) return Value();
    tableOf(self)->setCell(static_cast<size_t>(at - 1), static_cast<size_t>(i), sql::toCell(v));
    return v;
}

Value qFieldGet(Frame& f) { return fieldGet(f.self(), f.arg(1)); }
Value qFieldPut(Frame& f) { return fieldPut(f.self(), f.arg(1), f.arg(2)); }

Value qSave(Frame& f) {
    const Value self = f.self();
    const int64_t at = nget(self, xsel::nRecNo);
    Table* t = tableOf(self);
    if (!t || at < 1 || at > rowCount(self)) return Value::logical(false);
    std::string error;
    const bool ok = t->save(static_cast<size_t>(at - 1), error);
    dset(self, srcsel::assign_cError, text(error));
    return Value::logical(ok);
}

// Seek(cField, cOp, xValue, nFrom = 1, nTo = LastRec())
Value qSeek(Frame& f) {
    const Value self = f.self();
    Table* t = tableOf(self);
    if (!t || !f.arg(1).isString() || !f.arg(2).isString()) return num(0);
    const int64_t from = std::max<int64_t>(1, rt::lib::intOr(f, 4, 1));
    const int64_t to = rt::lib::intOr(f, 5, rowCount(self));
    const auto found = t->find(f.arg(1).str(), rt::upperName(f.arg(2).str()), sql::toCell(f.arg(3)), static_cast<size_t>(from - 1));
    if (!found || static_cast<int64_t>(*found) + 1 > to) return num(0);
    place(self, static_cast<int64_t>(*found) + 1, false, false);
    return num(static_cast<int64_t>(*found) + 1);
}

Value qEnd(Frame& f) {
    closeTable(f.self());
    place(f.self(), 0, true, true);
    return Value();
}

Value qDestroy(Frame& f) {
    closeTable(f.self());
    return Value();
}

Value turnPage(const Value& self, int64_t by) {
    const int64_t page = nget(self, srcsel::nCurrentPage) + by;
    if (nget(self, srcsel::nPageStep) <= 0 || page < 1 || page > nget(self, srcsel::nMaxPages)) return Value::logical(false);
    return Value::logical(loadPage(self, page));
}
Value qNextPage(Frame& f) { return turnPage(f.self(), 1); }

// _cOrderBy(cText): the rows read again from the first page in that order.
Value qSetOrderBy(Frame& f) {
    const Value self = f.self();
    dset(self, srcsel::assign_cOrderBy, text(f.arg(1).isString() ? f.arg(1).str() : ""));
    if (tableOf(self)) loadPage(self, 1);
    return f.arg(1);
}
Value qPrevPage(Frame& f) {
    const Value self = f.self();
    const Value moved = turnPage(self, -1);
    if (moved.asLogical()) place(self, rowCount(self), false, false);
    return moved;
}

// A field's name reads it; "_" + the name writes it.
Value qOnError(Frame& f) {
    std::string msg(f.message);
    const bool assign = !msg.empty() && msg[0] == '_';
    if (assign) msg.erase(0, 1);
    if (fieldAt(f.self(), text(msg)) >= 0) return assign ? fieldPut(f.self(), text(msg), f.arg(1)) : fieldGet(f.self(), text(msg));
    return rt::raiseMessageNotFound(f.self(), f.message, rt::lib::allArgs(f));
}

void buildQueryClass(const char* name, bool paged) {
    rt::ClassBuilder b(name);
    for (const char* d : {"cFile", "cTable", "cWhere", "cOrderBy", "cError"}) b.data(d, "", text(""));
    for (const char* d : {"hTable", "nRecNo", "nPageStep", "nCurrentPage", "nMaxPages"}) b.data(d, "", num(0));
    b.data("lBof", "", Value::logical(true)).data("lEof", "", Value::logical(true)).data("Cargo");
    b.method("OrderBy", qSetOrderBy);
    b.method("New", qNew).method("GoTop", qGoTop).method("GoBottom", qGoBottom).method("GoTo", qGoTo);
    b.method("Skip", qSkip).method("RecNo", qRecNo).method("RecCount", qRecCount).method("LastRec", qLastRec);
    b.method("Bof", qBof).method("Eof", qEof).method("FCount", qFCount).method("FieldName", qFieldInfo<0>);
    b.method("FieldType", qFieldInfo<1>).method("FieldLen", qFieldInfo<2>).method("FieldDec", qFieldInfo<3>);
    b.method("FieldPos", qFieldPos).method("aStructure", qStructure).method("FieldGet", qFieldGet);
    b.method("FieldPut", qFieldPut).method("Save", qSave).method("Seek", qSeek).method("End", qEnd);
    if (paged) b.method("NextPage", qNextPage).method("PrevPage", qPrevPage);
    b.onError(qOnError);
    b.destructor(qDestroy);
    b.build();
}

}  // namespace

void registerQueryClasses() {
    buildQueryClass("TMySqlQuery", false);
    buildQueryClass("TDolphinQry", true);
}

}  // namespace data::xbrw
