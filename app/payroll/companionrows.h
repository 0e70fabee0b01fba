// The row steps the companion screens share: a buffer's values, taking a row to write it
// (appended, or the current one locked through the access layer's bounded REC_LOCK), letting
// it go, and the asked deletion.
#pragma once

#include <cstddef>
#include <string>

#include "app/shell/table.h"
#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app::payroll {

inline constexpr const char* kYesNoTitle = rt::uiText<u8"Atención">;
inline constexpr int kRowLockTries = 10;

// The buffer's i-th value (0-based); nil past its end or when it is no array.
rt::Value bufferItem(const rt::Value& buffer, size_t i);
// "I": a blank row appended (locked); "M": the current row locked. False (the operator told by
// the access layer) when refused or when there is no current row.
bool takeRow(const Table& t, char action);
// The row written to the files and its lock given up.
void letRowGo(const Table& t);
// The current row locked, the question asked ("  &Si  " / "  &No  "), and on "Si" deleted and
// the first row made current; the lock given up. True when deleted.
bool deleteAsked(const Table& t, const std::string& question, const std::string& title);

}  // namespace app::payroll
