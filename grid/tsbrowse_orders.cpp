// TSBrowse's index orders: the driver's key blocks (ResetBarPos), the active order (SetOrder),
// the key-range filter (SetFilter, its skipper and bottom seek, RecCount) and the incremental
// search (Seek, ResetSeek). The range's bounds are compared as values, never pasted into code;
// every walk stops when a skip moves nothing.
#include <algorithm>
#include <string>

#include "grid/gridbase.h"
#include "grid/keyrange.h"
#include "grid/model/gridrules.h"
#include "grid/sources.h"
#include "grid/tsbrowse.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/console.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/strings.h"
#include "runtime/ops.h"
#include "runtime/tables/tablefuncs.h"
#include "source/base/twindowdata.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_orders_local {

using namespace grid::access;
using grid::InArea;
using grid::textOf;

const rt::Selector kResetBarPos("ResetBarPos"), kRecCountSel("RecCount"), kGoTop("GoTop"), kSetPage("SetPage"),
    kSetRange("SetRange"), kSetPos("SetPos"), kNLogicPos("nLogicPos"), kSetOrderObj("SetOrder"), kSave("Save");

Value blockText(const char* text) { return rt::evalText(text); }

// The active order's key value for the current record; nil without an active order.
Value currentKey() {
    std::string key = db::indexKey();
    if (key.empty()) return Value();
    return rt::evalCompiled(rt::compileBlock(key), key);
}

std::string typeOf(const Value& v) { return rt::lib::typeLetterOf(v); }

rt::tables::WorkArea* area() { return rt::tables::currentArea(); }

void tone() { rt::lib::tone(500, 1); }

// The range skipper, in the grid's work area. A descending range (upper bound below the lower)
// walks the ascending order backwards: a row down is a record back, and the range ends at the
// beginning of the file instead of its end.
int64_t rangeSkip(const Value& s, int64_t n) {
    InArea in(s);
    rt::tables::WorkArea* wa = area();
    if (!in.open() || !wa) return 0;
    const grid::KeyRange range(s);
    const int64_t step = n > 0 ? 1 : -1, move = range.descending() ? -step : step;
    int64_t done = 0;
    bool appending = isOn(s, D::lAppendMode);
    while (done != n && range.holds() && !wa->eof() && !wa->bof()) {
        wa->skip(move);
        done += step;
    }
    // Off the file at the range's far end (the phantom row when appending), or at its near end.
    const bool offFarEnd = range.descending() ? wa->bof() : wa->eof();
    if (wa->eof() || wa->bof()) {
        if (wa->eof()) wa->skip(-1);
        else wa->skip(0);
        if (offFarEnd && appending) {
            if (get(s, D::nPrevRec).isNil()) put(s, D::nPrevRec, num(static_cast<int64_t>(wa->recNo())));
            wa->goTo(0);
        } else {
            done -= step;
        }
    } else if (!range.holds()) {
        if (step > 0 && appending) {
            if (get(s, D::nPrevRec).isNil()) {
                wa->skip(-move);
                put(s, D::nPrevRec, num(static_cast<int64_t>(wa->recNo())));
            }
            wa->goTo(0);
        } else {
            wa->skip(-move);
            done -= step;
        }
    }
    setNum(s, D::nAt, count(s, D::nAt) + done);
    return done;
}

// A bound moved by one in the collating order (a text's last character) or by one unit.
Value besideBound(const Value& bound, int delta) {
    if (bound.isString()) {
        std::string t = bound.str();
        if (!t.empty()) t.back() = static_cast<char>(static_cast<unsigned char>(t.back()) + delta);
        return Value::string(t);
    }
    if (bound.isDate() || bound.isNumber()) return (delta < 0 ? rt::opSub : rt::opAdd)(bound, num(1));
    return bound;
}

// The last record at or below `bound` (a text bound: of the keys it begins): a soft seek just
// past it, then one record back.
void seekLastUpTo(const Value& bound) {
    db::seek(besideBound(bound, 1), true);
    db::skip(-1);
}

