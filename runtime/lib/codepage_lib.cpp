// Code-page functions callable by name: OEMTOANSI, _MIOEMTOANSI, ANSITOOEM, ISOEM, ISANSI,
// CHARUPPER.
#include "runtime/library.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/fileargs.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

bool anyByte(std::string_view text, bool (*pick)(unsigned char)) {
    for (unsigned char b : text)
        if (pick(b)) return true;
    return false;
}

// Bytes that only OEM text holds in this application's texts: 129..168.
bool oemByte(unsigned char b) { return b >= 129 && b <= 168; }
bool ansiByte(unsigned char b) { return b == 128 || b >= 224; }

Value fnIsOem(Frame& f) {
    if (!f.arg(1).isString()) return libfiles::argumentError(f);
    return Value::logical(anyByte(f.arg(1).str(), oemByte));
}

Value fnIsAnsi(Frame& f) {
    if (!f.arg(1).isString()) return libfiles::argumentError(f);
    return Value::logical(anyByte(f.arg(1).str(), ansiByte));
}

// _MIOEMTOANSI(cText): converted whatever it holds; "" for anything but text.
Value fnMiOemToAnsi(Frame& f) {
    const Value& v = f.arg(1);
    return Value::string(v.isString() ? codepage::oemToAnsi(v.str()) : std::string());
}

// OEMTOANSI(cText): converted only when it holds a byte 129..168; anything else unchanged.
Value fnOemToAnsi(Frame& f) {
    const Value& v = f.arg(1);
    if (v.isString() && anyByte(v.str(), oemByte)) return Value::string(codepage::oemTextToAnsi(v.str()));
    return v;
}

Value fnAnsiToOem(Frame& f) {
    const Value& v = f.arg(1);
    return Value::string(v.isString() ? codepage::ansiToOem(v.str()) : std::string());
}

// CHARUPPER(cText or nChar): upper case by code page 1252; a number is one character.
Value fnCharUpper(Frame& f) {
    const Value& v = f.arg(1);
    if (v.isNumber()) return Value::string(std::string(1, static_cast<char>(codepage::ansiUpper(
                                                              static_cast<unsigned char>(v.asInt64() & 0xFF)))));
    if (!v.isString()) return libfiles::argumentError(f);
    return Value::string(codepage::ansiUpper(v.str()));
}

}  // namespace

std::string codepage::oemTextToAnsi(std::string_view text) {
    return anyByte(text, oemByte) ? oemToAnsi(text) : std::string(text);
}

void registerCodePageFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"OEMTOANSI", fnOemToAnsi}, {"_MIOEMTOANSI", fnMiOemToAnsi}, {"ANSITOOEM", fnAnsiToOem}, {"ISOEM", fnIsOem},
        {"ISANSI", fnIsAnsi}, {"CHARUPPER", fnCharUpper},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
