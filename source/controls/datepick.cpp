// The date and time picker's functions: INITCOMMON registers its window classes, SETDATEPICK
// and GETDATEPICK move a date in and out of a picker.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>

#include "runtime/lib/dates.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/msgbox.h"
#include "source/handles.h"
#include "source/controls/controls.h"
#include "source/controls/datepick.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// INITCOMMON() -> true when the picker's classes are registered
Value fnInitCommon(Frame&) { return Value::logical(initDatePickers()); }

// SETDATEPICK(hWnd, nYear, nMonth, nDay, nFlag): the date at midnight; nFlag 0 a valid date,
// 1 no date (a picker that shows a check box).
Value fnSetDatePick(Frame& f) {
    return Value::logical(setPickerDate(toHwnd(f.arg(1)), static_cast<int>(f.arg(2).asInt64()), static_cast<int>(f.arg(3).asInt64()),
                                        static_cast<int>(f.arg(4).asInt64()), f.arg(5).asInt64() == GDT_NONE));
}

// GETDATEPICK(hWnd) -> the picker's date
Value fnGetDatePick(Frame& f) { return pickerDate(toHwnd(f.arg(1))); }

}  // namespace

bool initDatePickers() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
    if (InitCommonControlsEx(&icc)) return true;
    messageBox("can't load Common controls extended", "From datepick.c", MB_OK);
    return false;
}

bool setPickerDate(HWND picker, int year, int month, int day, bool none) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    return SendMessageW(picker, DTM_SETSYSTEMTIME, none ? GDT_NONE : GDT_VALID, reinterpret_cast<LPARAM>(&st)) != 0;
}

// Built from its text "yyyymmdd"; an empty date when the picker holds none (the record would be
// left unfilled).
Value pickerDate(HWND picker) {
    SYSTEMTIME st{};
    char digits[9] = "        ";
    if (SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
        std::snprintf(digits, sizeof digits, "%04u%02u%02u", st.wYear % 10000u, st.wMonth % 100u, st.wDay % 100u);
    return Value::date(rt::lib::dateFromKey(digits));
}

void registerDatePickFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"INITCOMMON", fnInitCommon}, {"SETDATEPICK", fnSetDatePick}, {"GETDATEPICK", fnGetDatePick},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
