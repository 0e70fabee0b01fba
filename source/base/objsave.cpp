// Save string and save text of library objects over their aProperties and aEvents.
#include "source/base/objsave.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/error.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/strings.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/valuetext.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"

namespace win {

namespace {
namespace objsave_local {

// Encodes objects and arrays as a byte string or as indented text, and rebuilds them from the byte
// string. When saving, changedProperties compares an object with a throwaway default instance,
// namedEvents gathers its events, and savedValue encodes each value, recursing for nested ones.
// When loading, loadObject cuts the string into entries with readItem and loadEntry applies them,
// going back to readArray and readObject for nested parts. A value that cannot be encoded makes
// the whole byte string nullopt, never a partial one.
constexpr size_t kMaxPart = 32767;   // the largest length a 2-byte signed field holds

const rt::Selector kSave("Save"), kLoad("Load"), kSaveToText("SaveToText"), kSetMenu("SetMenu"),
    kSetItems("SetItems"), kAEvents("aEvents"), kEquals("==");

// Low byte first: 300, which is 0x012C, becomes the bytes 2C 01. Larger numbers are cut to 16 bits
// without notice, so the size checks against kMaxPart are left to the callers.
std::string int16Bytes(size_t n) {
    auto v = static_cast<uint16_t>(n);
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The bytes pass through unsigned char so that one of 0x80 or more does not spread its sign over
// the other. The last cast makes FF FF read as -1. The caller must know that at + 1 is still
// inside the string.
int readInt16(const std::string& s, size_t at) {
    auto v = static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
    return static_cast<int16_t>(v);
}

// A length field and what it measures; nullopt when the part is too long for the field.
std::optional<std::string> sized(const std::string& part) {
    if (part.size() > kMaxPart) return std::nullopt;
    return int16Bytes(part.size()) + part;
}

std::string valToChar(const Value& v) { return rt::lib::valueAsChar(v); }

// A property as a script reads it: the data of that name, else the method (cTitle, nWidth).
Value readProperty(const Value& obj, const std::string& name) {
    const rt::ObjectData* o = obj.deref().obj();
    if (!o) return Value();
    if (o->cls->dataIndex(name) >= 0) return getData(obj, name);
    if (o->cls->find(rt::upperName(name))) return rt::send(obj, name);
    return Value();
}

// The counterpart of readProperty: data is set directly, otherwise the value is sent to the method
// with an underscore before the name, such as _cTitle for cTitle. A name the class has in neither
// form is ignored, so the rest of the entries can still load.
void writeProperty(const Value& obj, const std::string& name, Value v) {
    const rt::ObjectData* o = obj.deref().obj();
    if (!o) return;
    if (o->cls->dataIndex(name) >= 0) setData(obj, name, std::move(v));
    else if (o->cls->find("_" + rt::upperName(name))) rt::send(obj, "_" + name, {v});
}

// Equal as `==` compares them: objects by their own `==` (a font by its attributes), else the
// same object; arrays only when the same array.
bool sameValue(const Value& a, const Value& b) {
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    if (a.isString() && b.isString()) return a.str() == b.str();
    if (a.isLogical() && b.isLogical()) return a.asLogical() == b.asLogical();
    // Compared as doubles, so an integer 5 equals a 5.0.
    if (a.isNumber() && b.isNumber()) return a.asDouble() == b.asDouble();
    if (a.isDate() && b.isDate()) return a.asInt64() == b.asInt64();
    if (a.isObject() && b.isObject()) return kEquals.answeredBy(a) ? kEquals(a, {b}).asLogical() : a.identical(b);
    if (a.isArray() && b.isArray()) return a.identical(b);
    // Values of different types, and kinds not tested above such as blocks, count as different, so
    // their property is treated as changed.
    return false;
}

// A fresh default instance of the object's class, to know the defaults; ended by endFresh.
struct Fresh {
    Value obj;
    Value defaultWindow;
};

Fresh freshInstance(const Value& obj) {
    // The default window is noted before New runs, since creating a window may replace it;
    // endFresh puts it back.
    Fresh f{Value(), defaultWindow()};
    f.obj = sel::New(rt::runtime().call(rt::className(obj)));
    return f;
}

// A fresh window goes at once (End would only post it a close); the default window stays.
void endFresh(Fresh& f) {
    if (HWND h = toHwnd(optionalData(f.obj, WindowData::hWnd))) DestroyWindow(h);
    else sendIf(f.obj, sel::End);
    defaultWindow() = f.defaultWindow;
}

// The properties (name, value) that differ from a fresh default instance of the object's class.
std::vector<std::pair<std::string, Value>> changedProperties(const Value& obj) {
    Fresh fresh = freshInstance(obj);
    std::vector<std::pair<std::string, Value>> out;
    Value names = sel::aProperties(obj);
    if (const rt::ArrayData* a = names.deref().arr()) {
        for (const Value& n : a->items) {
            if (!n.isString()) continue;
            Value v = readProperty(obj, n.str());
            // A nil is left out even where the default is something else, so after loading such a
            // property has its default value.
            if (!v.isNil() && !sameValue(v, readProperty(fresh.obj, n.str()))) out.emplace_back(n.str(), v);
        }
    }
    // Comes after the loop because the loop still reads the defaults from the fresh object.
    endFresh(fresh);
    return out;
}

// The events (name, method name, parameter names) whose data name a method.
struct Event {
    std::string name, method;
    std::vector<std::string> params;
};

std::vector<Event> namedEvents(const Value& obj) {
    std::vector<Event> out;
    Value events = kAEvents.sendIf(obj);
    const rt::ArrayData* a = events.deref().arr();
    if (!a) return out;
    for (const Value& e : a->items) {
        const rt::ArrayData* row = e.deref().arr();
        // An entry is a plain name or an array with the name first and the parameter names after
        // it: { "OnClick", "nRow", "nCol" } gives OnClick with two parameters. An empty array
        // falls back to the entry itself, which is no string and is skipped.
        Value name = row && row->size() > 0 ? row->items[0] : e;
        if (!name.isString()) continue;
        Value method = readProperty(obj, name.str());
        // An event that holds a block or nothing has no method name to write.
        if (!method.isString() || method.str().empty()) continue;
        Event ev{name.str(), method.str(), {}};
        for (size_t i = 1; row && i < row->size(); ++i)
            if (row->items[i].isString()) ev.params.push_back(row->items[i].str());
        out.push_back(std::move(ev));
    }
    return out;
}

// A value as it follows its name in a save string; nullopt when refused (too long, or an object
// that cannot save itself).
std::optional<std::string> savedValue(const Value& v) {
    // Arrays and objects come back with their own letter and length, so no second header is put
    // before them.
    if (v.isArray()) return saveArray(v);
    if (v.isObject()) {
        Value s = kSave.sendIf(v);
        // A nested object that gives no string refuses the save of everything that contains it.
        if (!s.isString()) return std::nullopt;
        return s.str();
    }
    std::string letter = rt::lib::typeLetterOf(v);
    auto text = sized(valToChar(v));
    if (!text) return std::nullopt;
    // The format has room for one letter only. The string "Hi" becomes C, 02 00, Hi: five bytes.
    return letter.substr(0, 1) + *text;
}

// "TFONT" and "tfont" are both written "TFont".
std::string writtenClassName(std::string name) {
    for (size_t i = 0; i < name.size(); ++i)
        name[i] = static_cast<char>(i < 2 ? std::toupper(static_cast<unsigned char>(name[i]))
                                          : std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

// One typed item of a save string at `at`: its letter, its text and the whole item (letter and
// length included). False when the string ends before the item does.
struct Item {
    char type = 0;
    std::string text, whole;
};

bool readItem(const std::string& data, size_t& at, Item& item) {
    if (at + 3 > data.size()) return false;
    int len = readInt16(data, at + 1);
    // The whole item is checked before anything is changed, so a failure leaves both the position
    // and the item as they were. With at = 10 and a length of 5, the data must have at least 18
    // bytes, and the next item starts at 18.
    if (len < 0 || at + 3 + static_cast<size_t>(len) > data.size()) return false;
    item.type = data[at];
    item.text = data.substr(at + 3, static_cast<size_t>(len));
    // readArray and readObject expect to find the letter and the length again, so nested items are
    // passed on whole.
    item.whole = data.substr(at, 3 + static_cast<size_t>(len));
    at += 3 + static_cast<size_t>(len);
    return true;
}

// An array element from its item; nil for a type the format does not know.
Value elementValue(const Item& item) {
    switch (item.type) {
        case 'A': return readArray(item.whole);
        case 'O': return readObject(item.whole);
        case 'C': return Value::string(item.text);
        case 'D': return Value::date(rt::lib::dateFromText(item.text));
        case 'L': return Value::logical(item.text == ".T.");
        case 'N': return rt::lib::numberFromText(item.text);
        // An unknown letter still gives an element, so the ones after it keep their positions.
        default: return Value();
    }
}

// An "On..." event loaded from its method name: a block that sends the method to the window, or
// to its parent when it has one, with up to four arguments.
Value eventBlock(const Value& obj, const std::string& method) {
    Value parent = optionalData(obj, WindowData::oWnd);
    // The receiver is settled when the event is loaded, not when it fires, so a later change of
    // oWnd does not redirect the block. The method is looked up by name at each call.
    Value target = parent.isObject() ? parent : obj;
    return rt::nativeBlock([target, method](Frame& f) {
        std::vector<Value> args;
        for (int i = 1; i <= std::min(f.count(), 4); ++i) args.push_back(f.arg(i));
        return rt::send(target, method, std::span<const Value>(args));
    });
}

void loadEntry(const Value& obj, std::string name, const Item& item) {
    if (name == "n_Style") name = "nStyle";
    switch (item.type) {
        case 'A': writeProperty(obj, name, readArray(item.whole)); break;
        case 'O': {
            Value o = readObject(item.whole);
            if (name == "oMenu" && kSetMenu.answeredBy(obj)) kSetMenu(obj, {o});
            else writeProperty(obj, name, o);
            break;
        }
        case 'C':
            // Events are saved with the same letter as strings, so the name's prefix is all that
            // tells them apart. The test is case-sensitive, and a string property whose name
            // starts with "On" would become a block too.
            if (name.starts_with("On")) {
                writeProperty(obj, name, eventBlock(obj, item.text));
                break;
            }
            writeProperty(obj, name, Value::string(item.text));
            if (name == "cVarName") {
                Value def = defaultWindow();
                // The object is also stored in the default window under the name it was saved
                // with: a control whose cVarName is "oBtn" goes into the window's oBtn. The window
                // itself is excluded so that it does not end up holding itself.
                if (def.isObject() && !def.identical(obj)) writeProperty(def, item.text, obj);
            }
            break;
        case 'L': writeProperty(obj, name, Value::logical(item.text == ".T.")); break;
        case 'N': writeProperty(obj, name, rt::lib::numberFromText(item.text)); break;
        default: break;
    }
}

}  // namespace objsave_local
}  // namespace

Value savedOrRefused(const std::optional<std::string>& saved, std::string_view operation) {
    if (saved) return Value::string(*saved);
    return rt::raiseNamed(rt::eg::Limit, 0, rt::uiText<u8"Valor demasiado largo para guardarlo (más de 32767 bytes)">,
                          operation);
}

std::optional<std::string> saveArray(const Value& arr) {
    using namespace objsave_local;
    const rt::ArrayData* a = arr.deref().arr();
    // A value that is no array is refused in the same way as one that is too long.
    if (!a || a->size() > kMaxPart) return std::nullopt;
    std::string items;
    for (const Value& v : a->items) {
        auto one = savedValue(v);
        if (!one) return std::nullopt;
        items += *one;
    }
    if (2 + items.size() > kMaxPart) return std::nullopt;
    // The length also counts the two bytes of the element count. An array holding just "Hi" has 5
    // bytes of items, so it is written as A, 07 00, 01 00 and the item: 10 bytes in all.
    return "A" + int16Bytes(2 + items.size()) + int16Bytes(a->size()) + items;
}

std::optional<std::string> saveObject(const Value& obj) {
    using namespace objsave_local;
    std::string body;
    size_t count = 0;
    for (const auto& [name, v] : changedProperties(obj)) {
        auto value = savedValue(v);
        if (!value) return std::nullopt;
        // An entry cTitle = "Hi" takes 13 bytes: 2 for the name length, 6 for the name and 5 for
        // the value.
        body += int16Bytes(name.size()) + name + *value;
        ++count;
    }
    for (const Event& e : namedEvents(obj)) {
        auto text = sized(e.method);
        if (!text) return std::nullopt;
        // The method name is written as a string value, which loadEntry turns back into a block.
        body += int16Bytes(e.name.size()) + e.name + "C" + *text;
        ++count;
    }
    std::string cls = rt::className(obj);
    // This check also covers the name lengths and the count written unchecked above, since each
    // name lies inside the body and each entry adds more than one byte to it. A class TFONT with
    // one 13-byte entry gives 2 + 5 + 2 + 13 = 22.
    if (2 + cls.size() + 2 + body.size() > kMaxPart) return std::nullopt;
    return "O" + int16Bytes(2 + cls.size() + 2 + body.size()) + int16Bytes(cls.size()) + cls + int16Bytes(count) + body;
}

void loadObject(const Value& obj, const std::string& data) {
    using namespace objsave_local;
    if (data.size() < 2) return;
    // A negative count runs the loop zero times, so nothing is set.
    int count = readInt16(data, 0);
    size_t at = 2;
    for (int i = 0; i < count; ++i) {
        if (at + 2 > data.size()) return;
        int nameLen = readInt16(data, at);
        if (nameLen < 0 || at + 2 + static_cast<size_t>(nameLen) > data.size()) return;
        std::string name = data.substr(at + 2, static_cast<size_t>(nameLen));
        size_t next = at + 2 + static_cast<size_t>(nameLen);
        Item item;
        if (!readItem(data, next, item)) return;
        at = next;
        // Entries take effect one by one in the order they were saved, and those already applied
        // stay set when a later one turns out to be damaged.
        loadEntry(obj, name, item);
    }
    // Has to follow the loop, because SetItems is given the aItems the entries have just loaded.
    // The early returns above skip this step.
    std::string cls = rt::className(obj);
    if ((cls == "TLISTBOX" || cls == "TCOMBOBOX" || cls == "TTREEVIEW") && kSetItems.answeredBy(obj))
        kSetItems(obj, {readProperty(obj, "aItems")});
}

Value readArray(const std::string& data) {
    using namespace objsave_local;
    // The five bytes are the letter, the length and the element count. The length is not consulted
    // here: the end of the string bounds the reading.
    if (data.size() < 5 || data[0] != 'A') return Value();
    int count = readInt16(data, 3);
    std::vector<Value> items;
    size_t at = 5;
    Item item;
    // A broken item ends the loop and the elements before it are kept: a count of 3 with two whole
    // items gives an array of two.
    for (int i = 0; i < count && readItem(data, at, item); ++i) items.push_back(elementValue(item));
    return Value::array(std::move(items));
}

Value readObject(const std::string& data) {
    using namespace objsave_local;
    if (data.size() < 5 || data[0] != 'O') return Value();
    int nameLen = readInt16(data, 3);
    if (nameLen <= 0 || 5 + static_cast<size_t>(nameLen) > data.size()) return Value();
    std::string cls = data.substr(5, static_cast<size_t>(nameLen));
    if (!rt::runtime().classes.find(cls)) return Value();   // a class function, never any function
    Value obj = sel::New(rt::runtime().call(cls));
    // What remains starts at the entry count, as loadObject expects. For TFONT that is offset 10:
    // five bytes of header and five of name. A class with its own Load gets the same part.
    std::string rest = data.substr(5 + static_cast<size_t>(nameLen));
    if (kLoad.answeredBy(obj)) kLoad(obj, {Value::string(rest)});
    else loadObject(obj, rest);
    return obj;
}

std::string objectToText(const Value& obj, const std::string& varName, int indent, bool writtenName) {
    using namespace objsave_local;
    std::string pad(static_cast<size_t>(indent), ' '), inner(static_cast<size_t>(indent + 3), ' ');
    std::string cls = writtenName ? writtenClassName(rt::className(obj)) : rt::className(obj);
    std::string out = pad + "OBJECT " + (indent > 0 ? "::" : "") + varName + " AS " + cls + "\r\n\r\n";
    for (const auto& [name, v] : changedProperties(obj)) {
        if (v.isString()) {
            out += inner + "::" + name + " = \"" + v.str() + "\"\r\n";
        } else if (v.isArray()) {
            // The array is first created at its full size, so the lines that follow can assign its
            // elements by index.
            out += inner + "::" + name + " = Array( " + std::to_string(v.deref().arr()->size()) + " )\r\n\r\n";
            std::string items = arrayToText(v, name, indent + 3);
            out += items;
            // A last element that is an object already leaves a blank line behind it, so a second
            // one is not added.
            if (!items.ends_with("ENDOBJECT\r\n\r\n")) out += "\r\n";
        } else if (v.isObject()) {
            // An object that cannot write itself as text is simply left out, whereas in the byte
            // string it refuses the whole save.
            Value text = kSaveToText.sendIf(v, {num(indent + 3)});
            if (text.isString()) out += "\r\n" + text.str() + "\r\n";
        } else {
            out += inner + "::" + name + " = " + valToChar(v) + "\r\n";
        }
    }
    // Follows the same choice as eventBlock, so the text calls the method on the object the loaded
    // block would use. An event of a control with two parameters reads { | nRow, nCol |
    // ::oWnd:Click( nRow, nCol ) }.
    bool child = optionalData(obj, WindowData::oWnd).isObject();
    for (const Event& e : namedEvents(obj)) {
        std::string params;
        for (size_t i = 0; i < e.params.size(); ++i) params += (i ? ", " : " ") + e.params[i];
        out += inner + "::" + e.name + " = { |" + params + " | " + (child ? "::oWnd:" : " ::") + e.method + "(" +
               params + " ) }\r\n";
    }
    // There is no line break after the last word. Callers add their own, and arrayToText adds the
    // two that the array branch above looks for.
    return out + "\r\n" + pad + "ENDOBJECT";
}

std::string arrayToText(const Value& arr, const std::string& name, int indent) {
    using namespace objsave_local;
    const rt::ArrayData* a = arr.deref().arr();
    if (!a) return std::string();
    std::string pad(static_cast<size_t>(std::max(indent, 0)), ' '), out;
    for (size_t i = 0; i < a->size(); ++i) {
        const Value& e = a->items[i];
        // Indexes count from 1. For a nested array the label becomes the name of the next level,
        // which gives names such as aItems[ 2 ][ 1 ].
        std::string label = name + "[ " + std::to_string(i + 1) + " ]";
        std::string value;
        if (e.isString()) value = "\"" + e.str() + "\"";
        else if (e.isLogical()) value = e.asLogical() ? ".T." : ".F.";
        else if (e.isNumber()) value = valToChar(e);
        else if (e.isNil()) value = "nil";
        else if (e.isArray()) out += arrayToText(e, label, indent);
        else if (Value text = kSaveToText.sendIf(e, {num(indent)}); text.isString()) out += text.str() + "\r\n\r\n";
        // The value stays empty for nested arrays and objects, whose text has already been added.
        // An empty string still gets its line, because its two quotes are in the value.
        if (!value.empty()) out += pad + "::" + label + " = " + value + "\r\n";
    }
    return out;
}

}  // namespace win
