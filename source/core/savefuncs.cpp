// The save-string functions callable by name: ASAVE, AREAD, OREAD and ATOTEXT.
#include "source/base/objsave.h"
#include "source/base/prelude.h"
#include "source/core/core.h"
#include "source/data/browsehooks.h"

namespace win {

namespace {

// ASAVE(aValues): "" for anything but an array.
Value savedArray(const Value& values) {
    if (!values.isArray()) return Value::string("");
    // Only an array gets here. The literal ASAVE goes along even when the browse hook makes the
    // call, since both share this function.
    return savedOrRefused(saveArray(values), "ASAVE");
}

// Anything but a string gives nil, without a try at reading it.
Value readSavedArray(const Value& saved) { return saved.isString() ? readArray(saved.str()) : Value(); }

Value fnASave(Frame& f) { return savedArray(f.arg(1)); }
Value fnARead(Frame& f) { return readSavedArray(f.arg(1)); }
Value fnORead(Frame& f) { return f.arg(1).isString() ? readObject(f.arg(1).str()) : Value(); }

// ATOTEXT(aValues, cName, nIndent)
Value fnAToText(Frame& f) {
    std::string name = f.arg(2).isString() ? f.arg(2).str() : std::string();
    // A name that is not a string has become empty above, and nIndent is narrowed to int.
    return Value::string(arrayToText(f.arg(1), name, static_cast<int>(f.arg(3).asInt64())));
}

}  // namespace

void registerSaveFunctions() {
    // Code under source/data saves and reads arrays through these hooks, so it gets the same type
    // checks as ASAVE and AREAD.
    data::browseHooks().saveArray = savedArray;
    data::browseHooks().readArray = readSavedArray;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ASAVE", fnASave}, {"AREAD", fnARead}, {"OREAD", fnORead}, {"ATOTEXT", fnAToText}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
