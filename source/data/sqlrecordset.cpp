// A recordset over one SQLite table (class TSqlRecordset), answering the members the browse's
// recordset source calls, with the recordset's names and its rules:
//
//   Open(cFile, cTable, cWhere = "", cSort = "")   reads the rows (cError says why not)
//   RecordCount, AbsolutePosition (1.., -2 before the first, -3 after the last; assignable),
//   Bookmark (the position; assignable), BOF, EOF, MoveFirst(), MoveLast(), MoveNext(),
//   MovePrevious(), Move(n)
//   Fields -> a collection: Count, Item(n from 0 | cName) -> a field: Name, Type (the data type
//   codes: 3 integer, 131 decimal, 7 date, 11 boolean, 200 text, 201 long text), DefinedSize,
//   Precision, NumericScale, Value (assignable: written by Update)
//   Sort (the order text; assigning it reads the rows again in that order)
//   Find(cCriteria, nSkip = 0, nDirection = 1): cCriteria is "FIELD op value" (op LIKE with
//   "*", =, >=, >; a text between quotes with its quotes doubled, a date between "#", a
//   number); the database compares, with the value bound. From the current record; at EOF when
//   nothing is found
//   LockType (3 optimistic, 4 batch), Update(), UpdateBatch(), Close()
#include <algorithm>
#include <memory>

#include "runtime/classes.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/values.h"
#include "runtime/lib/argcheck.h"
#include "runtime/ops.h"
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

// The codes AbsolutePosition answers for the two ends. nPos itself holds 0 before the first row
// and count + 1 after the last, so these codes leave through rsPosition and are not stored.
constexpr int64_t kBeforeFirst = -2, kAfterLast = -3;

// The table lives on the heap and the object holds its address as a handle; 0 means none is open,
// so callers test the result for null before using it.
Table* recordsetTable(const Value& rs) { return reinterpret_cast<Table*>(dget(rs, srcsel::hTable).asHandle()); }
int64_t count(const Value& rs) {
    Table* t = recordsetTable(rs);
    return t ? static_cast<int64_t>(t->rows()) : 0;
}
int64_t position(const Value& rs) { return nget(rs, xsel::nPos); }
// The moves, Find and load go through here, which keeps nPos between 0 and count + 1. With 10
// rows, 25 becomes 11 and -4 becomes 0. With no rows the result is 1 either way.
void moveTo(const Value& rs, int64_t pos) {
    const int64_t n = count(rs);
    dset(rs, xsel::set_nPos, num(pos < 1 ? (n ? 0 : n + 1) : std::min(pos, n + 1)));
}
// An empty or closed recordset is at both ends at once, so the field and update methods, which
// test both, stop before reaching for a row.
bool atBof(const Value& rs) { return count(rs) == 0 || position(rs) < 1; }
bool atEof(const Value& rs) { return count(rs) == 0 || position(rs) > count(rs); }

// Clearing the handle after the delete lets this run twice, since deleting null does nothing. That
// happens when the class destructor, which is rsClose, follows an explicit Close.
void closeRecordsetTable(const Value& rs) {
    delete recordsetTable(rs);
    dset(rs, srcsel::assign_hTable, num(0));
    dset(rs, xsel::set_nPos, num(0));
}

// Opens the new table first and drops the old one afterwards, whatever the outcome. A failed read
// thus leaves the recordset closed, with the reason in cError; a good one discards values set but
// not saved and goes to the first row.
bool load(const Value& rs) {
    std::string error;
    std::unique_ptr<Table> t =
        Table::open(dget(rs, srcsel::cFile).str(), dget(rs, srcsel::cTable).str(), dget(rs, srcsel::cWhere).str(),
                    dget(rs, srcsel::cSortText).str(), error);
    closeRecordsetTable(rs);
    dset(rs, srcsel::assign_cError, text(error));
    if (!t) return false;
    // release() hands ownership to the object; from here closeRecordsetTable is what deletes the
    // table.
    dset(rs, srcsel::assign_hTable, Value::handle(reinterpret_cast<uint64_t>(t.release())));
    moveTo(rs, 1);
    return true;
}

