// Value construction, inspection and the container cells.
#include "runtime/value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "runtime/classes.h"
#include "runtime/gc.h"
#include "runtime/ops.h"

namespace rt {

// The counter object is built on the first call, so a value made during static initialisation of
// another source file already finds it ready. Strings, arrays and hashes all report to this one
// instance.
MemoryStats& memoryStats() {
    static MemoryStats stats;
    return stats;
}

void HeapObj::destroy() { delete this; }

// Width and decimals come from the written text, not from the value, so a literal prints as wide
// as it was typed. "-12.50" gives dec 2, two integer digits and width 1 + 2 + 3 = 6.
Value Value::fromLiteral(std::string_view text) {
    // A leading sign takes a column of the width.
    bool negative = !text.empty() && text[0] == '-';
    size_t signLen = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        // Integer literal: exact while it fits, else a double without decimals.
        int64_t acc = 0;
        bool overflow = false;
        for (char c : text) {
            if (c < '0' || c > '9') continue;
            // Tested before multiplying, since signed overflow is undefined. With acc at
            // 922337203685477580 a next digit 7 still fits exactly, while an 8 lowers the limit by
            // one and sends the literal to the double path. The sign is skipped as a non-digit and
            // applied afterwards.
            if (acc > (INT64_MAX - (c - '0')) / 10) { overflow = true; break; }
            acc = acc * 10 + (c - '0');
        }
        if (!overflow) {
            if (negative) acc = -acc;
            // Leading zeros count towards the width: "007" is the number 7 with a width of at
            // least 3.
            int w = std::max<int>(defaultIntWidth(acc), static_cast<int>(text.size()));
            return integer(acc, w);
        }
        double d = std::strtod(std::string(text).c_str(), nullptr);
        return number(d, 0, static_cast<int>(text.size()));
    }
    int dec = static_cast<int>(text.size() - dot - 1);
    double d = std::strtod(std::string(text).c_str(), nullptr);
    int intDigits = static_cast<int>(dot - signLen);
    int width = static_cast<int>(signLen) + (intDigits == 0 ? 1 : intDigits);   // ".5" shows as "0.5"
    if (dec > 0) width += 1 + dec;                                               // "5." is 5 with no decimals
    return number(d, dec, width);
}

// Changes only how a number is shown, never its value. Negative arguments become 0; the header
// keeps 16 bits of width and 8 of decimals, so callers stay within 65535 and 255.
Value Value::withFormat(int width, int decimals) const {
    if (!isNumber()) return *this;
    Value v = *this;
    v.hdr_.width = static_cast<uint16_t>(width < 0 ? 0 : width);
    v.hdr_.dec = static_cast<uint8_t>(decimals < 0 ? 0 : decimals);
    return v;
}

static StringData* emptyString() {
    // Shared, never freed: its count starts at 1 and is held by this holder.
    static StringData* e = new StringData(std::string());
    return e;
}

// A value takes its type only with its cell made: a refused allocation leaves a nil value, with
// nothing for its destructor to release.
Value Value::string(std::string_view s) {
    if (s.empty()) return fromHeap(Type::String, emptyString(), false);
    auto* d = new StringData(std::string(s));
    memoryStats().add(static_cast<int64_t>(sizeof(StringData) + s.size()));
    return fromHeap(Type::String, d, true);
}

Value Value::string(std::string&& s) {
    if (s.empty()) return string(std::string_view());
    auto* d = new StringData(std::move(s));
    // The size is read from the cell because the text has already been moved out of s.
    memoryStats().add(static_cast<int64_t>(sizeof(StringData) + d->s.size()));
    return fromHeap(Type::String, d, true);
}

Value Value::memo(std::string_view s) {
    Value v = string(s);
    // The flag sits in this value's header, not in the shared cell, so an empty memo does not turn
    // other empty strings into memos.
    v.hdr_.flags |= kMemo;
    return v;
}

Value Value::array(size_t n) {
    auto* a = new ArrayData(std::vector<Value>(n));
    return fromHeap(Type::Array, a, true);
}

Value Value::array(std::vector<Value> items) {
    auto* a = new ArrayData(std::move(items));
    return fromHeap(Type::Array, a, true);
}

Value Value::hash() { return fromHeap(Type::Hash, new HashData(), true); }

