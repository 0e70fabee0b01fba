// TDataBase: its columns (the table's fields, then computed columns added beside them), their
// names, second access names and get/set blocks.
#include <cctype>
#include <cmath>
#include <optional>

#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/argcheck.h"
#include "runtime/tables/workarea.h"
#include "source/data/guarded.h"
#include "source/data/tdatabase.h"

namespace data {

namespace {

using rt::lib::text;

// A column's number is its 1-based position in aStruct. hFlds maps upper-case names to the same
// numbers, and the buffer is indexed by them too, so a row added here has to be matched there. The
// pointer is null while no structure array is set.
ArrayData* structure(const Value& self) { return get(self, D::aStruct).arr(); }

// Column argument: a number, or a name (second access names included).
int columnArg(const Value& self, const Value& v) {
    // A number passes through unchecked, so callers test it against 1..columnCount before using
    // it. An unknown name gives 0, which the same test rejects.
    if (v.isNumber()) return static_cast<int>(v.asInt64());
    return v.isString() ? columnOf(self, v.str()) : 0;
}

Value dbFCount(Frame& f) { return Value::integer(columnCount(f.self())); }

Value dbFieldName(Frame& f) {
    // A missing argument counts as column 0, for which structRow has no row, so it ends in "" just
    // like a number out of range.
    Value row = structRow(f.self(), static_cast<int>(rt::lib::intOr(f, 1, 0)));
    return row.isArray() ? row.arr()->items[kStructName - 1] : text("");
}

Value dbFieldType(Frame& f) {
    Value row = structRow(f.self(), static_cast<int>(rt::lib::intOr(f, 1, 0)));
    if (!row.isArray()) return text("");
    // Bound by reference to the row held in aStruct, so a type passed as second argument changes
    // the structure itself, and the value returned is then the new type.
    Value& type = row.arr()->items[kStructType - 1];
    if (f.arg(2).isString() && !f.arg(2).str().empty()) type = text(rt::upperName(f.arg(2).str()));
    return type;
}

Value dbFieldPos(Frame& f) { return Value::integer(f.arg(1).isString() ? columnOf(f.self(), f.arg(1).str()) : 0); }

// A get/set block through FieldGet/FieldPut.
Value dbFieldBlock(Frame& f) {
    const Value self = f.self();
    const int col = columnArg(self, f.arg(1));
    if (col < 1 || col > columnCount(self)) return Value();
    // The block keeps the column's number, not its name, so renaming the column through MapCol
    // does not disturb it. Nil as argument means read, hence the block cannot store nil.
    return rt::nativeBlock([self, col](Frame& b) {
        return b.count() == 0 || b.arg(1).isNil() ? fieldGet(self, col) : fieldPut(self, col, b.arg(1));
    });
}

// Integer digits of a number's whole part (and its sign).
int wholeDigits(double v) {
    // Zero has no logarithm, so a whole part below 1 counts as one digit: 0.5 gives 1. For -123.4
    // the whole part 123 gives 3, plus 1 for the sign, 4.
    const double whole = std::floor(std::fabs(v));
    int digits = whole < 1 ? 1 : static_cast<int>(std::floor(std::log10(whole))) + 1;
    return digits + (v < 0 ? 1 : 0);
}

// The name itself when free, else the first free "01".."99" suffix; "" when none is free.
std::string freeColumnName(const Value& self, const std::string& name) {
    // Names are tested through hFlds, so second access names count as taken too. With PRICE in use
    // the result is PRICE01, then PRICE02. An empty name that is not in use comes back empty,
    // which AddCol treats as failure.
    if (!columnOf(self, name)) return name;
    for (int i = 1; i <= 99; ++i) {
        std::string candidate = name + (i < 10 ? "0" : "") + std::to_string(i);
        if (!columnOf(self, candidate)) return candidate;
    }
    return {};
}

// A computed column's text with the object passed as the block's first parameter: "Self" and
// "::" (outside quotes) name that parameter, since a compiled text has no object of its own.
std::string withObjectParameter(const std::string& text) {
    static constexpr std::string_view kParam = "o__Self";
    std::string out;
    char quote = 0;
    // One pass over the text: `Self:Qty * ::Price` becomes `{ |o__Self| o__Self:Qty *
    // o__Self:Price }`.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            out += c;
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            out += c;
            continue;
        }
        if (c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            out.append(kParam).append(":");
            ++i;
            continue;
        }
        // "Self" is replaced only as a whole word and in any letter case. MySelf and Selfish stay
        // as they are, because a letter, digit or underscore on either side rules the match out.
        const bool wordStart = i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_');
        if (wordStart && i + 4 <= text.size() && rt::upperName(text.substr(i, 4)) == "SELF" &&
            (i + 4 == text.size() || !(std::isalnum(static_cast<unsigned char>(text[i + 4])) || text[i + 4] == '_'))) {
            out.append(kParam);
            i += 3;
            continue;
        }
        out += c;
    }
    return "{ |" + std::string(kParam) + "| " + out + " }";
}

