// The dynamic value: every datum that crosses a function, method or table boundary.
//
// Layout (16 bytes):
//   byte 0      type tag (Type)
//   byte 1      flags: bit 0 number held as double, bit 1 memo string
//   byte 2      decimals of a number
//   bytes 4-5   display width of a number (total, point and decimals included)
//   bytes 8-15  payload: logical, int64, double, Julian day, milliseconds, pointer or heap cell
//
// Numbers are either exact 64-bit integers or doubles; both carry their display width and
// decimals, which arithmetic propagates (ops.h). Strings are 8-bit bytes, shared copy-on-write.
// Arrays, hashes, blocks and objects are shared by reference. A handle or pointer kept as a
// number travels as an exact 64-bit integer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gc.h"
#include "runtime/heap.h"

namespace rt {

enum class Type : uint8_t {
    Nil,
    Logical,
    Number,
    String,
    Date,      // Julian day number; 0 is the empty date
    DateTime,  // milliseconds since Julian day 0
    Array,
    Hash,
    Block,
    Object,
    Pointer,
    ByRef,     // internal: a by-reference argument or captured variable (a Cell)
};

class StringData;
class ArrayData;
class HashData;
class BlockData;
class ObjectData;
class Cell;

// Width of an integer shown with the default picture: 10 columns, 20 past ten digits.
inline int defaultIntWidth(int64_t v) { return (v < -999999999LL || v > 9999999999LL) ? 20 : 10; }
// Width of the integer part of a double shown with the default picture.
inline int defaultDblIntWidth(double d) { return (d >= 10000000000.0 || d <= -1000000000.0) ? 20 : 10; }

class Value {
public:
    // Copies, moves and destructions happen on every operand of every operator: always
    // inline, also inside the interpreter's loop, whose size would stop the compiler choosing
    // to inline them.
    Value() { u_.i = 0; }
    [[gnu::always_inline]] Value(const Value& o) : hdr_(o.hdr_), u_(o.u_) { if (isHeap()) u_.h->retain(); }
    [[gnu::always_inline]] Value(Value&& o) noexcept : hdr_(o.hdr_), u_(o.u_) { o.hdr_ = Header{}; o.u_.i = 0; }
    [[gnu::always_inline]] ~Value() { if (isHeap()) u_.h->release(); }
    [[gnu::always_inline]] Value& operator=(const Value& o) {
        if (o.isHeap()) o.u_.h->retain();
        HeapObj* old = isHeap() ? u_.h : nullptr;
        hdr_ = o.hdr_; u_ = o.u_;
        if (old) old->release();
        return *this;
    }
    [[gnu::always_inline]] Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            HeapObj* old = isHeap() ? u_.h : nullptr;
            hdr_ = o.hdr_; u_ = o.u_;
            o.hdr_ = Header{}; o.u_.i = 0;
            if (old) old->release();
        }
        return *this;
    }

    // Back to nil, releasing what it held (after the value is nil: a destructor run by the
    // release sees a consistent value).
    void clear() noexcept {
        HeapObj* old = isHeap() ? u_.h : nullptr;
        hdr_ = Header{};
        u_.i = 0;
        if (old) old->release();
    }

    // --- construction ---
    static Value nil() { return Value(); }
    static Value logical(bool b) { Value v; v.hdr_.type = Type::Logical; v.u_.l = b; return v; }
    // Exact integer, default width (10, or 20 beyond ten digits).
    static Value integer(int64_t i) { return integer(i, defaultIntWidth(i)); }
    static Value integer(int64_t i, int width);
    // Double with decimals; width < 0 means the default width for its magnitude.
    static Value number(double d, int decimals, int width = -1);
    // A number written in source text ("123", "1.50", ".5"): width and decimals follow the text.
    static Value fromLiteral(std::string_view text);
    static Value string(std::string_view s);
    static Value string(std::string&& s);
    static Value string(const char* s) { return string(std::string_view(s)); }
    static Value memo(std::string_view s);
    static Value date(int64_t julian) { Value v; v.hdr_.type = Type::Date; v.u_.i = julian; return v; }
    static Value dateTime(int64_t ms) { Value v; v.hdr_.type = Type::DateTime; v.u_.i = ms; return v; }
    static Value pointer(void* p) { Value v; v.hdr_.type = Type::Pointer; v.u_.p = p; return v; }
    // A 64-bit handle as an exact integer number (bits kept as they are).
    static Value handle(uint64_t h) { return integer(static_cast<int64_t>(h)); }
    static Value array(size_t n = 0);
    static Value array(std::vector<Value> items);
    static Value hash();
    static Value fromHeap(Type t, HeapObj* adoptedOrRetained, bool adopt);
    static Value byRef(Cell* cell);

    // --- inspection ---
    Type type() const { return hdr_.type; }
    bool isNil() const { return hdr_.type == Type::Nil; }
    bool isLogical() const { return hdr_.type == Type::Logical; }
    bool isNumber() const { return hdr_.type == Type::Number; }
    bool isInteger() const { return isNumber() && !(hdr_.flags & kDouble); }
    bool isString() const { return hdr_.type == Type::String; }
    bool isMemo() const { return isString() && (hdr_.flags & kMemo); }
    bool isDate() const { return hdr_.type == Type::Date; }
    bool isDateTime() const { return hdr_.type == Type::DateTime; }
    bool isArray() const { return hdr_.type == Type::Array; }
    bool isHash() const { return hdr_.type == Type::Hash; }
    bool isBlock() const { return hdr_.type == Type::Block; }
    bool isObject() const { return hdr_.type == Type::Object; }
    bool isPointer() const { return hdr_.type == Type::Pointer; }
    bool isByRef() const { return hdr_.type == Type::ByRef; }
    // One test of a bit mask: every copy and destruction asks it.
    bool isHeap() const { return (kHeapTypes >> static_cast<unsigned>(hdr_.type)) & 1u; }

    // The classic one-letter type: U L N C M D T A H B O P.
    char typeLetter() const;

    bool asLogical() const { return isLogical() && u_.l; }
    int64_t asInt64() const;       // doubles truncated toward zero; non-numbers 0
    double asDouble() const {      // non-numbers 0
        if (isNumber()) return (hdr_.flags & kDouble) ? u_.d : static_cast<double>(u_.i);
        return isByRef() ? deref().asDouble() : 0.0;
    }
    uint64_t asHandle() const { return static_cast<uint64_t>(asInt64()); }
    int width() const { return hdr_.width; }
    int decimals() const { return hdr_.dec; }
    // Same number with another display width/decimals (the value itself is unchanged).
    Value withFormat(int width, int decimals) const;

    const std::string& str() const;          // empty text for non-strings
    std::string& mutableStr();               // unshares first (copy-on-write)
    size_t strLen() const { return str().size(); }
    int64_t julian() const { return (isDate() || isDateTime()) ? u_.i : 0; }
    int64_t millis() const { return u_.i; }
    void* ptr() const { return isPointer() ? u_.p : nullptr; }

    ArrayData* arr() const { return isArray() ? reinterpret_cast<ArrayData*>(u_.h) : nullptr; }
    HashData* hsh() const { return isHash() ? reinterpret_cast<HashData*>(u_.h) : nullptr; }
    BlockData* blk() const { return isBlock() ? reinterpret_cast<BlockData*>(u_.h) : nullptr; }
    ObjectData* obj() const { return isObject() ? reinterpret_cast<ObjectData*>(u_.h) : nullptr; }
    Cell* cell() const { return isByRef() ? reinterpret_cast<Cell*>(u_.h) : nullptr; }
    HeapObj* heap() const { return isHeap() ? u_.h : nullptr; }

    // A by-reference value's target (a reference to a reference followed to its end); any
    // other value itself.
    const Value& deref() const {
        const Value* v = this;
        while (v->hdr_.type == Type::ByRef) v = &v->refTarget();
        return *v;
    }

    // Same cell (arrays, hashes, blocks, objects) or same scalar bits.
    bool identical(const Value& o) const;

    // Text for diagnostics: strings quoted, arrays listed (cycles shown as "{...}").
    std::string debugText() const;

