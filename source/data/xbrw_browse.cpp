// The extended browse's data, its data sources (arrays and hashes, work areas, table objects),
// row navigation through its blocks, column arrangement and display positions, multiple
// selection, totals, the current row, and columns reached by header or by data name + "s".
#include <algorithm>
#include <cmath>

#include "runtime/deepclone.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/values.h"
#include "runtime/lib/argcheck.h"
#include "runtime/ops.h"
#include "runtime/tables/workarea.h"
#include "source/data/browserules.h"
#include "source/data/datatools.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"
#include "runtime/lib/valuetext.h"
#include "runtime/library.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace data::xbrw {

namespace {

namespace tb = rt::tables;

using rt::lib::text;
using rt::lib::num;
Value yes(bool b) { return Value::logical(b); }

// SetRDD compares the record count with this once, when it binds the table. Above it, key
// positions are fractions scaled by nLen; a table of exactly 200 records still gets ordinal key
// numbers.
constexpr int64_t kRelativeKeysAbove = 200;
constexpr int64_t kEsc = 27;

// The table holds functions, not values, so each initial value is built only when declareBrowse
// walks the list.
struct DataDefault {
    const char* name;
    Value (*init)();
};
Value nil() { return Value(); }
Value zero() { return num(0); }
Value one() { return num(1); }
Value two() { return num(2); }
Value six() { return num(6); }
Value on() { return yes(true); }
Value off() { return yes(false); }
Value empty() { return text(""); }
Value emptyArray() { return Value::array(); }

// Positions counted from 1 start at 1 (nColSel, nRowSel, nColOffset), while nArrayAt starts at 0,
// which stands for no current element until a source is bound. With nMarqueeStyle at 2, Select
// does nothing until the style is set to 6.
constexpr DataDefault kBrowseData[] = {
    {"oDbf", nil}, {"cAlias", empty}, {"aArrayData", nil}, {"nArrayAt", zero}, {"oRS", nil}, {"oMysql", nil},
    {"oTree", nil}, {"oTreeItem", nil}, {"nDataType", zero}, {"bGoTop", nil}, {"bGoBottom", nil}, {"bSkip", nil},
    {"bBof", nil}, {"bEof", nil}, {"bKeyNo", nil}, {"bKeyCount", nil}, {"bBookMark", nil}, {"bSeek", nil},
    {"bPastEof", nil}, {"bOnSkip", nil}, {"bOnRowLeave", nil}, {"bLock", nil}, {"bUnLock", nil}, {"aCols", emptyArray},
    {"aDisplay", emptyArray}, {"bColClass", nil}, {"nFreeze", zero}, {"nColOffset", one}, {"nColSel", one},
    {"nRowSel", one}, {"nDataRows", zero}, {"nLen", zero}, {"nLastEditCol", zero}, {"nStretchCol", nil},
    {"aStretchInfo", nil}, {"bOnSwapCol", nil}, {"nHeaderLines", one}, {"nFooterLines", one}, {"nDataLines", one},
    {"nHeaderHeight", nil}, {"nFooterHeight", nil}, {"nRowHeight", nil}, {"lHeader", on}, {"lFooter", off},
    {"lRecordSelector", on}, {"nMarqueeStyle", two}, {"nMoveType", six}, {"lAllowColSwapping", on},
    {"lAllowColHiding", on}, {"lAllowRowSizing", on}, {"lFastEdit", off}, {"lFormulaEdit", off}, {"lSeekWild", off},
    {"lColChangeNotify", off}, {"lAutoSort", off}, {"lAllowCopy", on}, {"lCanPaste", off}, {"lAutoAppend", on},
    {"lAllowColReGroup", off}, {"lEditMode", off}, {"lEdited", off}, {"cSeek", empty}, {"aSelected", emptyArray},
    {"nSaveMarq", nil}, {"nVScrollPos", zero}, {"lCreated", off}, {"lMergeVert", off}, {"lOemAnsi", off},
    {"nRowDividerStyle", zero}, {"nColDividerStyle", zero}, {"aRddStruct", nil}, {"lExcelCellWise", off},
};

// --- data sources --------------------------------------------------------------------------

int64_t arrayLen(const Value& brw) {
    // Read anew on each call, so the blocks below follow rows added or removed after SetArray.
    // Data that is neither an array nor a hash counts as empty.
    const Value d = dget(brw, xsel::aArrayData);
    if (d.isArray()) return static_cast<int64_t>(d.arr()->size());
    if (d.isHash()) return static_cast<int64_t>(d.hsh()->size());
    return 0;
}

// Blocks over an array or hash: the element number is the bookmark and the key number.
void arrayBlocks(const Value& brw) {
    // The blocks capture the browse, not its data: SetArray can then swap aArrayData for data of
    // the same structure and leave them in place. The minimum gives position 1, or 0 when there
    // are no rows.
    dset(brw, xsel::set_bGoTop, rt::nativeBlock([brw](Frame&) {
             dset(brw, xsel::set_nArrayAt, num(std::min<int64_t>(1, arrayLen(brw))));
             return Value();
         }));
    dset(brw, xsel::set_bGoBottom, rt::nativeBlock([brw](Frame&) {
             dset(brw, xsel::set_nArrayAt, num(arrayLen(brw)));
             return Value();
         }));
    // The block answers how many rows it really moved, and the loops in Select and makeTotals
    // depend on that to find the end. On row 9 of 10 a skip of 5 lands on 10 and answers 1; the
    // next one answers 0.
    dset(brw, xsel::set_bSkip, rt::nativeBlock([brw](Frame& f) {
             const int64_t len = arrayLen(brw), at = nget(brw, xsel::nArrayAt);
             // The length is tested first because clamp needs its lower bound not above its upper
             // one, and 1..0 would break that. Called without an argument, the block moves one row
             // forward.
             const int64_t to = len ? std::clamp<int64_t>(at + (f.count() ? f.arg(1).asInt64() : 1), 1, len) : 0;
             dset(brw, xsel::set_nArrayAt, num(to));
             // This runs after nArrayAt is assigned, since a hook such as the one SetRDD installs
             // for record numbers reads the new position from there. It also runs when the skip
             // did not move.
             evalIf(dget(brw, xsel::bOnSkip), {brw});
             return num(to - at);
         }));
    dset(brw, xsel::set_bBof, rt::nativeBlock([brw](Frame&) { return yes(nget(brw, xsel::nArrayAt) < 1); }));
    // Skipping stops at the last row, so with rows present it does not bring this about; loops
    // over an array end on the count bSkip answers. The length test makes an empty source count as
    // ended at position 0.
    dset(brw, xsel::set_bEof, rt::nativeBlock([brw](Frame&) { return yes(nget(brw, xsel::nArrayAt) > arrayLen(brw) || arrayLen(brw) == 0); }));
    // A number moves and then reads; anything else only reads. The range starts at 0, not 1, so
    // position 0 can be set again: with 3 rows, 7 becomes 3 and -2 becomes 0.
    Value position = rt::nativeBlock([brw](Frame& f) {
        if (f.count() && f.arg(1).isNumber()) {
            dset(brw, xsel::set_nArrayAt, num(std::clamp<int64_t>(f.arg(1).asInt64(), 0, arrayLen(brw))));
            evalIf(dget(brw, xsel::bOnSkip), {brw});
        }
        return num(nget(brw, xsel::nArrayAt));
    });
    // One block serves both, so a bookmark here is an element index and not tied to the row's
    // content. After rows are sorted or inserted, a saved bookmark names whatever element then
    // stands at that index.
    dset(brw, xsel::set_bBookMark, position);
    dset(brw, xsel::set_bKeyNo, position);
    dset(brw, xsel::set_bKeyCount, rt::nativeBlock([brw](Frame&) { return num(arrayLen(brw)); }));
}

std::string letterHeader(size_t i) {
    // Letters count as in a spreadsheet, with no zero digit, hence the n - 1 in both places. Index
    // 0 gives A and 25 gives Z; for 26, n is 27, which yields A, leaves 1, and yields A again: AA.
    std::string h;
    for (size_t n = i + 1; n > 0; n = (n - 1) / 26) h.insert(h.begin(), static_cast<char>('A' + (n - 1) % 26));
    return h;
}

// Sent as a message, so the column's class follows bColClass and the column is already in aCols,
// with its creation order, when it comes back.
Value newColumn(const Value& brw) { return xsel::AddCol(brw); }

// A column over the current element's entry KEY of a hash row (array of hashes) or of a hash.
Value hashCell(const Value& brw, const Value& key, bool keyItself) {
    const Value d = dget(brw, xsel::aArrayData);
    const int64_t at = nget(brw, xsel::nArrayAt);
    // In a plain hash each entry is a row, so the position alone picks the key or the value and
    // the `key` argument plays no part.
    if (d.isHash()) {
        rt::HashData* h = d.hsh();
        if (at < 1 || static_cast<size_t>(at) > h->size()) return Value();
        return keyItself ? h->keys[static_cast<size_t>(at - 1)] : h->values[static_cast<size_t>(at - 1)];
    }
    rt::ArrayData* rows = d.arr();
    if (!rows || at < 1 || static_cast<size_t>(at) > rows->size()) return Value();
    rt::HashData* h = rows->items[static_cast<size_t>(at - 1)].hsh();
    if (!h) return Value();
    // The entry is sought by name, without regard to case, rather than by position, because rows
    // may hold their keys in different orders. The first match wins, and a row without the key
    // shows nil.
    for (size_t i = 0; i < h->size(); ++i)
        if (rt::upperName(h->keys[i].str()) == rt::upperName(key.str())) return h->values[i];
    return Value();
}

// The first row settles the layout for all rows: hash rows give one column for each of its keys,
// array rows one for each of its elements. An explicit list in `given` replaces the element count.
// An array of plain values gets no columns without such a list.
void addArrayColumns(const Value& brw, const Value& given) {
    const Value d = dget(brw, xsel::aArrayData);
    if (d.isHash()) {
        for (int i = 0; i < 2; ++i) {
            Value col = newColumn(brw);
            dset(col, xsel::set_cHeader, text(i == 0 ? "Key" : "Value"));
            dset(col, xsel::set_nWidth, num(100));
            dset(col, xsel::set_bEditValue, rt::nativeBlock([brw, i](Frame&) { return hashCell(brw, Value(), i == 0); }));
        }
        return;
    }
    rt::ArrayData* rows = d.arr();
    const Value first = rows && !rows->items.empty() ? rows->items[0] : Value();
    if (first.isHash()) {
        for (const Value& key : first.hsh()->keys) {
            Value col = newColumn(brw);
            dset(col, xsel::set_cHeader, key);
            // The key is captured but the row is not: each evaluation looks up the element at
            // nArrayAt, so one block serves every row.
            dset(col, xsel::set_bEditValue, rt::nativeBlock([brw, key](Frame&) { return hashCell(brw, key, false); }));
        }
        return;
    }
    std::vector<int64_t> cols;
    if (given.isArray()) {
        for (const Value& v : given.arr()->items)
            if (v.isNumber()) cols.push_back(v.asInt64());
    } else if (first.isArray()) {
        for (size_t i = 1; i <= first.arr()->size(); ++i) cols.push_back(static_cast<int64_t>(i));
    }
    // Headers count the columns made, not the array positions: with `given` as {3, 5} the columns
    // read elements 3 and 5 and are headed A and B.
    for (size_t i = 0; i < cols.size(); ++i) {
        Value col = newColumn(brw);
        dset(col, xsel::set_nArrayCol, num(cols[i]));
        dset(col, xsel::set_cHeader, text(letterHeader(i)));
        dset(col, xsel::set_nHeadStrAlign, num(1));
        // The data length is that of the longest value written as text, over all rows, so every
        // row is visited once for each column. Rows that are not arrays, or are too short for this
        // column, are passed over.
        int64_t width = 0;
        for (const Value& r : rows->items) {
            rt::ArrayData* row = r.arr();
            if (row && static_cast<size_t>(cols[i]) <= row->size())
                width = std::max<int64_t>(width, static_cast<int64_t>(rt::lib::valueAsChar(row->items[static_cast<size_t>(cols[i] - 1)]).size()));
        }
        dset(col, xsel::set_nDataLen, num(width));
        // Only the first row gives the type. When its element is nil or missing, the column is
        // taken as character data.
        Value sample;
        if (first.isArray() && static_cast<size_t>(cols[i]) <= first.arr()->size()) sample = first.arr()->items[static_cast<size_t>(cols[i] - 1)];
        dset(col, xsel::set_cDataType, text(sample.isNil() ? "C" : std::string(1, sample.typeLetter())));
    }
}

// SetArray(aData, lAutoOrder, nColOrder, lAddCols, bOnSkip)
Value brwSetArray(Frame& f) {
    const Value brw = f.self();
    const Value data = f.arg(1);
    // Other data is refused before anything is assigned, so the browse keeps its present source.
    // Nil tells the caller of the refusal, where success answers the browse.
    if (!data.isArray() && !data.isHash()) return Value();
    // A created array browse given data of the same structure only takes the new data.
    const bool sameShape = lget(brw, xsel::lCreated) && nget(brw, xsel::nDataType) == kArray &&
                           sameArrayStructure(dget(brw, xsel::aArrayData), data);
    // The structure comparison needed the old array, so the new one may be assigned only after it.
    dset(brw, xsel::set_aArrayData, data);
    dset(brw, xsel::set_nDataType, num(kArray));
    dset(brw, xsel::set_nArrayAt, num(arrayLen(brw) ? 1 : 0));
    // Columns, blocks and order marks stay as they are, and the remaining arguments, bOnSkip
    // included, are not looked at. The test wants nDataType to be exactly kArray, so a browse over
    // record numbers (kTable + kArray = 3) goes through the full setup.
    if (sameShape) return brw;
    if (f.arg(5).isBlock()) dset(brw, xsel::set_bOnSkip, f.arg(5));
    arrayBlocks(brw);
    dset(brw, xsel::set_bSeek, rt::nativeBlock([brw](Frame& s) { return arraySeek(brw, s.arg(1).str()); }));
    // Unless the caller says otherwise, columns are made only for a browse that has none, which
    // keeps columns defined beforehand.
    if (rt::lib::boolOr(f, 4, columns(brw).items.empty())) addArrayColumns(brw, Value());
    if (rt::lib::boolOr(f, 2, lget(brw, xsel::lAutoSort)) && !data.isHash()) {
        // A number in cSortOrder is what sortArrayData takes as the array column to sort by, so
        // each column gets its own and can be sorted later.
        for (const Value& c : columns(brw).items)
            if (nget(c, xsel::nArrayCol) > 0) dset(c, xsel::set_cSortOrder, num(nget(c, xsel::nArrayCol)));
        // The wanted column is matched by array column, not by its place in the browse; zero and
        // negative numbers are raised to 1. When no column reads that element, the rows keep their
        // order.
        const int64_t sortBy = std::max<int64_t>(1, rt::lib::intOr(f, 3, 1));
        for (const Value& c : columns(brw).items) {
            if (nget(c, xsel::nArrayCol) != sortBy) continue;
            // The mark names the direction of the next sort: sortArrayData sorts ascending on "A"
            // and then changes it to "D". It must therefore be set before SetOrder is sent.
            dset(c, xsel::set_cOrder, text("A"));
            xsel::SetOrder(c);
            break;
        }
    }
    getDisplayCols(brw);
    return brw;
}

// --- work areas ----------------------------------------------------------------------------

int areaOf(const Value& brw) { return tb::areas().aliasArea(dget(brw, xsel::cAlias).str()); }

template <class Fn>
Value inBrowseArea(const Value& brw, Fn&& fn) {
    // The alias is resolved on each call and no area number is kept, so a table closed and opened
    // again in another area is still found. If the alias is not open, `fn` does not run and the
    // answer is nil.
    const int n = areaOf(brw);
    if (n <= 0) return Value();
    return tb::inArea(n, std::forward<Fn>(fn));
}

// Calls a runtime function by name in the browse's work area. The answer is nil when that area is
// not open, so a caller that indexes into the result has to test it first, as SETCOLFROMRDD does
// with the structure.
Value areaCall(const Value& brw, std::string_view name, std::initializer_list<Value> args = {}) {
    std::vector<Value> a(args);
    return inBrowseArea(brw, [&] { return rt::runtime().call(name, std::span<const Value>(a)); });
}

// The block hands on whatever arguments it is given, which is how the step passed to bSkip reaches
// DBSKIPPER. The name is captured by value because the block outlives this call.
Value areaBlock(const Value& brw, std::string name) {
    return rt::nativeBlock([brw, name](Frame& f) {
        std::vector<Value> a(f.slots, f.slots + f.count());
        return inBrowseArea(brw, [&] { return rt::runtime().call(name, std::span<const Value>(a)); });
    });
}

// The work-area seek: by the type of the active order's key.
Value areaSeek(const Value& brw, const std::string& typed) {
    return inBrowseArea(brw, [&] {
        // Without an active order there is no key to search by, so the seek fails and the record
        // pointer stays where it is.
        if (db::orderFocus() == 0) return yes(false);
        const Value key = db::orderKeyValue();
        // For a numeric key the seek's own answer is not used: any landing before the end of the
        // file counts as found, so a typed number need not match a key exactly.
        if (key.isNumber()) {
            db::seek(rt::lib::numberFromText(typed), true);
            return yes(!db::eof());
        }
        // Text starting with T or t seeks true; anything else, empty text included, seeks false.
        // The cast to unsigned char matters because toupper is undefined for negative character
        // values.
        if (key.isLogical()) return Value::logical(db::seek(yes(!typed.empty() && std::toupper(static_cast<unsigned char>(typed[0])) == 'T')));
        std::string t = typed;
        // An index whose expression contains UPPER holds upper-case keys, so lower-case typing
        // would find nothing in it.
        if (rt::upperName(db::indexKey()).find("UPPER") != std::string::npos) t = rt::upperName(t);
        if (lget(brw, xsel::lSeekWild)) {
            // Doubled asterisks are reduced to one, so a wildcard typed by the user merges with
            // the added ones: "ab*" becomes "*ab**" and then "*ab*", and empty text becomes "*".
            // Each pass removes a character, so the loop ends.
            std::string pattern = "*" + t + "*";
            for (size_t at; (at = pattern.find("**")) != std::string::npos;) pattern.erase(at, 1);
            return Value::logical(db::wildSeek(pattern));
        }
        return Value::logical(db::seek(text(t)));
    });
}

// aRddStruct: the table the columns were made for, {alias, structure}.
const rt::Selector kRddStruct{"aRddStruct"}, kSetRddStruct{"_aRddStruct"}, kDelCol{"DelCol"}, kAdjust{"Adjust"}, kOemAnsi{"lOemAnsi"};

// A field's column block; with lOemAnsi a text or memo field stores what is written in the
// OEM character set.
Value fieldColumnBlock(const Value& brw, int64_t pos, const std::string& type) {
    // The block holds the field's position, not its name, so it is valid only for a table of the
    // same structure. A nil argument reads just as no argument does. lOemAnsi is looked up at each
    // write, so changing it affects columns already made.
    const bool text = type == "C" || type == "M";
    return rt::nativeBlock([brw, pos, text](Frame& f) {
        if (f.count() && !f.arg(1).isNil()) {
            Value v = f.arg(1);
            if (text && v.isString() && kOemAnsi(brw).asLogical()) v = Value::string(rt::codepage::ansiToOem(v.str()));
            return areaCall(brw, "FIELDPUT", {num(pos), v});
        }
        return areaCall(brw, "FIELDGET", {num(pos)});
    });
}


// A created table browse keeps its columns when the new table has the structure of the one
// they were made for, and that one is still open.
bool keepsTableColumns(const Value& brw, const Value& structure) {
    // This judges the previous binding, from nDataType and aRddStruct, so SetRDD has to call it
    // before it overwrites either. The type is tested by its kTable bit, which lets a browse over
    // record numbers pass too.
    const Value made = kRddStruct(brw);
    if (!lget(brw, xsel::lCreated) || !(nget(brw, xsel::nDataType) & kTable) || !made.isArray() || made.arr()->size() < 2) return false;
    if (tb::areas().aliasArea(made.arr()->items[0].str()) <= 0) return false;
    return sameTableStructure(made.arr()->items[1], structure);
}

// The display columns again; a created browse is laid out again and repainted.
Value relaidOut(const Value& brw) {
    // Adjust comes after the display list because a layout made from the old list would miss the
    // column changes. Before the browse is created, rebuilding the list is enough.
    getDisplayCols(brw);
    if (lget(brw, xsel::lCreated)) kAdjust.sendIf(brw);
    return brw;
}

// The default end of an edit: the value written unless Esc, under the lock block.
Value postEditBlock(const Value& brw) {
    // The block's arguments are the column, the new value and the key that ended the edit. A lock
    // block that answers false drops the edit with nothing written; without a lock block the value
    // is written directly. The commit comes before the unlock, so the record is written while
    // still locked.
    return rt::nativeBlock([brw](Frame& e) {
        if (e.arg(3).asInt64() == kEsc) return Value();
        const Value lock = dget(brw, xsel::bLock);
        if (lock.isBlock() && !rt::runtime().evalBlock(lock).asLogical()) return Value();
        xsel::Value(e.arg(1), {e.arg(2)});
        areaCall(brw, "DBCOMMIT");
        evalIf(dget(brw, xsel::bUnLock));
        return Value();
    });
}

// A column made the column of the field at `pos` of the browse's work area: headed by the
// field's name (or `header`), reading and writing the field, typed from the structure row.
void defineFieldColumn(const Value& brw, const Value& col, int64_t pos, const Value& structRow, const Value& header) {
    // The structure row must be an array starting with the field's name and type; it is read here
    // without a test, so callers check the position first. The field's current value goes along to
    // typeRddColumn as a sample.
    rt::ArrayData* r = structRow.arr();
    dset(col, xsel::set_cHeader, header.isString() ? header : r->items[0]);
    dset(col, xsel::set_bEditValue, fieldColumnBlock(brw, pos, r->items[1].str()));
    typeRddColumn(col, structRow, areaCall(brw, "FIELDGET", {num(pos)}));
}

// SETCOLFROMRDD(oCol, cField or nPos, cHeader) -> oCol made the column of that field of its
// browse's work area, as SetRDD makes each; nil when the browse has no such field.
Value fnSetColFromRdd(Frame& f) {
    const Value col = f.arg(1);
    if (!col.isObject()) return Value();
    // The column must already belong to a browse, since the field is looked up in that browse's
    // work area and not in the current one.
    const Value brw = dget(col, xsel::oBrw);
    if (!brw.isObject() || !areaOf(brw)) return Value();
    const Value structure = areaCall(brw, "DBSTRUCT");
    // A text argument is a field name, which FIELDPOS turns into a position; anything else is read
    // as the position itself. The range test that follows rejects what cannot index the structure.
    const int64_t pos = f.arg(2).isString() ? areaCall(brw, "FIELDPOS", {f.arg(2)}).asInt64() : f.arg(2).asInt64();
    if (!structure.isArray() || pos < 1 || static_cast<size_t>(pos) > structure.arr()->size()) return Value();
    defineFieldColumn(brw, col, pos, structure.arr()->items[static_cast<size_t>(pos - 1)], f.arg(3));
    dset(col, xsel::set_bOnPostEdit, postEditBlock(brw));
    return col;
}

// SetRDD(lAddCols, lAutoOrder, aFields, aRows)
Value brwSetRDD(Frame& f) {
    const Value brw = f.self();
    // A browse without an alias takes that of the current work area and keeps it, so a later
    // change of area does not move the browse to another table.
    if (dget(brw, xsel::cAlias).str().empty()) dset(brw, xsel::set_cAlias, Value::string(db::alias()));
    if (dget(brw, xsel::cAlias).str().empty() || !areaOf(brw)) return Value();
    const Value rows = f.arg(4);
    const Value structure = areaCall(brw, "DBSTRUCT");
    // Decided here because the lines below replace nDataType and aRddStruct, the very data the
    // decision reads.
    const bool keep = keepsTableColumns(brw, structure);
    if (rows.isArray()) {
        // Record numbers: the browse walks the array and each step goes to that record.
        dset(brw, xsel::set_aArrayData, rows);
        dset(brw, xsel::set_nDataType, num(kTable | kArray));
        dset(brw, xsel::set_nArrayAt, num(arrayLen(brw) ? 1 : 0));
        // The hook turns array movement into table movement: arrayBlocks changes nArrayAt and then
        // runs bOnSkip, which goes to the record number stored there. Position 0 leaves the record
        // pointer alone.
        dset(brw, xsel::set_bOnSkip, rt::nativeBlock([brw](Frame&) {
                 const Value d = dget(brw, xsel::aArrayData);
                 const int64_t at = nget(brw, xsel::nArrayAt);
                 if (at >= 1 && static_cast<size_t>(at) <= d.arr()->size())
                     areaCall(brw, "DBGOTO", {d.arr()->items[static_cast<size_t>(at - 1)]});
                 return Value();
             }));
        arrayBlocks(brw);
    } else {
        dset(brw, xsel::set_nDataType, num(kTable));
        dset(brw, xsel::set_bGoTop, areaBlock(brw, "DBGOTOP"));
        dset(brw, xsel::set_bGoBottom, areaBlock(brw, "DBGOBOTTOM"));
        dset(brw, xsel::set_bSkip, areaBlock(brw, "DBSKIPPER"));
        dset(brw, xsel::set_bBof, areaBlock(brw, "BOF"));
        dset(brw, xsel::set_bEof, areaBlock(brw, "EOF"));
        // The bookmark of a table is its record number, so unlike an array's it still names the
        // same row after the order changes. The block answers the record reached, also after a
        // move.
        dset(brw, xsel::set_bBookMark, rt::nativeBlock([brw](Frame& f) {
                 if (f.count() && f.arg(1).isNumber()) areaCall(brw, "DBGOTO", {f.arg(1)});
                 return areaCall(brw, "RECNO");
             }));
        // The choice is made once, at binding: a small table that later grows past the limit keeps
        // its ordinal blocks until SetRDD runs again.
        const bool relative = areaCall(brw, "LASTREC").asInt64() > kRelativeKeysAbove;
        if (relative) {
            // Relative key positions scaled by the row count.
            dset(brw, xsel::set_bKeyNo, rt::nativeBlock([brw](Frame& f) {
                     // At least 1, so the division below holds while nLen is still 0. With nLen at
                     // 1000, going to key 250 sends 0.25, and reading back 0.25 gives 250. The
                     // result is only as current as nLen, which KeyCount refreshes.
                     const double len = std::max<int64_t>(1, nget(brw, xsel::nLen));
                     if (f.count() && f.arg(1).isNumber()) {
                         areaCall(brw, "ADSSETRELKEYPOS", {Value::number(f.arg(1).asDouble() / len, 6)});
                         return Value();
                     }
                     return num(static_cast<int64_t>(std::llround(areaCall(brw, "ADSGETRELKEYPOS").asDouble() * len)));
                 }));
            dset(brw, xsel::set_bKeyCount, rt::nativeBlock([brw](Frame&) { return areaCall(brw, "ADSKEYCOUNT", {Value(), Value(), num(1)}); }));
        } else {
            dset(brw, xsel::set_bKeyNo, rt::nativeBlock([brw](Frame& f) {
                     if (f.count() && f.arg(1).isNumber()) return areaCall(brw, "ORDKEYGOTO", {f.arg(1)});
                     return areaCall(brw, "ORDKEYNO");
                 }));
            dset(brw, xsel::set_bKeyCount, areaBlock(brw, "ORDKEYCOUNT"));
        }
    }
    // From here on the blocks are common to both ways of walking: even over an array of record
    // numbers, seeking and locking act on the table.
    dset(brw, xsel::set_bSeek, rt::nativeBlock([brw](Frame& f) { return areaSeek(brw, f.arg(1).str()); }));
    dset(brw, xsel::set_bLock, rt::nativeBlock([brw](Frame&) { return areaCall(brw, "DBRLOCK", {areaCall(brw, "RECNO")}); }));
    dset(brw, xsel::set_bUnLock, rt::nativeBlock([brw](Frame&) { return areaCall(brw, "DBRUNLOCK", {areaCall(brw, "RECNO")}); }));
    // Stored before the early return below, so the next SetRDD compares its table with this one
    // even when the columns were kept. The alias goes in too, because keepsTableColumns asks
    // whether that table is still open.
    kSetRddStruct(brw, {Value::array({dget(brw, xsel::cAlias), structure})});
    // Existing columns survive in two cases: they fit the new table, or the caller asked for none.
    // With no first argument, columns are added only to an empty browse.
    if (keep || !rt::lib::boolOr(f, 1, columns(brw).items.empty())) return relaidOut(brw);
    // Columns of another table go before the new ones come.
    if (lget(brw, xsel::lCreated))
        while (!columns(brw).items.empty()) kDelCol(brw, {num(static_cast<int64_t>(columns(brw).items.size()))});
    // Given record numbers, the rows follow the array and not an index, so no column is offered an
    // order.
    const bool autoOrder = rt::lib::boolOr(f, 2, lget(brw, xsel::lAutoSort)) && !rows.isArray();
    // A deep copy, because fillOrderTags writes into the rows while `structure` itself is now held
    // in aRddStruct for later comparison.
    Value st = rt::deepCloneArray(structure);
    // The tags are put in element 8 of each row, which is items[7] when they are read below. The
    // call runs in the browse's area because the orders belong to that table.
    inBrowseArea(brw, [&] {
        fillOrderTags(st, 8);
        return Value();
    });
    std::vector<Value> items;
    if (f.arg(3).isArray()) items = f.arg(3).arr()->items;
    else
        for (const Value& r : st.arr()->items) items.push_back(r.arr()->items[0]);
    // Counts only the columns made from expressions: in a list of two fields and one expression,
    // the expression is headed A.
    size_t letter = 0;
    for (const Value& item : items) {
        Value col = newColumn(brw);
        // Text is tried as a field name first. Position 0 sends everything else, blocks and
        // unknown names alike, to the expression branch.
        const int64_t pos = item.isString() ? areaCall(brw, "FIELDPOS", {item}).asInt64() : 0;
        if (pos > 0) {
            rt::ArrayData* r = st.arr()->items[static_cast<size_t>(pos - 1)].arr();
            defineFieldColumn(brw, col, pos, st.arr()->items[static_cast<size_t>(pos - 1)], Value());
            if (autoOrder && r->items[7].isString() && !r->items[7].str().empty()) {
                dset(col, xsel::set_cSortOrder, r->items[7]);
                dset(col, xsel::set_cOrdBag, areaCall(brw, "ORDBAGNAME", {r->items[7]}));
            }
        } else {
            // Text is compiled once here and the resulting block is evaluated on each read, in the
            // browse's area, so unqualified field names in it refer to the browse's table.
            const Value block = item.isBlock() ? item : rt::compileBlock(item.str());
            dset(col, xsel::set_cHeader, text(letterHeader(letter++)));
            dset(col, xsel::set_bEditValue, rt::nativeBlock([brw, block](Frame&) {
                     return inBrowseArea(brw, [&] { return rt::runtime().evalBlock(block); });
                 }));
        }
        dset(col, xsel::set_bOnPostEdit, postEditBlock(brw));
    }
    return relaidOut(brw);
}

// SetoDbf(oDbf, aCols, lSortable, lAutoCols): the table object binds the browse.
Value brwSetoDbf(Frame& f) {
    const Value brw = f.self();
    // Without an object argument the browse's present oDbf is bound again; with neither, nothing
    // changes and nil is returned.
    const Value dbf = f.arg(1).isObject() ? f.arg(1) : dget(brw, xsel::oDbf);
    if (!dbf.isObject()) return Value();
    // An object that answers SetXBrowse sets up the browse itself. Others, and any call whose
    // fifth argument is an array, go through setoDbfOther.
    if (f.arg(5).isArray() || !rt::answers(dbf, "SetXBrowse"))
        return setoDbfOther(brw, dbf, f.arg(2), rt::lib::boolOr(f, 3, false), rt::lib::boolOr(f, 4, false), f.arg(5));
    std::vector<Value> args{brw, f.arg(2), f.arg(3), f.arg(4)};
    // A nil fourth argument is removed rather than passed, so the object sees a shorter argument
    // list and can tell "not given" from a value.
    if (f.arg(4).isNil()) args.pop_back();
    xsel::SetXBrowse.send(dbf, std::span<const Value>(args));
    getDisplayCols(brw);
    return brw;
}

// --- navigation through the blocks ---------------------------------------------------------

Value brwSkip(Frame& f) {
    return evalIf(dget(f.self(), xsel::bSkip), {num(rt::lib::intOr(f, 1, 1))});
}
Value brwKeyNo(Frame& f) {
    const Value b = dget(f.self(), xsel::bKeyNo);
    // Without a block there is no key position, and callers get 0, which is never a valid
    // position.
    if (!b.isBlock()) return num(0);
    return f.count() && f.arg(1).isNumber() ? rt::runtime().evalBlock(b, {f.arg(1)}) : rt::runtime().evalBlock(b);
}
Value brwBookMark(Frame& f) {
    const Value b = dget(f.self(), xsel::bBookMark);
    if (!b.isBlock()) return Value();
    // Any mark that is not nil is handed to the block, where KeyNo passes only numbers: what a
    // bookmark looks like is left to the source.
    return f.count() && !f.arg(1).isNil() ? rt::runtime().evalBlock(b, {f.arg(1)}) : rt::runtime().evalBlock(b);
}
Value brwKeyCount(Frame& f) {
    const Value n = evalIf(dget(f.self(), xsel::bKeyCount));
    // The count is kept in nLen, which the relative bKeyNo block scales by. After rows are added
    // or removed, KeyCount must run before such key numbers are right again.
    dset(f.self(), xsel::set_nLen, num(n.asInt64()));
    return num(n.asInt64());
}
bool atEof(const Value& brw) { return evalIf(dget(brw, xsel::bEof)).asLogical(); }

// --- columns -------------------------------------------------------------------------------

void renumber(const Value& brw) {
    // Makes creation orders follow the current sequence of aCols, from 1 up without gaps.
    // Inserting and deleting call it; moving and swapping do not.
    int64_t i = 0;
    for (const Value& c : columns(brw).items) dset(c, xsel::set_nCreationOrder, num(++i));
}

Value brwAddCol(Frame& f) {
    const Value brw = f.self();
    const Value cls = dget(brw, xsel::bColClass);
    // A block in bColClass supplies the bare column object and New is then sent to it here, so the
    // block need not run New itself. During New the column is not yet in aCols and has no creation
    // order from the browse.
    Value col = cls.isBlock() ? rt::runtime().evalBlock(cls) : newTXBrwColumn();
    xsel::New(col, {brw});
    columns(brw).items.push_back(col);
    dset(col, xsel::set_nCreationOrder, num(static_cast<int64_t>(columns(brw).size())));
    return col;
}

// The index into aCols of a column given as an object, a header, or a number: an index into
// aCols, or with `byCreation` a creation order.
int64_t colIndex(const Value& brw, const Value& x, bool byCreation = false) {
    // Answers a position counted from 1, with 0 for "not found", so callers test for zero before
    // subtracting 1. A number out of range gives 0 and is not clamped.
    auto& cols = columns(brw).items;
    if (x.isNumber() && !byCreation)
        return x.asInt64() >= 1 && static_cast<size_t>(x.asInt64()) <= cols.size() ? x.asInt64() : 0;
    for (size_t i = 0; i < cols.size(); ++i)
        if (xsel::SameColAs(cols[i], {x}).asLogical()) return static_cast<int64_t>(i) + 1;
    return 0;
}

Value brwInsCol(Frame& f) {
    const Value brw = f.self();
    Value col = xsel::AddCol(brw);
    auto& cols = columns(brw).items;
    // AddCol has put the new column last; it is taken off again before the size is used, so the
    // position is worked out from the columns that were there before.
    cols.pop_back();
    // The default place is the end, and positions outside the list are pulled in: with 3 columns,
    // 9 appends the new one and 0 puts it first.
    const size_t at = static_cast<size_t>(std::clamp<int64_t>(rt::lib::intOr(f, 1, static_cast<int64_t>(cols.size()) + 1), 1,
                                                              static_cast<int64_t>(cols.size()) + 1) - 1);
    cols.insert(cols.begin() + static_cast<std::ptrdiff_t>(at), col);
    renumber(brw);
    getDisplayCols(brw);
    return col;
}

Value brwDelCol(Frame& f) {
    const Value brw = f.self();
    const int64_t at = colIndex(brw, f.arg(1));
    if (!at) return Value();
    auto& cols = columns(brw).items;
    // End is sent while the column is still in the list; only then is it erased, the rest
    // renumbered and the display list rebuilt, whose indexes would otherwise point at the wrong
    // columns.
    xsel::End(cols[static_cast<size_t>(at - 1)]);
    cols.erase(cols.begin() + (at - 1));
    renumber(brw);
    getDisplayCols(brw);
    return Value();
}

Value brwSwapCols(Frame& f) {
    const Value brw = f.self();
    const int64_t a = colIndex(brw, f.arg(1)), b = colIndex(brw, f.arg(2));
    if (!a || !b) return Value();
    auto& cols = columns(brw).items;
    // Only the sequence in aCols changes. Creation orders stay with their columns, and bOnSwapCol
    // is not run here, unlike in MoveCol.
    std::swap(cols[static_cast<size_t>(a - 1)], cols[static_cast<size_t>(b - 1)]);
    getDisplayCols(brw);
    return Value();
}

// MoveCol(xFrom, xTo, lRefresh, lUI): within the same group header unless regrouping is
// allowed; a move by the mouse does not cross the frozen columns.
Value brwMoveCol(Frame& f) {
    const Value brw = f.self();
    const int64_t from = colIndex(brw, f.arg(1)), to = colIndex(brw, f.arg(2));
    if (!from || !to || from == to) return yes(false);
    auto& cols = columns(brw).items;
    const Value moving = cols[static_cast<size_t>(from - 1)], target = cols[static_cast<size_t>(to - 1)];
    const int64_t freeze = nget(brw, xsel::nFreeze);
    // Refused when exactly one of the two places is frozen: with nFreeze at 2, a move from 2 to 3
    // fails, while 1 to 2 and 3 to 5 are allowed. Moves made by code skip the test.
    if (rt::lib::boolOr(f, 4, false) && freeze > 0 && ((from <= freeze) != (to <= freeze))) return yes(false);
    const std::string fromGroup = dget(moving, xsel::cGrpHdr).str(), toGroup = dget(target, xsel::cGrpHdr).str();
    const bool regroup = fromGroup != toGroup;
    if (regroup) {
        // The refusal comes before any change. When regrouping is allowed, the moved column takes
        // the target's group header, so that it fits among its new neighbours.
        if (!lget(brw, xsel::lAllowColReGroup)) return yes(false);
        dset(moving, xsel::set_cGrpHdr, text(toGroup));
    }
    // Erasing first and inserting at the same index puts the column at place `to` in both
    // directions: in A B C D, moving 1 to 3 gives B C A D and moving 4 to 2 gives A D B C.
    cols.erase(cols.begin() + (from - 1));
    cols.insert(cols.begin() + (to - 1), moving);
    getDisplayCols(brw);
    // Runs after the display list is rebuilt, so the block sees the finished arrangement. It gets
    // the old and the new place in aCols.
    evalIf(dget(brw, xsel::bOnSwapCol), {brw, num(from), num(to)});
    return yes(true);
}

// ReArrangeCols(aNewOrder, lKeepOthers = .T.): the listed columns (creation orders or
// headers) first, in that order; the others follow or are dropped. Moves keep each column's
// creation order, so that a saved layout finds its columns again in a fresh browse; inserting
// and deleting renumber them.
Value brwReArrangeCols(Frame& f) {
    const Value brw = f.self();
    if (!f.arg(1).isArray()) return Value();
    auto& cols = columns(brw).items;
    std::vector<Value> listed, others;
    // Marks the columns already placed, so a repeated entry counts once; unknown entries are
    // passed over. With creation orders 1 to 4 in place, {3, 1, 3} gives 3, 1, 2, 4, or just 3, 1
    // when the others are dropped.
    std::vector<bool> taken(cols.size(), false);
    for (const Value& x : f.arg(1).arr()->items) {
        const int64_t i = colIndex(brw, x, true);
        if (i && !taken[static_cast<size_t>(i - 1)]) {
            taken[static_cast<size_t>(i - 1)] = true;
            listed.push_back(cols[static_cast<size_t>(i - 1)]);
        }
    }
    for (size_t i = 0; i < cols.size(); ++i)
        if (!taken[i]) others.push_back(cols[i]);
    if (rt::lib::boolOr(f, 2, true)) listed.insert(listed.end(), others.begin(), others.end());
    else
        for (const Value& c : others) xsel::End(c);
    // The items are replaced inside the existing array, so aCols remains the same array object.
    cols = std::move(listed);
    getDisplayCols(brw);
    return Value();
}

Value brwGetDisplayCols(Frame& f) { return getDisplayCols(f.self()); }

Value brwGetVisibleCols(Frame& f) {
    Value out = Value::array();
    // Every column that is not hidden is included, even one scrolled off to the left, so positions
    // in this list can differ from display positions.
    for (const Value& c : columns(f.self()).items)
        if (!lget(c, xsel::lHide)) out.arr()->items.push_back(c);
    return out;
}

Value brwColAtPos(Frame& f) { return colAtPos(f.self(), rt::lib::intOr(f, 1, 1)); }
// nColSel is a display position, not an index into aCols, so it has to go through aDisplay.
Value brwSelectedCol(Frame& f) { return colAtPos(f.self(), nget(f.self(), xsel::nColSel)); }
Value brwColPos(Frame& f) {
    const Value brw = f.self();
    rt::ArrayData* disp = dget(brw, xsel::aDisplay).arr();
    auto& cols = columns(brw).items;
    // Answers 0 for a column that is hidden or lies before the first scrolled column, since the
    // display list holds neither.
    for (size_t i = 0; disp && i < disp->size(); ++i) {
        const Value c = cols[static_cast<size_t>(disp->items[i].asInt64() - 1)];
        if (xsel::SameColAs(c, {f.arg(1)}).asLogical()) return num(static_cast<int64_t>(i) + 1);
    }
    return num(0);
}

// --- selection (marquee style 6) -----------------------------------------------------------

constexpr int64_t kMultiSelect = 6;

int64_t findSelected(const Value& sel, const Value& mark) {
    auto& items = sel.arr()->items;
    // Types are compared first, so marks of different types are not handed to the equality
    // operator.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].type() == mark.type() && rt::opExactEqual(items[i], mark).asLogical()) return static_cast<int64_t>(i) + 1;
    return 0;
}

// Select(nOp): 0 clears, 1 adds the current row, 2 toggles it, 3 the range from the last
// selected row to the current one, 4 every row, 5 extends or shrinks by the current row.
Value brwSelect(Frame& f) {
    const Value brw = f.self();
    if (nget(brw, xsel::nMarqueeStyle) != kMultiSelect) return Value();
    Value sel = dget(brw, xsel::aSelected);
    if (!sel.isArray()) {
        sel = Value::array();
        dset(brw, xsel::set_aSelected, sel);
    }
    // Refers to the list held by the browse itself, so the changes below need no assignment back
    // to aSelected.
    auto& items = sel.arr()->items;
    int64_t op = rt::lib::intOr(f, 1, 1);
    // Every operation except clearing and selecting all becomes a plain add on an empty selection.
    // The range and extend cases take the last entry without a test and depend on this.
    if (items.empty() && op != 4 && op != 0) op = 1;
    const Value mark = xsel::BookMark(brw);
    const int64_t at = findSelected(sel, mark);
    switch (op) {
    case 0:
        items.clear();
        // Clearing also ends a temporary multiple selection: the saved marquee style comes back
        // and nSaveMarq is emptied, so it is restored once only.
        if (dget(brw, xsel::nSaveMarq).isNumber()) {
            dset(brw, xsel::set_nMarqueeStyle, dget(brw, xsel::nSaveMarq));
            dset(brw, xsel::set_nSaveMarq, Value());
        }
        break;
    case 2:
        if (at) items.erase(items.begin() + (at - 1));
        else items.push_back(mark);
        break;
    case 3: {
        // From the last selected row to the current one, in either direction.
        const Value last = items.back();
        const Value here = mark;
        // The key number of the last selected row can be read only by going there. Comparing it
        // with the current row's gives the direction of the walk.
        xsel::BookMark(brw, {last});
        const int64_t lastKey = xsel::KeyNo(brw).asInt64();
        xsel::BookMark(brw, {here});
        const int64_t hereKey = xsel::KeyNo(brw).asInt64();
        const int64_t step = hereKey >= lastKey ? 1 : -1;
        xsel::BookMark(brw, {last});
        // The key is counted along with the steps instead of being read again at each row. From
        // key 3 to key 6 the walk adds rows 4, 5 and 6; a skip that does not move ends it early.
        for (int64_t k = lastKey; k != hereKey;) {
            if (evalIf(dget(brw, xsel::bSkip), {num(step)}).asInt64() == 0) break;
            k += step;
            const Value m = xsel::BookMark(brw);
            if (!findSelected(sel, m)) items.push_back(m);
        }
        xsel::BookMark(brw, {here});
        // The current row is moved to the end of the list because the last entry is the starting
        // point of the next range.
        if (const int64_t i = findSelected(sel, here)) items.erase(items.begin() + (i - 1));
        items.push_back(here);
        break;
    }
    case 4: {
        items.clear();
        evalIf(dget(brw, xsel::bGoTop));
        // The test keeps an empty source from adding a mark for a row that does not exist. The
        // walk goes on as long as each skip reports exactly one row, and the starting row is
        // restored afterwards.
        if (!atEof(brw)) {
            do items.push_back(xsel::BookMark(brw));
            while (evalIf(dget(brw, xsel::bSkip), {one()}).asInt64() == 1);
        }
        xsel::BookMark(brw, {mark});
        break;
    }
    case 5:
        // Landing on a selected row that is not the last entry means the walk has turned back, so
        // the newest entry is dropped: with 4, 5, 6 selected, going up to 5 leaves 4, 5. On the
        // last entry itself nothing changes.
        if (!at) items.push_back(mark);
        else if (static_cast<size_t>(at) != items.size()) items.pop_back();
        break;
    default:
        if (!at) items.push_back(mark);
        break;
    }
    return num(static_cast<int64_t>(items.size()));
}

// --- totals, the current row, columns by name ----------------------------------------------

Value brwMakeTotals(Frame& f) {
    makeTotals(f.self(), f.arg(1));
    return Value();
}

Value brwCurrentRow(Frame& f) { return xsel::New(newTXbrRow(), {f.self()}); }

// A header names a column (with "_" its value is set, a block becoming its value block); a
// column data name + "s" reads or assigns that data over all columns; a block assigned to an
// unknown name adds a column.
Value brwOnError(Frame& f) {
    const Value brw = f.self();
    std::string msg(f.message);
    const bool assign = !msg.empty() && msg[0] == '_';
    if (assign) msg.erase(0, 1);
    auto& cols = columns(brw).items;
    // Headers are tried before the plural data names, so a column headed like one hides it.
    // Assigning a block replaces the column's value block; any other value is sent to the column's
    // Value.
    for (const Value& c : cols) {
        if (!xsel::SameColAs(c, {text(msg)}).asLogical()) continue;
        if (!assign) return c;
        if (f.arg(1).isBlock()) dset(c, xsel::set_bEditValue, f.arg(1));
        else xsel::Value(c, {f.arg(1)});
        return f.arg(1);
    }
    // The first column alone decides whether the name without its s is known. So nWidths reads
    // nWidth from all columns as an array.
    if (msg.size() > 1 && (msg.back() == 's' || msg.back() == 'S') && !cols.empty() &&
        rt::answers(cols[0], msg.substr(0, msg.size() - 1))) {
        const std::string data = msg.substr(0, msg.size() - 1);
        if (!assign) {
            Value out = Value::array();
            for (const Value& c : cols) out.arr()->items.push_back(dget(c, data));
            return out;
        }
        const Value v = f.arg(1);
        for (size_t i = 0; i < cols.size(); ++i) {
            // An array is dealt out by position in aCols, and columns beyond its end keep their
            // data: {50, 80} assigned to nWidths leaves a third column as it was. A single value
            // goes to every column.
            if (v.isArray()) {
                if (i < v.arr()->size()) dset(cols[i], data, v.arr()->items[i]);
            } else {
                dset(cols[i], data, v);
            }
        }
        return v;
    }
    // Reached only when neither a header nor a data name matched, so assigning a block to an
    // existing column redefines it and does not add a second one.
    if (assign && f.arg(1).isBlock()) {
        Value col = xsel::AddCol(brw);
        dset(col, xsel::set_cHeader, text(msg));
        dset(col, xsel::set_bEditValue, f.arg(1));
        getDisplayCols(brw);
        return f.arg(1);
    }
    // The error carries the message as it was sent, with the leading underscore of an assignment
    // that was stripped from `msg`.
    return rt::raiseMessageNotFound(brw, f.message, rt::lib::allArgs(f));
}

struct BrowseEntry {
    const char* name;
    rt::NativeFn fn;
};

constexpr BrowseEntry kMethods[] = {
    {"SetArray", brwSetArray}, {"SetRDD", brwSetRDD}, {"SetoDbf", brwSetoDbf}, {"Skip", brwSkip},
    {"KeyNo", brwKeyNo}, {"BookMark", brwBookMark}, {"KeyCount", brwKeyCount}, {"AddCol", brwAddCol}, {"InsCol", brwInsCol}, {"DelCol", brwDelCol},
    {"SwapCols", brwSwapCols}, {"MoveCol", brwMoveCol}, {"ReArrangeCols", brwReArrangeCols},
    {"GetDisplayCols", brwGetDisplayCols}, {"GetVisibleCols", brwGetVisibleCols}, {"ColAtPos", brwColAtPos},
    {"SelectedCol", brwSelectedCol}, {"ColPos", brwColPos}, {"Select", brwSelect}, {"MakeTotals", brwMakeTotals},
    {"CurrentRow", brwCurrentRow},
};

}  // namespace