// The first row of the range: a soft seek of the lower bound; running downward, the last key
// the lower bound takes in.
void rangeTop(const Value& s) {
    InArea in(s);
    if (!in.open()) return;
    if (isOn(s, D::lDescend)) seekLastUpTo(get(s, D::uValue1));
    else db::seek(get(s, D::uValue1), true);
}

// The last row of the range: a soft seek just past the upper bound, then one record back.
// Running downward, a soft seek just before the upper bound (the previous character), then
// forward over the keys below the range to its first one.
void rangeBottom(const Value& s) {
    InArea in(s);
    rt::tables::WorkArea* wa = area();
    if (!in.open() || !wa) return;
    Value high = get(s, D::uValue2);
    if (!isOn(s, D::lDescend)) {
        seekLastUpTo(high);
        return;
    }
    db::seek(besideBound(high, -1), true);
    const grid::KeyRange range(s);
    const Value low = get(s, D::uValue1);
    while (!wa->eof() && !range.holds() && !rt::opGreater(currentKey(), low).asLogical()) wa->skip(1);
    if (wa->eof()) wa->skip(-1);
}

void setRangeBlocks(const Value& s) {
    put(s, D::bGoTop, grid::blockOf([](const Value& g, Frame&) {
            rangeTop(g);
            return Value();
        }, "bGoTop"));
    put(s, D::bGoBottom, grid::blockOf([](const Value& g, Frame&) {
            rangeBottom(g);
            return Value();
        }, "bGoBottom"));
    put(s, D::bSkip, grid::blockOf([](const Value& g, Frame& f) { return num(rangeSkip(g, f.arg(1).asInt64())); }, "bSkip"));
}

// ResetBarPos(lInit): with lInit the driver and its key blocks; always the count, the key
// position and the vertical bar.
Value mResetBarPos(Frame& f) {
    const Value& s = f.self();
    bool init = f.arg(1).asLogical();
    if (init) {
        put(s, D::cDriver, Value::string("NONE"));
        setFlag(s, D::lClipMore, false);
    }
    if (!grid::isTableGrid(s)) return Value();
    InArea in(s);
    if (!in.open()) return Value();
    if (init) {
        if (!db::indexKey().empty()) {
            std::string driver = db::driverName();
            if (driver.empty()) driver = db::defaultDriver();
            if (driver == "DBF") driver = "DBFNTX";
            put(s, D::bScope, blockText("{|| '' }"));
            bool cdx = std::string_view("DBFCDX_DBFCDX").find(driver) != std::string_view::npos;
            if (cdx) {
                put(s, D::cDriver, Value::string("CDX"));
                put(s, D::bKeyNo, blockText("{|| OrdKeyNo() }"));
                put(s, D::bLogicLen, blockText("{|cTag| OrdKeyCount( cTag ) }"));
                put(s, D::bGoToPos, blockText("{|n| OrdKeyGoTo( n ) }"));
            } else if (driver.find("ADS") != std::string::npos) {
                put(s, D::cDriver, Value::string("ADS"));
                put(s, D::bKeyNo, blockText("{|| ADSKeyNo() }"));
                put(s, D::bLogicLen, blockText("{|cTag| ADSKeyCount( cTag) }"));
            } else {
                put(s, D::cDriver, Value::string("NTX"));
                put(s, D::bKeyNo, blockText("{|| OrdKeyNo() }"));
                put(s, D::bLogicLen, blockText("{|| LastRec() }"));
                put(s, D::bGoToPos, Value());
            }
            put(s, D::bLastTag, blockText("{|| OrdSetFocus() }"));
            put(s, D::bTagOrder, blockText("{|uTag| OrdSetFocus( uTag ) }"));
        } else {
            put(s, D::bKeyNo, blockText("{|| RecNo() }"));
            put(s, D::bLogicLen, blockText("{|| LastRec() }"));
            put(s, D::bGoToPos, blockText("{|n| DbGoTo( n ) }"));
            put(s, D::bTagOrder, blockText("{|| NIL }"));
        }
        if (isOn(s, D::lFilterMode))
            put(s, D::bLogicLen, grid::blockOf([](const Value& g, Frame&) { return kRecCountSel(g); }, "bLogicLen"));
    }
    int64_t rows = grid::countRows(s);
    int64_t key = kNLogicPos(s).asInt64();
    if (Value bar = getData(s, WindowData::oVScroll); bar.isObject()) {
        kSetRange(bar, {num(1), num(std::max<int64_t>(1, gridmodel::barMaximum(rows)))});
        grid::barTo(s, key);
        kSetPage(bar, {num(std::min(grid::visibleRows(s), rows))});
    }
    if (key > 0 && key < count(s, D::nRowPos)) setNum(s, D::nRowPos, key);
    return Value();
}

