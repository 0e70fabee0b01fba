// TCalendar: one month as a grid of seven columns (an optional header row of day names, six
// rows of days) with a selected day moved by mouse and keys, per-day colours, pictures, notes,
// tips and message-bar texts. Selections are reported through bAction and bChange.
//
// The balloon tip and the pictures are shared by every calendar (class data); they are
// released once, when the last calendar goes.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/lib/dates.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "source/base/msgbox.h"
#include "source/base/prelude.h"
#include "source/base/windowtable.h"
#include "source/controls/controls.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tc5bitmapdata.h"
#include "source/controls/tcalendar.h"
#include "source/controls/tcalendardata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfontdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tfont.h"
#include "source/base/classmake.h"
#include "source/controls/tc5tip.h"
#include "source/controls/tc5bitmap.h"
#include "source/controls/tmultiget.h"
#include "source/graphics/monthdays.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace tcalendar_local {
const rt::Selector kDestroy("Destroy"), kHide("Hide"), kRegisBmp("RegisBmp"), kShow("Show");
}  // namespace tcalendar_local
}  // namespace

namespace calendar {

namespace {
namespace tcalendar_local {

using D = CalendarData;

using rt::lib::call;
// Class data is reached by message, not through getData, because it belongs to the class and not
// to the object's slots.
Value shared(const Value& s, const char* name) { return rt::send(s, name, {}); }
// The assignment message is the name with an underscore in front: "nLive" is set through "_nLive".
void setShared(const Value& s, const char* name, Value v) { rt::send(s, (std::string("_") + name).c_str(), {std::move(v)}); }

int64_t get(const Value& s, D d) { return getData(s, d).asInt64(); }

// Gives the place of item i, counted from 1, or nullptr when the value is no array or i is out of
// range. The pointer goes into the array's own storage, so it must not be kept while the array
// grows.
Value* itemCell(const Value& array, int64_t i) {
    rt::ArrayData* a = array.arr();
    return a && i >= 1 && static_cast<size_t>(i) <= a->size() ? &a->items[i - 1] : nullptr;
}
// The reading form of itemCell: a bad index or a value that is no array gives Nil, so nested
// lookups such as itemOf(itemOf(...), 2) need no checks between them.
Value itemOf(const Value& array, int64_t i) {
    Value* c = itemCell(array, i);
    return c ? *c : Value();
}

}  // namespace tcalendar_local
}  // namespace

int64_t registerColour(const Value& s, COLORREF colour, bool brush, bool pen) {
    using namespace tcalendar_local;
    // Finds or adds the colour in aColors and returns its number, counted from 1. An entry is
    // {colour, brush, pen, Nil}. Brush and pen are made only when first asked for, and Destroy
    // deletes them. A colour registered for a pen and later for a brush keeps one entry and one
    // number.
    Value colours = getData(s, D::aColors);
    if (!colours.isArray()) setData(s, D::aColors, colours = Value::array());
    rt::ArrayData* a = colours.arr();
    // 0 stands for not found, which works because the numbers start at 1; it also ends the loop at
    // the first match.
    size_t at = 0;
    for (size_t i = 0; i < a->size() && !at; ++i)
        if (static_cast<COLORREF>(itemOf(a->items[i], 1).asInt64()) == colour) at = i + 1;
    if (!at) {
        a->items.push_back(Value::array({num(colour), Value(), Value(), Value()}));
        at = a->size();
    }
    // The reference is taken after the push_back, since growing the list can move its entries.
    Value& entry = a->items[at - 1];
    if (brush && itemOf(entry, 2).isNil()) *itemCell(entry, 2) = handleValue(CreateSolidBrush(colour));
    if (pen && itemOf(entry, 3).isNil()) *itemCell(entry, 3) = handleValue(CreatePen(PS_SOLID, 1, colour));
    return static_cast<int64_t>(at);
}

// The index is a number that registerColour returned. The brush is there only if the colour was
// registered with brush set; penAt has the same rule for pens.
HBRUSH brushAt(const Value& s, const Value& index) {
    using namespace tcalendar_local;
    return toHandle<HBRUSH>(itemOf(itemOf(getData(s, D::aColors), index.asInt64()), 2));
}
HPEN penAt(const Value& s, const Value& index) {
    using namespace tcalendar_local;
    return toHandle<HPEN>(itemOf(itemOf(getData(s, D::aColors), index.asInt64()), 3));
}

bool focused(const Value& s) { return getData(s, WindowData::lFocused).asLogical(); }
// Class data, so one setting holds for all calendars.
bool paintsSelectionWithoutFocus(const Value& s) { return tcalendar_local::shared(s, "lPaintOpFoc").asLogical(); }

}  // namespace calendar