rt::ArrayData& columns(const Value& brw) {
    // The reference stays valid after the local value is gone because the browse's aCols holds the
    // same array. It must not be kept across an assignment of aCols, which would leave it on the
    // old array.
    Value cols = dget(brw, xsel::aCols);
    if (!cols.isArray()) {
        cols = Value::array();
        dset(brw, xsel::set_aCols, cols);
    }
    return *cols.arr();
}

Value colAtPos(const Value& brw, int64_t n) {
    // aDisplay holds indexes into aCols, counted from 1. Each change to the sequence or number of
    // columns must therefore be followed by getDisplayCols before this is used.
    rt::ArrayData* disp = dget(brw, xsel::aDisplay).arr();
    if (!disp || disp->items.empty()) return Value();
    const size_t at = static_cast<size_t>(std::clamp<int64_t>(n <= 0 ? 1 : n, 1, static_cast<int64_t>(disp->size())));
    return columns(brw).items[static_cast<size_t>(disp->items[at - 1].asInt64() - 1)];
}

// The frozen visible columns, then the visible ones from nColOffset + nFreeze on.
Value getDisplayCols(const Value& brw) {
    auto& cols = columns(brw).items;
    // All positions are cleared first, so a column left out of the new list, hidden or scrolled
    // away, ends with nPos 0.
    for (const Value& c : cols) dset(c, xsel::set_nPos, num(0));
    const int64_t freeze = nget(brw, xsel::nFreeze);
    const int64_t offset = std::max<int64_t>(1, nget(brw, xsel::nColOffset));
    Value disp = Value::array();
    int64_t frozen = 0, visibleIndex = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (lget(cols[i], xsel::lHide)) continue;
        ++visibleIndex;
        const bool isFrozen = frozen < freeze;
        if (isFrozen) ++frozen;
        // Hidden columns are not counted in visibleIndex. With five visible columns, nFreeze 1 and
        // nColOffset 2, the first is frozen, the second falls below 2 + 1 and is left out, and the
        // list holds 1, 3, 4, 5.
        if (!isFrozen && visibleIndex < offset + freeze) continue;
        disp.arr()->items.push_back(num(static_cast<int64_t>(i) + 1));
        dset(cols[i], xsel::set_nPos, num(static_cast<int64_t>(disp.arr()->size())));
    }
    dset(brw, xsel::set_aDisplay, disp);
    const int64_t count = static_cast<int64_t>(disp.arr()->size());
    // The selection is pulled into the new list, which may be shorter than before. With no columns
    // displayed it stays at 1, so it is never 0.
    dset(brw, xsel::set_nColSel, num(std::clamp<int64_t>(nget(brw, xsel::nColSel), 1, std::max<int64_t>(count, 1))));
    return disp;
}

