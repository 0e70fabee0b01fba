// The browse over a table object that does not bind itself, or walked by a list of its rows:
// navigation through the object's own moves, a column per field name (ADDODBFCOL) read and
// written by sending the name to the object, saves on row leave and seeks when it has them.
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/tables/workarea.h"
#include "runtime/runtime.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;

constexpr int64_t kEsc = 27;

// The record number a row of the list stands for: the element, or a row's first element.
Value recordOf(const Value& rowItem) {
    if (rowItem.isArray()) return rowItem.arr()->items.empty() ? Value() : rowItem.arr()->items[0];
    return rowItem;
}

void objectBlocks(const Value& brw, const Value& dbf) {
    dset(brw, xsel::set_bGoTop, sendBlock(dbf, xsel::GoTop));
    dset(brw, xsel::set_bGoBottom, sendBlock(dbf, xsel::GoBottom));
    dset(brw, xsel::set_bSkip, rt::nativeBlock([dbf](Frame& f) {
             return xsel::Skipper(dbf, {f.count() && f.arg(1).isNumber() ? f.arg(1) : num(1)});
         }));
    dset(brw, xsel::set_bBof, sendBlock(dbf, xsel::Bof));
    dset(brw, xsel::set_bEof, sendBlock(dbf, xsel::Eof));
    const bool ownBookmark = xsel::BookMark.answeredBy(dbf);
    Value bookmark = rt::nativeBlock([dbf, ownBookmark](Frame& f) {
        const bool to = f.count() && !f.arg(1).isNil();
        if (ownBookmark) return to ? xsel::BookMark(dbf, {f.arg(1)}) : xsel::BookMark(dbf);
        if (to) xsel::GoTo(dbf, {f.arg(1)});
        return xsel::RecNo(dbf);
    });
    dset(brw, xsel::set_bBookMark, bookmark);
    if (xsel::KeyNo.answeredBy(dbf) && xsel::KeyCount.answeredBy(dbf) && xsel::KeyGoTo.answeredBy(dbf)) {
        dset(brw, xsel::set_bKeyNo, rt::nativeBlock([dbf](Frame& f) {
                 if (f.count() && f.arg(1).isNumber()) xsel::KeyGoTo(dbf, {f.arg(1)});
                 return xsel::KeyNo(dbf);
             }));
        dset(brw, xsel::set_bKeyCount, sendBlock(dbf, xsel::KeyCount));
    } else {
        dset(brw, xsel::set_bKeyNo, bookmark);
        dset(brw, xsel::set_bKeyCount, sendBlock(dbf, xsel::RecCount));
    }
}

// The field names of the object: its structure data, else its open work area, else its
// recordset's fields.
std::vector<Value> fieldNames(const Value& dbf) {
    std::vector<Value> names;
    Value st;
    if (srcsel::aStruct.answeredBy(dbf)) st = srcsel::aStruct(dbf);
    if (!st.isArray() && xsel::cAlias.answeredBy(dbf)) {
        const Value alias = xsel::cAlias(dbf);
        const int area = alias.isString() ? rt::tables::areas().aliasArea(alias.str()) : 0;
        if (area > 0) st = rt::tables::inArea(area, [] { return db::structure(); });
    }
    if (st.isArray()) {
        for (const Value& r : st.arr()->items)
            if (r.isArray() && !r.arr()->items.empty()) names.push_back(r.arr()->items[0]);
        return names;
    }
    if (srcsel::oRs.answeredBy(dbf)) {
        const Value rs = srcsel::oRs(dbf);
        const Value fields = rs.isObject() ? srcsel::Fields(rs) : Value();
        for (int64_t i = 0; fields.isObject() && i < srcsel::Count(fields).asInt64(); ++i)
            names.push_back(srcsel::Name(srcsel::Item(fields, {num(i)})));
    }
    return names;
}

