// The word processor's text helper callable by name: DELLASTWORD.
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/office/office.h"

namespace win {

namespace {

// DELLASTWORD(cText): right-trimmed, then characters taken from its end until the last one
// left is a blank or a carriage return (its last word removed); an empty text stays empty.
rt::Value fnDelLastWord(rt::Frame& f) {
    std::string t = rt::lib::textOr(f, 1);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.back() != ' ' && t.back() != '\r') t.pop_back();
    return rt::Value::string(std::move(t));
}

}  // namespace

void registerWordFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"DELLASTWORD", fnDelLastWord}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
