// Texts without their surrounding blanks, as ALLTRIM, RTRIM and LTRIM give them, for C++
// callers. Only the blank (' ') counts; a code compared without regard to case is
// rt::upperName's (symbols.h): trimmed and in upper case.
#pragma once

#include <string>
#include <string_view>

namespace rt::lib {

std::string_view trimLeft(std::string_view s);    // without leading blanks
std::string_view trimRight(std::string_view s);   // without trailing blanks
std::string trimmed(std::string_view s);          // without either (ALLTRIM)
std::string rightTrimmed(std::string_view s);     // without trailing blanks (RTRIM)

}  // namespace rt::lib
