// The texts of the novelty screens' fields and list cells: dates as "dd-mm-yyyy" (empty for
// none), amounts typed with their thousands separators, numbers through a picture.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/shell/calendar.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"
#include "source/kit/dialog.h"

namespace app::novelties {

inline std::string dateText(int64_t d) { return d > 0 ? payDateText(d) : std::string(); }
inline int64_t typedDate(const win::kit::Control& c) { return payDateFromText(rt::lib::trimmed(c.text())); }

inline double typedAmount(const win::kit::Control& c) {
    std::string digits;
    for (char ch : c.text())
        if (ch != ',' && ch != ' ') digits += ch;
    return std::strtod(digits.c_str(), nullptr);
}

inline std::string pictured(double v, const char* mask) {
    return rt::lib::trimmed(rt::picture::format(rt::Value::number(v, 2), mask));
}

}  // namespace app::novelties
