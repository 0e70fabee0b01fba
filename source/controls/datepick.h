// The date and time picker's system side: the typed face of INITCOMMON, SETDATEPICK and
// GETDATEPICK (datepick.cpp), which share these bodies.
#pragma once

#include <windows.h>

#include "runtime/value.h"

namespace win {

// Registers the picker's window classes: false (after telling so in a message box) when the
// system refused.
bool initDatePickers();
// The picker's date at midnight, or no date (`none`, for a picker that shows a check box): true
// when the picker took it.
bool setPickerDate(HWND picker, int year, int month, int day, bool none);
// The picker's date, an empty date when it holds none.
rt::Value pickerDate(HWND picker);

}  // namespace win
