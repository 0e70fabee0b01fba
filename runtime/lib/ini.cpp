// Profile (INI) functions callable by name and the class TIni.
//
// GETPROFINT, GETPROFSTRING and WRITEPROFSTRING work on WIN.INI; the others on a named file.
// String reads go through a buffer of 1,024 bytes, so a value reads back at most 1,023
// bytes long. A value argument that is not text is written as "".
#include "runtime/classes.h"
#include "runtime/library.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/fileargs.h"
#include "runtime/lib/profile.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

using libfiles::argumentError;

constexpr size_t kStringBuffer = 1024;
constexpr size_t kSectionsBuffer = 4096;   // TIni:Sections() passes 4,095 of these

// Text of an argument, or nullptr when it is not text (the calls' "no name").
const std::string* nameOrNull(const Frame& f, int i) { return f.arg(i).isString() ? &f.arg(i).str() : nullptr; }

std::string textOrEmpty(const Value& v) { return v.isString() ? v.str() : std::string(); }

// Where each profile function finds its file: WIN.INI ("") or the argument at `fileArg`.
bool fileArg(const Frame& f, int fileArg, std::string& file) {
    if (fileArg == 0) {
        file.clear();
        return true;
    }
    return f.arg(fileArg).isString() && (file = f.arg(fileArg).str(), true);
}

// (cSection, cEntry, nDefault [, cFile])
template <int FileArg>
Value getProfInt(Frame& f) {
    std::string file;
    if (!f.arg(1).isString() || !f.arg(2).isString() || !(f.arg(3).isNil() || f.arg(3).isNumber()) ||
        !fileArg(f, FileArg, file))
        return argumentError(f);
    int32_t def = static_cast<int32_t>(f.arg(3).asInt64());
    return Value::integer(profile::getInt(f.arg(1).str(), f.arg(2).str(), def, file));
}

// (cSection, cEntry, cDefault [, cFile]); an entry that is not text lists the section's keys.
template <int FileArg>
Value getProfString(Frame& f) {
    std::string file;
    if (!(f.arg(1).isNil() || f.arg(1).isString()) || !fileArg(f, FileArg, file)) return argumentError(f);
    return Value::string(
        profile::getString(nameOrNull(f, 1), nameOrNull(f, 2), textOrEmpty(f.arg(3)), file, kStringBuffer));
}

// (cSection, cEntry, cValue [, cFile]): true on success.
template <int FileArg>
Value writeProfString(Frame& f) {
    std::string file;
    if (!f.arg(1).isString() || !(f.arg(2).isNil() || f.arg(2).isString()) || !fileArg(f, FileArg, file))
        return argumentError(f);
    std::string value = textOrEmpty(f.arg(3));
    return Value::logical(profile::writeString(&f.arg(1).str(), nameOrNull(f, 2), &value, file));
}

// DELINISECTION(cSection, cFile)
Value fnDelIniSection(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString()) return argumentError(f);
    return Value::logical(profile::writeString(&f.arg(1).str(), nullptr, nullptr, f.arg(2).str()));
}

// DELINIENTRY(cSection, cEntry, cFile)
Value fnDelIniEntry(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString() || !f.arg(3).isString()) return argumentError(f);
    return Value::logical(profile::writeString(&f.arg(1).str(), &f.arg(2).str(), nullptr, f.arg(3).str()));
}

// GETPVPRFSE(@cBuffer, nSize, cFile): the section names written into the front of the buffer
// (never past its length), each followed by a zero byte; the number of bytes the call reports.
Value fnGetPvPrfSe(Frame& f) {
    int64_t size = 0;
    if (!f.arg(1).isString() || !libfiles::intArg(f, 2, size, 0) || !f.arg(3).isString()) return argumentError(f);
    std::string buffer = f.arg(1).str();
    size = std::min<int64_t>(std::max<int64_t>(size, 0), static_cast<int64_t>(buffer.size()));
    size_t count = 0;
    std::string names = profile::sectionNames(static_cast<size_t>(size), f.arg(3).str(), count);
    buffer.replace(0, std::min(names.size(), buffer.size()), names.substr(0, buffer.size()));
    f.setRef(1, Value::string(std::move(buffer)));
    return Value::integer(static_cast<int64_t>(count));
}

// --- TIni ---

struct IniSelf {
    Value* file = nullptr;
    Value* autoSet = nullptr;
};

bool iniSelf(const Frame& f, IniSelf& s) {
    ObjectData* o = f.self().deref().obj();
    if (!o) return false;
    int iFile = o->cls->dataIndex("cIniFile"), iAuto = o->cls->dataIndex("lAutoSet");
    int n = static_cast<int>(o->slots.size());
    if (iFile < 0 || iAuto < 0 || iFile >= n || iAuto >= n) return false;
    s.file = &o->slots[static_cast<size_t>(iFile)];
    s.autoSet = &o->slots[static_cast<size_t>(iAuto)];
    return true;
}

// New(cFile = ""): a name without any "." gets ".ini".
Value tiniNew(Frame& f) {
    IniSelf s;
    if (!iniSelf(f, s)) return f.self();
    std::string file;
    if (!libfiles::textArg(f, 1, file, "")) return argumentError(f);
    if (!file.empty() && file.find('.') == std::string::npos) file += ".ini";
    *s.file = Value::string(file);
    *s.autoSet = Value::logical(true);
    return f.self();
}

