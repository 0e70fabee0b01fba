// The browse over a recordset (SetAdo): navigation by the recordset's moves and absolute
// positions, a column per field typed by its data type code (SetColFromADO), updates on row
// leave by the lock type, and the seek through the recordset's Find with its quotes doubled.
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;

// The ADO lock type under which changes are held in a batch and sent by UpdateBatch instead of
// Update.
constexpr int64_t kBatchOptimistic = 4;

// The blocks capture the browse and come here for the recordset at each call. That is what lets
// SetAdo swap in a recordset of the same structure without rebuilding columns or blocks.
Value rsOf(const Value& brw) { return dget(brw, srcsel::oRs); }
int64_t recordCount(const Value& rs) { return srcsel::RecordCount(rs).asInt64(); }
Value fields(const Value& rs) { return srcsel::Fields(rs); }
int64_t fieldCount(const Value& rs) { return srcsel::Count(fields(rs)).asInt64(); }
// x is a field name or a position counted from 0.
Value fieldOf(const Value& rs, const Value& x) { return srcsel::Item(fields(rs), {x}); }

// Built with fillBlock, so a block already present stays; resetForSource has emptied them
// beforehand if the source kind changed.
void recordsetBlocks(const Value& brw) {
    fillBlock(brw, xsel::bGoTop, xsel::set_bGoTop, rt::nativeBlock([brw](Frame&) {
                  const Value rs = rsOf(brw);
                  // ADO raises an error for a move in an empty recordset, hence the count test
                  // here and in the blocks below.
                  return recordCount(rs) ? srcsel::MoveFirst(rs) : Value();
              }));
    fillBlock(brw, xsel::bGoBottom, xsel::set_bGoBottom, rt::nativeBlock([brw](Frame&) {
                  const Value rs = rsOf(brw);
                  return recordCount(rs) ? srcsel::MoveLast(rs) : Value();
              }));
    fillBlock(brw, xsel::bSkip, xsel::set_bSkip, rt::nativeBlock([brw](Frame& f) {
                  const Value rs = rsOf(brw);
                  if (!recordCount(rs)) return num(0);
                  const int64_t by = f.count() && f.arg(1).isNumber() ? f.arg(1).asInt64() : 1;
                  // The answer is the distance really covered. From record 9 of 10 by 5, Move
                  // lands past the end, MoveLast returns to 10 and the result is 1. The step back
                  // must come before the second reading, because AbsolutePosition at either end is
                  // a negative marker, not a record number.
                  const int64_t before = srcsel::AbsolutePosition(rs).asInt64();
                  srcsel::Move(rs, {num(by)});
                  if (srcsel::AtEof(rs).asLogical()) srcsel::MoveLast(rs);
                  if (srcsel::AtBof(rs).asLogical()) srcsel::MoveFirst(rs);
                  return num(srcsel::AbsolutePosition(rs).asInt64() - before);
              }));
    fillBlock(brw, xsel::bBof, xsel::set_bBof, rt::nativeBlock([brw](Frame&) { return srcsel::AtBof(rsOf(brw)); }));
    fillBlock(brw, xsel::bEof, xsel::set_bEof, rt::nativeBlock([brw](Frame&) { return srcsel::AtEof(rsOf(brw)); }));
    // The selectors live as long as the program: the block keeps their addresses.
    auto positionBlock = [brw](const rt::Selector& member, const rt::Selector& assign) {
        return rt::nativeBlock([brw, read = &member, write = &assign](Frame& f) {
            const Value rs = rsOf(brw);
            if (!recordCount(rs)) return num(0);
            // A given position is written first and then read back, so the caller gets the one the
            // recordset settled on. Nil only reads.
            if (f.count() && !f.arg(1).isNil()) (*write)(rs, {f.arg(1)});
            return (*read)(rs);
        });
    };
    fillBlock(brw, xsel::bBookMark, xsel::set_bBookMark, positionBlock(srcsel::Bookmark, srcsel::assign_Bookmark));
    fillBlock(brw, xsel::bKeyNo, xsel::set_bKeyNo, positionBlock(srcsel::AbsolutePosition, srcsel::assign_AbsolutePosition));
    fillBlock(brw, xsel::bKeyCount, xsel::set_bKeyCount,
              rt::nativeBlock([brw](Frame&) { return num(recordCount(rsOf(brw))); }));
}