// Open(cFile, cTable, cWhere, cSort)
Value rsOpen(Frame& f) {
    const Value rs = f.self();
    dset(rs, srcsel::assign_cFile, text(rt::lib::textOr(f, 1)));
    dset(rs, srcsel::assign_cTable, text(rt::lib::textOr(f, 2)));
    dset(rs, srcsel::assign_cWhere, text(rt::lib::textOr(f, 3)));
    dset(rs, srcsel::assign_cSortText, text(rt::lib::textOr(f, 4)));
    return Value::logical(load(rs));
}

Value rsRecordCount(Frame& f) { return num(count(f.self())); }
Value rsPosition(Frame& f) {
    const Value rs = f.self();
    // No rows answers -3 even though atBof is true as well, so the empty case is told apart before
    // the code is chosen.
    if (count(rs) == 0 || atBof(rs)) return num(count(rs) ? kBeforeFirst : kAfterLast);
    return num(atEof(rs) ? kAfterLast : position(rs));
}
Value rsSetPosition(Frame& f) {
    const int64_t to = f.arg(1).asInt64();
    // A position outside 1..count is ignored, the codes -2 and -3 included, so assigning back a
    // Bookmark taken at either end does not move.
    if (to >= 1 && to <= count(f.self())) moveTo(f.self(), to);
    return f.arg(1);
}
Value rsBof(Frame& f) { return Value::logical(atBof(f.self())); }
Value rsEof(Frame& f) { return Value::logical(atEof(f.self())); }
Value rsMoveFirst(Frame& f) {
    moveTo(f.self(), 1);
    return Value();
}
Value rsMoveLast(Frame& f) {
    moveTo(f.self(), std::max<int64_t>(1, count(f.self())));
    return Value();
}
Value rsMove(Frame& f) {
    moveTo(f.self(), position(f.self()) + rt::lib::intOr(f, 1, 0));
    return Value();
}
Value rsMoveNext(Frame& f) {
    moveTo(f.self(), position(f.self()) + 1);
    return Value();
}
Value rsMovePrevious(Frame& f) {
    moveTo(f.self(), position(f.self()) - 1);
    return Value();
}

// The data type code of a field.
int64_t typeCode(const sql::Field& fld) {
    switch (fld.type) {
    case 'N': return fld.dec ? 131 : 3;
    case 'D': return 7;
    case 'L': return 11;
    case 'M': return 201;
    default: return 200;
    }
}

// A field object keeps the recordset and a column index instead of a pointer into the table,
// because assigning Sort or opening again deletes the Table. fieldInfo looks the column up afresh
// on each access.
Value fieldObject(const Value& rs, int index) {
    Value fld = rt::newObject(rt::runtime().classes.find("TSqlField"));
    dset(fld, srcsel::assign_oRs, rs);
    dset(fld, srcsel::assign_nIndex, num(index));
    return fld;
}

const sql::Field* fieldInfo(const Value& fld) {
    Table* t = recordsetTable(dget(fld, srcsel::oRs));
    const int64_t i = nget(fld, srcsel::nIndex);
    return t && i >= 0 && static_cast<size_t>(i) < t->fields().size() ? &t->fields()[static_cast<size_t>(i)] : nullptr;
}

Value rsFields(Frame& f) {
    Value coll = rt::newObject(rt::runtime().classes.find("TSqlFields"));
    dset(coll, srcsel::assign_oRs, f.self());
    return coll;
}

Value fieldsCount(Frame& f) {
    Table* t = recordsetTable(dget(f.self(), srcsel::oRs));
    return num(t ? static_cast<int64_t>(t->fields().size()) : 0);
}

