// The extended browse's saved layout: SaveState writes "XSS:" and the array save string of
// its column settings in hexadecimal; RestoreState takes that text (or the older ";" and ":"
// text) back. A restore only assigns the browse's own data with plain values (numbers, texts,
// logicals, dates and arrays of them), and a text that does not fit the browse (bad hex, cut
// short, other columns) changes nothing.
#include <algorithm>
#include <optional>
#include <set>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/values.h"
#include "source/data/browsehooks.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

using rt::lib::text;

constexpr std::string_view kPrefix = "XSS:";
constexpr const char* kColumnLists[] = {"nWidths", "lHides", "cGrpHdrs", "cHeaders"};

std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

bool plainValue(const Value& v) {
    if (v.isNumber() || v.isString() || v.isLogical() || v.isDate() || v.isNil()) return true;
    if (!v.isArray()) return false;
    for (const Value& item : v.arr()->items)
        if (!plainValue(item)) return false;
    return true;
}

// The browse's own data: a read and an assignment both answered by its class as data.
bool isBrowseData(const Value& brw, const std::string& name) {
    rt::ObjectData* o = brw.obj();
    if (!o) return false;
    const rt::Method* read = o->cls->find(rt::upperName(name));
    const rt::Method* write = o->cls->find("_" + rt::upperName(name));
    return read && write && read->kind == rt::MethodKind::Data && write->kind == rt::MethodKind::Data;
}

bool isColumnList(std::string_view name) {
    for (const char* n : kColumnLists)
        if (rt::upperName(name) == rt::upperName(n)) return true;
    return false;
}

// Creation orders naming every column of the browse once.
bool coversColumns(const Value& orders, size_t count) {
    rt::ArrayData* a = orders.arr();
    if (!a || a->size() != count) return false;
    std::set<int64_t> seen;
    for (const Value& v : a->items) {
        if (!v.isNumber() || v.asInt64() < 1 || static_cast<size_t>(v.asInt64()) > count) return false;
        seen.insert(v.asInt64());
    }
    return seen.size() == count;
}

// The pairs {message, value} a saved state holds, checked whole before any is sent.
bool acceptable(const Value& brw, const Value& pairs) {
    rt::ArrayData* list = pairs.arr();
    if (!list) return false;
    const size_t count = columns(brw).size();
    for (const Value& p : list->items) {
        rt::ArrayData* pair = p.arr();
        if (!pair || pair->size() != 2 || !pair->items[0].isString()) return false;
        const std::string msg = pair->items[0].str();
        const Value& v = pair->items[1];
        if (!plainValue(v)) return false;
        if (rt::upperName(msg) == "REARRANGECOLS") {
            if (!coversColumns(v, count)) return false;
        } else if (msg.size() < 2 || msg[0] != '_') {
            return false;
        } else if (isColumnList(msg.substr(1))) {
            if (!v.isArray() || v.arr()->size() != count) return false;
        } else if (!isBrowseData(brw, msg.substr(1))) {
            return false;
        }
    }
    return true;
}

Value columnList(const Value& brw, const char* data) {
    Value out = Value::array();
    for (const Value& c : columns(brw).items) out.arr()->items.push_back(dget(c, data));
    return out;
}

Value pair(std::string_view msg, Value v) { return Value::array({text(msg), std::move(v)}); }

// SaveState(aExtra): "XSS:" and the hexadecimal save string of the layout's pairs.
Value brwSaveState(Frame& f) {
    const Value brw = f.self();
    Value pairs = Value::array();
    auto& items = pairs.arr()->items;
    items.push_back(pair("ReArrangeCols", columnList(brw, "nCreationOrder")));
    items.push_back(pair("_nRowHeight", dget(brw, xsel::nRowHeight)));
    items.push_back(pair("_nWidths", columnList(brw, "nWidth")));
    items.push_back(pair("_lHides", columnList(brw, "lHide")));
    items.push_back(pair("_cGrpHdrs", columnList(brw, "cGrpHdr")));
    items.push_back(pair("_cHeaders", columnList(brw, "cHeader")));
    if (f.arg(1).isArray())
        for (const Value& name : f.arg(1).arr()->items)
            if (name.isString()) items.push_back(pair("_" + name.str(), dget(brw, name.str())));
    const Value saved = askLibrary(browseHooks().saveArray, pairs);
    return text(std::string(kPrefix) + toHex(saved.str()));
}

