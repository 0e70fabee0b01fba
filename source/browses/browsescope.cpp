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
#include "runtime/lib/values.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/browses/wbrowsedata.h"
#include "source/browses/browses.h"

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
    while (moved != n && holds() && !call("EOF").asLogical() && !call("BOF").asLogical()) {
        call("DBSKIP", {Value::integer(step)});
        moved += step;
    }
    if (moved == 0) return 0;
    if (call("EOF").asLogical()) {
        call("DBSKIP", {Value::integer(-1)});
        moved -= 1;
    } else if (call("BOF").asLogical()) {
        call("DBSKIP", {Value::integer(0)});
        moved += 1;
    } else if (!holds()) {
        call("DBSKIP", {Value::integer(-step)});
        moved -= step;
    }
    return moved;
}

Value fnBrwGoTo(Frame& f) {
    if (!f.arg(2).deref().isBlock()) return Value::integer(0);
    return Value::integer(goWhile(rt::lib::intOr(f, 1, 1), f.arg(2)));
}

bool rangeType(const Value& v) { return v.isString() || v.isDate() || v.isNumber() || v.isLogical(); }

// BUILDSKIP(cAlias, cField, uFirst, uLast): block(n) moving n rows inside the range in the
// alias's work area; nil for bounds of another type.
Value fnBuildSkip(Frame& f) {
    const Value first = f.arg(3), last = f.arg(4).isNil() ? f.arg(3) : f.arg(4);
    if (!rangeType(first) || !f.arg(2).isString()) return Value();
    const Value alias = f.arg(1);
    const Value key = rt::compileBlock(f.arg(2).str());
    const Value bWhile = rt::nativeBlock([key, first, last](Frame&) {
        const Value k = rt::runtime().evalBlock(key, {});
        return Value::logical(truthy(rt::opGreaterEqual(k, first)) && truthy(rt::opLessEqual(k, last)));
    }, "bWhile");
    return rt::nativeBlock([alias, bWhile](Frame& b) {
        const Value previous = call("SELECT");
        const bool other = alias.isString() && !alias.str().empty();
        if (other) call("DBSELECTAREA", {alias});
        const int64_t moved = goWhile(b.arg(1).isNumber() ? b.arg(1).asInt64() : 1, bWhile);
        if (other) call("DBSELECTAREA", {previous});
        return Value::integer(moved);
    }, "bSkip");
}

// BRWGOBOTTOM(uLast): the last record whose key is at most uLast: a soft seek for the last
// key of that value, one record back when it is not there.
Value fnBrwGoBottom(Frame& f) {
    if (!call("DBSEEK", {f.arg(1), Value::logical(true), Value::logical(true)}).asLogical()) call("DBSKIP", {Value::integer(-1)});
    return Value();
}

// A field's value as the default row shows it.
Value fieldText(int64_t n) {
    const std::string type = call("FIELDTYPE", {Value::integer(n)}).str();
    const Value v = call("FIELDGET", {Value::integer(n)});
    if (type == "M") return Value::string(v.isString() && !v.str().empty() ? "<Memo>" : "<memo>");
    if (v.isString()) return Value::string(v.str());
    if (v.isNumber())
        return call("STR", {v, call("FIELDLEN", {Value::integer(n)}), call("FIELDDEC", {Value::integer(n)})});
    if (v.isDate()) return call("DTOC", {v});
    if (v.isLogical()) return Value::string(v.asLogical() ? ".T." : ".F.");
    return call("CVALTOCHAR", {v});
}

// _AFIELDS(oBrw): the row of an alias browse: nil per field before the sizes are known, then
// the texts of the columns that show from nColPos on (the others empty).
Value fnAFields(Frame& f) {
    const Value& brw = f.arg(1);
    const Value alias = getData(brw, WBrowseData::cAlias);
    if (!alias.isString() || alias.str().empty()) return Value::array();
    const Value previous = call("SELECT");
    if (call("SELECT", {alias}).asInt64() <= 0) return Value::array();
    call("DBSELECTAREA", {alias});
    const int64_t fields = call("FCOUNT").asInt64();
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
    call("DBSELECTAREA", {previous});
    return Value::array(std::move(cells));
}

void tone() { call("TONE", {Value::integer(500), Value::integer(1)}); }

// DATESEEK(cText, nKey): the typed date mask "dd/mm/yyyy": a digit fills the first blank,
// Backspace blanks the digit before it (over a "/"); anything else sounds the tone.
Value fnDateSeek(Frame& f) {
    std::string text = f.arg(1).isString() ? f.arg(1).str() : std::string();
    if (text.find_first_not_of(' ') == std::string::npos) text = "  /  /    ";
    text.resize(10, ' ');
    const int64_t key = f.arg(2).asInt64();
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
    return Value::string(text);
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