// Item(nIndex from 0 | cName)
Value fieldsItem(Frame& f) {
    const Value rs = dget(f.self(), srcsel::oRs);
    Table* t = recordsetTable(rs);
    if (!t) return Value();
    int index = -1;
    // fieldIndex matches a name in any case and gives -1 when it is unknown. An argument that is
    // neither number nor text also leaves -1, and the range test below turns both into an empty
    // result.
    if (f.arg(1).isNumber()) index = static_cast<int>(f.arg(1).asInt64());
    else if (f.arg(1).isString()) index = t->fieldIndex(f.arg(1).str());
    if (index < 0 || static_cast<size_t>(index) >= t->fields().size()) return Value();
    return fieldObject(rs, index);
}

Value fieldName(Frame& f) {
    const sql::Field* i = fieldInfo(f.self());
    return text(i ? i->name : "");
}
Value fieldType(Frame& f) {
    const sql::Field* i = fieldInfo(f.self());
    return num(i ? typeCode(*i) : 0);
}
Value fieldSize(Frame& f) {
    const sql::Field* i = fieldInfo(f.self());
    // Long text answers 0, since the len of 10 that fieldOf gives an 'M' field does not limit the
    // text. Precision is registered on this same function.
    return num(!i || i->type == 'M' ? 0 : i->len);
}
Value fieldScale(Frame& f) {
    const sql::Field* i = fieldInfo(f.self());
    return num(i ? i->dec : 0);
}
Value fieldValue(Frame& f) {
    const Value rs = dget(f.self(), srcsel::oRs);
    if (atBof(rs) || atEof(rs) || !fieldInfo(f.self())) return Value();
    return sql::toValue(recordsetTable(rs)->cell(static_cast<size_t>(position(rs) - 1),
                                          static_cast<size_t>(nget(f.self(), srcsel::nIndex))),
                        *fieldInfo(f.self()));
}
Value fieldSetValue(Frame& f) {
    const Value rs = dget(f.self(), srcsel::oRs);
    if (atBof(rs) || atEof(rs) || !fieldInfo(f.self())) return Value();
    // Only the row in memory changes; Update or UpdateBatch writes it to the file. Positions count
    // from 1 and table rows from 0, hence the - 1.
    recordsetTable(rs)->setCell(static_cast<size_t>(position(rs) - 1), static_cast<size_t>(nget(f.self(), srcsel::nIndex)),
                          sql::toCell(f.arg(1)));
    return f.arg(1);
}

Value rsSetSort(Frame& f) {
    const Value rs = f.self();
    dset(rs, srcsel::assign_cSortText, text(f.arg(1).isString() ? f.arg(1).str() : ""));
    // With no table open only the text is kept. Otherwise the rows are read again, which moves to
    // the first row and drops unsaved values.
    if (recordsetTable(rs)) load(rs);
    return f.arg(1);
}
Value rsSort(Frame& f) { return dget(f.self(), srcsel::cSortText); }

// "FIELD op value" read back: the value's quotes undoubled, a date between "#", a number.
struct Criteria {
    std::string field, op;
    Value value;
};
// Splits at the first two spaces, so the value keeps its own: NAME LIKE 'Ana M*' gives NAME, LIKE
// and the pattern Ana M*. Without two spaces there is no criterion.
std::optional<Criteria> parseCriteria(const std::string& s) {
    Criteria c;
    size_t i = s.find(' ');
    if (i == std::string::npos) return std::nullopt;
    c.field = s.substr(0, i);
    const size_t j = s.find(' ', i + 1);
    if (j == std::string::npos) return std::nullopt;
    c.op = rt::upperName(s.substr(i + 1, j - i - 1));
    std::string v = s.substr(j + 1);
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
        std::string out;
        // Copies what lies between the outer quotes, one quote for each doubled pair: 'O''B' gives
        // O'B. The bound k + 2 < size keeps the closing quote from being taken as the second of a
        // pair.
        for (size_t k = 1; k + 1 < v.size(); ++k) {
            out += v[k];
            if (v[k] == '\'' && k + 2 < v.size() && v[k + 1] == '\'') ++k;
        }
        c.value = text(out);
    } else if (v.size() >= 2 && v.front() == '#' && v.back() == '#') {
        int y = 0, m = 0, d = 0;
        if (std::sscanf(v.c_str() + 1, "%d-%d-%d", &y, &m, &d) != 3) return std::nullopt;
        c.value = Value::date(rt::julianFromYMD(y, m, d));
    } else {
        c.value = rt::lib::numberFromText(v);
    }
    return c;
}

