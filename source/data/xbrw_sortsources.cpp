// Sorting an extended browse over an outside source by a column: a recordset's sort text and a
// query object's order text toggle between the column's field ("A") and the field + " DESC"
// ("D"); the browse starts again at the first row.
#include <optional>

#include "runtime/lib/strings.h"
#include "runtime/lib/values.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

const rt::Selector kOrderBy("OrderBy"), kSetSort("_Sort");

std::string trimmedUpper(std::string t) {
    const size_t first = t.find_first_not_of(' '), last = t.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : rt::upperName(t.substr(first, last - first + 1));
}

}  // namespace

std::optional<bool> sortOutsideSource(const Value& brw, const Value& col, const std::string& field) {
    const int64_t type = nget(brw, xsel::nDataType);
    const Value rs = (type & kRecordset) ? dget(brw, srcsel::oRs) : Value();
    const Value query = (type & kQuery) ? dget(brw, srcsel::oMysql) : Value();
    if (!rs.isObject() && !query.isObject()) return std::nullopt;
    const std::string now = rs.isObject() ? srcsel::Sort(rs).str() : dget(query, srcsel::cOrderBy).str();
    const bool ascendingNow = trimmedUpper(now) == trimmedUpper(field);
    const std::string next = ascendingNow ? field + " DESC" : field;
    if (rs.isObject()) kSetSort(rs, {rt::lib::text(next)});
    else kOrderBy(query, {rt::lib::text(next)});
    for (const Value& c : columns(brw).items) dset(c, xsel::set_cOrder, rt::lib::text(""));
    dset(col, xsel::set_cOrder, rt::lib::text(ascendingNow ? "D" : "A"));
    evalIf(dget(brw, xsel::bGoTop));
    dset(brw, xsel::set_nRowSel, rt::lib::num(1));
    dset(brw, xsel::set_nVScrollPos, rt::lib::num(1));
    return true;
}

}  // namespace data::xbrw
