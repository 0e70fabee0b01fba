// The browse over a recordset (SetAdo): navigation by the recordset's moves and absolute
// positions, a column per field typed by its data type code (SetColFromADO), updates on row
// leave by the lock type, and the seek through the recordset's Find with its quotes doubled.
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/runtime.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

namespace {

Value text(std::string_view s) { return Value::string(s); }
Value num(int64_t n) { return Value::integer(n); }

constexpr int64_t kRecordset = 4;
constexpr int64_t kBatchOptimistic = 4;

Value rsOf(const Value& brw) { return dget(brw, "oRS"); }
int64_t recordCount(const Value& rs) { return rt::send(rs, "RecordCount").asInt64(); }
Value fields(const Value& rs) { return rt::send(rs, "Fields"); }
int64_t fieldCount(const Value& rs) { return rt::send(fields(rs), "Count").asInt64(); }
Value fieldOf(const Value& rs, const Value& x) { return rt::send(fields(rs), "Item", {x}); }

void recordsetBlocks(const Value& brw) {
    fillBlock(brw, "bGoTop", rt::nativeBlock([brw](Frame&) {
                  const Value rs = rsOf(brw);
                  return recordCount(rs) ? rt::send(rs, "MoveFirst") : Value();
              }));
    fillBlock(brw, "bGoBottom", rt::nativeBlock([brw](Frame&) {
                  const Value rs = rsOf(brw);
                  return recordCount(rs) ? rt::send(rs, "MoveLast") : Value();
              }));
    fillBlock(brw, "bSkip", rt::nativeBlock([brw](Frame& f) {
                  const Value rs = rsOf(brw);
                  if (!recordCount(rs)) return num(0);
                  const int64_t by = f.count() && f.arg(1).isNumber() ? f.arg(1).asInt64() : 1;
                  const int64_t before = rt::send(rs, "AbsolutePosition").asInt64();
                  rt::send(rs, "Move", {num(by)});
                  if (rt::send(rs, "EOF").asLogical()) rt::send(rs, "MoveLast");
                  if (rt::send(rs, "BOF").asLogical()) rt::send(rs, "MoveFirst");
                  return num(rt::send(rs, "AbsolutePosition").asInt64() - before);
              }));
    fillBlock(brw, "bBof", rt::nativeBlock([brw](Frame&) { return rt::send(rsOf(brw), "BOF"); }));
    fillBlock(brw, "bEof", rt::nativeBlock([brw](Frame&) { return rt::send(rsOf(brw), "EOF"); }));
    auto positionBlock = [brw](std::string member) {
        return rt::nativeBlock([brw, member](Frame& f) {
            const Value rs = rsOf(brw);
            if (!recordCount(rs)) return num(0);
            if (f.count() && !f.arg(1).isNil()) rt::send(rs, "_" + member, {f.arg(1)});
            return rt::send(rs, member);
        });
    };
    fillBlock(brw, "bBookMark", positionBlock("Bookmark"));
    fillBlock(brw, "bKeyNo", positionBlock("AbsolutePosition"));
    fillBlock(brw, "bKeyCount", rt::nativeBlock([brw](Frame&) { return num(recordCount(rsOf(brw))); }));
}

// The column type of a data type code: {type, length, decimals}; type "" for a chapter, "?"
// for a code the browse does not show.
struct ColumnType {
    std::string type;
    int64_t len = 0, dec = 0;
};
ColumnType columnType(int64_t code, int64_t size, int64_t precision, int64_t scale) {
    switch (code) {
    case 2: case 3: case 16: case 17: case 18: case 19: case 20: case 21: return {"N", precision, 0};
    case 14: case 131: case 139: return {"N", precision, std::min<int64_t>(scale, 2)};
    case 4: case 5: case 6: return {"N", precision, 2};
    case 7: case 133: case 135: return {"D", 8, 0};
    case 11: return {"L", 1, 0};
    case 8: case 128: case 129: case 130: case 200: case 201: case 202: case 203: case 204: case 205:
        if (size == 0 || size > 100) return {"M", 40, 0};
        return {"C", size, 0};
    case 136: return {"", 0, 0};
    default: return {"?", 0, 0};
    }
}

// SetColFromADO(xField, lAutoOrder, cHeader)
Value brwSetColFromADO(Frame& f) {
    const Value brw = f.self(), rs = rsOf(brw);
    const Value fld = fieldOf(rs, f.arg(1));
    if (!fld.isObject()) return Value();
    const std::string name = rt::send(fld, "Name").str();
    Value col = rt::send(brw, "AddCol");
    dset(col, "cHeader", f.arg(3).isString() ? f.arg(3) : text(name));
    const ColumnType t = columnType(rt::send(fld, "Type").asInt64(), rt::send(fld, "DefinedSize").asInt64(),
                                    rt::send(fld, "Precision").asInt64(), rt::send(fld, "NumericScale").asInt64());
    if (t.type == "?") {
        dset(col, "bEditValue", rt::nativeBlock([](Frame&) { return text("..."); }));
        return col;
    }
    if (t.type.empty()) {
        dset(col, "bStrData", rt::nativeBlock([](Frame&) { return text("<Child>"); }));
        dset(col, "bEditValue", rt::nativeBlock([brw, name](Frame&) { return rt::send(fieldOf(rsOf(brw), text(name)), "Value"); }));
        return col;
    }
    dset(col, "cDataType", text(t.type));
    dset(col, "nDataLen", num(t.len));
    dset(col, "nDataDec", num(t.dec));
    if (t.type == "N") dset(col, "cEditPicture", text(numberPicture(t.len, t.dec, numberFormat().thousands)));
    dset(col, "bEditValue", rt::nativeBlock([brw, name](Frame& b) {
             const Value field = fieldOf(rsOf(brw), text(name));
             if (b.count() && !b.arg(1).isNil()) rt::send(field, "_Value", {b.arg(1)});
             return rt::send(field, "Value");
         }));
    dset(col, "nEditType", num(1));
    if (rt::lib::boolOr(f, 2, false)) dset(col, "cSortOrder", text(name));
    return col;
}

// The recordset seek: criteria by the sort field's type, searched from the first record; a
// soft retry on text for the next greater value; the last record and false when not found.
Value recordsetSeek(const Value& brw, const std::string& typed) {
    const Value rs = rsOf(brw);
    std::string field = rt::send(rs, "Sort").str();
    field = field.substr(0, field.find(' '));
    if (field.empty() || rt::send(rs, "BOF").asLogical() || rt::send(rs, "EOF").asLogical()) return Value::logical(false);
    const Value current = rt::send(fieldOf(rs, text(field)), "Value");
    const bool wild = lget(brw, "lSeekWild");
    const auto c = seekCriteria(current, typed, wild, rt::runtime().settings.exact, '*');
    if (!c) return Value::logical(false);
    rt::send(rs, "MoveFirst");
    rt::send(rs, "Find", {text(findText(field, *c))});
    if (!rt::send(rs, "EOF").asLogical()) return Value::logical(true);
    if (current.isString() && !wild && rt::runtime().settings.softSeek) {
        rt::send(rs, "MoveFirst");
        rt::send(rs, "Find", {text(findText(field, SeekCriteria{">", text(typed)}))});
        if (!rt::send(rs, "EOF").asLogical()) return Value::logical(true);
    }
    rt::send(rs, "MoveLast");
    return Value::logical(false);
}

// SetAdo(oRs, lAddCols, lAutoOrder, aFields)
Value brwSetAdo(Frame& f) {
    const Value brw = f.self();
    const Value rs = f.arg(1).isObject() ? f.arg(1) : rsOf(brw);
    if (!rs.isObject()) return Value();
    const bool sameKind = nget(brw, "nDataType") == kRecordset;
    if (sameKind && lget(brw, "lCreated") && sameRecordsetStructure(rsOf(brw), rs)) {
        dset(brw, "oRS", rs);
        return brw;
    }
    const bool addCols = rt::lib::boolOr(f, 2, columns(brw).items.empty() || f.arg(4).isArray());
    resetForSource(brw, kRecordset, !addCols);
    dset(brw, "oRS", rs);
    recordsetBlocks(brw);
    if (addCols) {
        const Value autoOrder = Value::logical(rt::lib::boolOr(f, 3, lget(brw, "lAutoSort")));
        if (f.arg(4).isArray()) {
            for (const Value& x : f.arg(4).arr()->items) rt::send(brw, "SetColFromADO", {x, autoOrder});
        } else {
            for (int64_t i = 0; i < fieldCount(rs); ++i) rt::send(brw, "SetColFromADO", {num(i), autoOrder});
        }
    }
    const int64_t lock = rt::send(rs, "LockType").asInt64();
    if (lock > 1)
        dset(brw, "bOnRowLeave", rt::nativeBlock([brw, lock](Frame&) {
                 return rt::send(rsOf(brw), lock == kBatchOptimistic ? "UpdateBatch" : "Update");
             }));
    dset(brw, "bSeek", rt::nativeBlock([brw](Frame& b) { return recordsetSeek(brw, b.arg(1).str()); }));
    relayout(brw);
    return brw;
}

}  // namespace

bool sameRecordsetStructure(const Value& a, const Value& b) {
    if (!a.isObject() || !b.isObject()) return false;
    const int64_t n = fieldCount(a);
    if (n != fieldCount(b)) return false;
    for (int64_t i = 0; i < n; ++i) {
        const Value x = fieldOf(a, num(i)), y = fieldOf(b, num(i));
        if (rt::upperName(rt::send(x, "Name").str()) != rt::upperName(rt::send(y, "Name").str()) ||
            rt::send(x, "Type").asInt64() != rt::send(y, "Type").asInt64())
            return false;
    }
    return true;
}

void declareRecordsetSource(rt::ClassBuilder& b) {
    b.method("SetAdo", brwSetAdo).method("SetColFromADO", brwSetColFromADO);
}

}  // namespace data::xbrw
