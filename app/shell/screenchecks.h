// Small pieces the maintenance screens share: the refusal the operator hears and reads, a key
// padded to its field, and the action letter a screen is called with.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "runtime/value.h"

namespace app {

// A beep and the message titled "Atención....."; false, for the check that refused.
inline bool refuse(const std::string& message) {
    callIfDefined("MSGBEEP");
    alert(message, {kAccept}, kAttention);
    return false;
}

// The text padded with blanks to a field's width (a seek must not match a longer key).
inline std::string padded(std::string s, size_t width) {
    s.resize(std::max(s.size(), width), ' ');
    return s;
}

// "I", "M" or "B" as its upper-case letter; "I" when none is given.
inline char modeLetter(const rt::Value& v) {
    return v.isString() && !v.str().empty() ? static_cast<char>(std::toupper(static_cast<unsigned char>(v.str()[0]))) : 'I';
}

}  // namespace app
