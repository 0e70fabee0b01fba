// What a typed seek over a recordset or a query looks for: the operator and the value by the
// type of the sort field, and the criteria text a recordset's Find takes, its quotes doubled so
// that a typed quote ("O'BRIEN") stays part of the text.
#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/trim.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

using rt::Value;

std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::optional<SeekCriteria> seekCriteria(const Value& current, std::string_view typed, bool wild, bool exact,
                                         char wildcard) {
    SeekCriteria c;
    const std::string t(typed);
    if (current.isNumber()) {
        c.op = ">=";
        c.value = rt::lib::numberFromText(t);
        return c;
    }
    if (current.isDate() || current.isDateTime()) {
        Value d = Value::date(rt::lib::dateFromText(t));
        if (d.julian() == 0) {
            // Completed from the current value's date text: the typed start, the rest as it is.
            const std::string now = rt::dateText(rt::lib::dayOfValue(current));
            const std::string whole = t.size() < now.size() ? t + now.substr(t.size()) : t;
            d = Value::date(rt::lib::dateFromText(whole));
        }
        if (d.julian() == 0) return std::nullopt;
        c.op = ">=";
        c.value = d;
        return c;
    }
    if (!current.isString() && !current.isNil()) return std::nullopt;
    const std::string w(1, wildcard);
    if (wild) {
        c.op = "LIKE";
        c.value = Value::string(w + t + w);
    } else if (exact) {
        c.op = "=";
        c.value = Value::string(t);
    } else {
        c.op = "LIKE";
        c.value = Value::string(t + w);
        c.softSeek = true;
    }
    return c;
}

std::string findText(std::string_view field, const SeekCriteria& c) {
    std::string out = std::string(field) + " " + c.op + " ";
    if (c.value.isDate()) {
        const std::string s = rt::lib::dateKey(c.value.julian());
        return out + "#" + s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + "#";
    }
    if (c.value.isNumber()) return out + std::string(rt::lib::trimLeft(rt::lib::strText(c.value, -1, -1)));
    return out + quoted(c.value.str());
}

}  // namespace data::xbrw