// The structure row of NAME, when the object has a structure.
Value structureRow(const Value& dbf, const std::string& name) {
    if (!srcsel::aStruct.answeredBy(dbf)) return Value();
    const Value st = srcsel::aStruct(dbf);
    for (size_t i = 0; st.isArray() && i < st.arr()->size(); ++i) {
        const Value& r = st.arr()->items[i];
        if (r.isArray() && r.arr()->size() >= 4 && rt::upperName(r.arr()->items[0].str()) == rt::upperName(name)) return r;
    }
    return Value();
}

// ADDODBFCOL(oBrw, cName, lAutoOrder): a column reading and writing the object's data NAME.
Value addObjectColumn(const Value& brw, const Value& dbf, const std::string& name, bool autoOrder) {
    Value col = xsel::AddCol(brw);
    dset(col, xsel::set_cHeader, text(name));
    dset(col, xsel::set_bEditValue, rt::nativeBlock([dbf, name](Frame& b) {
             if (b.count() && !b.arg(1).isNil()) return rt::send(dbf, "_" + name, {b.arg(1)});
             return rt::send(dbf, name);
         }));
    dset(col, xsel::set_bOnPostEdit, rt::nativeBlock([](Frame& e) {
             if (e.arg(3).asInt64() != kEsc) xsel::Value(e.arg(1), {e.arg(2)});
             return Value();
         }));
    const Value r = structureRow(dbf, name);
    if (r.isArray()) {
        dset(col, xsel::set_cDataType, r.arr()->items[1]);
        dset(col, xsel::set_nDataLen, r.arr()->items[2]);
        dset(col, xsel::set_nDataDec, r.arr()->items[3]);
    }
    if (autoOrder) dset(col, xsel::set_cSortOrder, text(name));
    return col;
}

Value fnAddObjectColumn(Frame& f) {
    const Value brw = f.arg(1);
    if (!brw.isObject() || !f.arg(2).isString()) return Value();
    return addObjectColumn(brw, dget(brw, xsel::oDbf), f.arg(2).str(), rt::lib::boolOr(f, 3, false));
}

}  // namespace

// SetoDbf(oDbf, aFields, lAutoOrder = .F., lAddCols = .F., aRows) for an object that does not
// bind itself, or with a list of rows.
Value setoDbfOther(const Value& brw, const Value& dbf, const Value& fields, bool autoOrder, bool addCols, const Value& rows) {
    dset(brw, xsel::set_oDbf, dbf);
    if (rows.isArray()) {
        xsel::SetArray(brw, {rows, Value::logical(false), Value(), Value::logical(false)});
        dset(brw, xsel::set_nDataType, num(kTableObject + kArray));
        dset(brw, xsel::set_bOnSkip, rt::nativeBlock([brw, dbf](Frame&) {
                 const Value d = dget(brw, xsel::aArrayData);
                 const int64_t at = nget(brw, xsel::nArrayAt);
                 if (at >= 1 && static_cast<size_t>(at) <= d.arr()->size())
                     xsel::GoTo(dbf, {recordOf(d.arr()->items[static_cast<size_t>(at - 1)])});
                 return Value();
             }));
        autoOrder = false;
    } else {
        objectBlocks(brw, dbf);
        dset(brw, xsel::set_nDataType, num(kTableObject));
    }
    if (xsel::Save.answeredBy(dbf)) dset(brw, xsel::set_bOnRowLeave, sendBlock(dbf, xsel::Save));
    if (xsel::Seek.answeredBy(dbf))
        dset(brw, xsel::set_bSeek, rt::nativeBlock([brw, dbf](Frame& b) {
                 return xsel::Seek(dbf, {b.arg(1), Value(), Value::logical(lget(brw, xsel::lSeekWild))});
             }));
    if (addCols || fields.isArray()) {
        const std::vector<Value> names = fields.isArray() ? fields.arr()->items : fieldNames(dbf);
        for (const Value& n : names)
            if (n.isString()) addObjectColumn(brw, dbf, n.str(), autoOrder);
    }
    relayout(brw);
    return brw;
}

void registerTableObjectFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"ADDODBFCOL", fnAddObjectColumn}};
    rt::defineLibrary(kFunctions);
}

}  // namespace data::xbrw
