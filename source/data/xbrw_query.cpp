// The browse over the query classes (TMySqlQuery, TDolphinQry): navigation blocks through the
// query's moves, a column per field (SetColFromMySQL), and the seeks: by the sort field's type
// with the value bound by the query (SetMySql), or from a stack of start records as the seek
// text grows and shrinks (SetDolphin). Also the pieces every further source shares.
#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/data/guarded.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;

constexpr int64_t kEnter = 13;

int64_t lastRec(const Value& q) { return srcsel::LastRec(q).asInt64(); }

// The navigation blocks over a query; `paged` turns a skip past the loaded page into loading
// the next or previous page (no move).
void queryBlocks(const Value& brw, const Value& q, bool paged) {
    fillBlock(brw, xsel::bGoTop, xsel::set_bGoTop,
              rt::nativeBlock([q](Frame&) { return lastRec(q) ? xsel::GoTop(q) : Value(); }));
    fillBlock(brw, xsel::bGoBottom, xsel::set_bGoBottom,
              rt::nativeBlock([q](Frame&) { return lastRec(q) ? xsel::GoBottom(q) : Value(); }));
    fillBlock(brw, xsel::bSkip, xsel::set_bSkip, rt::nativeBlock([q, paged](Frame& f) {
                  const int64_t by = f.count() && f.arg(1).isNumber() ? f.arg(1).asInt64() : 1;
                  if (paged && srcsel::nPageStep(q).asInt64() > 0) {
                      const int64_t at = xsel::RecNo(q).asInt64();
                      if (at + by < 1 && srcsel::PrevPage(q).asLogical()) return num(0);
                      if (at + by > lastRec(q) && srcsel::NextPage(q).asLogical()) return num(0);
                  }
                  return num(srcsel::Skip(q, {num(by)}).asInt64());
              }));
    fillBlock(brw, xsel::bBof, xsel::set_bBof, sendBlock(q, xsel::Bof));
    fillBlock(brw, xsel::bEof, xsel::set_bEof, sendBlock(q, xsel::Eof));
    Value position = rt::nativeBlock([q](Frame& f) {
        if (!lastRec(q)) return num(0);
        if (f.count() && f.arg(1).isNumber()) xsel::GoTo(q, {f.arg(1)});
        return num(xsel::RecNo(q).asInt64());
    });
    fillBlock(brw, xsel::bBookMark, xsel::set_bBookMark, position);
    fillBlock(brw, xsel::bKeyNo, xsel::set_bKeyNo, position);
    fillBlock(brw, xsel::bKeyCount, xsel::set_bKeyCount, rt::nativeBlock([q](Frame&) { return num(lastRec(q)); }));
}

// SetColFromMySQL(xField, cHeader, lAutoOrder)
Value brwSetColFromMySQL(Frame& f) {
    const Value brw = f.self(), q = dget(brw, srcsel::oMysql);
    const Value field = f.arg(1);
    const int64_t pos = field.isNumber() ? field.asInt64() : srcsel::FieldPos(q, {field}).asInt64();
    Value col = xsel::AddCol(brw);
    const std::string name = pos ? srcsel::FieldName(q, {num(pos)}).str() : (field.isString() ? field.str() : "");
    dset(col, xsel::set_cHeader, f.arg(2).isString() ? f.arg(2) : text(name));
    const std::string type = pos ? srcsel::FieldType(q, {num(pos)}).str() : "";
    if (type.empty()) {
        dset(col, xsel::set_bEditValue, rt::nativeBlock([](Frame&) { return text("..."); }));
        return col;
    }
    const int64_t len = srcsel::FieldLen(q, {num(pos)}).asInt64(), dec = srcsel::FieldDec(q, {num(pos)}).asInt64();
    dset(col, xsel::set_cDataType, text(type));
    dset(col, xsel::set_bEditValue, rt::nativeBlock([q, pos](Frame&) { return srcsel::FieldGet(q, {num(pos)}); }));
    if (type == "N") {
        dset(col, xsel::set_nDataLen, num(len));
        dset(col, xsel::set_nDataDec, num(dec));
        dset(col, xsel::set_cEditPicture, text(numberPicture(len, dec, false)));
    } else if (type == "C") {
        dset(col, xsel::set_nDataLen, num(std::min<int64_t>(len, 100)));
    } else if (type == "M") {
        std::string now = srcsel::FieldGet(q, {num(pos)}).str();
        while (!now.empty() && now.back() == ' ') now.pop_back();
        dset(col, xsel::set_nDataLen, num(std::clamp<int64_t>(static_cast<int64_t>(now.size()), 30, 100)));
    } else if (type == "D") {
        dset(col, xsel::set_nHeadStrAlign, num(2));
        dset(col, xsel::set_nDataStrAlign, num(0));
    }
    dset(col, xsel::set_bOnPostEdit, rt::nativeBlock([brw, pos, type](Frame& b) {
             if (b.arg(3).asInt64() != kEnter || !srcsel::OnEdit.answeredBy(brw)) return Value();
             return srcsel::OnEdit(brw, {b.arg(1), b.arg(2), b.arg(3), text(type), num(pos)});
         }));
    if (rt::lib::boolOr(f, 3, false)) dset(col, xsel::set_cSortOrder, text(name));
    return col;
}