namespace {
namespace tcalendar_local {

using namespace calendar;
using namespace calendar::tcalendar_local;

constexpr COLORREF kWhite = 0xFFFFFF, kGrey = 0x808080, kRed = 255;
constexpr int64_t kMarginAlign = 3;
constexpr int64_t kWantAllKeys = 4;   // DLGC_WANTALLKEYS
// Sunday comes first, in step with weekday(), where Sunday is 1.
const char* const kDayNames[] = {"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};

struct Align {
    const char* name;
    int64_t format;
};
// The numbers agree with DrawText's format flags: BOTTOM_RIGHT is 32 (DT_SINGLELINE) + 8
// (DT_BOTTOM) + 2 (DT_RIGHT) = 42. Each single-line format is 32 or more and the others are 17 or
// less, which noteKey relies on.
constexpr Align kAligns[] = {{"TOP_LEFT", 32},     {"TOP_CENTER", 33},    {"TOP_RIGHT", 34},     {"LEFT", 36},
                             {"CENTER", 37},       {"RIGHT", 38},         {"BOTTOM_LEFT", 40},   {"BOTTOM_CENTER", 41},
                             {"BOTTOM_RIGHT", 42}, {"PLAIN", 0},          {"MULTILINE", 16},     {"MULTICENTER", 17}};

// The name must match exactly, capitals included. A value that is no string, or a name not in the
// table, gives the fallback.
int64_t alignFormat(const Value& name, int64_t fallback) {
    for (const Align& a : kAligns)
        if (name.isString() && name.str() == a.name) return a.format;
    return fallback;
}

void ymd(const Value& date, int& y, int& m, int& d) { rt::ymdFromJulian(date.julian(), y, m, d); }
// A day that does not exist, such as 31 June, has julian number 0 and so gives an empty date.
// moveTo tests for that to refuse the move.
Value dateOf(int y, int m, int d) { return Value::date(rt::julianFromYMD(y, m, d)); }
int weekday(const Value& date) { return rt::lib::dayOfWeek(rt::lib::dayOfValue(date)); }
// Turns a week that starts on Sunday into one that starts on Monday: Sunday 1 becomes 7, Monday 2
// becomes 1.
int64_t spDow(int64_t d) { return d == 1 ? 7 : d - 1; }

int dayCount(const Value& date) { return daysInMonthOf(date.julian()); }

void repaint(const Value& s) {
    if (HWND h = windowOf(s)) InvalidateRect(h, nullptr, FALSE);
}

// Per-day colours {text, background, false}, the control's own for every day.
void resetDayColours(const Value& s) {
    // The list has 31 entries whatever the month's length, so a day number of any month finds its
    // entry.
    std::vector<Value> days;
    for (int d = 0; d < 31; ++d)
        days.push_back(Value::array({getData(s, D::nClrT), getData(s, WindowData::nClrPane), flag(false)}));
    setData(s, D::aClrDays, Value::array(std::move(days)));
}

void setDayColour(const Value& s, int64_t day, const Value& ink, const Value& pane) {
    // nDays must already belong to the month shown, since days beyond it are refused here. A Nil
    // ink or pane leaves that half of the day's colours as it was.
    if (day < 1 || day > get(s, D::nDays)) return;
    Value* entry = itemCell(getData(s, D::aClrDays), day);
    if (!entry) return;
    if (!ink.isNil()) *itemCell(*entry, 1) = ink;
    if (!pane.isNil()) *itemCell(*entry, 2) = pane;
    paintCellIntoCanvas(s, static_cast<int>(day));
}

// Every Sunday of the month.
void setSundays(const Value& s, const Value& ink, const Value& pane) {
    int y = 0, m = 0, d = 0;
    // The month comes from dDate and its length from nDays, so both have to be set before this
    // runs, as change() does.
    ymd(getData(s, D::dDate), y, m, d);
    for (int day = 1; day <= get(s, D::nDays); ++day)
        if (weekday(dateOf(y, m, day)) == 1) setDayColour(s, day, ink, pane);
}

// Change(dDate, lPaint): the month of the date laid out; a new month rebuilds the canvas.
void change(const Value& s, const Value& date, bool paintNow) {
    int oldY = 0, oldM = 0, oldD = 0, y = 0, m = 0, d = 0;
    // The old month is read before dDate is overwritten, as newMonth below compares the two.
    ymd(getData(s, D::dDate), oldY, oldM, oldD);
    ymd(date, y, m, d);
    setData(s, D::dDate, date);
    setData(s, D::nDays, num(dayCount(date)));
    int64_t first = weekday(dateOf(y, m, 1));
    if (getData(s, D::lEurop).asLogical()) first = spDow(first);
    // nIni is the cell of day 1, counted from 1 with the header row included. In a month that
    // begins on a Wednesday, weekday 4, it is 4 without a header and 4 + 7 = 11 with one. Day d
    // then lies in cell nIni + d - 1.
    setData(s, D::nIni, num(first + (getData(s, D::lHeader).asLogical() ? kCols : 0)));
    setData(s, D::nOption, num(d));
    // The test of aClrDays is for the first layout: setUp has already stored the same date in
    // dDate, so the months are equal although there are no colours and no canvas yet.
    const bool newMonth = y != oldY || m != oldM || !getData(s, D::aClrDays).isArray();
    // Colours given to single days last only as long as their month is shown; a change of day
    // within the month keeps them.
    if (newMonth) resetDayColours(s);
    // Comes after the reset, which would wipe the red, and before build, so that the new canvas is
    // made with it. The Nil pane leaves the Sundays' background alone.
    if (getData(s, D::lClrSundays).asLogical()) setSundays(s, num(kRed), Value());
    if (newMonth) build(s);
    if (paintNow) repaint(s);
}

// Brings dDate into line with the selected day: the year and month stay, the day comes from
// nOption. The blocks that receive dDate depend on this having run.
Value currentDay(const Value& s) {
    int y = 0, m = 0, d = 0;
    ymd(getData(s, D::dDate), y, m, d);
    Value date = dateOf(y, m, static_cast<int>(get(s, D::nOption)));
    setData(s, D::dDate, date);
    return date;
}

Value setOption(const Value& s, int64_t day, bool action) {
    // nOption goes first because currentDay builds the date from it. The day is taken as given:
    // the key handler clamps it and the mouse handler tests it before calling.
    setData(s, D::nOption, num(day));
    currentDay(s);
    paintOption(s);
    const Value message = itemOf(getData(s, D::acMsg), day);
    const Value bar = getData(getData(s, WindowData::oWnd), WindowData::oMsgBar);
    // A day without a message sends an empty text, so the previous day's message does not stay on
    // the bar.
    if (bar.isObject()) sel::SetMsg(bar, {message.isString() ? message : Value::string("")});
    // With action set, bAction's result is returned and bChange is not called. If there is no
    // bAction block, the call goes on to bChange.
    if (action && isBlockData(s, D::bAction)) return evalIfBlock(s, D::bAction, {getData(s, D::dDate)});
    evalIfBlock(s, ControlData::bChange, {num(day), getData(s, D::dDate)});
    return Value();
}

int64_t charsThatFit(const Value& s) {
    // Says how far the header's day names must be cut: to 1 letter, to 3 letters, or -1 for no
    // limit. Names supplied by the caller are not limited.
    if (!getData(s, D::lHeader).asLogical() || getData(s, D::lHdrOwn).asLogical()) return -1;
    HWND h = windowOf(s);
    gdi::WindowContext dc(h);
    gdi::Selection font(dc, toHandle<HFONT>(sendIf(getData(s, D::oFont2), sel::hFont)));
    auto width = [&](const wchar_t* t) {
        SIZE size{};
        GetTextExtentPoint32W(dc, t, static_cast<int>(wcslen(t)), &size);
        return size.cx;
    };
    // Runs of the wide letter M stand for the worst case; nine of them match the nine letters of
    // Miercoles. If an M is 10 pixels wide, a cell of 25 gives 1, a cell of 60 gives 3 and a cell
    // of 90 gives -1.
    const int64_t cell = get(s, D::nWItem);
    if (width(L"MMM") > cell) return 1;
    if (width(L"MMMMMMMMM") > cell) return 3;
    return -1;
}

// Adjust(lCentre): cell sizes from the control's size, the canvas rebuilt.
void adjust(const Value& s, bool centre) {
    HWND h = windowOf(s);
    // The sizes below are measured from the window, so without one nothing changes.
    if (!h) return;
    const int64_t rows = get(s, D::nRows), cols = get(s, D::nCols);
    setData(s, D::nLen, num(rows * cols));
    RECT r{};
    GetWindowRect(h, &r);
    const int64_t height = r.bottom - r.top, width = r.right - r.left;
    if (centre) {
        RECT area{};
        GetClientRect(GetParent(h), &area);
        // The window keeps its size and moves to the middle of its parent's client area: 211 wide
        // in 400 gives x = 1 + 189 / 2 = 95. FALSE asks for no repaint, so AdjClient repaints
        // afterwards.
        MoveWindow(h, static_cast<int>(1 + (area.right - width) / 2), static_cast<int>(1 + (area.bottom - height) / 2),
                   static_cast<int>(width), static_cast<int>(height), FALSE);
        // One pixel is set aside for the closing line, the one that the other branch adds to the
        // window's size.
        setData(s, D::nHItem, num((height - 1) / rows));
        setData(s, D::nWItem, num((width - 1) / cols));
    } else {
        setData(s, D::nHItem, num(height / rows));
        setData(s, D::nWItem, num(width / cols));
        // The window is cut to whole cells plus one pixel. A width of 210 in seven columns gives
        // cells of 30 and a window of 211; adjusting again, 211 / 7 is still 30, so repeated calls
        // do not shrink it further.
        SetWindowPos(h, nullptr, 0, 0, static_cast<int>(cols * get(s, D::nWItem) + 1),
                     static_cast<int>(rows * get(s, D::nHItem) + 1), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Needs the new nWItem, and build comes last so that it works with the final sizes.
    setData(s, D::nChars, num(charsThatFit(s)));
    build(s);
}

// Default(): the shared tip, sizes, colours, the first month.
void start(const Value& s) {
    // The first calendar to start makes the tip that the others then use. Destroy sets it to Nil
    // with the last calendar, so a later one makes a new tip here.
    if (!shared(s, "oToolTip").isObject()) setShared(s, "oToolTip", tc5tip::make({s}));
    HWND h = windowOf(s);
    RECT r{};
    GetWindowRect(h, &r);
    // Provisional sizes: change() below may build the canvas before adjust() has set the final
    // ones.
    setData(s, D::nHItem, num((r.bottom - r.top) / get(s, D::nRows)));
    setData(s, D::nWItem, num((r.right - r.left) / get(s, D::nCols)));
    setData(s, D::nChars, num(charsThatFit(s)));
    setData(s, D::nClrTNoOp, num(GetSysColor(COLOR_INACTIVECAPTIONTEXT)));
    // Started once: the colour fields then hold indexes into aColors.
    if (getData(s, D::aColors).isArray()) {
        // Going on to the registrations here would take a slot's index, say 1, for a colour value
        // and register that.
        change(s, getData(s, D::dDate), false);
        adjust(s, false);
        return;
    }
    // Registers the colour and puts its number into the slot in place of the colour itself. The
    // old slot value is read as an argument before it is overwritten.
    auto brush = [&](D slot, COLORREF c) { setData(s, slot, num(registerColour(s, c, true, false))); };
    auto pen = [&](D slot, COLORREF c) { setData(s, slot, num(registerColour(s, c, false, true))); };
    brush(D::nClrP, static_cast<COLORREF>(get(s, D::nClrP)));
    brush(D::nClrPOption, static_cast<COLORREF>(get(s, D::nClrPOption)));
    brush(D::nClrPHeader, static_cast<COLORREF>(get(s, D::nClrPHeader)));
    brush(D::nClrPNoOp, GetSysColor(COLOR_INACTIVECAPTION));
    pen(D::nClrLines, static_cast<COLORREF>(get(s, D::nClrLines)));
    // Equal colours share an entry: the grey pens of nClrDer and nClrIzqO get the same number, and
    // so do the two white ones.
    pen(D::nClrIzq, kWhite);
    pen(D::nClrDer, kGrey);
    pen(D::nClrIzqO, kGrey);
    pen(D::nClrDerO, kWhite);
    change(s, getData(s, D::dDate), false);
    adjust(s, false);
}

bool optObject(const Frame& f, int i) { return rt::lib::optionalOf(f, i, [](const Value& v) { return v.isObject(); }); }
bool optArray(const Frame& f, int i) { return rt::lib::optionalOf(f, i, [](const Value& v) { return v.isArray(); }); }

// The arguments New and Redefine share from the date on: dDate, oFont, nClrText, nClrPane,
// nClrLines, nClrTOption, nClrPOption, bAction, lBorder, lBold, lEurop, lGrid, cAlign, lHeader,
// aHeader, nClrPHeader, nClrTHeader, lClrSundays, aPrompts, bChange, cAlignBmp, cAlignPro,
// starting at argument `at`.
bool sharedArgsFit(const Frame& f, int at) {
    // New passes 6 for at and Redefine passes 3, so the last shared argument, at + 21, is number
    // 27 for the one and 24 for the other.
    auto date = [&](int i) { return rt::lib::optionalOf(f, i, [](const Value& v) { return v.isDate(); }); };
    using rt::lib::optBlock, rt::lib::optLogical, rt::lib::optNumber, rt::lib::optString;
    return date(at) && optObject(f, at + 1) && optNumber(f, at + 2) && optNumber(f, at + 3) && optNumber(f, at + 4) &&
           optNumber(f, at + 5) && optNumber(f, at + 6) && optBlock(f, at + 7) && optLogical(f, at + 8) &&
           optLogical(f, at + 9) && optLogical(f, at + 11) && optString(f, at + 12) && optLogical(f, at + 13) &&
           optArray(f, at + 14) && optNumber(f, at + 15) && optNumber(f, at + 16) && optLogical(f, at + 17) &&
           optArray(f, at + 18) && optBlock(f, at + 19) && optString(f, at + 20) && optString(f, at + 21);
}

Value newFont(const std::string& face, int64_t width, int64_t height, bool bold) {
    return font::make({Value::string(face), num(width), num(height), flag(false), flag(bold)});
}

// Fills the data that both constructors share and needs no window yet. The colour slots get plain
// colour values here; start() later turns several of them into numbers in aColors, so it has to
// run after this.
void setUp(Frame& f, int at) {
    const Value& s = f.self();
    auto arg = [&](int i) -> const Value& { return f.arg(at + i); };
    // A missing or empty date becomes today.
    Value date = arg(0).isDate() && arg(0).julian() > 0 ? arg(0) : Value::date(rt::lib::today());
    // A new list of 31 places, one for each possible day: extra notes are dropped and missing ones
    // stay Nil, so lookups by day find a place.
    std::vector<Value> prompts(31);
    if (const rt::ArrayData* given = arg(18).arr())
        for (size_t i = 0; i < given->size() && i < 31; ++i)
            if (!given->items[i].isNil()) prompts[i] = given->items[i];
    setData(s, D::aPrompts, Value::array(std::move(prompts)));
    if (!shared(s, "aBmps").isArray()) setShared(s, "aBmps", Value::array());
    // One character for each day, holding the day's picture number plus 32. A space, code 32,
    // therefore means number 0, no picture; picture 3 is stored as '#', code 35.
    setData(s, D::cInfo, Value::string(std::string(31, ' ')));
    setData(s, D::acTooltips, Value::array(31));
    setData(s, D::acMsg, Value::array(31));
    const bool header = arg(13).asLogical();
    setData(s, D::lHeader, flag(header));
    if (header) {
        const bool own = arg(14).isArray();
        std::vector<Value> names;
        for (const char* n : kDayNames) names.push_back(Value::string(n));
        setData(s, D::aHeader, own ? arg(14) : Value::array(std::move(names)));
        // Tells charsThatFit to leave the caller's names uncut.
        setData(s, D::lHdrOwn, flag(own));
    }
    setData(s, D::nCols, num(kCols));
    // Six rows of days are enough for any month: 31 days beginning in the last column reach cell 7
    // + 30 = 37 of 42.
    setData(s, D::nRows, num(header ? 7 : 6));
    setData(s, D::nLen, num(get(s, D::nRows) * kCols));
    setData(s, D::nOldOption, num(0));
    const Value pane = rt::lib::valueOr(f, at + 3, num(0xFEFFFF));
    setData(s, D::nClrT, rt::lib::valueOr(f, at + 2, num(0)));
    setData(s, D::nClrP, pane);
    setData(s, D::lGrid, flag(arg(11).asLogical()));
    // Without a grid the lines take the background colour and nClrLines is ignored.
    setData(s, D::nClrLines, arg(11).asLogical() ? rt::lib::valueOr(f, at + 4, num(0xC0C0C0)) : pane);
    setData(s, D::nClrTOption, rt::lib::valueOr(f, at + 5, num(0x00FFFF)));
    setData(s, D::nClrPOption, rt::lib::valueOr(f, at + 6, num(GetSysColor(COLOR_ACTIVECAPTION))));
    setData(s, D::bAction, arg(7));
    setData(s, D::lBorder, flag(rt::lib::boolOr(f, at + 8, true)));
    setData(s, D::lBold, flag(arg(9).asLogical()));
    setData(s, D::lEurop, flag(false));
    // 37 is CENTER, used when cAlign is missing or unknown. nAlignPro falls back in the same way
    // to 40, BOTTOM_LEFT.
    setData(s, D::nAjuste, num(alignFormat(arg(12), 37)));
    setData(s, D::nClrPHeader, rt::lib::valueOr(f, at + 15, num(kGrey)));
    setData(s, D::nClrTHeader, rt::lib::valueOr(f, at + 16, num(kWhite)));
    setData(s, D::lClrSundays, flag(arg(17).asLogical()));
    setData(s, ControlData::bChange, arg(19));
    setData(s, D::cAlignBmp, rt::lib::valueOr(f, at + 20, Value::string("BOTTOM_RIGHT")));
    setData(s, D::nAlignPro, num(alignFormat(rt::lib::valueOr(f, at + 21, Value::string("BOTTOM_LEFT")), 40)));
    setData(s, D::nMrgAlign, num(kMarginAlign));
    setData(s, D::nOption, num(0));
    setData(s, D::dDate, date);
    {
        int y = 0, m = 0, d = 0;
        ymd(date, y, m, d);
        // The selected day starts as the day of dDate, so the two agree from the beginning.
        setData(s, D::nOption, num(d));
    }
    sel::SetColor(s, {getData(s, D::nClrT), pane});
    Value font = arg(1);
    if (!font.isObject()) {
        font = newFont("Ms Sans Serif", 5, 13, false);
        // Marks the font as the calendar's own, for Destroy to end. A font passed in by the caller
        // is not ended there.
        setData(s, D::lKillFont, flag(true));
    }
    setData(s, WindowData::oFont, font);
    const std::string face = getData(font, FontData::cFaceName).str();
    // A bold font in the same face and size, with which charsThatFit measures the header. This one
    // and oSmallFont are made for each calendar whatever oFont is, so Destroy ends both without
    // asking lKillFont.
    setData(s, D::oFont2, newFont(face, getData(font, FontData::nInpWidth).asInt64(), getData(font, FontData::nInpHeight).asInt64(), true));
    setData(s, D::oSmallFont, newFont("Small Fonts", 0, -9, false));
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP));
    // Counts this calendar as alive; Destroy takes it off again. Both constructors pass through
    // here once, and the shared tip and pictures depend on the count being right.
    setShared(s, "nLive", num(shared(s, "nLive").asInt64() + 1));
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
}

// New(nRow, nCol, nWidth, nHeight, oWnd, dDate, ... (27 in all))
Value mNew(Frame& f) {
    const Value& s = f.self();
    using rt::lib::optNumber;
    if (!optNumber(f, 1) || !optNumber(f, 2) || !optNumber(f, 3) || !optNumber(f, 4) || !optObject(f, 5) ||
        !sharedArgsFit(f, 6))
        return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    const Value owner = f.arg(5).isObject() ? f.arg(5) : defaultWindow();
    const int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Bottom and right are the last pixels inside, hence the - 1: top 10 with height 150 gives
    // bottom 159.
    setRectData(s, top, left, top + rt::lib::intOr(f, 4, 150) - 1, left + rt::lib::intOr(f, 3, 210) - 1);
    setData(s, WindowData::oWnd, owner);
    setData(s, WindowData::nId, sel::GetNewId(s));
    // The data has to be filled before the window is created, as start() reads it straight
    // afterwards.
    setUp(f, 6);
    createOrDefer(s, owner);
    // start() measures the window, so it runs here only if there is one already. Otherwise it is
    // left to Initiate or Default.
    if (windowOf(s)) start(s);
    return s;
}

// Redefine(oWnd, nId, dDate, ... (24 in all))
Value mRedefine(Frame& f) {
    const Value& s = f.self();
    if (!optObject(f, 1) || !rt::lib::optNumber(f, 2) || !sharedArgsFit(f, 3))
        return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    setUp(f, 3);
    // The parent's Redefine takes the id first and the owner second, the reverse of this method's
    // own order.
    Value idAndOwner[] = {f.arg(2), f.arg(1).isObject() ? f.arg(1) : defaultWindow()};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

Value mInitiate(Frame& f) {
    // The parent goes first, since start() measures the window and needs its handle.
    sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    start(f.self());
    return Value();
}

Value mDefault(Frame& f) {
    start(f.self());
    return Value();
}

Value mChange(Frame& f) {
    const Value& s = f.self();
    change(s, f.arg(1).isDate() ? f.arg(1) : getData(s, D::dDate), f.arg(2).asLogical());
    return Value();
}

// IncDate(dDate, nDays, nMonths, nYears): a day missing in the target month becomes its last.
Value mIncDate(Frame& f) {
    const Value& s = f.self();
    // lChange is a guard against nested calls: an IncDate that arrives while another is still
    // laying out the month returns Nil and moves nothing.
    if (getData(s, D::lChange).asLogical()) return Value();
    setData(s, D::lChange, flag(true));
    Value date = f.arg(1).isDate() ? f.arg(1) : getData(s, D::dDate);
    // A number of days other than zero is used alone; the months and years are then ignored.
    if (f.arg(2).asInt64()) {
        date = Value::date(date.julian() + f.arg(2).asInt64());
    } else {
        int y = 0, m = 0, d = 0;
        ymd(date, y, m, d);
        // The month is brought back into 1 to 12 with the year carried along: November + 3 is 14,
        // so February of the next year; January - 1 is 0, so December of the year before.
        m += static_cast<int>(f.arg(3).asInt64());
        while (m < 1) m += 12, --y;
        while (m > 12) m -= 12, ++y;
        // The years are added before the day is tested, because the target year decides whether 29
        // February exists. 31 January plus one month steps down from 31 to the last day February
        // has.
        y += static_cast<int>(f.arg(4).asInt64());
        while (d > 1 && !rt::julianFromYMD(y, m, d)) --d;
        date = dateOf(y, m, d);
    }
    change(s, date, true);
    setData(s, D::lChange, flag(false));
    return date;
}

// ToMes(nMonth) and ToYear(nYear): the same day in that month or year; false when it does not
// exist. Both lay the month out again.
Value moveTo(const Value& s, int month, int year) {
    int y = 0, m = 0, d = 0;
    ymd(getData(s, D::dDate), y, m, d);
    // A month or year of 0 means keep the present one, which is how ToMes and ToYear share this
    // function.
    const Value date = dateOf(year ? year : y, month ? month : m, d);
    // Going from 31 May to June stops here with the calendar unchanged. Unlike IncDate, the day is
    // not moved to the month's last.
    if (!date.julian()) return flag(false);
    change(s, date, true);
    return flag(true);
}
Value mToMes(Frame& f) { return moveTo(f.self(), static_cast<int>(f.arg(1).asInt64()), 0); }
Value mToYear(Frame& f) { return moveTo(f.self(), 0, static_cast<int>(f.arg(1).asInt64())); }

// Set2Date(dDate, nDay, nMonth, nYear): the date, or when it is empty the day, month and year;
// an impossible date warns and changes nothing.
Value mSet2Date(Frame& f) {
    Value date = f.arg(1);
    if (!date.isDate() || !date.julian()) date = Value::date(julianOfDay(f.arg(2).asInt64(), f.arg(3).asInt64(), f.arg(4).asInt64()));
    if (!date.julian()) {
        messageBox("Invalid Date", "Atención", MB_OK | MB_ICONEXCLAMATION);
        return flag(false);
    }
    change(f.self(), date, true);
    return flag(true);
}

Value mCurrentDay(Frame& f) { return currentDay(f.self()); }
Value mSetOption(Frame& f) { return setOption(f.self(), f.arg(1).asInt64(), f.arg(2).asLogical()); }

// Set2Day(nDay, cBmpName, cTip, cMsg)
Value mSet2Day(Frame& f) {
    const Value& s = f.self();
    const int64_t day = f.arg(1).asInt64();
    // The limit is 31, the length of the per-day lists, and not nDays. change() does not touch
    // these lists, so pictures, tips and messages stay with their day number from month to month.
    if (day < 1 || day > 31) return Value();
    if (f.arg(2).isString() && !f.arg(2).str().empty()) {
        // The picture's number is the same for all calendars, since RegisBmp keeps one shared
        // list.
        const int64_t n = kRegisBmp(s, {f.arg(2)}).asInt64();
        std::string info = getData(s, D::cInfo).str();
        info.resize(31, ' ');
        // Stored in the form that GetValue reads back by taking off 32: picture 1 becomes code 33.
        info[day - 1] = static_cast<char>(n + 32);
        setData(s, D::cInfo, Value::string(info));
        paintCellIntoCanvas(s, static_cast<int>(day));
    }
    // Only a string replaces the tip or the message; leaving the argument out keeps the old one.
    if (f.arg(3).isString()) *itemCell(getData(s, D::acTooltips), day) = f.arg(3);
    if (f.arg(4).isString()) *itemCell(getData(s, D::acMsg), day) = f.arg(4);
    return Value();
}

// Add2Day(nDay, cText, lNewLine = true): appended to the day's tip.
Value mAdd2Day(Frame& f) {
    const Value& s = f.self();
    const int64_t day = f.arg(1).asInt64();
    // itemCell gives nullptr for a day outside 1 to 31, which also serves as the range check.
    Value* tip = itemCell(getData(s, D::acTooltips), day);
    if (!tip) return Value();
    std::string text = tip->isString() ? tip->str() : std::string();
    if (rt::lib::boolOr(f, 3, true)) text += "\r\n";
    text += rt::lib::textOr(f, 2);
    *tip = Value::string(text);
    paintCellIntoCanvas(s, static_cast<int>(day));
    return Value();
}

Value mSetClr2Day(Frame& f) {
    setDayColour(f.self(), f.arg(1).asInt64(), f.arg(2), f.arg(3));
    return Value();
}

Value mSetSundays(Frame& f) {
    setSundays(f.self(), f.arg(1), f.arg(2));
    return Value();
}

Value mGetValue(Frame& f) {
    const std::string info = getData(f.self(), D::cInfo).str();
    const int64_t day = f.arg(1).asInt64();
    // The cast to unsigned char matters for numbers from 96 up: their codes pass 127 and would be
    // negative in a signed char. A day out of range gives 0, the same as no picture.
    return num(day >= 1 && day <= static_cast<int64_t>(info.size()) ? static_cast<unsigned char>(info[day - 1]) - 32 : 0);
}

Value mSetValue(Frame& f) {
    std::string info = getData(f.self(), D::cInfo).str();
    const int64_t day = f.arg(1).asInt64();
    if (day >= 1 && day <= static_cast<int64_t>(info.size())) info[day - 1] = static_cast<char>(f.arg(2).asInt64() + 32);
    // info is a copy of the string, so the change counts only once it is put back.
    setData(f.self(), D::cInfo, Value::string(info));
    return Value();
}

Value mGetPColor(Frame& f) {
    const Value colours = itemOf(getData(f.self(), D::aClrDays), f.arg(1).asInt64());
    // aClrDays holds plain colours, so the background is registered when asked for and its number
    // returned, ready for brushAt. GetTColor, in contrast, returns the text colour itself.
    return num(registerColour(f.self(), static_cast<COLORREF>(itemOf(colours, 2).asInt64()), true, false));
}

Value mGetTColor(Frame& f) { return itemOf(itemOf(getData(f.self(), D::aClrDays), f.arg(1).asInt64()), 1); }

Value mRegisColor(Frame& f) {
    // By default a brush is made and a pen is not.
    return num(registerColour(f.self(), static_cast<COLORREF>(f.arg(1).asInt64()), rt::lib::boolOr(f, 2, true),
                              f.arg(3).asLogical()));
}

// RegisBmp(cName): the picture's number in the shared list, loaded (with its mask) when new.
Value mRegisBmp(Frame& f) {
    const Value& s = f.self();
    Value bitmaps = shared(s, "aBmps");
    if (!bitmaps.isArray()) setShared(s, "aBmps", bitmaps = Value::array());
    rt::ArrayData* a = bitmaps.arr();
    // Names are compared as they are written, so the same file under another spelling is loaded as
    // a second picture.
    for (size_t i = 0; i < a->size(); ++i)
        if (getData(a->items[i], C5BitmapData::cBitmap).str() == f.arg(1).str()) return num(static_cast<int64_t>(i + 1));
    // New pictures are added at the end, so the numbers already stored in the calendars' cInfo
    // keep their meaning.
    a->items.push_back(tc5bitmap::make({f.arg(1), s, flag(true), num(0), num(0), getData(s, D::nMrgAlign)}));
    return num(static_cast<int64_t>(a->size()));
}

Value mGetCoors(Frame& f) {
    POINT at = cellOrigin(f.self(), static_cast<int>(f.arg(1).asInt64()));
    // Row first, then column, the order in which this class's methods take a point.
    return Value::array({num(at.y), num(at.x)});
}

// GetDay(nRow, nCol) in pixels: {day, cell}.
Value dayAt(const Value& s, int64_t y, int64_t x) {
    // The sizes are held to at least 1, so a call before they are set does not divide by zero.
    const int64_t h = std::max<int64_t>(get(s, D::nHItem), 1), w = std::max<int64_t>(get(s, D::nWItem), 1);
    // With cells 30 wide and 21 high, the point y 50, x 100 is in row 2 and column 3, both from 0:
    // 2 * 7 + 3 + 1 = cell 18. The min is for the window's extra pixel: x 210 would give column 7,
    // the first cell of the next row, and is kept in column 6.
    const int64_t cell = (y / h) * kCols + std::min<int64_t>(x / w, kCols - 1) + 1;
    // With nIni 11, cell 18 is day 18 - 11 + 1 = 8. Cells before or after the month give a day
    // below 1 or above nDays, so callers test it with dayInMonth.
    return Value::array({num(cell - get(s, D::nIni) + 1), num(cell)});
}
Value mGetDay(Frame& f) { return dayAt(f.self(), f.arg(1).asInt64(), f.arg(2).asInt64()); }
Value mGetCellDay(Frame& f) { return num(f.arg(1).asInt64() - get(f.self(), D::nIni) + 1); }
// The reverse of GetCellDay: day 8 with nIni 11 is cell 18.
Value mGetDayCell(Frame& f) { return num(get(f.self(), D::nIni) + f.arg(1).asInt64() - 1); }
// Row and column count from 1: row 3, column 4 is (3 - 1) * 7 + 4 = 18.
Value mGetOption(Frame& f) { return num((f.arg(1).asInt64() - 1) * get(f.self(), D::nCols) + f.arg(2).asInt64()); }
Value mSpDow(Frame& f) { return num(spDow(f.arg(1).asInt64())); }

Value mBuild(Frame& f) {
    build(f.self());
    return Value();
}
Value mPaint(Frame& f) { return calendar::paint(f.self()); }
Value mPaintItem(Frame& f) {
    paintItem(f.self(), static_cast<int>(f.arg(1).asInt64()), toHandle<HDC>(f.arg(2)), f.arg(3).asLogical());
    return Value();
}
Value mPaintOption(Frame& f) {
    paintOption(f.self());
    return flag(true);
}
Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }
// EraseBkGnd: nothing to erase, the canvas covers the whole control.
Value mEraseBkGnd(Frame&) { return num(1); }
Value mAdjust(Frame& f) {
    adjust(f.self(), f.arg(1).asLogical());
    return Value();
}
Value mAdjClient(Frame& f) {
    // The parent resizes the window first; adjust() then takes its cell sizes from the result and
    // centres it.
    sel::AdjClient.sendSuper(f.self(), f.methodClass, allArgs(f));
    adjust(f.self(), true);
    repaint(f.self());
    return Value();
}

bool dayInMonth(const Value& s, int64_t day) { return day >= 1 && day <= get(s, D::nDays); }

// Note editing: a TMultiGet over the selected day's note, inside its cell. While it is open the
// owner cannot close (its valid block, kept in oOut, answers false). The editor ends itself
// once it has lost the focus, through a message posted to the calendar (never inside its own
// focus change).
constexpr UINT kEndNoteLater = WM_APP + 0x53;

bool editingNote(const Value& s) { return getData(s, D::oGet).isObject(); }
// The low bit of GetKeyState tells whether the lock is switched on, not whether the key is held
// down.
bool scrollLockOn() { return (GetKeyState(VK_SCROLL) & 1) != 0; }

void endNoteEditor(const Value& s) {
    Value editor = getData(s, D::oGet);
    if (!editor.isObject()) return;
    // oGet is emptied before the editor ends, so a call that comes back in meanwhile finds no
    // editor. The blocks are removed as well: otherwise losing the focus during End would run
    // keepNote again.
    setData(s, D::oGet, Value());
    setData(editor, WindowData::bLostFocus, Value());
    setData(editor, WindowData::bKeyDown, Value());
    setData(editor, ControlData::bSetGet, Value());
    sel::End(editor);
}

void restoreOwnerValid(const Value& s) {
    const Value owner = getData(s, WindowData::oWnd);
    // oOut holds the owner's block inside an array, so a saved Nil can be told from nothing saved.
    if (owner.isObject() && getData(s, D::oOut).isArray()) setData(owner, WindowData::bValid, itemOf(getData(s, D::oOut), 1));
    setData(s, D::oOut, Value());
}

// The note's text back from the editor: stored for the day, the canvas rebuilt.
void keepNote(const Value& s, int64_t day, const std::string& typed) {
    std::string note = typed;
    // Takes off the spaces that editNote added and any line ends after the text. What is left
    // empty is stored as Nil, the same as a day that never had a note.
    note.erase(note.find_last_not_of(" \r\n") + 1);
    if (Value* slot = itemCell(getData(s, D::aPrompts), day)) *slot = note.empty() ? Value() : Value::string(note);
    build(s);
    repaint(s);
    restoreOwnerValid(s);
    // This runs inside the editor's loss of focus, so the editor is not ended here: HandleEvent
    // does it when the posted message arrives.
    if (HWND h = windowOf(s)) PostMessageW(h, kEndNoteLater, 0, 0);
}

void editNote(const Value& s) {
    endNoteEditor(s);
    setShared(s, "lEditing", flag(true));
    const int64_t day = get(s, D::nOption);
    const Value owner = getData(s, WindowData::oWnd);
    // The owner's block is saved only if none is saved yet. Doing it twice would save the refusing
    // block as the original, and the owner could not close even after the note was done.
    if (owner.isObject() && !getData(s, D::oOut).isArray()) {
        setData(s, D::oOut, Value::array({getData(owner, WindowData::bValid)}));
        setData(owner, WindowData::bValid, rt::nativeBlock([](Frame&) { return flag(false); }));
    }
    const Value note = itemOf(getData(s, D::aPrompts), day);
    std::string text = note.isString() ? note.str() : std::string();
    // Padded with spaces to 255 characters; a longer note is left whole.
    if (text.size() < 255) text.resize(255, ' ');
    const Value shown = Value::string(text);
    // For day 8 with nIni 11 this is cell 18.
    const POINT at = cellOrigin(s, static_cast<int>(get(s, D::nIni) + day - 1));
    // The arguments go by position and those not set stay Nil, so an index here must match the
    // order TMultiGet's New expects.
    std::vector<Value> args(23);
    args[0] = num(at.y);
    args[1] = num(at.x);
    args[2] = rt::nativeBlock([shown](Frame&) { return shown; });   // the note comes back through keepNote
    args[3] = s;
    args[4] = num(get(s, D::nWItem) - 2);
    args[5] = num(get(s, D::nHItem) - 2);
    args[6] = getData(s, D::oSmallFont);
    args[8] = getData(s, WindowData::nClrText);
    args[9] = num(getData(s, WindowData::nClrPane).asInt64() - 200);
    args[11] = flag(true);
    args[21] = flag(true);
    Value editor = tmultiget::make(args);
    setData(s, D::oGet, editor);
    const Value calendar = s;
    // The block keeps its own copy of day, so the note goes to the day it was opened for even if
    // the selection has moved by the time the focus is lost.
    setData(editor, WindowData::bLostFocus, rt::nativeBlock([calendar, day](Frame& f) {
        keepNote(calendar, day, windowText(windowOf(f.arg(1))));
        return Value();
    }));
    // Keys typed in the editor come back to the calendar through ProcesKey, which is how Escape
    // and Enter can end the note.
    setData(editor, WindowData::bKeyDown, rt::nativeBlock([calendar](Frame& f) {
        static const rt::Selector kProcesKey("ProcesKey");
        return kProcesKey(calendar, {f.arg(1)});
    }));
    if (HWND h = windowOf(editor)) {
        // The focus is given after the blocks are in place, so that losing it again is noticed.
        // EM_SETSEL with 0, 0 puts the caret at the start with nothing selected.
        SetFocus(h);
        SendMessageW(h, EM_SETSEL, 0, 0);
    }
    setShared(s, "lEditing", flag(false));
}

// Esc, and Enter under a single-line note alignment, end the note editor; true when it did.
bool noteKey(const Value& s, int64_t key) {
    // MULTICENTER, 17, is the highest format that is not single-line. At 17 or below Enter is left
    // to the editor; above it Enter ends the note.
    const bool singleLine = get(s, D::nAlignPro) > 17;
    if (key != VK_ESCAPE && !(key == VK_RETURN && singleLine)) return false;
    const Value owner = getData(s, WindowData::oWnd);
    if (owner.isObject()) setData(owner, WindowData::nLastKey, num(key));
    if (HWND h = windowOf(s)) SetFocus(h);   // the editor keeps the note as it loses the focus
    return true;
}

// ProcesKey(nKey)
Value mProcesKey(Frame& f) { return noteKey(f.self(), f.arg(1).asInt64()) ? num(0) : Value(); }

Value mHandleEvent(Frame& f) {
    // By the time this posted message arrives, the focus change that caused it is over and the
    // editor can be ended.
    if (static_cast<UINT>(f.arg(1).asInt64()) == kEndNoteLater) {
        endNoteEditor(f.self());
        return num(0);
    }
    return sel::HandleEvent.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    const int64_t old = get(s, D::nOption);
    int64_t day = old;
    // The note editor hands Escape to its owner, the calendar.
    if (editingNote(s) && noteKey(s, f.arg(1).asInt64())) return num(0);
    const Value editKey = getData(s, D::nEditKey);
    // Tested before the switch, so the edit key wins even if it is one of the keys handled there.
    // When nEditKey holds no number, no key opens the editor this way.
    if (editKey.isNumber() && f.arg(1).asInt64() == editKey.asInt64()) {
        editNote(s);
        return num(0);
    }
    switch (f.arg(1).asInt64()) {
        case VK_DOWN: day += 7; break;
        case VK_UP: day -= 7; break;
        case VK_RIGHT: ++day; break;
        case VK_LEFT: --day; break;
        case VK_HOME: day = 1; break;
        case VK_END: day = get(s, D::nDays); break;
        case VK_RETURN:
            // With Scroll Lock on in a designable calendar Enter edits the note. Otherwise the day
            // stays the same and is reported through bAction.
            if (scrollLockOn() && getData(s, D::lDesignable).asLogical()) editNote(s);
            else setOption(s, old, true);
            return num(0);
        default: return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    }
    // Down from 28 in a month of 30 days gives 35, which becomes 30; Up from 3 gives -4, which
    // becomes 1. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    day = std::clamp<int64_t>(day, 1, std::max<int64_t>(get(s, D::nDays), 1));
    // A key that does not move the selection, such as Left on day 1, calls no block.
    if (day != old) setOption(s, day, false);
    return num(0);
}

// LButtonDown(nRow, nCol, nFlags): a day other than the selected one is selected.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    if (editingNote(s)) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    if (HWND h = windowOf(s)) SetFocus(h);
    const Value hit = dayAt(s, f.arg(1).asInt64(), f.arg(2).asInt64());
    const int64_t day = itemOf(hit, 1).asInt64();
    const bool inHeader = getData(s, D::lHeader).asLogical() && itemOf(hit, 2).asInt64() <= kCols;
    // A click passes false for action, so it reports through bChange; bAction is left to Enter and
    // the double click.
    if (!inHeader && dayInMonth(s, day) && day != get(s, D::nOption)) setOption(s, day, false);
    return Value();
}

Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    // A cell number given as the fourth argument is used instead of the point.
    const int64_t cell = f.arg(4).isNumber() ? f.arg(4).asInt64() : itemOf(dayAt(s, f.arg(1).asInt64(), f.arg(2).asInt64()), 2).asInt64();
    if (!dayInMonth(s, cell - get(s, D::nIni) + 1)) return Value();
    // dDate is brought up to the selected day before bAction receives it.
    currentDay(s);
    if ((scrollLockOn() && getData(s, D::lDesignable).asLogical()) || (getData(s, D::nEditKey).isNumber() && editingNote(s))) {
        editNote(s);
        return Value();
    }
    return evalIfBlock(s, D::bAction, {getData(s, D::dDate), f.arg(1), f.arg(2)});
}

// RButtonDown: one item that switches the tips of every calendar.
Value mRButtonDown(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    const bool on = shared(s, "lTooltips").asLogical();
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, on ? L"No Tooltips" : L"Tooltips");
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    ClientToScreen(h, &at);
    // TPM_RETURNCMD makes the call return the chosen item's id rather than send a command.
    // Dismissing the menu returns 0, which leaves the setting alone.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, h, nullptr);
    DestroyMenu(menu);
    if (chosen == 1) setShared(s, "lTooltips", flag(!on));
    repaint(s);
    return Value();
}

