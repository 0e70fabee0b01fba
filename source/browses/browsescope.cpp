// The record browse's work-area helpers callable by name: the key-range skipper (BUILDSKIP,
// BRWGOTO), the last row of a range (BRWGOBOTTOM), the default row (_AFIELDS) and the typed
// date mask of the column browse's seek (DATESEEK).
//
// A range compares the evaluated key with the bound values themselves: a bound is never
// pasted into code, so "O'BRIEN", quotes or any text stand for themselves.
#include <algorithm>
#include <string>
#include <vector>

#include "runtime/expr/macro.h"
#include "runtime/lib/console.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/values.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/browses/wbrowsedata.h"
#include "source/browses/browses.h"
#include "runtime/tables/workarea.h"
#include "runtime/lib/valuetext.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

using rt::Frame;
using rt::Value;

namespace {

using rt::lib::call;

bool truthy(const Value& v) { return v.isLogical() && v.asLogical(); }

// BRWGOTO(n, bWhile): up to n records (n < 0: back) while bWhile holds and neither end of
// the file is met; a step that leaves the range or the file is taken back. The rows moved.
int64_t goWhile(int64_t n, const Value& bWhile) {
    const int64_t step = n < 0 ? -1 : 1;
    auto holds = [&] { return truthy(rt::runtime().evalBlock(bWhile, {})); };
    int64_t moved = 0;
    while (moved != n && holds() && !db::eof() && !db::bof()) {
        db::skip(step);
        moved += step;
    }
    if (moved == 0) return 0;
    if (db::eof()) {
        db::skip(-1);
        moved -= 1;
    } else if (db::bof()) {
        db::skip(0);
        moved += 1;
    } else if (!holds()) {
        db::skip(-step);
        moved -= step;
    }
    return moved;
}

Value fnBrwGoTo(Frame& f) {
    if (!f.arg(2).deref().isBlock()) return Value::integer(0);
    return Value::integer(goWhile(rt::lib::intOr(f, 1, 1), f.arg(2)));
}

bool rangeType(const Value& v) { return v.isString() || v.isDate() || v.isNumber() || v.isLogical(); }

}  // namespace

Value rangeSkipper(const Value& alias, const Value& field, const Value& firstKey, const Value& lastKey) {
    const Value first = firstKey, last = lastKey.isNil() ? firstKey : lastKey;
    if (!rangeType(first) || !field.isString()) return Value();
    const Value key = rt::compileBlock(field.str());
    const Value bWhile = rt::nativeBlock([key, first, last](Frame&) {
        const Value k = rt::runtime().evalBlock(key, {});
        return Value::logical(truthy(rt::opGreaterEqual(k, first)) && truthy(rt::opLessEqual(k, last)));
    }, "bWhile");
    return rt::nativeBlock([alias, bWhile](Frame& b) {
        const Value previous = Value::integer(db::number());
        const bool other = alias.isString() && !alias.str().empty();
        if (other) db::select(alias);
        const int64_t moved = goWhile(b.arg(1).isNumber() ? b.arg(1).asInt64() : 1, bWhile);
        if (other) db::select(previous);
        return Value::integer(moved);
    }, "bSkip");
}

namespace {

// BUILDSKIP(cAlias, cField, uFirst, uLast)
Value fnBuildSkip(Frame& f) { return rangeSkipper(f.arg(1), f.arg(2), f.arg(3), f.arg(4)); }

// BRWGOBOTTOM(uLast)
Value fnBrwGoBottom(Frame& f) {
    goBottomWithin(f.arg(1));
    return Value();
}

// A field's value as the default row shows it.
Value fieldText(int64_t n) {
    const std::string type = db::fieldType(n);
    const Value v = db::fieldGet(n);
    if (type == "M") return Value::string(v.isString() && !v.str().empty() ? "<Memo>" : "<memo>");
    if (v.isString()) return Value::string(v.str());
    if (v.isNumber())
        return Value::string(rt::lib::strText(v, static_cast<int>(db::fieldLen(n)), static_cast<int>(db::fieldDec(n))));
    if (v.isDate()) return Value::string(rt::dateText(v.julian()));
    if (v.isLogical()) return Value::string(v.asLogical() ? ".T." : ".F.");
    return Value::string(rt::lib::valueAsChar(v));
}

}  // namespace

Value aliasRow(const Value& brw) {
    const Value alias = getData(brw, WBrowseData::cAlias);
    if (!alias.isString() || alias.str().empty()) return Value::array();
    const Value previous = Value::integer(db::number());
    if (db::numberOf(alias) <= 0) return Value::array();
    db::select(alias);
    const int64_t fields = db::fieldCount();
    const rt::ArrayData* sizes = getData(brw, WBrowseData::aColSizes).arr();
    std::vector<Value> cells;
    if (!sizes || sizes->items.empty()) {
        cells.assign(static_cast<size_t>(fields), Value());
    } else {
        cells.assign(sizes->size(), Value::string(""));
        const int64_t from = std::max<int64_t>(getData(brw, WBrowseData::nColPos).asInt64(), 1);
        const HWND h = windowOf(brw);
        RECT r{};
        if (h) GetWindowRect(h, &r);
        const int64_t width = h ? r.right - r.left : 0;
        int64_t used = 0;
        for (int64_t i = from; i <= static_cast<int64_t>(cells.size()) && i <= fields; ++i) {
            if (h && used >= width) break;
            cells[static_cast<size_t>(i - 1)] = fieldText(i);
            used += sizes->items[static_cast<size_t>(i - 1)].asInt64();
        }
    }
    db::select(previous);
    return Value::array(std::move(cells));
}

namespace {

// _AFIELDS(oBrw)
Value fnAFields(Frame& f) { return aliasRow(f.arg(1)); }

void tone() { rt::lib::tone(500, 1); }

}  // namespace

std::string dateSeekText(std::string text, int64_t key) {
    if (text.find_first_not_of(' ') == std::string::npos) text = "  /  /    ";
    text.resize(10, ' ');
    const size_t blank = text.find(' ');   // npos: full
    if (key >= '0' && key <= '9') {
        if (blank == std::string::npos) tone();
        else text[blank] = static_cast<char>(key);
    } else if (key == 8) {
        if (blank == std::string::npos) {
            text[9] = ' ';
        } else if (blank > 0) {
            size_t at = blank - 1;
            if (text[at] == '/') --at;
            text[at] = ' ';
        }
    } else {
        tone();
    }
    return text;
}

void goBottomWithin(const Value& last) {
    if (!db::seek(last, true, true)) db::skip(-1);
}

namespace {

// DATESEEK(cText, nKey)
Value fnDateSeek(Frame& f) {
    return Value::string(dateSeekText(f.arg(1).isString() ? f.arg(1).str() : std::string(), f.arg(2).asInt64()));
}

}  // namespace

void registerBrowseScopeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"BUILDSKIP", fnBuildSkip}, {"BRWGOTO", fnBrwGoTo}, {"BRWGOBOTTOM", fnBrwGoBottom},
        {"_AFIELDS", fnAFields},    {"DATESEEK", fnDateSeek},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