// Columns from a list (pairs give field and header; other arrays their first element; names
// both) or from the query's structure.
void queryColumns(const Value& brw, const Value& q, const Value& fields, bool autoOrder, const Value& addCol) {
    std::vector<Value> items;
    if (fields.isArray()) items = fields.arr()->items;
    else if (const Value st = srcsel::aStructure(q); st.isArray())
        for (const Value& r : st.arr()->items) items.push_back(r.arr()->items[0]);
    for (const Value& item : items) {
        if (addCol.isBlock()) {
            rt::runtime().evalBlock(addCol, {item, brw});
            continue;
        }
        Value fld = item, header;
        if (item.isArray()) {
            rt::ArrayData* a = item.arr();
            fld = a->items.empty() ? Value() : a->items[0];
            header = a->size() == 2 ? a->items[1] : fld;
        }
        if (!header.isString()) header = fld.isString() ? fld : Value();
        srcsel::SetColFromMySQL(brw, {fld, header, Value::logical(autoOrder)});
    }
}

// The field the browse is sorted on: the first column with an order mark, else the first word
// of the query's own order.
std::string sortField(const Value& brw, const Value& q) {
    for (const Value& c : columns(brw).items)
        if (!dget(c, xsel::cOrder).str().empty() && dget(c, xsel::cSortOrder).isString())
            return dget(c, xsel::cSortOrder).str();
    std::string order = srcsel::cOrderBy.answeredBy(q) ? srcsel::cOrderBy(q).str() : "";
    const size_t end = order.find_first_of(" ,");
    return order.substr(0, end);
}

// The query seek: by the field's type, from the first record; a soft retry on text for the
// next greater value; the last record and false when nothing is found.
Value querySeek(const Value& brw, const Value& q, const std::string& typed) {
    const std::string field = sortField(brw, q);
    if (field.empty() || !lastRec(q)) return Value::logical(false);
    const Value current = srcsel::FieldGet(q, {text(field)});
    const auto c = seekCriteria(current, typed, lget(brw, xsel::lSeekWild), rt::runtime().settings.exact, '%');
    if (!c) return Value::logical(false);
    if (xsel::Seek(q, {text(field), text(c->op), c->value, num(1)}).asInt64() > 0) return Value::logical(true);
    if (current.isString() && rt::runtime().settings.softSeek && c->op != "=" &&
        xsel::Seek(q, {text(field), text(">"), text(typed), num(1)}).asInt64() > 0)
        return Value::logical(true);
    xsel::GoBottom(q);
    return Value::logical(false);
}

// The ordered-query seek: a start record pushed as the text grows, dropped as it shrinks; the
// text sought with wildcards from the top start record to the query's last record.
Value orderedSeek(const Value& brw, const Value& q, const std::string& typed) {
    std::string field;
    for (const Value& c : columns(brw).items)
        if (!dget(c, xsel::cOrder).str().empty() && dget(c, xsel::cSortOrder).isString()) {
            field = dget(c, xsel::cSortOrder).str();
            break;
        }
    if (field.empty()) return Value::logical(false);
    auto& starts = querySeekStarts().arr()->items;
    if (typed.size() > starts.size())
        starts.push_back(num(starts.empty() ? 1 : std::max<int64_t>(1, xsel::RecNo(q).asInt64())));
    else
        while (typed.size() < starts.size() && !starts.empty()) starts.pop_back();
    const int64_t from = starts.empty() ? 1 : starts.back().asInt64();
    xsel::Seek(q, {text(field), text("LIKE"), text("%" + typed + "%"), num(from), num(lastRec(q))});
    return Value::logical(true);
}

bool ofClass(const Value& q, std::string_view name) { return q.isObject() && rt::upperName(rt::className(q)) == name; }