// MouseMove(nRow, nCol, nFlags): the day's message and tip under the mouse.
Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    const int64_t y = f.arg(1).asInt64(), x = f.arg(2).asInt64();
    RECT client{};
    GetClientRect(h, &client);
    const Value tip = shared(s, "oToolTip");
    // The capture taken below lets the calendar see the mouse after it has left, with negative or
    // too large coordinates. That is the moment to give up the capture and hide the tip.
    if (y < 0 || x < 0 || y >= client.bottom || x >= client.right) {
        ReleaseCapture();
        if (tip.isObject()) kHide(tip, {});
        return num(0);
    }
    if (GetCapture() != h) SetCapture(h);
    const Value hit = dayAt(s, y, x);
    const int64_t day = itemOf(hit, 1).asInt64(), cell = itemOf(hit, 2).asInt64();
    // Over the header or a blank cell nothing changes: the last message and tip are left to
    // themselves.
    if (!dayInMonth(s, day)) return num(0);
    const Value message = itemOf(getData(s, D::acMsg), day);
    const Value bar = getData(getData(s, WindowData::oWnd), WindowData::oMsgBar);
    if (bar.isObject()) sel::SetMsg(bar, {message.isString() ? message : Value::string("")});
    // Further moves within the same cell stop here. Showing the tip again each time would hide it
    // and show it anew, as Show begins with a hide.
    if (shared(s, "nTipCell").asInt64() == cell) return num(0);
    setShared(s, "nTipCell", num(cell));
    const Value text = itemOf(getData(s, D::acTooltips), day);
    if (tip.isObject() && shared(s, "lTooltips").asLogical() && text.isString() && !text.str().empty()) {
        POINT at = cellOrigin(s, static_cast<int>(cell));
        // The tip's corner is put 6 pixels inside the cell's lower right corner: a 30 by 21 cell
        // at x 90, y 42 gives x 114, y 57. The calendar is passed along because these are its
        // client coordinates.
        kShow(tip, {num(at.y + get(s, D::nHItem) - 6), num(at.x + get(s, D::nWItem) - 6), text, s});
    } else if (tip.isObject()) {
        kHide(tip, {});
        ReleaseCapture();
    }
    return num(0);
}