// The column type of a data type code: {type, length, decimals}; type "" for a chapter, "?"
// for a code the browse does not show.
struct ColumnType {
    std::string type;
    int64_t len = 0, dec = 0;
};
// The length of a number comes from the field's precision, that of a text from its defined size.
ColumnType columnType(int64_t code, int64_t size, int64_t precision, int64_t scale) {
    switch (code) {
    case 2: case 3: case 16: case 17: case 18: case 19: case 20: case 21: return {"N", precision, 0};
    // Decimals shown are capped at 2: a scale of 4 gives 2, a scale of 1 stays 1.
    case 14: case 131: case 139: return {"N", precision, std::min<int64_t>(scale, 2)};
    case 4: case 5: case 6: return {"N", precision, 2};
    case 7: case 133: case 135: return {"D", 8, 0};
    case 11: return {"L", 1, 0};
    case 8: case 128: case 129: case 130: case 200: case 201: case 202: case 203: case 204: case 205:
        // Long or unsized text is treated as a memo with a display length of 40: size 100 is still
        // "C", 101 is "M".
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
    // The blocks below find the field by this name, not by its position or by the field object, so
    // they also work on a recordset swapped in later.
    const std::string name = srcsel::Name(fld).str();
    Value col = xsel::AddCol(brw);
    dset(col, xsel::set_cHeader, f.arg(3).isString() ? f.arg(3) : text(name));
    const ColumnType t = columnType(srcsel::Type(fld).asInt64(), srcsel::DefinedSize(fld).asInt64(),
                                    srcsel::Precision(fld).asInt64(), srcsel::NumericScale(fld).asInt64());
    // A type that cannot be shown still gets its column, with a fixed text. It returns before the
    // data type, edit type and sort order are set, as the chapter case below does too.
    if (t.type == "?") {
        dset(col, xsel::set_bEditValue, rt::nativeBlock([](Frame&) { return text("..."); }));
        return col;
    }
    if (t.type.empty()) {
        // The cell shows a fixed text, while bEditValue still hands out the field's real value,
        // the child recordset.
        dset(col, xsel::set_bStrData, rt::nativeBlock([](Frame&) { return text("<Child>"); }));
        dset(col, xsel::set_bEditValue,
             rt::nativeBlock([brw, name](Frame&) { return xsel::Value(fieldOf(rsOf(brw), text(name))); }));
        return col;
    }
    dset(col, xsel::set_cDataType, text(t.type));
    dset(col, xsel::set_nDataLen, num(t.len));
    dset(col, xsel::set_nDataDec, num(t.dec));
    if (t.type == "N") dset(col, xsel::set_cEditPicture, text(numberPicture(t.len, t.dec, numberFormat().thousands)));
    // A non-nil argument is stored in the current record's field, then the field is read again for
    // the answer. The pending change is sent by bOnRowLeave, where SetAdo has set it.
    dset(col, xsel::set_bEditValue, rt::nativeBlock([brw, name](Frame& b) {
             const Value field = fieldOf(rsOf(brw), text(name));
             if (b.count() && !b.arg(1).isNil()) srcsel::assign_Value(field, {b.arg(1)});
             return xsel::Value(field);
         }));
    dset(col, xsel::set_nEditType, num(1));
    if (rt::lib::boolOr(f, 2, false)) dset(col, xsel::set_cSortOrder, text(name));
    return col;
}

// The recordset seek: criteria by the sort field's type, searched from the first record; a
// soft retry on text for the next greater value; the last record and false when not found.
Value recordsetSeek(const Value& brw, const std::string& typed) {
    const Value rs = rsOf(brw);
    std::string field = srcsel::Sort(rs).str();
    // Keeps the first word of the sort text: "NAME DESC" seeks on NAME. Without a space find gives
    // npos and the whole text stays.
    field = field.substr(0, field.find(' '));
    // The current record's value decides the type of the criteria, so there must be a current
    // record as well as a sort field.
    if (field.empty() || srcsel::AtBof(rs).asLogical() || srcsel::AtEof(rs).asLogical()) return Value::logical(false);
    const Value current = xsel::Value(fieldOf(rs, text(field)));
    const bool wild = lget(brw, xsel::lSeekWild);
    const auto c = seekCriteria(current, typed, wild, rt::runtime().settings.exact, '*');
    // No criteria can be made, for example from a date that cannot be read. This comes before
    // MoveFirst, so the current record stays where it was.
    if (!c) return Value::logical(false);
    // Find searches onward from the current record, so each search has to start at the first one.
    // A miss leaves the recordset at its end, which is the test used below. Typing SMI on NAME,
    // neither wild nor exact, searches for NAME LIKE 'SMI*'.
    srcsel::MoveFirst(rs);
    srcsel::Find(rs, {text(findText(field, *c))});
    if (!srcsel::AtEof(rs).asLogical()) return Value::logical(true);
    // With no name starting SMI, the retry NAME > 'SMI' can stop at SNOW when the sort is
    // ascending. A wild seek has no such neighbour, since its text may stand anywhere in the
    // value.
    if (current.isString() && !wild && rt::runtime().settings.softSeek) {
        srcsel::MoveFirst(rs);
        srcsel::Find(rs, {text(findText(field, SeekCriteria{">", text(typed)}))});
        if (!srcsel::AtEof(rs).asLogical()) return Value::logical(true);
    }
    // Leaves the end position for a real record, so the browse has a current row to show.
    srcsel::MoveLast(rs);
    return Value::logical(false);
}

// SetAdo(oRs, lAddCols, lAutoOrder, aFields)
Value brwSetAdo(Frame& f) {
    const Value brw = f.self();
    const Value rs = f.arg(1).isObject() ? f.arg(1) : rsOf(brw);
    if (!rs.isObject()) return Value();
    const bool sameKind = nget(brw, xsel::nDataType) == kRecordset;
    // Shortcut for a requeried or replaced recordset of the same shape: only oRs changes, and the
    // columns keep their order and settings. No block is rebuilt and no layout is done.
    if (sameKind && lget(brw, xsel::lCreated) && sameRecordsetStructure(rsOf(brw), rs)) {
        dset(brw, srcsel::assign_oRs, rs);
        return brw;
    }
    // Must be worked out before resetForSource, which empties the columns. By default columns are
    // added when the browse has none or when a field list is given.
    const bool addCols = rt::lib::boolOr(f, 2, columns(brw).items.empty() || f.arg(4).isArray());
    resetForSource(brw, kRecordset, !addCols);
    // Has to precede the column calls: SetColFromADO takes the recordset from the browse, not from
    // an argument.
    dset(brw, srcsel::assign_oRs, rs);
    recordsetBlocks(brw);
    if (addCols) {
        const Value autoOrder = Value::logical(rt::lib::boolOr(f, 3, lget(brw, xsel::lAutoSort)));
        if (f.arg(4).isArray()) {
            for (const Value& x : f.arg(4).arr()->items) srcsel::SetColFromADO(brw, {x, autoOrder});
        } else {
            // Recordset fields count from 0, unlike the browse's rows.
            for (int64_t i = 0; i < fieldCount(rs); ++i) srcsel::SetColFromADO(brw, {num(i), autoOrder});
        }
    }
    const int64_t lock = srcsel::LockType(rs).asInt64();
    // Lock type 1 is read-only in ADO, so such a recordset gets no update on row leave.
    if (lock > 1)
        dset(brw, xsel::set_bOnRowLeave, rt::nativeBlock([brw, lock](Frame&) {
                 return (lock == kBatchOptimistic ? srcsel::UpdateBatch : srcsel::Update)(rsOf(brw));
             }));
    dset(brw, xsel::set_bSeek, rt::nativeBlock([brw](Frame& b) { return recordsetSeek(brw, b.arg(1).str()); }));
    relayout(brw);
    return brw;
}

}  // namespace

// Fields are compared pairwise in order, by name without regard to case and by type code; sizes
// are not compared. ID, NAME matches Id, Name but not NAME, ID.
bool sameRecordsetStructure(const Value& a, const Value& b) {
    // Also covers a browse that has no recordset yet, which then takes the full binding in SetAdo.
    if (!a.isObject() || !b.isObject()) return false;
    const int64_t n = fieldCount(a);
    if (n != fieldCount(b)) return false;
    for (int64_t i = 0; i < n; ++i) {
        const Value x = fieldOf(a, num(i)), y = fieldOf(b, num(i));
        if (rt::upperName(srcsel::Name(x).str()) != rt::upperName(srcsel::Name(y).str()) ||
            srcsel::Type(x).asInt64() != srcsel::Type(y).asInt64())
            return false;
    }
    return true;
}

void declareRecordsetSource(rt::ClassBuilder& b) {
    b.method("SetAdo", brwSetAdo).method("SetColFromADO", brwSetColFromADO);
}

}  // namespace data::xbrw
