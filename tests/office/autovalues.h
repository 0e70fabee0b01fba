// Short makers for the values the office tests hand to the automation stand-ins.
#pragma once

#include <string>

#include "source/data/officeauto.h"

namespace officetest {

inline office::AutoValue text(const std::string& t) { return office::AutoValue::ofText(t); }
inline office::AutoValue number(double n) { return office::AutoValue::ofNumber(n); }

}  // namespace officetest