Value mGotFocus(Frame& f) {
    sel::GotFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
    // Set before paintOption, so that focused() already answers true for that painting.
    setData(f.self(), WindowData::lFocused, flag(true));
    paintOption(f.self());
    return Value();
}

Value mLostFocus(Frame& f) {
    // Cleared before the parent's handling, so anything that asks focused() from there on gets
    // false.
    setData(f.self(), WindowData::lFocused, flag(false));
    sel::LostFocus.sendSuper(f.self(), f.methodClass, allArgs(f));
    repaint(f.self());
    return Value();
}

Value mGetDlgCode(Frame& f) {
    const Value owner = getData(f.self(), WindowData::oWnd);
    if (owner.isObject() && !getData(owner, WindowData::lValidating).asLogical()) {
        const int64_t key = f.arg(1).asInt64();
        const bool kept = key == VK_UP || key == VK_DOWN || key == VK_RETURN || key == VK_TAB;
        // The owner is told of the four keys that can move or leave the control; another key is
        // recorded as 0. While the owner is validating, its last key is left alone.
        setData(owner, WindowData::nLastKey, num(kept ? key : 0));
    }
    // Asks a dialog to pass all keys to the calendar, so arrows, Enter and Tab reach KeyDown
    // instead of moving the focus.
    return num(kWantAllKeys);
}