// SetFilter(cField, uValue1, uValue2): the rows limited to keys between the two bounds.
Value mSetFilter(Frame& f) {
    const Value& s = f.self();
    bool wasOn = isOn(s, D::lFilterMode);
    Value low = f.arg(2), high = f.arg(3).isNil() ? f.arg(2) : f.arg(3);
    put(s, D::cField, f.arg(1));
    put(s, D::uValue1, low);
    put(s, D::uValue2, high);
    setFlag(s, D::lFilterMode, !low.isNil());
    if (!low.isNil()) {
        setFlag(s, D::lDescend, rt::opLess(high, low).asLogical());
        InArea in(s);
        std::string field = textOf(f.arg(1));
        Value key = in.open() ? currentKey() : Value();
        Value fieldValue = in.open() && !field.empty() ? rt::evalText(field) : Value();
        std::string keyType = typeOf(key);
        if (typeOf(fieldValue) != keyType || typeOf(low) != keyType || typeOf(high) != keyType) {
            call("MSGINFO", {Value::string(grid::message(s, 27)), Value::string(grid::message(s, 28))});
            setFlag(s, D::lFilterMode, false);
        }
    }
    if (isOn(s, D::lFilterMode)) setRangeBlocks(s);
    else grid::setPlainTableBlocks(s);
    kResetBarPos(s, {flag(true)});
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    if (isOn(s, D::lFilterMode) || wasOn) kGoTop(s);
    return Value();
}

// RecCount(): the rows of the key range, from the key numbers of its first and last records.
Value mRecCount(Frame& f) {
    const Value& s = f.self();
    InArea in(s);
    if (!in.open()) return num(0);
    Value rec = Value::integer(db::recNo());
    setNum(s, D::nFirstKey, 0);
    grid::goTopRows(s);
    int64_t rows = 0;
    // The last row's place is the range's row count.
    const bool descending = isOn(s, D::lDescend);
    if (!db::eof() && !gridmodel::pastBound(currentKey(), get(s, D::uValue2), descending)) {
        setNum(s, D::nFirstKey, gridmodel::keyBeforeRange(evalBlock(get(s, D::bKeyNo), {}).asInt64(), descending));
        grid::goBottomRows(s);
        rows = gridmodel::rowOfKey(evalBlock(get(s, D::bKeyNo), {}).asInt64(), count(s, D::nFirstKey), descending);
    }
    db::goTo(rec.asInt64());
    return num(rows);
}

// The screen put around a record the grid has just moved to in its order: near the end the last
// row is the last record, near the top the row is the record's place, elsewhere the cursor row
// is kept. Every walk stops when a skip moves nothing.
void stabilize(const Value& s, const Value& rec) {
    int64_t rows = grid::visibleRows(s), len = grid::countRows(s);
    auto recNo = [&] {
        InArea in(s);
        return Value::integer(db::recNo());
    };
    auto goBack = [&] {
        InArea in(s);
        db::goTo(rec.asInt64());
    };
    auto same = [&](const Value& a) { return a.asInt64() == rec.asInt64(); };
    if (len > rows) {
        int64_t below = rows - count(s, D::nRowPos);
        if (grid::skipRows(s, below) < below) {
            grid::goBottomRows(s);
            int64_t row = rows;
            while (!same(recNo()) && row > 1 && grid::skipRows(s, -1) == -1) --row;
            setNum(s, D::nRowPos, row);
        }
        goBack();
    }
    grid::goTopRows(s);
    int64_t row = 1;
    while (!same(recNo()) && row < rows && grid::skipRows(s, 1) == 1) ++row;
    if (same(recNo())) setNum(s, D::nRowPos, row);
    goBack();
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    grid::refresh(s, len < rows);
    kResetBarPos(s);
}