// The column's block: a tag's key, the block given, a text compiled with Self, or a constant.
Value columnBlock(const Value& self, const Value& value, const std::string& tag) {
    // The tag's key serves only when no value was given. If the order has no key, the code falls
    // through and nil becomes the constant.
    if (value.isNil() && !tag.empty()) {
        const std::string key = callInArea(self, "ORDKEY", {text(tag)}).str();
        if (!key.empty()) return rt::compileBlock(key);
    }
    if (value.isBlock()) return value;
    if (value.isString()) return rt::evalText(withObjectParameter(value.str()));
    // This block ignores its arguments, so putting a value into such a column leaves it unchanged.
    return rt::nativeBlock([value](Frame&) { return value; });
}

// The block evaluated once in the object's area with the object.
Value evalInArea(const Value& self, const Value& block) {
    const int n = areaOf(self);
    // Without an area of its own the object's block still runs, in whatever area is current.
    if (n <= 0) return rt::runtime().evalBlock(block, {self});
    return rt::tables::inArea(n, [&] { return rt::runtime().evalBlock(block, {self}); });
}

// AddCol(cName, xValue, cType, nLen, nDec, cPicture, cTag): the new column's number, 0 when
// no free name was found.
Value dbAddCol(Frame& f) {
    const Value self = f.self();
    const std::string name = freeColumnName(self, rt::upperName(rt::lib::textOr(f, 1)));
    if (name.empty()) return Value::integer(0);
    const std::string tag = rt::lib::textOr(f, 7);
    // A block that fails (or a text that does not compile) leaves the value as a constant.
    Value block;
    std::optional<Value> sample = attempt([&] {
        block = columnBlock(self, f.arg(2), tag);
        return evalInArea(self, block);
    });
    // The block is replaced as well as the sample, since it may already have been assigned when
    // its evaluation failed. A text that does not compile thus shows as the text itself.
    if (!sample) {
        const Value constant = f.arg(2);
        block = rt::nativeBlock([constant](Frame&) { return constant; });
        sample = constant;
    }
    std::string type = f.arg(3).isString() && !f.arg(3).str().empty() ? rt::upperName(f.arg(3).str())
                                                                       : std::string(1, sample->typeLetter());
    int64_t len = 10, dec = 0;
    switch (type[0]) {
    case 'L': len = 1; break;
    case 'D': case 'T': len = 8; break;
    case 'C': case 'M': len = static_cast<int64_t>(sample->str().size()); break;
    case 'N': {
        // Defaults come from this one sample: 12.5 gives 2 decimals and length 2 + 2 + 1 for the
        // point = 5, while -7 gives 0 decimals and length 2.
        const double v = sample->asDouble();
        dec = v == std::floor(v) ? 0 : 2;
        len = wholeDigits(v) + dec + (dec ? 1 : 0);
        break;
    }
    default: break;
    }
    // Explicit length and decimals must be applied before the picture is built, as the default
    // picture is made from them.
    if (f.arg(4).isNumber()) len = f.arg(4).asInt64();
    if (f.arg(5).isNumber()) dec = f.arg(5).asInt64();
    Value picture = f.arg(6);
    if (!picture.isString() && type == "N")
        picture = text(numberPicture(len, dec));
    Value row = Value::array(static_cast<size_t>(kStructWidth));
    auto& r = row.arr()->items;
    r[kStructName - 1] = text(name);
    r[kStructType - 1] = text(type);
    r[kStructLen - 1] = Value::integer(len);
    r[kStructDec - 1] = Value::integer(dec);
    r[kStructPicture - 1] = picture;
    r[kStructTag - 1] = text(tag);
    r[kStructBlock - 1] = block;
    Value st = get(self, D::aStruct);
    if (!st.isArray()) {
        st = Value::array();
        set(self, D::aStruct, st);
    }
    // Appending keeps the table's own fields first. The record code passes a column number
    // straight to the area as field number, so a computed row placed among the fields would shift
    // them.
    st.arr()->items.push_back(row);
    Value names = get(self, D::aFldNames);
    // An empty entry keeps this list growing in step with the structure.
    if (names.isArray()) names.arr()->items.push_back(text(""));
    Value lookup = get(self, D::hFlds);
    if (!lookup.isHash()) {
        lookup = Value::hash();
        set(self, D::hFlds, lookup);
    }
    const int col = static_cast<int>(st.arr()->size());
    lookup.hsh()->put(text(name)) = Value::integer(col);
    // The new buffer entry stays nil; reads of a computed column evaluate its block instead.
    if (Value buf = get(self, D::aBuffer); buf.isArray()) buf.arr()->items.resize(static_cast<size_t>(col));
    return Value::integer(col);
}

