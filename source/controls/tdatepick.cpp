// TDatePick and TTimePick: the system's date and time picker bound to a value block, a date
// or a time text "hh:mm:ss". Both write the value back on every change and on losing the
// focus, move to the next control on Enter and run bChange with the control.
//
// A picker without a check box always holds some date; over an empty date the control keeps
// standing for the empty date (lEmpty) until the user picks one, so leaving it writes no date
// that nobody chose.
#include <windows.h>

#include <commctrl.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "runtime/lib/datetext.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/settings.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/controls.h"
#include "source/controls/tdatepickdata.h"
#include "source/controls/datepick.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/core/messageloop.h"

namespace win {

namespace {
namespace tdatepick_local {

using rt::lib::optBlock;
using rt::lib::optLogical;
using rt::lib::optNumber;
using rt::lib::optString;

constexpr const char* kPickerClass = "SysDateTimePick32";
// The value 9 includes the DTS_UPDOWN bit, so a time picker gets spin arrows where a date picker,
// created with no extra style, has its drop-down calendar.
constexpr int64_t kTimeFormat = DTS_TIMEFORMAT;   // 9
// NMHDR keeps the code as an unsigned number, so mNotify casts it to int before comparing it with
// this negative value.
constexpr int kDateTimeChange = -759;             // DTN_DATETIMECHANGE, compared as signed 32 bits
constexpr int64_t kDefaultHeight = 22, kDefaultWidth = 100, kDefaultHelpId = 100;

using rt::lib::call;

// Reads the bound value by evaluating bSetGet with no argument; assignBlock below evaluates the
// same block with the new value as its one argument, so the block must tell the two calls apart.
Value blockValue(const Value& s) { return evalIfBlock(s, ControlData::bSetGet); }
void assignBlock(const Value& s, const Value& v) {
    if (isBlockData(s, ControlData::bSetGet)) evalBlock(getData(s, ControlData::bSetGet), {v});
}

// bChange(Self) when set.
Value runChange(const Value& s) {
    // The block's own result is dropped and callers get an empty value, so what bChange returns
    // cannot influence the methods that end with this call.
    evalIfBlock(s, ControlData::bChange, {s});
    return Value();
}

bool objectOrNil(const Frame& f, int i) { return rt::lib::optionalOf(f, i, [](const Value& v) { return v.isObject(); }); }

// The arguments New shares: nRow, nCol, bSetGet, oWnd, nWidth, nHeight, bValid, nClrFore,
// nClrBack, oFont, lDesign, oCursor, lPixel, cMsg, lUpdate, bWhen, bChange, nHelpId.
bool newArgsFit(const Frame& f) {
    // Positions 12 (oCursor) and 14 (cMsg) are not tested and go into the data as given. The
    // numbers here must stay in step with the f.arg() positions that newPicker reads.
    return optNumber(f, 1) && optNumber(f, 2) && optBlock(f, 3) && objectOrNil(f, 4) && optNumber(f, 5) &&
           optNumber(f, 6) && optBlock(f, 7) && optNumber(f, 8) && optNumber(f, 9) && objectOrNil(f, 10) &&
           optLogical(f, 11) && optLogical(f, 13) && optLogical(f, 15) && optBlock(f, 16) && optBlock(f, 17) &&
           optNumber(f, 18);
}

// ReDefine's shared arguments: nId, bSetGet, oWnd, nHelpId, nClrFore, nClrBack, oFont, oCursor,
// cMsg, lUpdate, bWhen, bValid, bChange.
bool redefineArgsFit(const Frame& f) {
    // As in New, the cursor and the message (8 and 9) pass untested. The order differs from New's:
    // the owner is argument 3 here and 4 there, so the two checks cannot be exchanged.
    return optNumber(f, 1) && optBlock(f, 2) && objectOrNil(f, 3) && optNumber(f, 4) && optNumber(f, 5) &&
           optNumber(f, 6) && objectOrNil(f, 7) && optLogical(f, 10) && optBlock(f, 11) && optBlock(f, 12) &&
           optBlock(f, 13);
}

// A font's nInpHeight may be negative, so the sign is dropped: -12 gives 12. Zero means there is
// no font object or it has no height, and newPicker then falls back to the default height.
int64_t fontHeight(const Value& font) {
    if (!font.isObject()) return 0;
    const int64_t h = getData(font, FontData::nInpHeight).asInt64();
    return h < 0 ? -h : h;
}

// New's data and window; `create` runs once the window exists (the date picker's format and value).
template <class AfterCreate>
Value newPicker(Frame& f, int64_t extraStyle, AfterCreate afterCreate) {
    const Value& s = f.self();
    const Value owner = f.arg(4).isObject() ? f.arg(4) : defaultWindow();
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Without lPixel the position counts in text cells of 18 by 6 pixels. Row 2, column 10 becomes
    // top 36, left 60; with the default size the rectangle then ends at bottom 58, right 160.
    // Width and height are pixels in both cases.
    if (!f.arg(13).asLogical()) {
        top *= 18;
        left *= 6;
    }
    const int64_t width = rt::lib::intOr(f, 5, kDefaultWidth);
    // A numeric nHeight wins even when it is zero; otherwise the font's height is used, and 22
    // when that is zero.
    const int64_t height = f.arg(6).isNumber() ? f.arg(6).asInt64() : fontHeight(f.arg(10)) ? fontHeight(f.arg(10)) : kDefaultHeight;
    setRectData(s, top, left, top + height, left + width);
    setData(s, ControlData::bSetGet, f.arg(3));
    setData(s, WindowData::oWnd, owner);
    setData(s, WindowData::bValid, f.arg(7));
    setData(s, WindowData::oFont, f.arg(10));
    setData(s, WindowData::lDesign, flag(f.arg(11).asLogical()));
    setData(s, WindowData::oCursor, f.arg(12));
    setData(s, WindowData::cMsg, f.arg(14));
    setData(s, ControlData::lUpdate, flag(f.arg(15).asLogical()));
    setData(s, WindowData::bWhen, f.arg(16));
    setData(s, ControlData::bChange, f.arg(17));
    setData(s, WindowData::nHelpId, rt::lib::valueOr(f, 18, num(kDefaultHelpId)));
    int64_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | extraStyle;
    if (f.arg(11).asLogical()) style |= WS_CLIPSIBLINGS;
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    // Missing colours become the system's window text and window background, read at this moment
    // and stored as plain numbers, so a later change of the system colours does not reach them.
    sel::SetColor(s, {rt::lib::valueOr(f, 8, num(GetSysColor(COLOR_WINDOWTEXT))),
                      rt::lib::valueOr(f, 9, num(GetSysColor(COLOR_WINDOW)))});
    // The common controls library has to register the picker's window class before a window of
    // that class can be created, so this comes ahead of Create.
    initDatePickers();
    // An owner that already has a window gets the control at once. An owner object without one
    // only records it through DefControl, and afterCreate does not run on that path; the value is
    // then written by the class's Initiate method.
    if (windowOf(owner)) {
        sel::Create(s, {Value::string(kPickerClass)});
        Value controls = getData(owner, WindowData::aControls);
        // The new array is stored in the owner first and the control is pushed through the local
        // value afterwards, which relies on both referring to the same array.
        if (!controls.isArray()) setData(owner, WindowData::aControls, controls = Value::array());
        controls.arr()->items.push_back(s);
        // Runs only after Create, because the date picker's step sends its format and date to the
        // window and both are skipped when there is no handle.
        afterCreate(s);
        if (f.arg(10).isObject()) sel::SetFont(s, {f.arg(10)});
    } else if (owner.isObject()) {
        sel::DefControl(owner, {s});
    }
    return s;
}

// Stores the data that ReDefine takes and leaves the id and owner to the superclass. No format or
// value is sent here; that happens in Initiate, which reads what is stored now.
Value redefinePicker(Frame& f) {
    const Value& s = f.self();
    setData(s, ControlData::bSetGet, f.arg(2));
    setData(s, WindowData::nHelpId, f.arg(4));
    sel::SetColor(s, {rt::lib::valueOr(f, 5, num(GetSysColor(COLOR_WINDOWTEXT))),
                      rt::lib::valueOr(f, 6, num(GetSysColor(COLOR_WINDOW)))});
    setData(s, WindowData::oFont, f.arg(7));
    setData(s, WindowData::oCursor, f.arg(8));
    setData(s, WindowData::cMsg, f.arg(9));
    setData(s, ControlData::lUpdate, flag(f.arg(10).asLogical()));
    setData(s, WindowData::bWhen, f.arg(11));
    setData(s, WindowData::bValid, f.arg(12));
    setData(s, ControlData::bChange, f.arg(13));
    initDatePickers();
    Value idAndOwner[] = {f.arg(1), f.arg(3).isObject() ? f.arg(3) : defaultWindow()};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

// KeyChar(nKey, nFlags): Enter moves to the owner's next control.
Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    // Enter is consumed with 0 even when there is no owner object to move the focus, so it never
    // reaches the superclass; every other key does, with the arguments unchanged.
    if (f.arg(1).asInt64() == VK_RETURN) {
        const Value owner = getData(s, WindowData::oWnd);
        if (owner.isObject()) sel::GoNextCtrl(owner, {getData(s, WindowData::hWnd)});
        return num(0);
    }
    return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
}

Value mChange(Frame& f) { return runChange(f.self()); }

// Replaces whatever the caller passed with the picker's window class name before handing over to
// the superclass.
Value mCToChar(Frame& f) {
    Value cls[] = {Value::string(kPickerClass)};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, cls);
}

// --- TDatePick ----------------------------------------------------------------------------

Value pickedDate(const Value& s) {
    // lEmpty outranks the control: the window would report some date here, and writing that back
    // would replace an empty value with a date nobody chose.
    if (getData(s, DatePickData::lEmpty).asLogical()) return Value::date(0);
    return pickerDate(windowOf(s));
}

// Displays a date without touching the block or bChange. A date whose day number is zero or less
// counts as empty even when the flag is false, and y, m and d then stay 0. lEmpty is set before
// the window is looked up, so it is right even while no window exists.
void showDate(const Value& s, const Value& date, bool empty) {
    const int64_t jd = date.julian();
    empty = empty || jd <= 0;
    int y = 0, m = 0, d = 0;
    if (!empty) rt::ymdFromJulian(jd, y, m, d);
    setData(s, DatePickData::lEmpty, flag(empty));
    if (HWND h = windowOf(s))
        setPickerDate(h, y, m, d, empty);
}

// The picture in the picker's format language: "@d" the run-time's format, "@e" day first.
void applyFormat(const Value& s) {
    const Value picture = getData(s, DatePickData::cPicture);
    // With no picture nothing is sent and the control keeps the format it already has.
    if (!picture.isString() || picture.str().empty()) return;
    std::string format = picture.str();
    std::string lower;
    for (char c : format) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string dateFormat;
    for (char c : rt::lib::textSetting(rt::setnum::DateFormat)) dateFormat += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "@d") {
        format = dateFormat;
    } else if (lower == "@e") {
        // Day-first format that borrows the separator and the year length from the run-time's
        // setting: "mm-dd-yyyy" gives "dd-mm-yy" plus "yy", so "dd-mm-yyyy", while "mm/dd/yy"
        // gives "dd/mm/yy".
        format = dateFormat.find('-') != std::string::npos ? "dd-mm-yy" : "dd/mm/yy";
        if (dateFormat.find("yyyy") != std::string::npos) format += "yy";
    }
    std::string lowered;
    for (char c : format) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // In the picker's format language capital M is the month and small m the minutes, so every m
    // is raised after the lowering: "DD/MM/YYYY" ends as "dd/MM/yyyy".
    for (char& c : lowered)
        if (c == 'm') c = 'M';
    if (HWND h = windowOf(s)) SendMessageA(h, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(lowered.c_str()));
}

// The date is shown as given and then once more as the block returns it, so a block that adjusts
// or refuses the value has the last word on the display. bChange runs last, when block and control
// have both been updated.
void writeDate(const Value& s, const Value& date) {
    assignBlock(s, date);
    showDate(s, date, false);
    showDate(s, blockValue(s), false);
    runChange(s);
}

Value mDateNew(Frame& f) {
    if (!newArgsFit(f) || !optString(f, 19)) return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    // The picture must be stored before newPicker, whose closing step calls applyFormat and reads
    // it back.
    setData(f.self(), DatePickData::cPicture, f.arg(19));
    return newPicker(f, 0, [](const Value& s) {
        applyFormat(s);
        // Writing the block's own value back means that creating the control already assigns
        // through the block and runs bChange once.
        writeDate(s, blockValue(s));
    });
}

Value mDateReDefine(Frame& f) {
    if (!redefineArgsFit(f) || !optString(f, 14)) return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    setData(f.self(), DatePickData::cPicture, f.arg(14));
    return redefinePicker(f);
}

Value mDateInitiate(Frame& f) {
    const Value& s = f.self();
    // The superclass goes first so that the control can be tied to its window; applyFormat and
    // showDate send nothing without a handle.
    sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    applyFormat(s);
    writeDate(s, blockValue(s));
    return Value();
}

// SetDate(dDate, lEmpty)
Value mSetDate(Frame& f) {
    // Changes the display and lEmpty only. The bound value follows later, when Changed or
    // LostFocus writes the picked date back.
    showDate(f.self(), f.arg(1), f.arg(2).asLogical());
    return Value();
}

Value mGetDate(Frame& f) { return pickedDate(f.self()); }

Value mFormatDate(Frame& f) {
    applyFormat(f.self());
    return Value();
}

// cText([dDate]): the picked date, or the date written through the block.
Value mDateText(Frame& f) {
    // Serves both cText and _cText; the number of arguments, not their value, decides between
    // reading and writing.
    if (f.count() < 1) return pickedDate(f.self());
    writeDate(f.self(), f.arg(1));
    return f.arg(1);
}

Value mDateRefresh(Frame& f) {
    // Goes from block to control only, so unlike writeDate it neither assigns nor runs bChange.
    showDate(f.self(), blockValue(f.self()), false);
    return Value();
}

Value mDateChanged(Frame& f) {
    assignBlock(f.self(), pickedDate(f.self()));
    return runChange(f.self());
}

// Open(): a press near the right edge opens the drop-down calendar.
Value mOpen(Frame& f) {
    const Value& s = f.self();
    // The click lands 5 pixels in from the right edge and 3 down, in the control's own
    // coordinates: a width of 100 gives x 95, y 3. The messages are posted, so the calendar opens
    // when the message loop reaches them, after this method has returned.
    const int64_t width = getData(s, WindowData::nRight).asInt64() - getData(s, WindowData::nLeft).asInt64();
    const LPARAM at = MAKELPARAM(static_cast<WORD>(width - 5), 3);
    if (HWND h = windowOf(s)) {
        PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(h, WM_LBUTTONUP, 0, at);
    }
    return Value();
}

// Notify(nIdCtrl, pNMHDR): a date the user changed goes to the block at once.
Value mNotify(Frame& f) {
    const Value& s = f.self();
    const auto* hdr = reinterpret_cast<const NMHDR*>(static_cast<uintptr_t>(f.arg(2).asHandle()));
    // Other notifications, and a null header pointer, leave the block and lEmpty untouched.
    if (!hdr || static_cast<int>(hdr->code) != kDateTimeChange) return Value();
    sysRefresh();
    // The user has now chosen a date, so the empty state ends. This must precede pickedDate, which
    // would otherwise still return the empty date.
    setData(s, DatePickData::lEmpty, flag(false));
    assignBlock(s, pickedDate(s));
    return runChange(s);
}

// Writes back even when nothing was changed, but does not run bChange. While lEmpty is set the
// block receives the empty date. The write comes before the superclass handles the loss of focus.
Value mDateLostFocus(Frame& f) {
    assignBlock(f.self(), pickedDate(f.self()));
    return sel::LostFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// --- TTimePick ----------------------------------------------------------------------------

// The picker's time as six digits "hhmmss".
std::string pickedTime(const Value& s) {
    SYSTEMTIME st{};
    if (HWND h = windowOf(s)) SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    char digits[8];
    // The remainders hold each field to two digits, so the six digits and the closing zero fit in
    // the buffer: 9:05:07 gives "090507". Without a window the zeroed structure gives "000000".
    std::snprintf(digits, sizeof digits, "%02u%02u%02u", st.wHour % 100u, st.wMinute % 100u, st.wSecond % 100u);
    return digits;
}

// "090507" becomes "09:05:07"; a text shorter than six characters comes back unchanged.
std::string withColons(const std::string& six) {
    return six.size() < 6 ? six : six.substr(0, 2) + ":" + six.substr(2, 2) + ":" + six.substr(4, 2);
}

int digitsAt(const std::string& text, size_t from, size_t count) {
    // A start past the end counts as 0, which also keeps substr from throwing on short texts.
    // Characters that are not digits end the number, so a field without leading digits reads as 0.
    if (from >= text.size()) return 0;
    return std::atoi(text.substr(from, count).c_str());
}

// SetTime(cTime): "hh:mm:ss" or "hhmmss" on today's date; an empty text shows no time.
void showTime(const Value& s, const Value& time) {
    std::string text = time.isString() ? time.str() : std::string();
    const bool empty = text.find_first_not_of(' ') == std::string::npos;
    if (empty) {
        // A blank text borrows the current time so that the parsing below has digits to work on:
        // 32,707,000 ms is 32,707 s, which gives 9 hours, 5 minutes, 7 seconds and the text
        // "090507".
        const int64_t seconds = rt::lib::localNow().msOfDay / 1000;
        char six[8];
        std::snprintf(six, sizeof six, "%02d%02d%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                      static_cast<int>(seconds % 60));
        text = six;
    }
    SYSTEMTIME st{};
    // The message carries a full date and time, so today's date fills the part that the text does
    // not supply.
    GetLocalTime(&st);
    st.wHour = static_cast<WORD>(digitsAt(text, 0, 2));
    // A colon moves the minutes from position 2 to 3: "090507" and "09:05:07" both read 05. The
    // seconds are taken from the end of the text, so they need no such choice.
    st.wMinute = static_cast<WORD>(digitsAt(text, text.find(':') != std::string::npos ? 3 : 2, 2));
    st.wSecond = static_cast<WORD>(digitsAt(text, text.size() >= 2 ? text.size() - 2 : 0, 2));
    st.wMilliseconds = 0;
    HWND h = windowOf(s);
    if (!h) return;
    SendMessageW(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    if (empty) SendMessageW(h, DTM_SETSYSTEMTIME, GDT_NONE, 0);
}

// The time picker's counterpart of writeDate: assign, show, show again what the block really
// holds, then run bChange.
void writeTime(const Value& s, const Value& time) {
    assignBlock(s, time);
    showTime(s, time);
    showTime(s, blockValue(s));
    runChange(s);
}

Value mTimeNew(Frame& f) {
    if (!newArgsFit(f)) return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    return newPicker(f, kTimeFormat, [](const Value&) {});
}

Value mTimeReDefine(Frame& f) {
    if (!redefineArgsFit(f)) return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    return redefinePicker(f);
}

Value mTimeInitiate(Frame& f) {
    // The superclass comes first here too, since showTime returns without sending anything when
    // there is no window.
    sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    writeTime(f.self(), blockValue(f.self()));
    return Value();
}

Value mSetTime(Frame& f) {
    // Shows the time without assigning the block or running bChange, and returns the control
    // itself.
    showTime(f.self(), f.arg(1));
    return f.self();
}

// Gives the bare six digits, while cText gives the same time with colons.
Value mGetTime(Frame& f) { return Value::string(pickedTime(f.self())); }

Value mTimeText(Frame& f) {
    if (f.count() < 1) return Value::string(withColons(pickedTime(f.self())));
    writeTime(f.self(), f.arg(1));
    return f.arg(1);
}

Value mTimeRefresh(Frame& f) {
    showTime(f.self(), blockValue(f.self()));
    return Value();
}

Value mTimeChanged(Frame& f) {
    assignBlock(f.self(), Value::string(pickedTime(f.self())));
    return runChange(f.self());
}

Value mTimeLostFocus(Frame& f) {
    assignBlock(f.self(), Value::string(withColons(pickedTime(f.self()))));
    return sel::LostFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// The methods both pickers share.
void addPickerMethods(rt::ClassBuilder& b) {
    // Called once for each builder before its build, so both classes get the same functions. Those
    // functions must therefore use only data that TControl supplies, as TTimePick has no
    // DatePickData.
    b.classData("lRegistered", "Logical", Value::logical(false));
    b.method("KeyChar", mKeyChar).method("Change", mChange).method("cToChar", mCToChar);
}

}  // namespace tdatepick_local
}  // namespace

void registerTDatePick() {
    using namespace tdatepick_local;
    rt::ClassBuilder date("TDatePick", {"TControl"});
    date.dataList<DatePickData>();
    addPickerMethods(date);
    date.method("New", mDateNew).method("ReDefine", mDateReDefine).method("Initiate", mDateInitiate);
    date.method("SetDate", mSetDate).method("GetDate", mGetDate).method("FormatDate", mFormatDate);
    // The reading and the assigning name share one function, which tells them apart by its
    // argument count; TTimePick does the same below.
    date.method("cText", mDateText).method("_cText", mDateText).method("Refresh", mDateRefresh);
    date.method("Changed", mDateChanged).method("Open", mOpen).method("Notify", mNotify);
    date.method("LostFocus", mDateLostFocus);
    date.build();

    rt::ClassBuilder time("TTimePick", {"TControl"});
    addPickerMethods(time);
    time.method("New", mTimeNew).method("ReDefine", mTimeReDefine).method("Initiate", mTimeInitiate);
    time.method("SetTime", mSetTime).method("GetTime", mGetTime).method("cText", mTimeText).method("_cText", mTimeText);
    time.method("Refresh", mTimeRefresh).method("Changed", mTimeChanged).method("LostFocus", mTimeLostFocus);
    time.build();
}

}  // namespace win