// SetOrder(nCol, cPrefix): column nCol's index order becomes the active one.
Value mSetOrder(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(1).asInt64();
    Value col = grid::column(s, n);
    std::string order = textOf(getData(col, SColumnData::cOrder));
    if (order.empty() || !grid::isTableGrid(s) || n == count(s, D::nColOrder)) return flag(false);
    if (get(s, D::cDriver).isNil()) kResetBarPos(s, {flag(true)});
    if (size_t dot = order.find('.'); dot != std::string::npos) {
        order.resize(dot);
        setData(col, SColumnData::cOrder, Value::string(order));
    }
    Value rec;
    {
        InArea in(s);
        if (isOn(s, D::lDbfObj) && textOf(get(s, D::cDriver)) != "NSX") kSetOrderObj(get(s, D::oDbf), {Value::string(order)});
        else evalBlock(get(s, D::bTagOrder), {Value::string(order)});
        Value key = currentKey();
        put(s, D::cOrderType, Value::string(key.isNil() ? "" : typeOf(key)));
        rec = Value::integer(db::recNo());
    }
    kSave.sendIf(get(s, D::oCtx));
    if (!isOn(s, D::lDbfObj)) stabilize(s, rec);
    grid::refresh(s);
    kResetBarPos(s);
    setNum(s, D::nColOrder, n);
    grid::resetSeek(s);
    evalBlock(get(s, D::bSetOrder), {s, Value::string(order)});
    if (windowOf(s)) grid::setFocus(s);
    if (!f.arg(2).isNil()) put(s, D::cPrefix, f.arg(2));
    return flag(true);
}

// SetIndexCols(aCols | nCol1, ..., nCol5)
Value mSetIndexCols(Frame& f) {
    const Value& s = f.self();
    std::vector<Value> cols;
    if (const rt::ArrayData* a = f.arg(1).arr()) cols = a->items;
    else for (int i = 1; i <= 5; ++i) cols.push_back(f.arg(i));
    for (const Value& c : cols)
        if (c.asInt64() > 0) setData(grid::column(s, c.asInt64()), SColumnData::lIndexCol, flag(true));
    return Value();
}

std::string orderType(const Value& s) { return textOf(get(s, D::cOrderType)); }

Value emptySearch(const Value& s) {
    return Value::string(count(s, D::nColOrder) > 0 && orderType(s) == "D" ? std::string(gridmodel::kEmptyDateText) : "");
}

Value mResetSeek(Frame& f) {
    const Value& s = f.self();
    if (count(s, D::nColOrder) > 0) put(s, D::cSeek, emptySearch(s));
    evalBlock(get(s, D::bSeekChange), {});
    return get(s, D::cSeek);
}

// The search text after one more key; `refused` when the key cannot extend it.
std::string typedText(const Value& s, std::string typed, int64_t key, size_t maxLen, bool& refused) {
    std::string type = orderType(s);
    refused = false;
    if (type == "D") return gridmodel::dateSearchKey(typed, key, refused);
    if (key == VK_BACK) {
        if (!typed.empty()) typed.pop_back();
        return typed;
    }
    char c = static_cast<char>(key);
    if (type == "N") {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') typed += c;
        else refused = true;
    } else if (type == "C") {
        if (typed.size() < maxLen) typed += isOn(s, D::lUpperSeek) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        else refused = true;
    } else {
        typed += c;
    }
    return typed;
}

std::string takeBack(const Value& s, std::string typed) {
    bool unused = false;
    return orderType(s) == "D" ? gridmodel::dateSearchKey(typed, VK_BACK, unused)
                               : typed.substr(0, typed.empty() ? 0 : typed.size() - 1);
}

// Whether a key of the active number order lies in the span: a soft seek of its low end, past
// the keys equal to an end the span leaves out.
bool someKeyWithin(const gridmodel::NumberSpan& span) {
    db::seek(Value::number(span.low, 0), true);
    for (; !db::eof(); db::skip(1)) {
        const double key = currentKey().asDouble();
        if (key != span.low || span.lowIncluded) return span.holds(key);
    }
    return false;
}