bool mapColumn(const Value& self, const Value& field, const Value& alias) {
    const int col = columnArg(self, field);
    if (col < 1 || col > columnCount(self) || !alias.isString()) return false;
    const std::string name = rt::upperName(alias.str());
    // A name already in use is refused, even one that belongs to this same column.
    if (name.empty() || columnOf(self, name)) return false;
    // The row takes the new name, so FieldName reports it, while the old key stays in hFlds and
    // both names find the column.
    structRow(self, col).arr()->items[kStructName - 1] = text(name);
    get(self, D::hFlds).hsh()->put(text(name)) = Value::integer(col);
    return true;
}

// MapCol(cField, cName) or MapCol({{cField, cName}, ...}): whether the last mapping was made.
Value dbMapCol(Frame& f) {
    const Value self = f.self();
    if (!f.arg(1).isArray()) return Value::logical(mapColumn(self, f.arg(1), f.arg(2)));
    bool made = false;
    for (const Value& pair : f.arg(1).arr()->items) {
        ArrayData* p = pair.arr();
        // Each pair overwrites the result. A malformed or refused pair neither stops the later
        // ones nor undoes the earlier ones, and an empty list gives false.
        made = p && p->size() >= 2 && mapColumn(self, p->items[0], p->items[1]);
    }
    return Value::logical(made);
}

constexpr MethodEntry kColumnsMethods[] = {
    {"FCount", dbFCount}, {"FieldName", dbFieldName}, {"FieldType", dbFieldType}, {"FieldPos", dbFieldPos},
    {"TD_FieldPos", dbFieldPos}, {"FieldBlock", dbFieldBlock}, {"FieldWBlock", dbFieldBlock},
    {"_FieldBlock", dbFieldBlock}, {"AddCol", dbAddCol}, {"MapCol", dbMapCol},
};

}  // namespace

// Zero while no structure is set, which makes the range checks of the callers reject every column
// number.
int columnCount(const Value& self) {
    ArrayData* st = structure(self);
    return st ? static_cast<int>(st->size()) : 0;
}

int columnOf(const Value& self, std::string_view name) {
    Value lookup = get(self, D::hFlds);
    if (!lookup.isHash()) return 0;
    Value* col = lookup.hsh()->find(text(rt::upperName(name)));
    return col ? static_cast<int>(col->asInt64()) : 0;
}

// The row returned is the one in aStruct, not a copy: MapCol and FieldType rely on this to change
// the structure. Out of range gives nil, so callers test isArray first unless they have checked
// the number.
Value structRow(const Value& self, int col) {
    ArrayData* st = structure(self);
    if (!st || col < 1 || static_cast<size_t>(col) > st->size()) return Value();
    Value row = st->items[static_cast<size_t>(col - 1)];
    // Shorter rows are widened with nil entries, so indexing by the kStruct positions stays within
    // bounds.
    if (ArrayData* r = row.arr(); r && r->size() < static_cast<size_t>(kStructWidth)) r->items.resize(kStructWidth);
    return row;
}

// A block in the row is the sole mark of a computed column. Loading, saving and comparing the
// buffer skip such columns, since the table has no field with that number.
bool isComputed(const Value& self, int col) {
    Value row = structRow(self, col);
    return row.isArray() && row.arr()->items[kStructBlock - 1].isBlock();
}

void registerDataBaseColumns(rt::ClassBuilder& b) { addMethods(b, kColumnsMethods); }

}  // namespace data
