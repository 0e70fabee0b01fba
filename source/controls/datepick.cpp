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

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// INITCOMMON() -> true when the picker's classes are registered
Value fnInitCommon(Frame&) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
    if (InitCommonControlsEx(&icc)) return Value::logical(true);
    messageBox("can't load Common controls extended", "From datepick.c", MB_OK);
    return Value::logical(false);
}

// SETDATEPICK(hWnd, nYear, nMonth, nDay, nFlag): the date at midnight; nFlag 0 a valid date,
// 1 no date (a picker that shows a check box).
Value fnSetDatePick(Frame& f) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(f.arg(2).asInt64());
    st.wMonth = static_cast<WORD>(f.arg(3).asInt64());
    st.wDay = static_cast<WORD>(f.arg(4).asInt64());
    LRESULT r = SendMessageW(toHwnd(f.arg(1)), DTM_SETSYSTEMTIME, static_cast<WPARAM>(f.arg(5).asInt64()),
                             reinterpret_cast<LPARAM>(&st));
    return Value::logical(r != 0);
}

// GETDATEPICK(hWnd) -> the picker's date, built from its text "yyyymmdd"; an empty date when
// the picker holds none (the record would be left unfilled).
Value fnGetDatePick(Frame& f) {
    SYSTEMTIME st{};
    char digits[9] = "        ";
    if (SendMessageW(toHwnd(f.arg(1)), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
        std::snprintf(digits, sizeof digits, "%04u%02u%02u", st.wYear % 10000u, st.wMonth % 100u, st.wDay % 100u);
    return Value::date(rt::lib::dateFromKey(digits));
}

}  // namespace

void registerDatePickFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"INITCOMMON", fnInitCommon}, {"SETDATEPICK", fnSetDatePick}, {"GETDATEPICK", fnGetDatePick},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