// The query sources: SetMySql(oQry = oMysql, lAddCols, lAutoOrder, aFields) for a query of
// class "TMYSQLQUERY", SetDolphin(..., bAddCol) for "TDOLPHINQRY" (paged moves, the ordered
// seek).
template <bool kOrdered>
Value brwSetQuery(Frame& f) {
    const Value brw = f.self();
    const Value q = f.arg(1).isObject() ? f.arg(1) : dget(brw, srcsel::oMysql);
    if (!ofClass(q, kOrdered ? "TDOLPHINQRY" : "TMYSQLQUERY")) return Value();
    const bool addCols = rt::lib::boolOr(f, 2, columns(brw).items.empty() || f.arg(4).isArray());
    resetForSource(brw, kQuery, !addCols);
    dset(brw, srcsel::assign_oMysql, q);
    queryBlocks(brw, q, kOrdered);
    if (kOrdered) querySeekStarts().arr()->items.clear();
    dset(brw, xsel::set_bSeek, rt::nativeBlock([brw, q](Frame& b) {
             return kOrdered ? orderedSeek(brw, q, b.arg(1).str()) : querySeek(brw, q, b.arg(1).str());
         }));
    if (addCols)
        queryColumns(brw, q, f.arg(4), rt::lib::boolOr(f, 3, lget(brw, xsel::lAutoSort)), kOrdered ? f.arg(5) : Value());
    relayout(brw);
    return brw;
}

}  // namespace

void fillBlock(const Value& brw, const rt::Selector& data, const rt::Selector& assign, Value block) {
    if (!dget(brw, data).isBlock()) dset(brw, assign, std::move(block));
}

void clearBlocks(const Value& brw) {
    for (const rt::Selector* assign :
         {&xsel::set_bGoTop, &xsel::set_bGoBottom, &xsel::set_bSkip, &xsel::set_bBof, &xsel::set_bEof, &xsel::set_bBookMark,
          &xsel::set_bKeyNo, &xsel::set_bKeyCount, &xsel::set_nStretchCol, &xsel::set_nHeaderHeight, &xsel::set_nFooterHeight})
        dset(brw, *assign, Value());
}

void resetForSource(const Value& brw, int64_t type, bool keepColumns) {
    if (nget(brw, xsel::nDataType) != type) clearBlocks(brw);
    dset(brw, xsel::set_nDataType, num(type));
    if (keepColumns) return;
    auto& cols = columns(brw).items;
    for (const Value& c : cols) xsel::End(c);
    cols.clear();
}

void relayout(const Value& brw) {
    getDisplayCols(brw);
    if (!lget(brw, xsel::lCreated)) return;
    if (srcsel::Adjust.answeredBy(brw)) srcsel::Adjust(brw);
    if (xsel::Refresh.answeredBy(brw)) xsel::Refresh(brw);
}

namespace {

// Whether the member answers, without an error, a value that passes `ok` (an automation object
// answers by name; a property bag answers nil to anything).
template <class Ok>
bool reads(const Value& obj, const rt::Selector& member, Ok ok, std::initializer_list<Value> args = {}) {
    std::vector<Value> a(args);
    const auto v = attempt([&] { return member(obj, std::span<const Value>(a)); });
    return v && ok(*v);
}
bool isNumber(const Value& v) { return v.isNumber(); }
bool isObject(const Value& v) { return v.isObject(); }

}  // namespace

bool bindOutsideSource(const Value& brw, const Value& x, const Value& addCols, const Value& autoSort, const Value& cols) {
    if (!x.isObject()) return false;
    const std::string cls = rt::upperName(rt::className(x));
    if (cls == "TMYSQLQUERY") srcsel::SetMySql(brw, {x, addCols, autoSort, cols});
    else if (cls == "TDOLPHINQRY") srcsel::SetDolphin(brw, {x, addCols, autoSort, cols});
    else if (cls == "TLINKLIST") srcsel::SetTree(brw, {x});
    else if (reads(x, srcsel::AbsolutePosition, isNumber) && reads(x, srcsel::Fields, isObject))
        srcsel::SetAdo(brw, {x, addCols, autoSort, cols});
    else if (reads(x, srcsel::Rows, isObject) && reads(x, srcsel::Cells, isObject, {num(1), num(1)}))
        srcsel::SetExcelRange(brw, {x, Value(), cols});
    else return false;
    return true;
}

namespace {

// ClearBlocks: the navigation blocks, the stretch column and the band heights forgotten.
Value brwClearBlocks(Frame& f) {
    clearBlocks(f.self());
    return Value();
}

}  // namespace

void declareQuerySources(rt::ClassBuilder& b) {
    b.method("ClearBlocks", brwClearBlocks);
    b.method("SetMySql", brwSetQuery<false>).method("SetDolphin", brwSetQuery<true>).method("SetColFromMySQL", brwSetColFromMySQL);
}

}  // namespace data::xbrw