private:
    static constexpr uint8_t kDouble = 1;
    static constexpr uint8_t kMemo = 2;
    static constexpr unsigned kHeapTypes =
        (1u << static_cast<unsigned>(Type::String)) | (1u << static_cast<unsigned>(Type::Array)) |
        (1u << static_cast<unsigned>(Type::Hash)) | (1u << static_cast<unsigned>(Type::Block)) |
        (1u << static_cast<unsigned>(Type::Object)) | (1u << static_cast<unsigned>(Type::ByRef));
    const Value& refTarget() const;   // the cell's value of a ByRef (Cell is defined below)
    struct Header {
        Type type = Type::Nil;
        uint8_t flags = 0;
        uint8_t dec = 0;
        uint8_t spare = 0;
        uint16_t width = 0;
        uint16_t spare2 = 0;
    };
    union Payload {
        bool l;
        int64_t i;
        double d;
        void* p;
        HeapObj* h;
    };
    Header hdr_;
    Payload u_;
};

static_assert(sizeof(Value) == 16, "a Value is 16 bytes");

class StringData final : public HeapObj {
public:
    explicit StringData(std::string s) : HeapObj(HeapKind::String), s(std::move(s)) {}
    std::string s;
};

class ArrayData final : public HeapObj {
public:
    ArrayData() : HeapObj(HeapKind::Array) {}
    explicit ArrayData(std::vector<Value> v);
    ~ArrayData() override;
    std::vector<Value> items;
    size_t size() const { return items.size(); }
    // 1-based access; out of range returns nullptr.
    Value* at(int64_t i) { return (i >= 1 && static_cast<size_t>(i) <= items.size()) ? &items[i - 1] : nullptr; }
    void forEachChild(void (*fn)(HeapObj*, void*), void* ctx) override;
    void clearChildren() override { items.clear(); }
};