// Whether some key of the active number order is written beginning with the digits typed: a
// clerk types "4", "45", "450" on the way to 450, and only a digit no key continues with is
// refused. The spans above zero grow, so the first one past the last key ends the look.
bool someKeyBegins(const std::string& typed) {
    for (const gridmodel::NumberSpan& span : gridmodel::numberKeySpans(typed)) {
        if (someKeyWithin(span)) return true;
        if (db::eof() && span.low >= 0) return false;
    }
    return false;
}

// Seek(nKey): one typed key of the incremental search over the active order.
Value mSeek(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    double now = rt::lib::secondsToday(), &last = grid::lastSearchKey();
    if (now - last > 5 || now < last) put(s, D::cSeek, emptySearch(s));
    last = now;
    Value prefixData = get(s, D::cPrefix);
    std::string prefix = prefixData.deref().isBlock() ? textOf(evalBlock(prefixData, {s})) : textOf(prefixData);
    if (count(s, D::nColOrder) <= 0 || !grid::isTableGrid(s)) return Value();
    std::string type = orderType(s);
    InArea in(s);
    if (!in.open()) return Value();
    size_t maxLen = type == "C" ? textOf(currentKey()).size() : 0;
    bool refused = false;
    std::string typed = typedText(s, textOf(get(s, D::cSeek)), key, maxLen, refused);
    if (refused) {
        tone();
        mResetSeek(f);
        return Value();
    }
    Value sought;
    if (type == "N") sought = rt::lib::numberFromText(typed);
    else if (type == "D" && prefix.empty()) sought = Value::date(rt::lib::dateFromText(typed));   // date keys seek dates
    else if (type == "D") sought = Value::string(prefix + rt::lib::dateKey(rt::lib::dateFromText(typed)));
    else sought = Value::string(prefix + typed);
    bool wholeDate = true;
    if (type == "D") {
        std::string trimmed = typed.substr(0, typed.find_last_not_of(' ') + 1);
        wholeDate = trimmed.size() == rt::dateText(rt::lib::today()).size();
    }
    Value rec = Value::integer(db::recNo());
    if (wholeDate && !typed.empty()) {
        db::seek(sought, true);
        bool found = db::found() && !db::eof();
        if (found && isOn(s, D::lFilterMode)) {
            const grid::KeyRange range(s);
            if (!range.holds()) {
                // Before the range: its first key when that key starts with the text sought.
                Value low = get(s, D::uValue1);
                bool prefixOfLow = sought.isString() && low.isString() && low.str().starts_with(sought.str());
                if (prefixOfLow) db::seek(low, true);
                found = prefixOfLow && !db::eof() && range.holds();
            }
        }
        // A text the order does not hold is kept only on the way to a key: a number order's
        // digits while some key begins with them; another non-text order's unless the seek ran
        // past the last key.
        bool keep = found;
        if (!found && !isOn(s, D::lFilterMode)) keep = type == "N" ? someKeyBegins(typed) : type != "C" && !db::eof();
        if (!keep) {
            db::goTo(rec.asInt64());
            tone();
            typed = takeBack(s, typed);
        } else if (!found) {
            db::goTo(rec.asInt64());
        } else if (db::recNo() != rec.asInt64()) {
            Value at = Value::integer(db::recNo());
            stabilize(s, at);
            grid::changed(s, num(0));
        }
    }
    put(s, D::cSeek, Value::string(typed));
    kSave.sendIf(get(s, D::oCtx));
    evalBlock(get(s, D::bSeekChange), {});
    return Value();
}

}  // namespace tsbrowse_orders_local
}  // namespace

void addSBrowseOrderMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_orders_local;
    b.method("ResetBarPos", mResetBarPos).method("SetFilter", mSetFilter).method("RecCount", mRecCount);
    b.method("SetOrder", mSetOrder).method("SetIndexCols", mSetIndexCols).method("ResetSeek", mResetSeek);
    b.method("Seek", mSeek);
}

}  // namespace win