// Find(cCriteria, nSkip = 0, nDirection = 1)
Value rsFind(Frame& f) {
    const Value rs = f.self();
    Table* t = recordsetTable(rs);
    const auto c = f.arg(1).isString() ? parseCriteria(f.arg(1).str()) : std::nullopt;
    // Criteria that cannot be read leave the position where it was, unlike a search that finds
    // nothing, which goes to EOF.
    if (!t || !c) return Value();
    // The search includes the current record unless nSkip moves past it. At position 3 with nSkip
    // 1, from is 4, passed as row 3 counting from 0; a hit at row 6 becomes position 7.
    const int64_t from = std::max<int64_t>(1, position(rs) + rt::lib::intOr(f, 2, 0));
    const auto found = t->find(c->field, c->op, sql::toCell(c->value), static_cast<size_t>(from - 1));
    moveTo(rs, found ? static_cast<int64_t>(*found) + 1 : count(rs) + 1);
    return Value();
}

Value rsUpdate(Frame& f) {
    const Value rs = f.self();
    Table* t = recordsetTable(rs);
    if (!t || atBof(rs) || atEof(rs)) return Value::logical(false);
    std::string error;
    const bool ok = t->save(static_cast<size_t>(position(rs) - 1), error);
    dset(rs, srcsel::assign_cError, text(error));
    return Value::logical(ok);
}

Value rsUpdateBatch(Frame& f) {
    const Value rs = f.self();
    Table* t = recordsetTable(rs);
    bool ok = true;
    std::string error;
    for (size_t r = 0; t && r < t->rows(); ++r)
        if (t->changed(r)) ok = t->save(r, error) && ok;
    dset(rs, srcsel::assign_cError, text(error));
    return Value::logical(ok);
}

Value rsClose(Frame& f) {
    closeRecordsetTable(f.self());
    return Value();
}

}  // namespace

void registerRecordsetClasses() {
    rt::ClassBuilder rs("TSqlRecordset");
    for (const char* d : {"cFile", "cTable", "cWhere", "cSortText", "cError"}) rs.data(d, "", text(""));
    rs.data("hTable", "", num(0)).data("nPos", "", num(0)).data("LockType", "", num(3)).data("Cargo");
    rs.method("Open", rsOpen).method("RecordCount", rsRecordCount).method("AbsolutePosition", rsPosition);
    rs.method("_AbsolutePosition", rsSetPosition).method("Bookmark", rsPosition).method("_Bookmark", rsSetPosition);
    rs.method("BOF", rsBof).method("EOF", rsEof).method("MoveFirst", rsMoveFirst).method("MoveLast", rsMoveLast);
    rs.method("Move", rsMove).method("MoveNext", rsMoveNext).method("MovePrevious", rsMovePrevious);
    rs.method("Fields", rsFields).method("Sort", rsSort).method("_Sort", rsSetSort).method("Find", rsFind);
    rs.method("Update", rsUpdate).method("UpdateBatch", rsUpdateBatch).method("Close", rsClose);
    rs.destructor(rsClose);
    rs.build();

    rt::ClassBuilder coll("TSqlFields");
    coll.data("oRs").method("Count", fieldsCount).method("Item", fieldsItem);
    coll.build();

    rt::ClassBuilder fld("TSqlField");
    fld.data("oRs").data("nIndex", "", num(0));
    fld.method("Name", fieldName).method("Type", fieldType).method("DefinedSize", fieldSize);
    fld.method("Precision", fieldSize).method("NumericScale", fieldScale).method("Value", fieldValue);
    fld.method("_Value", fieldSetValue);
    fld.build();
}

}  // namespace data::xbrw
