// SET state that the run-time core reads. The function library adds the rest in one place.
#pragma once

#include <string>

namespace rt {

struct Settings {
    bool exact = false;          // SET EXACT: '=' compares whole strings (trailing blanks ignored)
    int decimals = 2;            // SET DECIMALS: decimals of quotients and functions' results
    bool fixed = false;          // SET FIXED: numbers shown with SET DECIMALS decimals
    std::string dateFormat = "mm/dd/yy";  // SET DATE
    bool century = false;        // SET CENTURY
    int epoch = 1900;            // SET EPOCH
};

}  // namespace rt
