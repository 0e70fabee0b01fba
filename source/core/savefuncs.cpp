// The save-string functions callable by name: ASAVE, AREAD, OREAD and ATOTEXT.
#include "source/base/objsave.h"
#include "source/base/prelude.h"
#include "source/core/core.h"

namespace win {

namespace {

// ASAVE(aValues): "" for anything but an array.
Value fnASave(Frame& f) {
    if (!f.arg(1).isArray()) return Value::string("");
    return savedOrRefused(saveArray(f.arg(1)), "ASAVE");
}

Value fnARead(Frame& f) { return f.arg(1).isString() ? readArray(f.arg(1).str()) : Value(); }
Value fnORead(Frame& f) { return f.arg(1).isString() ? readObject(f.arg(1).str()) : Value(); }

// ATOTEXT(aValues, cName, nIndent)
Value fnAToText(Frame& f) {
    std::string name = f.arg(2).isString() ? f.arg(2).str() : std::string();
    return Value::string(arrayToText(f.arg(1), name, static_cast<int>(f.arg(3).asInt64())));
}

}  // namespace

void registerSaveFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ASAVE", fnASave}, {"AREAD", fnARead}, {"OREAD", fnORead}, {"ATOTEXT", fnAToText}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
