// A work-area column typed from its field (one-letter types and longer type names of outside
// drivers, number and date pictures), and the seek of an array browse by its ordered column.
#include <algorithm>
#include <cctype>

#include "runtime/lib/numtext.h"
#include "runtime/lib/trim.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_sources.h"

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;

// The cast to unsigned char matters: accented letters can be negative as plain char, and toupper
// is undefined for negative values other than EOF.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A cell as the array seek compares it: text as it is, other values as their text.
std::string rowText(const Value& v) {
    if (v.isString()) return v.str();
    if (v.isDate()) return rt::dateText(v.julian());
    if (v.isLogical()) return v.asLogical() ? "T" : "F";
    // Leading blanks go because the seek tests from the first character: 42 must read "42" for a
    // typed "4" to match it.
    if (v.isNumber()) return std::string(rt::lib::trimLeft(rt::lib::strText(v, -1, -1)));
    // Nil and the remaining types give empty text, which only an empty search text matches.
    return "";
}

}  // namespace

// The type is settled first and the picture last, so a number picture is built from the final
// length and decimals rather than from those passed in.
RddColumnType rddColumnType(const std::string& type, int64_t len, int64_t dec, const Value& sample) {
    RddColumnType t{type, len, dec, ""};
    if (type.size() == 1) {
        switch (type[0]) {
        case 'I': t = {"N", len == 2 ? 6 : 13, 0, ""}; break;
        case 'Y': t = {"N", 15, 2, ""}; break;
        case '@': t = {"T", 20, 0, ""}; break;
        case 'U': t.type = "C"; break;
        default: break;
        }
    } else {
        // Longer type names come from outside drivers: the value's type decides.
        const std::string name = upper(type);
        // A numeric sample wins over the type name, which then sets only the decimals: "MONEY"
        // gives N 15,2 and "INTEGER" N 15,0.
        if (sample.isNumber()) {
            const bool money = name.find("DOUBLE") != std::string::npos || name.find("MONEY") != std::string::npos;
            t = {"N", 15, money ? 2 : 0, ""};
        } else if ((sample.isDate() || sample.isDateTime()) && name.find("TIME") != std::string::npos) {
            t = {"T", len, 0, "@T"};
        } else if (sample.isString() && name.rfind("IMAGE", 0) == 0) {
            t.type = "P";
        } else if (sample.isString() && name.rfind("RAW", 0) == 0) {
            t.type = "C";
            t.binary = true;
        } else {
            t.type = std::string(1, sample.typeLetter());
        }
    }
    // The letters that typeRddColumn may store are limited to these seven; another one, such as an
    // unmapped driver letter, is replaced by the sample's own, which is not tested again.
    if (t.type.size() != 1 || std::string("CDLMNPT").find(t.type[0]) == std::string::npos)
        t.type = std::string(1, sample.typeLetter());
    if (t.type == "N") t.picture = numberPicture(t.len, t.dec, numberFormat().thousands);
    else if (t.type == "D") t.picture = "@D";
    return t;
}

// Searches from the first row, wherever the browse stands, and stops at the first match. Without
// one the position stays as it was.
Value arraySeek(const Value& brw, const std::string& typed) {
    Value col;
    for (const Value& c : columns(brw).items)
        if (!dget(c, xsel::cOrder).str().empty() && nget(c, xsel::nArrayCol) > 0) {
            col = c;
            break;
        }
    rt::ArrayData* rows = dget(brw, xsel::aArrayData).arr();
    if (!col.isObject() || !rows) return Value::logical(false);
    const bool caseSensitive = lget(col, xsel::lCaseSensitive);
    const std::string sought = caseSensitive ? typed : upper(typed);
    // nArrayCol counts from 1; the test for > 0 above keeps this subtraction from wrapping round.
    const size_t at = static_cast<size_t>(nget(col, xsel::nArrayCol) - 1);
    const bool wild = lget(brw, xsel::lSeekWild);
    for (size_t i = 0; i < rows->size(); ++i) {
        const Value& r = rows->items[i];
        if (!r.isArray() || at >= r.arr()->size()) continue;
        std::string cell = rowText(r.arr()->items[at]);
        if (!caseSensitive) cell = upper(cell);
        // With lSeekWild "LAR" finds "CLARK"; without it only a cell that begins with "LAR"
        // matches.
        if (wild ? cell.find(sought) != std::string::npos : cell.rfind(sought, 0) == 0) {
            dset(brw, xsel::set_nArrayAt, num(static_cast<int64_t>(i) + 1));
            // The position is stored before the skip block runs, since a block like the one
            // setoDbfOther installs reads nArrayAt to find its row.
            evalIf(dget(brw, xsel::bOnSkip), {brw});
            return Value::logical(true);
        }
    }
    return Value::logical(false);
}

void typeRddColumn(const Value& col, const Value& structRow, const Value& sample) {
    rt::ArrayData* r = structRow.arr();
    if (!r || r->size() < 4) return;
    const RddColumnType t = rddColumnType(r->items[1].str(), r->items[2].asInt64(), r->items[3].asInt64(), sample);
    dset(col, xsel::set_cDataType, text(t.type));
    dset(col, xsel::set_nDataLen, num(t.len));
    dset(col, xsel::set_nDataDec, num(t.dec));
    // An empty picture is not assigned, so one already set on the column survives.
    if (!t.picture.empty()) dset(col, xsel::set_cEditPicture, text(t.picture));
    if (t.binary) dset(col, xsel::set_bStrData, rt::nativeBlock([](Frame&) { return text("<Binary>"); }));
}

}  // namespace data::xbrw