void makeTotals(const Value& brw, const Value& only) {
    std::vector<Value> list;
    if (only.isObject()) list.push_back(only);
    else if (only.isArray()) list = only.arr()->items;
    else
        for (const Value& c : columns(brw).items)
            if (dget(c, xsel::nTotal).isNumber() || xsel::nFooterType(c).asInt64() > 0) list.push_back(c);
    // The footer type is tested again because columns named by the caller come in unfiltered;
    // those without an aggregate are dropped.
    std::vector<Value> cols;
    for (const Value& c : list)
        if (xsel::nFooterType(c).asInt64() > 0) cols.push_back(c);
    // Leaves before the source is moved, so a browse without totals does not pay for a walk over
    // its rows.
    if (cols.empty()) return;
    std::vector<FooterTotal> totals;
    for (const Value& c : cols) totals.emplace_back(static_cast<int>(xsel::nFooterType(c).asInt64()));
    // The totals need a pass over all rows through the browse's own blocks, which moves the real
    // source. The bookmark brings it back to the row it was on.
    const Value back = xsel::BookMark(brw);
    evalIf(dget(brw, xsel::bGoTop));
    if (!atEof(brw)) {
        do {
            for (size_t i = 0; i < cols.size(); ++i) {
                const Value v = xsel::Value(cols[i]);
                // This type takes every value that is not nil, text and dates included, and adds 0
                // since such values need not be numbers. The other types pass over whatever is not
                // a number.
                if (totals[i].type == 8) {
                    if (!v.isNil()) totals[i].add(0);
                } else if (v.isNumber()) {
                    totals[i].add(v.asDouble());
                }
            }
        } while (evalIf(dget(brw, xsel::bSkip), {one()}).asInt64() == 1);
    }
    xsel::BookMark(brw, {back});
    // Results are stored only after the walk is over and the row restored, so no column holds a
    // partial total while rows are being read.
    for (size_t i = 0; i < cols.size(); ++i) storeTotal(cols[i], totals[i]);
}

void registerFieldColumnFunction() {
    static constexpr rt::NamedFunction kFunctions[] = {{"SETCOLFROMRDD", fnSetColFromRdd}};
    rt::defineLibrary(kFunctions);
}

void declareBrowse(rt::ClassBuilder& b, bool withOwnCargo) {
    // The data table and the method table are shared by every class that is declared through here,
    // so an entry added to either reaches the window's browse and a test class alike.
    for (const DataDefault& d : kBrowseData) b.data(d.name, "", d.init());
    if (withOwnCargo) b.data("Cargo").data("bChange");
    for (const BrowseEntry& m : kMethods) b.method(m.name, m.fn);
    declareBrowseState(b);
    declareBrowseGroups(b);
    declareBrowseMoves(b);
    declareBrowseKeys(b);
    declareBrowseColumnMoves(b);
    declareBrowseNextCell(b, withOwnCargo);
    declareBrowseExport(b);
    declareMoreSources(b);
    declareArraySort(b);
    declareAddColumn(b);
    // Messages that nothing declared above answers end in brwOnError. A new data or method name
    // therefore takes precedence over a column header or plural data name spelled the same.
    b.onError(brwOnError);
}

}  // namespace data::xbrw
