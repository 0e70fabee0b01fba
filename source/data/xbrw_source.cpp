// XBRWSETDATASOURCE: the browse's source chosen by the value given: an alias in use, an array
// or hash, an object that binds itself or walks like a table, or any other object shown as
// one row per data name.
#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/tables/workarea.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"
#include "source/data/datatools.h"

namespace data::xbrw {

namespace {

using rt::lib::text;

// A column list given as a single inner array is unwrapped.
Value unwrapped(const Value& cols) {
    // {{"A", "B"}} becomes {"A", "B"}, while {"A"} stays, its one item not being an array. For a
    // value that is no array, arr() gives null and the value goes back unchanged.
    rt::ArrayData* a = cols.arr();
    if (a && a->size() == 1 && a->items[0].isArray()) return a->items[0];
    return cols;
}

bool walksLikeATable(const Value& obj) {
    // These are the messages bindWalker sends, so an object lacking one of them must not get that
    // far. It also needs a way to tell and set its position: BookMark alone, or RecNo together
    // with GoTo.
    for (const char* m : {"GoTop", "GoBottom", "Bof", "Eof", "Skipper", "RecCount"})
        if (!rt::answers(obj, m)) return false;
    return xsel::BookMark.answeredBy(obj) || (xsel::RecNo.answeredBy(obj) && xsel::GoTo.answeredBy(obj));
}

// An object with the table moves but no SetXBrowse: the browse's blocks send them.
void bindWalker(const Value& brw, const Value& obj, const Value& cols) {
    // Decided once, at binding: BookMark is preferred and serves both reading and setting;
    // otherwise RecNo reads and GoTo sets.
    const bool bookmark = xsel::BookMark.answeredBy(obj);
    dset(brw, xsel::set_oDbf, obj);
    dset(brw, xsel::set_nDataType, Value::integer(kTableObject));
    dset(brw, xsel::set_bGoTop, sendBlock(obj, xsel::GoTop));
    dset(brw, xsel::set_bGoBottom, sendBlock(obj, xsel::GoBottom));
    dset(brw, xsel::set_bSkip, sendBlock(obj, xsel::Skipper));
    dset(brw, xsel::set_bBof, sendBlock(obj, xsel::Bof));
    dset(brw, xsel::set_bEof, sendBlock(obj, xsel::Eof));
    dset(brw, xsel::set_bKeyCount, sendBlock(obj, xsel::RecCount));
    Value position = rt::nativeBlock([obj, bookmark](Frame& b) {
        if (b.count() && !b.arg(1).isNil()) return (bookmark ? xsel::BookMark : xsel::GoTo)(obj, {b.arg(1)});
        return (bookmark ? xsel::BookMark : xsel::RecNo)(obj);
    });
    dset(brw, xsel::set_bBookMark, position);
    dset(brw, xsel::set_bKeyNo, position);
    // Without a column list no columns are made here. Items that are not names are skipped.
    if (!cols.isArray()) return;
    for (const Value& name : cols.arr()->items) {
        if (!name.isString()) continue;
        Value col = xsel::AddCol(brw);
        dset(col, xsel::set_cHeader, name);
        dset(col, xsel::set_bEditValue, dataBlock(obj, name.str()));
    }
}

// The name as the object rows show it: lower-case first letter, lower case after the second.
std::string shownName(std::string name) {
    // "CNAME" becomes "cName"; the second letter keeps the case it came in.
    for (size_t i = 0; i < name.size(); ++i)
        if (i == 0 || i >= 2) name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

// Any other object: rows "Num", "Data", "Value" over its data names; the value column edits
// the object's data by name.
void bindObjectRows(const Value& brw, const Value& obj) {
    // The names are kept apart in their original spelling, because the rows hold only the shown
    // form. Row n of the browse belongs to item n - 1 here, and the edit block below depends on
    // that match.
    Value names = Value::array();
    for (const std::string& name : objectDataNames(obj)) names.arr()->items.push_back(text(name));
    Value rows = Value::array();
    int64_t n = 0;
    for (const Value& name : names.arr()->items) {
        Value v = dget(obj, name.str());
        rows.arr()->items.push_back(Value::array({Value::integer(++n), text(shownName(name.str())), v}));
    }
    // Sorting is passed as false, since reordered rows would no longer line up with names; the
    // last argument asks for the columns.
    xsel::SetArray(brw, {rows, Value::logical(false), Value(), Value::logical(true)});
    rt::ArrayData& cols = columns(brw);
    const char* headers[] = {"Num", "Data", "Value"};
    for (size_t i = 0; i < cols.size() && i < 3; ++i) dset(cols.items[i], xsel::set_cHeader, text(headers[i]));
    if (cols.size() >= 3) {
        const Value valueCol = cols.items[2];
        dset(valueCol, xsel::set_bOnPostEdit, rt::nativeBlock([brw, obj, names](Frame& b) {
                 if (b.arg(3).asInt64() == 27) return Value();
                 const int64_t at = nget(brw, xsel::nArrayAt);
                 // nArrayAt counts from 1, and 0 means no row; outside the list nothing is
                 // written.
                 if (at < 1 || static_cast<size_t>(at) > names.arr()->size()) return Value();
                 const std::string name = names.arr()->items[static_cast<size_t>(at - 1)].str();
                 dset(obj, name, b.arg(2));
                 // The column receives what the object holds after the assignment, which may
                 // differ from the typed value if the object adjusts it.
                 xsel::Value(b.arg(1), {dget(obj, name)});
                 return Value();
             }));
    }
    dset(brw, xsel::set_lFastEdit, Value::logical(true));
}

// XBRWSETDATASOURCE(oBrw, xData, lAddCols, lAutoSort, aCols, aRows, aHeaders)
Value fnSetDataSource(Frame& f) {
    // Left out, lAddCols counts as true and lAutoSort as false.
    return setDataSource(f.arg(1), f.arg(2), rt::lib::boolOr(f, 3, true), rt::lib::boolOr(f, 4, false), f.arg(5), f.arg(6),
                         f.arg(7));
}

}  // namespace

Value setDataSource(const Value& brw, const Value& x, bool addColumns, bool sorted, const Value& columnList, const Value& rows,
                    const Value& headers) {
    if (!brw.isObject()) return Value();
    const Value cols = unwrapped(columnList);
    // A column list asks for columns even when lAddCols is false.
    const Value addCols = Value::logical(addColumns || cols.isArray());
    const Value autoSort = Value::logical(sorted);
    // The order of the tests matters. A string that is no alias in use falls through to the last
    // branch and is shown as plain data.
    if (x.isString() && rt::tables::areas().aliasArea(x.str())) {
        dset(brw, xsel::set_cAlias, text(rt::upperName(x.str())));
        xsel::SetRDD(brw, {addCols, autoSort, cols, rows});
    } else if (x.isArray() || x.isHash()) {
        xsel::SetArray(brw, {x, autoSort, Value::integer(1), addCols});
    } else if (bindOutsideSource(brw, x, addCols, autoSort, cols)) {
    } else if (x.isObject() && xsel::SetXBrowse.answeredBy(x)) {
        // Reached only after bindOutsideSource answered false. Its call in the test above does the
        // binding itself, which is why that branch is empty, and why the query classes are taken
        // before SetXBrowse is looked for.
        xsel::SetoDbf(brw, {x, cols, autoSort});
    } else if (x.isObject() && walksLikeATable(x)) {
        bindWalker(brw, x, cols);
    } else if (x.isObject()) {
        // The catch-all for objects, so it has to stay behind the more specific tests.
        bindObjectRows(brw, x);
    } else {
        // A single value, nil included, becomes an array of one row and one column.
        xsel::SetArray(brw, {Value::array({Value::array({x})})});
    }
    if (headers.isArray()) {
        rt::ArrayData& all = columns(brw);
        const auto& texts = headers.arr()->items;
        // Done after the binding, so these texts replace the headers it set. With three columns
        // and {"Id", nil}, the first becomes "Id" and the other two keep theirs.
        for (size_t i = 0; i < all.size() && i < texts.size(); ++i)
            if (texts[i].isString()) dset(all.items[i], xsel::set_cHeader, texts[i]);
    }
    getDisplayCols(brw);
    return brw;
}


// Reads or writes one data member by name. A write answers the value given, without reading the
// member again; nil counts as a read.
Value dataBlock(const Value& obj, const std::string& name) {
    return rt::nativeBlock([obj, name](Frame& b) {
        if (b.count() && !b.arg(1).isNil()) {
            dset(obj, name, b.arg(1));
            return b.arg(1);
        }
        return dget(obj, name);
    });
}

Value sendBlock(const Value& obj, const rt::Selector& msg) {
    // Arguments are passed on as they came, so the count given to bSkip reaches Skipper. The block
    // holds a reference to msg, so the selector must outlive it; a temporary one would dangle.
    return rt::nativeBlock([obj, &msg](Frame& b) { return msg.send(obj, std::span<const Value>(b.slots, static_cast<size_t>(b.count()))); });
}

void registerSourceFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"XBRWSETDATASOURCE", fnSetDataSource}};
    rt::defineLibrary(kFunctions);
}

}  // namespace data::xbrw
