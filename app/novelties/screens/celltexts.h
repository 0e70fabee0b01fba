// The texts of the novelty screens' list cells: dates as "dd-mm-yyyy" (empty for none),
// numbers through a picture.
#pragma once

#include <cstdint>
#include <string>

#include "app/shell/calendar.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"

namespace app::novelties {

inline std::string dateText(int64_t d) { return d > 0 ? payDateText(d) : std::string(); }

inline std::string pictured(double v, const char* mask) {
    return rt::lib::trimmed(rt::picture::format(rt::Value::number(v, 2), mask));
}

}  // namespace app::novelties
