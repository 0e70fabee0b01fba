// The browse over a table object that does not bind itself, or walked by a list of its rows:
// navigation through the object's own moves, a column per field name (ADDODBFCOL) read and
// written by sending the name to the object, saves on row leave and seeks when it has them.
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/tables/workarea.h"
#include "runtime/runtime.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

namespace {

Value text(std::string_view s) { return Value::string(s); }
Value num(int64_t n) { return Value::integer(n); }

constexpr int64_t kTableObject = 16, kArray = 2;
constexpr int64_t kEsc = 27;

Value sendBlock(const Value& obj, std::string msg, std::vector<Value> fixed = {}) {
    return rt::nativeBlock([obj, msg, fixed](Frame& b) {
        std::vector<Value> args = fixed;
        if (fixed.empty()) args.assign(b.slots, b.slots + b.count());
        return rt::send(obj, msg, std::span<const Value>(args));
    });
}

// The record number a row of the list stands for: the element, or a row's first element.
Value recordOf(const Value& rowItem) {
    if (rowItem.isArray()) return rowItem.arr()->items.empty() ? Value() : rowItem.arr()->items[0];
    return rowItem;
}

void objectBlocks(const Value& brw, const Value& dbf) {
    dset(brw, "bGoTop", sendBlock(dbf, "GoTop"));
    dset(brw, "bGoBottom", sendBlock(dbf, "GoBottom"));
    dset(brw, "bSkip", rt::nativeBlock([dbf](Frame& f) {
             return rt::send(dbf, "Skipper", {f.count() && f.arg(1).isNumber() ? f.arg(1) : num(1)});
         }));
    dset(brw, "bBof", sendBlock(dbf, "Bof"));
    dset(brw, "bEof", sendBlock(dbf, "Eof"));
    const bool ownBookmark = rt::answers(dbf, "BookMark");
    Value bookmark = rt::nativeBlock([dbf, ownBookmark](Frame& f) {
        const bool to = f.count() && !f.arg(1).isNil();
        if (ownBookmark) return to ? rt::send(dbf, "BookMark", {f.arg(1)}) : rt::send(dbf, "BookMark");
        if (to) rt::send(dbf, "GoTo", {f.arg(1)});
        return rt::send(dbf, "RecNo");
    });
    dset(brw, "bBookMark", bookmark);
    if (rt::answers(dbf, "KeyNo") && rt::answers(dbf, "KeyCount") && rt::answers(dbf, "KeyGoTo")) {
        dset(brw, "bKeyNo", rt::nativeBlock([dbf](Frame& f) {
                 if (f.count() && f.arg(1).isNumber()) rt::send(dbf, "KeyGoTo", {f.arg(1)});
                 return rt::send(dbf, "KeyNo");
             }));
        dset(brw, "bKeyCount", sendBlock(dbf, "KeyCount"));
    } else {
        dset(brw, "bKeyNo", bookmark);
        dset(brw, "bKeyCount", sendBlock(dbf, "RecCount"));
    }
}

// The field names of the object: its structure data, else its open work area, else its
// recordset's fields.
std::vector<Value> fieldNames(const Value& dbf) {
    std::vector<Value> names;
    Value st;
    if (rt::answers(dbf, "aStruct")) st = rt::send(dbf, "aStruct");
    if (!st.isArray() && rt::answers(dbf, "cAlias")) {
        const Value alias = rt::send(dbf, "cAlias");
        const int area = alias.isString() ? rt::tables::areas().aliasArea(alias.str()) : 0;
        if (area > 0) st = rt::tables::inArea(area, [] { return rt::runtime().call("DBSTRUCT"); });
    }
    if (st.isArray()) {
        for (const Value& r : st.arr()->items)
            if (r.isArray() && !r.arr()->items.empty()) names.push_back(r.arr()->items[0]);
        return names;
    }
    if (rt::answers(dbf, "oRs")) {
        const Value rs = rt::send(dbf, "oRs");
        const Value fields = rs.isObject() ? rt::send(rs, "Fields") : Value();
        for (int64_t i = 0; fields.isObject() && i < rt::send(fields, "Count").asInt64(); ++i)
            names.push_back(rt::send(rt::send(fields, "Item", {num(i)}), "Name"));
    }
    return names;
}

// The structure row of NAME, when the object has a structure.
Value structureRow(const Value& dbf, const std::string& name) {
    if (!rt::answers(dbf, "aStruct")) return Value();
    const Value st = rt::send(dbf, "aStruct");
    for (size_t i = 0; st.isArray() && i < st.arr()->size(); ++i) {
        const Value& r = st.arr()->items[i];
        if (r.isArray() && r.arr()->size() >= 4 && rt::upperName(r.arr()->items[0].str()) == rt::upperName(name)) return r;
    }
    return Value();
}

// ADDODBFCOL(oBrw, cName, lAutoOrder): a column reading and writing the object's data NAME.
Value addObjectColumn(const Value& brw, const Value& dbf, const std::string& name, bool autoOrder) {
    Value col = rt::send(brw, "AddCol");
    dset(col, "cHeader", text(name));
    dset(col, "bEditValue", rt::nativeBlock([dbf, name](Frame& b) {
             if (b.count() && !b.arg(1).isNil()) return rt::send(dbf, "_" + name, {b.arg(1)});
             return rt::send(dbf, name);
         }));
    dset(col, "bOnPostEdit", rt::nativeBlock([](Frame& e) {
             if (e.arg(3).asInt64() != kEsc) rt::send(e.arg(1), "Value", {e.arg(2)});
             return Value();
         }));
    const Value r = structureRow(dbf, name);
    if (r.isArray()) {
        dset(col, "cDataType", r.arr()->items[1]);
        dset(col, "nDataLen", r.arr()->items[2]);
        dset(col, "nDataDec", r.arr()->items[3]);
    }
    if (autoOrder) dset(col, "cSortOrder", text(name));
    return col;
}

Value fnAddObjectColumn(Frame& f) {
    const Value brw = f.arg(1);
    if (!brw.isObject() || !f.arg(2).isString()) return Value();
    return addObjectColumn(brw, dget(brw, "oDbf"), f.arg(2).str(), rt::lib::boolOr(f, 3, false));
}

}  // namespace