// With adopt the value takes over the count a new cell is born with; without it the value adds a
// count of its own and the caller keeps his. A null cell yields nil, so no value carries a heap
// type without a cell behind it.
Value Value::fromHeap(Type t, HeapObj* h, bool adopt) {
    Value v;
    v.hdr_.type = t;
    v.u_.h = h;
    if (!adopt && h) h->retain();
    if (!h) v.hdr_.type = Type::Nil;
    return v;
}

Value Value::byRef(Cell* cell) { return fromHeap(Type::ByRef, cell, false); }

char Value::typeLetter() const {
    switch (hdr_.type) {
        case Type::Nil: return 'U';
        case Type::Logical: return 'L';
        case Type::Number: return 'N';
        case Type::String: return isMemo() ? 'M' : 'C';
        case Type::Date: return 'D';
        case Type::DateTime: return 'T';
        case Type::Array: return 'A';
        case Type::Hash: return 'H';
        case Type::Block: return 'B';
        case Type::Object: return 'O';
        case Type::Pointer: return 'P';
        case Type::ByRef: return deref().typeLetter();
    }
    return 'U';
}

// Truncates towards zero (-2.9 gives -2) and answers 0 for NaN and for anything that is not a
// number.
int64_t Value::asInt64() const {
    if (isByRef()) return deref().asInt64();
    if (!isNumber()) return 0;
    if (hdr_.flags & kDouble) {
        double d = u_.d;
        if (std::isnan(d)) return 0;
        // The bound is 2 to the power 63, as INT64_MAX itself has no exact double. Casting a
        // double outside the range is undefined, so such values are clamped first.
        if (d >= 9.2233720368547758e18) return INT64_MAX;
        if (d <= -9.2233720368547758e18) return INT64_MIN;
        return static_cast<int64_t>(d);
    }
    return u_.i;
}

// Anything but a string reads as the shared empty text, so callers may ask without checking the
// type. The reference points into the cell and lasts only while something still holds that cell.
const std::string& Value::str() const {
    if (hdr_.type == Type::String) return static_cast<StringData*>(u_.h)->s;
    if (hdr_.type == Type::ByRef) return deref().str();
    return emptyString()->s;
}

// Copy on write: the cell is duplicated unless this value is its sole holder, so other values keep
// the old text. A value of another type, a by-reference one included, becomes an empty string
// itself first.
std::string& Value::mutableStr() {
    if (hdr_.type != Type::String) *this = string(std::string_view());
    auto* d = static_cast<StringData*>(u_.h);
    if (d->refs() > 1 || d == emptyString()) {
        auto* copy = new StringData(d->s);
        memoryStats().add(static_cast<int64_t>(sizeof(StringData) + d->s.size()));
        // Released only after the copy is made: the text is read from the old cell, and a refused
        // allocation leaves this value unchanged. Only the pointer is swapped, so a memo stays a
        // memo.
        d->release();
        u_.h = copy;
        d = copy;
    }
    return d->s;
}

// Heap values match only when they share one cell; two strings with equal text in separate cells
// differ. Numbers match by value whatever their width, decimals or storage.
bool Value::identical(const Value& o) const {
    if (hdr_.type != o.hdr_.type) return false;
    if (isHeap()) return u_.h == o.u_.h;
    if (isNumber()) return asDouble() == o.asDouble();
    if (isLogical()) return u_.l == o.u_.l;
    return u_.i == o.u_.i;
}