// Destroy: its own fonts and canvas, its colours; the shared tip and pictures with the last one.
Value mDestroy(Frame& f) {
    const Value& s = f.self();
    endNoteEditor(s);
    // If a note is still open, the owner still has the block that refuses to close; it must get
    // its own back before the calendar goes.
    restoreOwnerValid(s);
    for (D font : {D::oFont2, D::oSmallFont}) {
        sendIf(getData(s, font), sel::End);
        setData(s, font, Value());
    }
    if (getData(s, D::oCanvas).isObject()) kDestroy(getData(s, D::oCanvas));
    setData(s, D::oCanvas, Value());
    if (getData(s, D::lKillFont).asLogical()) {
        sendIf(getData(s, WindowData::oFont), sel::End);
        setData(s, WindowData::oFont, Value());
        setData(s, D::lKillFont, flag(false));
    }
    // Brushes and pens belong to this calendar and are deleted here; an entry may lack either one,
    // hence the test. The list is then emptied, so a second pass finds no handles to delete.
    if (const rt::ArrayData* colours = getData(s, D::aColors).arr())
        for (const Value& entry : colours->items)
            for (int i : {2, 3})
                if (itemOf(entry, i).asInt64()) gdi::deleteObject(toHandle<HGDIOBJ>(itemOf(entry, i)));
    setData(s, D::aColors, Value::array());
    const int64_t live = shared(s, "nLive").asInt64() - 1;
    setShared(s, "nLive", num(std::max<int64_t>(live, 0)));
    // Only the last calendar releases the shared pieces. Both slots go back to Nil, so that a
    // calendar made later creates the tip in start() and the picture list in setUp() again.
    if (live <= 0) {
        Value tip = shared(s, "oToolTip");
        if (tip.isObject())
            if (HWND t = windowOf(tip)) DestroyWindow(t);
        setShared(s, "oToolTip", Value());
        if (const rt::ArrayData* bitmaps = shared(s, "aBmps").arr())
            for (const Value& b : bitmaps->items) sendIf(b, sel::Destroy);
        setShared(s, "aBmps", Value());
    }
    // The parent comes last, when the calendar has let go of its own objects.
    return sel::Destroy.sendSuper(s, f.methodClass, allArgs(f));
}

}  // namespace tcalendar_local
}  // namespace