void iniWrite(const IniSelf& s, const std::string& section, const std::string& entry, const Value& v) {
    std::string text = libfiles::valueAsText(v);
    profile::writeString(&section, &entry, &text, s.file->str());
}

// Set(cSection, cEntry, uValue): writes the value as text.
Value tiniSet(Frame& f) {
    IniSelf s;
    if (!iniSelf(f, s)) return Value();
    if (!f.arg(1).isString() || !f.arg(2).isString()) return argumentError(f);
    iniWrite(s, f.arg(1).str(), f.arg(2).str(), f.arg(3));
    return Value();
}

Value dateFromText(const std::string& text) {
    Symbol* ctod = runtime().symbols.find("CTOD");
    if (!ctod || !ctod->defined()) return Value::date(0);
    Value arg = Value::string(text);
    return runtime().call(*ctod, std::span<const Value>(&arg, 1));
}

// Get(cSection, cEntry, uDefault, uVar): the entry converted to the type of uDefault (of uVar
// when uDefault is nil); a default returned is written into the file while lAutoSet is on.
Value tiniGet(Frame& f) {
    IniSelf s;
    if (!iniSelf(f, s)) return Value();
    if (!f.arg(1).isString() || !f.arg(2).isString()) return argumentError(f);
    const std::string& section = f.arg(1).str();
    const std::string& entry = f.arg(2).str();
    const Value& def = f.arg(3);
    char type = (def.isNil() ? f.arg(4) : def).typeLetter();
    const std::string& file = s.file->str();
    Value result;
    if (type == 'N') {
        result = Value::integer(profile::getInt(section, entry, static_cast<int32_t>(def.asInt64()), file));
    } else {
        std::string text = profile::getString(&section, &entry, libfiles::valueAsText(def), file, kStringBuffer);
        if (type == 'D') result = dateFromText(text);
        else if (type == 'L') result = Value::logical(codepage::ansiUpper(text) == ".T.");
        else result = Value::string(std::move(text));
    }
    bool sameType = !def.isNil() && def.typeLetter() == result.typeLetter();
    if (s.autoSet->asLogical() && sameType && opExactEqual(result, def).asLogical()) iniWrite(s, section, entry, def);
    return result;
}

// Sections(): the section names, in file order.
Value tiniSections(Frame& f) {
    IniSelf s;
    Value names = Value::array();
    if (!iniSelf(f, s)) return names;
    size_t count = 0;
    std::string bytes = profile::sectionNames(kSectionsBuffer - 1, s.file->str(), count);
    bytes.resize(std::min(count, bytes.size()));
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\0', pos);
        if (end == std::string::npos) end = bytes.size();
        if (end == pos) break;
        names.arr()->items.push_back(Value::string(bytes.substr(pos, end - pos)));
        pos = end + 1;
    }
    return names;
}

Value tiniDelSection(Frame& f) {
    IniSelf s;
    if (!iniSelf(f, s)) return Value();
    if (!f.arg(1).isString()) return argumentError(f);
    return Value::logical(profile::writeString(&f.arg(1).str(), nullptr, nullptr, s.file->str()));
}

Value tiniDelEntry(Frame& f) {
    IniSelf s;
    if (!iniSelf(f, s)) return Value();
    if (!f.arg(1).isString() || !f.arg(2).isString()) return argumentError(f);
    return Value::logical(profile::writeString(&f.arg(1).str(), &f.arg(2).str(), nullptr, s.file->str()));
}

struct MethodEntry {
    const char* name;
    NativeFn fn;
};

constexpr MethodEntry kTIniMethods[] = {
    {"New", tiniNew},         {"Get", tiniGet},           {"Set", tiniSet},
    {"Sections", tiniSections}, {"DelSection", tiniDelSection}, {"DelEntry", tiniDelEntry},
};

void registerTIni() {
    ClassBuilder b("TIni");
    b.data("cIniFile", "Character", Value::string(std::string_view()))
        .data("lAutoSet", "Logical", Value::logical(false));
    SymbolTable& symbols = runtime().symbols;
    for (const MethodEntry& m : kTIniMethods) {
        symbols.defineLibrary("TINI_" + upperName(m.name), m.fn);
        b.method(m.name, m.fn);
    }
    b.build();
}

}  // namespace

void registerProfileFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GETPROFINT", getProfInt<0>}, {"GETPROFSTRING", getProfString<0>}, {"WRITEPROFSTRING", writeProfString<0>},
        {"GETPVPROFINT", getProfInt<4>}, {"GETPVPROFSTRING", getProfString<4>}, {"WRITEPPROSTRING", writeProfString<4>},
        {"DELINISECTION", fnDelIniSection}, {"DELINIENTRY", fnDelIniEntry}, {"GETPVPRFSE", fnGetPvPrfSe},
    };
    rt::defineLibrary(kFunctions);
    registerTIni();
}

Value profile::newIni(const Value& file) { return send(newObject(runtime().classes.find("TIni")), "NEW", {file}); }

}  // namespace rt