// Ordered hash: keys kept in insertion order.
class HashData final : public HeapObj {
public:
    HashData();
    ~HashData() override;
    size_t size() const { return keys.size(); }
    Value* find(const Value& key);
    Value& put(const Value& key);  // creates the entry when missing
    bool erase(const Value& key);
    std::vector<Value> keys;
    std::vector<Value> values;
    void forEachChild(void (*fn)(HeapObj*, void*), void* ctx) override;
    void clearChildren() override { keys.clear(); values.clear(); }
private:
    long indexOf(const Value& key) const;
};

// A shared variable: a memory variable, or a local captured by a block or passed by reference.
class Cell final : public HeapObj {
public:
    Cell() : HeapObj(HeapKind::Cell) { gcTrack(this); }
    explicit Cell(Value v) : HeapObj(HeapKind::Cell), value(std::move(v)) { gcTrack(this); }
    ~Cell() override { gcUntrack(this); }
    Value value;
    void forEachChild(void (*fn)(HeapObj*, void*), void* ctx) override;
    void clearChildren() override { value = Value(); }
};

inline const Value& Value::refTarget() const { return static_cast<const Cell*>(u_.h)->value; }

// Numbers are made on every arithmetic step: inline.
inline Value Value::integer(int64_t i, int width) {
    Value v;
    v.hdr_.type = Type::Number;
    v.hdr_.width = static_cast<uint16_t>(width < 0 ? 0 : width);
    v.u_.i = i;
    return v;
}

inline Value Value::number(double d, int decimals, int width) {
    Value v;
    v.hdr_.type = Type::Number;
    v.hdr_.flags = kDouble;
    if (decimals < 0) decimals = 0;
    if (decimals > 255) decimals = 255;
    v.hdr_.dec = static_cast<uint8_t>(decimals);
    if (width < 0) width = defaultDblIntWidth(d) + (decimals ? decimals + 1 : 0);
    v.hdr_.width = static_cast<uint16_t>(width > 65535 ? 65535 : width);
    v.u_.d = d;
    return v;
}

class Frame;

// A code block: the unit of every callback. The expression compiler builds blocks from text;
// native code can wrap a C++ callable (NativeBlock, block.h).
class BlockData : public HeapObj {
public:
    BlockData() : HeapObj(HeapKind::Block) {}
    // Runs with the block's frame already pushed; arguments are the frame's parameters. The
    // block keeps itself until the run ends, whatever the run does to the values that held it.
    virtual Value run(Frame& f) = 0;
    virtual std::string sourceText() const { return "{||...}"; }
    // Name shown for the block's frame ("(b)" + the creating procedure).
    std::string_view frameName() const { return frameName_; }
    // Slots the block's frame needs: parameters (at least as many as are passed) and locals
    // (compiled blocks keep their operand stack there).
    int paramSlots() const { return paramSlots_; }
    int localSlots() const { return localSlots_; }

protected:
    // Set by the subclass once it is made: read plainly on every evaluation, not asked for.
    // The name points into storage the block keeps.
    std::string_view frameName_ = "(b)";
    int paramSlots_ = 0;
    int localSlots_ = 0;
};

}  // namespace rt
