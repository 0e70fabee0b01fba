// Save string and save text of library objects over their aProperties.
#include "source/classes/objsave.h"

#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

#include "source/classes/prelude.h"

namespace win {

namespace {

// Serialises an object by comparing it with a new instance of its class. changedProperties gathers
// the differing name and value pairs, which saveObject packs as counted byte records and
// objectToText prints as assignments. loadObject walks those records again and assigns each one by
// name. Both directions share one integer form, two bytes with the low byte first, so 300 is
// stored as 0x2C 0x01.
std::string int16Bytes(size_t n) {
    auto v = static_cast<uint16_t>(n);
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Reads two bytes at the given position, so callers check the bounds first. The unsigned casts
// stop a byte such as 0xFF from sign-extending over the other one.
int readInt16(const std::string& s, size_t at) {
    auto v = static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
    return static_cast<int16_t>(v);
}

bool sameValue(const Value& a, const Value& b) {
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    if (a.isString() && b.isString()) return a.str() == b.str();
    if (a.isLogical() && b.isLogical()) return a.asLogical() == b.asLogical();
    if (a.isNumber() && b.isNumber()) return a.asDouble() == b.asDouble();
    // Values of two different types, and pairs of arrays, objects or blocks, count as different,
    // so such a property is written whenever it is not nil.
    return false;
}

char typeLetter(const Value& v) {
    if (v.isString()) return 'C';
    if (v.isNumber()) return 'N';
    if (v.isLogical()) return 'L';
    return rt::className(v).empty() ? '?' : rt::className(v)[0];
}

std::string valueText(const Value& v) { return rt::runtime().call("CVALTOCHAR", {v}).str(); }

// The properties (name, value) that differ from a fresh default instance of the object's class.
std::vector<std::pair<std::string, Value>> changedProperties(const Value& obj) {
    Value fresh = sel::New(rt::runtime().call(rt::className(obj)));
    std::vector<std::pair<std::string, Value>> out;
    Value names = sel::aProperties(obj);
    if (const rt::ArrayData* a = names.deref().arr()) {
        for (const Value& n : a->items) {
            if (!n.isString()) continue;
            Value v = getData(obj, n.str());
            // A property that is nil now is left out even if the default is not nil, so loading
            // cannot bring the nil back.
            if (!v.isNil() && !sameValue(v, getData(fresh, n.str()))) out.emplace_back(n.str(), v);
        }
    }
    // The comparison instance was made here, so it is ended here, after its last value was read.
    sendIf(fresh, sel::End);
    return out;
}

// "TFONT" and "tfont" are both written "TFont".
std::string writtenClassName(std::string name) {
    for (size_t i = 0; i < name.size(); ++i)
        name[i] = static_cast<char>(i < 2 ? std::toupper(static_cast<unsigned char>(name[i]))
                                          : std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

}  // namespace

std::string saveObject(const Value& obj) {
    auto props = changedProperties(obj);
    std::string body;
    for (const auto& [name, v] : props) {
        std::string text = valueText(v);
        // Entry layout: name length, name, type letter, text length, text. A string "Ab" under
        // "cName" takes 2 + 5 + 1 + 2 + 2 = 12 bytes.
        body += int16Bytes(name.size()) + name + typeLetter(v) + int16Bytes(text.size()) + text;
    }
    std::string cls = rt::className(obj);
    // The total leaves out the "O" and its own two bytes. Class TFONT with that one 12-byte entry
    // gives 2 + 5 + 2 + 12 = 21.
    return "O" + int16Bytes(2 + cls.size() + 2 + body.size()) + int16Bytes(cls.size()) + cls + int16Bytes(props.size()) + body;
}

void loadObject(const Value& obj, const std::string& data) {
    if (data.size() < 2) return;
    int count = readInt16(data, 0);
    size_t at = 2;
    for (int i = 0; i < count; ++i) {
        if (at + 2 > data.size()) return;
        auto nameLen = static_cast<size_t>(readInt16(data, at));
        // The extra 3 covers the type letter and the text length, both read before the next check.
        if (at + 2 + nameLen + 3 > data.size()) return;
        std::string name = data.substr(at + 2, nameLen);
        at += 2 + nameLen;
        char type = data[at];
        auto len = static_cast<size_t>(readInt16(data, at + 1));
        if (at + 3 + len > data.size()) return;
        std::string text = data.substr(at + 3, len);
        at += 3 + len;
        if (name == "n_Style") name = "nStyle";
        // The position has already moved past the entry, so an unhandled letter drops only that
        // entry.
        if (type == 'C') setData(obj, name, Value::string(text));
        else if (type == 'L') setData(obj, name, Value::logical(text == ".T."));
        else if (type == 'N') setData(obj, name, rt::runtime().call("VAL", {Value::string(text)}));
    }
}

std::string objectToText(const Value& obj, const std::string& varName, int indent) {
    std::string pad(static_cast<size_t>(indent), ' '), inner(static_cast<size_t>(indent + 3), ' ');
    // Only a nested block, one with an indent above 0, gets the "::" prefix on its variable name.
    std::string out = pad + "OBJECT " + (indent > 0 ? "::" : "") + varName + " AS " +
                      writtenClassName(rt::className(obj)) + "\r\n\r\n";
    for (const auto& [name, v] : changedProperties(obj))
        out += inner + "::" + name + " = " + (v.isString() ? "\"" + v.str() + "\"" : valueText(v)) + "\r\n";
    return out + "\r\n" + pad + "ENDOBJECT";
}

}  // namespace win