// The set holds the containers now being written, which stops endless recursion: an array holding
// 1 and itself gives "{1, {...}}".
static void debugTextInto(const Value& v, std::string& out, std::unordered_set<const HeapObj*>& open) {
    const Value& d = v.deref();
    switch (d.type()) {
        case Type::String:
            out += '"';
            out += d.str();
            out += '"';
            return;
        case Type::Array: {
            if (open.count(d.heap())) { out += "{...}"; return; }
            open.insert(d.heap());
            out += '{';
            bool first = true;
            for (const Value& e : d.arr()->items) {
                if (!first) out += ", ";
                first = false;
                debugTextInto(e, out, open);
            }
            out += '}';
            // Taken out again on leaving, so an array that merely appears twice side by side is
            // written in full both times.
            open.erase(d.heap());
            return;
        }
        case Type::Hash: {
            if (open.count(d.heap())) { out += "{=>...}"; return; }
            open.insert(d.heap());
            HashData* h = d.hsh();
            out += '{';
            // Keeps an empty hash, "{=>}", apart from an empty array, "{}".
            if (h->size() == 0) out += "=>";
            for (size_t i = 0; i < h->size(); ++i) {
                if (i) out += ", ";
                debugTextInto(h->keys[i], out, open);
                out += "=>";
                debugTextInto(h->values[i], out, open);
            }
            out += '}';
            open.erase(d.heap());
            return;
        }
        case Type::Object:
            out += "{ ";
            out += className(d);
            out += " Object }";
            return;
        case Type::Block:
            out += "{||...}";
            return;
        case Type::Pointer: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(
                reinterpret_cast<uintptr_t>(d.ptr())));
            out += buf;
            return;
        }
        case Type::Number: {
            // Without the field's leading blanks.
            std::string n = valueText(d);
            size_t first = n.find_first_not_of(' ');
            out += first == std::string::npos ? n : n.substr(first);
            return;
        }
        default:
            out += valueText(d);
            return;
    }
}

std::string Value::debugText() const {
    std::string out;
    std::unordered_set<const HeapObj*> open;
    debugTextInto(*this, out, open);
    return out;
}

// --- containers ---

ArrayData::ArrayData(std::vector<Value> v) : HeapObj(HeapKind::Array), items(std::move(v)) {
    memoryStats().add(static_cast<int64_t>(sizeof(ArrayData)));
    gcTrack(this);
}

ArrayData::~ArrayData() {
    // Untracked first, because the items are destroyed after this body and the collector must not
    // meet a half-dismantled array.
    gcUntrack(this);
    memoryStats().sub(static_cast<int64_t>(sizeof(ArrayData)));
}

static void visitValue(const Value& v, void (*fn)(HeapObj*, void*), void* ctx) {
    if (HeapObj* h = v.heap()) fn(h, ctx);
}

// Reports one call per reference, so a cell held by two items is passed twice.
void ArrayData::forEachChild(void (*fn)(HeapObj*, void*), void* ctx) {
    for (const Value& v : items) visitValue(v, fn, ctx);
}

void Cell::forEachChild(void (*fn)(HeapObj*, void*), void* ctx) { visitValue(value, fn, ctx); }

HashData::HashData() : HeapObj(HeapKind::Hash) {
    memoryStats().add(static_cast<int64_t>(sizeof(HashData)));
    gcTrack(this);
}

HashData::~HashData() {
    gcUntrack(this);
    memoryStats().sub(static_cast<int64_t>(sizeof(HashData)));
}

// Strings compare by text here, where identical would demand the same cell. Types must agree: 1
// and "1" are two keys. Arrays and other heap keys match by cell.
static bool sameKey(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Type::String: return a.str() == b.str();
        case Type::Number: return a.asDouble() == b.asDouble();
        default: return a.identical(b);
    }
}

long HashData::indexOf(const Value& key) const {
    // Linear for small hashes; the application's hashes are small.
    for (size_t i = 0; i < keys.size(); ++i)
        if (sameKey(keys[i], key)) return static_cast<long>(i);
    return -1;
}

// The pointer leads into the values vector and is good only until the next put or erase.
Value* HashData::find(const Value& key) {
    long i = indexOf(key.deref());
    return i < 0 ? nullptr : &values[static_cast<size_t>(i)];
}

// An absent key is added at the end with a nil value for the caller to fill. Keys are stored
// dereferenced, as lookups compare them, and keys and values must grow together because an index
// serves both.
Value& HashData::put(const Value& key) {
    long i = indexOf(key.deref());
    if (i >= 0) return values[static_cast<size_t>(i)];
    keys.push_back(key.deref());
    values.emplace_back();
    return values.back();
}

bool HashData::erase(const Value& key) {
    long i = indexOf(key.deref());
    if (i < 0) return false;
    keys.erase(keys.begin() + i);
    values.erase(values.begin() + i);
    return true;
}

// Keys are visited too, since an array or object may serve as a key.
void HashData::forEachChild(void (*fn)(HeapObj*, void*), void* ctx) {
    for (const Value& v : keys) visitValue(v, fn, ctx);
    for (const Value& v : values) visitValue(v, fn, ctx);
}

}  // namespace rt