void applyPairs(const Value& brw, const Value& pairs) {
    for (const Value& p : pairs.arr()->items) {
        const auto& pr = p.arr()->items;
        rt::send(brw, pr[0].str(), {pr[1]});
    }
}

// The older text: row height, then per column "creation order:width:header:H:group header".
bool restoreOlderText(const Value& brw, const std::string& state) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at; (at = state.find(';', start)) != std::string::npos; start = at + 1) fields.push_back(state.substr(start, at - start));
    fields.push_back(state.substr(start));
    const size_t count = columns(brw).size();
    if (fields.size() < 2) return false;
    Value orders = Value::array(), widths = Value::array(), headers = Value::array(), hides = Value::array(),
          groups = Value::array();
    for (size_t i = 1; i < fields.size(); ++i) {
        if (fields[i].empty()) continue;
        std::vector<std::string> items;
        size_t s = 0;
        for (size_t at; (at = fields[i].find(':', s)) != std::string::npos; s = at + 1) items.push_back(fields[i].substr(s, at - s));
        items.push_back(fields[i].substr(s));
        const int64_t order = std::atoll(items[0].c_str());
        if (order < 1 || static_cast<size_t>(order) > count) return false;
        orders.arr()->items.push_back(Value::integer(order));
        widths.arr()->items.push_back(Value::integer(items.size() > 1 ? std::atoll(items[1].c_str()) : 0));
        headers.arr()->items.push_back(text(items.size() > 2 ? items[2] : ""));
        hides.arr()->items.push_back(Value::logical(items.size() > 3 && items[3] == "H"));
        groups.arr()->items.push_back(text(items.size() > 4 ? items[4] : ""));
    }
    if (!coversColumns(orders, count)) return false;
    Value pairs = Value::array({pair("ReArrangeCols", orders), pair("_nWidths", widths), pair("_cHeaders", headers),
                                pair("_lHides", hides), pair("_cGrpHdrs", groups)});
    const int64_t rowHeight = std::atoll(fields[0].c_str());
    if (rowHeight > 0) pairs.arr()->items.push_back(pair("_nRowHeight", Value::integer(rowHeight)));
    applyPairs(brw, pairs);
    return true;
}

// The checked pairs of an "XSS:" state; nil when the text is damaged or does not fit.
Value decodedPairs(const Value& brw, const std::string& state) {
    if (state.rfind(kPrefix, 0) != 0) return Value();
    auto bytes = fromHex(std::string_view(state).substr(kPrefix.size()));
    if (!bytes) return Value();
    Value pairs = askLibrary(browseHooks().readArray, text(*bytes));
    return acceptable(brw, pairs) ? pairs : Value();
}

// RestoreState(cState): true when the layout was applied.
Value brwRestoreState(Frame& f) {
    const Value brw = f.self();
    const std::string state = f.arg(1).str();
    bool applied = false;
    if (state.rfind(kPrefix, 0) == 0) {
        const Value pairs = decodedPairs(brw, state);
        if (pairs.isArray()) {
            applyPairs(brw, pairs);
            applied = true;
        }
    } else if (!state.empty()) {
        applied = restoreOlderText(brw, state);
    }
    if (applied) {
        getDisplayCols(brw);
        xsel::Refresh.sendIf(brw);
    }
    return Value::logical(applied);
}

// StatePairs(cState): the pairs RestoreState would send (nil when it would refuse the text).
Value brwStatePairs(Frame& f) { return decodedPairs(f.self(), f.arg(1).str()); }

}  // namespace

void declareBrowseState(rt::ClassBuilder& b) {
    b.method("SaveState", brwSaveState);
    b.method("RestoreState", brwRestoreState);
    b.method("StatePairs", brwStatePairs);
}

}  // namespace data::xbrw
