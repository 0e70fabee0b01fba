// SET(nSetting, [xNew], [lAdditive]) over the numbered settings, and the plain functions the
// SET commands turn into: __SETCENTURY, SETCANCEL, __SETFORMAT, SETCOLOR, SETCURSOR.
//
// SET returns the value in force and, when a new value is given, puts it in force. Logical
// settings take .T./.F. or the texts "ON"/"OFF"; a new value of the wrong type raises an
// argument error and leaves the setting as it was.
#include <cstdint>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/textlib.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt::lib {

namespace {

// Subcode of an invalid value given to SET.
constexpr int kSetValueSubCode = 2020;

enum class Kind { Logical, Number, Text, OutputFile };

struct SetEntry {
    int number;
    Kind kind;
    bool Settings::*flag = nullptr;
    int Settings::*count = nullptr;
    std::string Settings::*text = nullptr;
    bool Settings::*additive = nullptr;   // output files: the ADDITIVE flag
};

SetEntry logical(int n, bool Settings::*m) { return {n, Kind::Logical, m}; }
SetEntry number(int n, int Settings::*m) { return {n, Kind::Number, nullptr, m}; }
SetEntry text(int n, std::string Settings::*m) { return {n, Kind::Text, nullptr, nullptr, m}; }
SetEntry outputFile(int n, std::string Settings::*m, bool Settings::*add) {
    return {n, Kind::OutputFile, nullptr, nullptr, m, add};
}

const SetEntry* findEntry(int n) {
    using S = Settings;
    static const SetEntry table[] = {
        logical(setnum::Exact, &S::exact),
        logical(setnum::Fixed, &S::fixed),
        number(setnum::Decimals, &S::decimals),
        text(setnum::DateFormat, &S::dateFormat),
        number(setnum::Epoch, &S::epoch),
        text(setnum::Path, &S::path),
        text(setnum::Default, &S::defaultFolder),
        logical(setnum::Exclusive, &S::exclusive),
        logical(setnum::SoftSeek, &S::softSeek),
        logical(setnum::Unique, &S::unique),
        logical(setnum::Deleted, &S::deleted),
        logical(setnum::Cancel, &S::cancel),
        logical(setnum::Debug, &S::debug),
        number(setnum::TypeAhead, &S::typeAhead),
        text(setnum::Color, &S::color),
        number(setnum::Cursor, &S::cursor),
        logical(setnum::Console, &S::console),
        logical(setnum::Alternate, &S::alternate),
        outputFile(setnum::AltFile, &S::alternateFile, &S::alternateAdditive),
        text(setnum::Device, &S::device),
        logical(setnum::Extra, &S::extra),
        outputFile(setnum::ExtraFile, &S::extraFile, &S::extraAdditive),
        logical(setnum::Printer, &S::printer),
        outputFile(setnum::PrintFile, &S::printerFile, &S::printAdditive),
        number(setnum::Margin, &S::margin),
        logical(setnum::Bell, &S::bell),
        logical(setnum::Confirm, &S::confirm),
        logical(setnum::Escape, &S::escape),
        logical(setnum::Insert, &S::insert),
        logical(setnum::Exit, &S::readExit),
        logical(setnum::Intensity, &S::intensity),
        logical(setnum::Scoreboard, &S::scoreboard),
        logical(setnum::Delimiters, &S::delimiters),
        text(setnum::DelimChars, &S::delimChars),
        logical(setnum::Wrap, &S::wrap),
        number(setnum::Message, &S::message),
        logical(setnum::MCenter, &S::messageCenter),
        logical(setnum::ScrollBreak, &S::scrollBreak),
        logical(setnum::AutoOpen, &S::autoOpen),
        number(setnum::AutoOrder, &S::autoOrder),
        number(setnum::AutoShare, &S::autoShare),
    };
    for (const SetEntry& e : table)
        if (e.number == n) return &e;
    return nullptr;
}

std::string upperText(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// .T./.F., or "ON"/"OFF" in any case; false when the value is neither.
bool readOnOff(const Value& v, bool& out) {
    if (v.isLogical()) {
        out = v.asLogical();
        return true;
    }
    if (v.isString()) {
        std::string u = upperText(v.str());
        if (u == "ON" || u == "OFF") {
            out = u == "ON";
            return true;
        }
    }
    return false;
}

// The year run of a date format made four (century on) or two digits long.
std::string withCentury(const std::string& format, bool century) {
    size_t b = format.find_first_of("yY");
    if (b == std::string::npos) return format;
    size_t e = format.find_first_not_of("yY", b);
    size_t run = (e == std::string::npos ? format.size() : e) - b;
    std::string out = format;
    out.replace(b, run, century ? "yyyy" : "yy");
    return out;
}

size_t yearDigits(const std::string& format) {
    size_t b = format.find_first_of("yY");
    if (b == std::string::npos) return 0;
    size_t e = format.find_first_not_of("yY", b);
    return (e == std::string::npos ? format.size() : e) - b;
}

Value current(const Settings& s, const SetEntry& e) {
    switch (e.kind) {
        case Kind::Logical: return Value::logical(s.*e.flag);
        case Kind::Number: return Value::integer(s.*e.count);
        case Kind::Text:
        case Kind::OutputFile: return Value::string(s.*e.text);
    }
    return Value();
}

// Puts `v` in force; false when it is not a valid value for the setting.
bool assign(Settings& s, const SetEntry& e, const Value& v, const Value& additive) {
    switch (e.kind) {
        case Kind::Logical: return readOnOff(v, s.*e.flag);
        case Kind::Number: {
            if (!v.isNumber()) return false;
            int64_t n = v.asInt64();
            if (n < 0 && e.number != setnum::Epoch) return false;
            s.*e.count = static_cast<int>(n);
            return true;
        }
        case Kind::Text: {
            if (!v.isString()) return false;
            s.*e.text = e.number == setnum::Device ? upperText(v.str()) : v.str();
            if (e.number == setnum::DateFormat) s.century = yearDigits(s.dateFormat) >= 4;
            return true;
        }
        case Kind::OutputFile: {
            if (!v.isString() || !(additive.isNil() || additive.isLogical())) return false;
            s.*e.text = v.str();
            s.*e.additive = additive.asLogical();
            ++s.outputFilesGeneration;
            return true;
        }
    }
    return false;
}

// SET's body for C++ callers: `v` put in force, the value before answered.
Value exchangeSetting(int n, const Value& v, const Value& additive = Value()) {
    const SetEntry* e = findEntry(n);
    if (!e) return Value();
    Settings& s = runtime().settings;
    Value old = current(s, *e);
    if (!assign(s, *e, v, additive)) raiseArgError("SET", {Value::integer(n), v, additive}, kSetValueSubCode);
    return old;
}

// __SETCENTURY's and SETCURSOR's bodies once their argument is read.
bool putCentury(bool on) {
    Settings& s = runtime().settings;
    bool old = s.century;
    s.century = on;
    s.dateFormat = withCentury(s.dateFormat, on);
    return old;
}

int putCursor(int shape) {
    Settings& s = runtime().settings;
    int old = s.cursor;
    s.cursor = shape;
    return old;
}

Value fnSet(Frame& f) {
    if (!f.arg(1).isNumber()) return raiseArgError(f, kSetValueSubCode);
    const SetEntry* e = findEntry(static_cast<int>(f.arg(1).asInt64()));
    if (!e) return Value();
    Settings& s = runtime().settings;
    Value old = current(s, *e);
    if (f.count() >= 2 && !(f.arg(2).isNil() && e->kind != Kind::OutputFile)) {
        if (!assign(s, *e, f.arg(2), f.arg(3))) raiseArgError(f, kSetValueSubCode);
    }
    return old;
}

// __SETCENTURY([lOnOff]): the century flag; setting it rewrites the date format's year.
Value fnSetCentury(Frame& f) {
    Settings& s = runtime().settings;
    Value old = Value::logical(s.century);
    if (!f.arg(1).isNil()) {
        bool on;
        if (!readOnOff(f.arg(1), on)) {
            raiseArgError(f, kSetValueSubCode);
            return old;
        }
        putCentury(on);
    }
    return old;
}

// A logical setting's function: answers the setting as it was and, given a logical, sets it.
// SETCANCEL([lOn]): the break key ends the program; READEXIT([lOn]): Up and Down leave a READ
// at its ends; READINSERT([lOn]): edits insert.
template <bool Settings::*Field>
Value swapLogical(Frame& f) {
    Settings& s = runtime().settings;
    Value old = Value::logical(s.*Field);
    if (!optLogical(f, 1)) {
        raiseArgError(f, kNoClassicSubCode);
        return old;
    }
    if (f.arg(1).isLogical()) s.*Field = f.arg(1).asLogical();
    return old;
}

// __SETFORMAT([bFormat]): the format procedure READ runs first; nil removes it.
Value fnSetFormat(Frame& f) {
    if (!(f.arg(1).isNil() || f.arg(1).isBlock())) return raiseArgError(f, kNoClassicSubCode);
    runtime().settings.formatBlock = f.arg(1);
    return Value();
}

Value fnSetColor(Frame& f) {
    Settings& s = runtime().settings;
    Value old = Value::string(s.color);
    if (!optString(f, 1)) {
        raiseArgError(f, kNoClassicSubCode);
        return old;
    }
    if (f.arg(1).isString()) s.color = f.arg(1).str();
    return old;
}

Value fnSetCursor(Frame& f) {
    Settings& s = runtime().settings;
    Value old = Value::integer(s.cursor);
    if (!optNumber(f, 1)) {
        raiseArgError(f, kNoClassicSubCode);
        return old;
    }
    if (f.arg(1).isNumber()) putCursor(static_cast<int>(f.arg(1).asInt64()));
    return old;
}

}  // namespace

Value setting(int n) {
    const SetEntry* e = findEntry(n);
    return e ? current(runtime().settings, *e) : Value();
}
bool logicalSetting(int n) { return setting(n).asLogical(); }
int numberSetting(int n) { return static_cast<int>(setting(n).asInt64()); }
std::string textSetting(int n) { return setting(n).str(); }

bool setLogicalSetting(int n, bool on) { return exchangeSetting(n, Value::logical(on)).asLogical(); }
int setNumberSetting(int n, int value) { return static_cast<int>(exchangeSetting(n, Value::integer(value)).asInt64()); }
std::string setTextSetting(int n, std::string_view text) { return exchangeSetting(n, Value::string(text)).str(); }
std::string setOutputFile(int n, std::string_view name, bool additive) {
    return exchangeSetting(n, Value::string(name), Value::logical(additive)).str();
}

bool setCentury(bool on) { return putCentury(on); }
int setCursorShape(int shape) { return putCursor(shape); }

void registerSetFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SET", fnSet}, {"__SETCENTURY", fnSetCentury}, {"SETCANCEL", swapLogical<&Settings::cancel>},
        {"READEXIT", swapLogical<&Settings::readExit>}, {"READINSERT", swapLogical<&Settings::insert>},
        {"__SETFORMAT", fnSetFormat}, {"SETCOLOR", fnSetColor}, {"SETCURSOR", fnSetCursor},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::lib