void registerTCalendar() {
    using namespace tcalendar_local;
    rt::ClassBuilder b("TCalendar", {"TControl"});
    b.dataList<CalendarData>();
    b.classData("lTooltips", "Logical", flag(true)).classData("oToolTip").classData("aBmps");
    b.classData("oMainOfGroup").classData("lEditing", "Logical", flag(false)).classData("lRegistered", "Logical", flag(false));
    b.classData("lPaintOpFoc", "Logical", flag(true));
    // Not in the listed data: the calendars alive (the shared pieces go with the last) and the
    // cell whose tip was last considered, one record for all.
    b.classData("nLive", "Numeric", num(0)).classData("nTipCell", "Numeric", num(0));
    // Init and Initiate are two names for the same function.
    b.method("New", mNew).method("Redefine", mRedefine).method("Initiate", mInitiate).method("Init", mInitiate);
    b.method("Default", mDefault).method("Change", mChange).method("IncDate", mIncDate).method("ToMes", mToMes);
    b.method("ToYear", mToYear).method("Set2Date", mSet2Date).method("CurrentDay", mCurrentDay);
    b.method("SetOption", mSetOption).method("Set2Day", mSet2Day).method("Add2Day", mAdd2Day);
    b.method("SetClr2Day", mSetClr2Day).method("SetSundays", mSetSundays).method("GetValue", mGetValue);
    b.method("SetValue", mSetValue).method("GetPColor", mGetPColor).method("GetTColor", mGetTColor);
    b.method("RegisColor", mRegisColor).method("RegisBmp", mRegisBmp).method("GetCoors", mGetCoors);
    b.method("GetDay", mGetDay).method("GetCellDay", mGetCellDay).method("GetDayCell", mGetDayCell);
    b.method("GetOption", mGetOption).method("SpDow", mSpDow).method("Build", mBuild).method("Paint", mPaint);
    b.method("PaintItem", mPaintItem).method("PaintOption", mPaintOption).method("Display", mDisplay);
    b.method("EraseBkGnd", mEraseBkGnd);
    b.method("Adjust", mAdjust).method("AdjClient", mAdjClient).method("KeyDown", mKeyDown);
    b.method("LButtonDown", mLButtonDown).method("LDblClick", mLDblClick).method("RButtonDown", mRButtonDown);
    b.method("MouseMove", mMouseMove).method("GotFocus", mGotFocus).method("LostFocus", mLostFocus);
    b.method("GetDlgCode", mGetDlgCode).method("Destroy", mDestroy);
    b.method("ProcesKey", mProcesKey).method("HandleEvent", mHandleEvent);
    b.build();
}

rt::Value calendar::make(NewArgs newArgs) { return newObjectOf("TCalendar", newArgs); }

}  // namespace win