// SetoDbf(oDbf, aFields, lAutoOrder = .F., lAddCols = .F., aRows) for an object that does not
// bind itself, or with a list of rows.
Value setoDbfOther(const Value& brw, const Value& dbf, const Value& fields, bool autoOrder, bool addCols, const Value& rows) {
    dset(brw, "oDbf", dbf);
    if (rows.isArray()) {
        rt::send(brw, "SetArray", {rows, Value::logical(false), Value(), Value::logical(false)});
        dset(brw, "nDataType", num(kTableObject + kArray));
        dset(brw, "bOnSkip", rt::nativeBlock([brw, dbf](Frame&) {
                 const Value d = dget(brw, "aArrayData");
                 const int64_t at = nget(brw, "nArrayAt");
                 if (at >= 1 && static_cast<size_t>(at) <= d.arr()->size())
                     rt::send(dbf, "GoTo", {recordOf(d.arr()->items[static_cast<size_t>(at - 1)])});
                 return Value();
             }));
        autoOrder = false;
    } else {
        objectBlocks(brw, dbf);
        dset(brw, "nDataType", num(kTableObject));
    }
    if (rt::answers(dbf, "Save")) dset(brw, "bOnRowLeave", sendBlock(dbf, "Save"));
    if (rt::answers(dbf, "Seek"))
        dset(brw, "bSeek", rt::nativeBlock([brw, dbf](Frame& b) {
                 return rt::send(dbf, "Seek", {b.arg(1), Value(), Value::logical(lget(brw, "lSeekWild"))});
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
