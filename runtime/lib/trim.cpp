// The trims of ALLTRIM, RTRIM and LTRIM.
#include "runtime/lib/trim.h"

namespace rt::lib {

// Cuts blanks by narrowing a view, so trimLeft and trimRight copy nothing and their result lives
// only as long as the caller's text; trimmed and rightTrimmed return copies. A text of blanks
// alone gives an empty one.
std::string_view trimRight(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

std::string_view trimLeft(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string_view() : s.substr(b);
}

std::string trimmed(std::string_view s) { return std::string(trimLeft(trimRight(s))); }

std::string rightTrimmed(std::string_view s) { return std::string(trimRight(s)); }

}  // namespace rt::lib
