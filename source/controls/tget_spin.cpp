// TGet's stepping: Page Up/Down and the field's own arrows step a number by the digit the caret
// is on, or a date by the part (day, month, year) the caret is in, within bMin and bMax.
#include <windows.h>

#include <cctype>
#include <cmath>

#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/controls/tget.h"
#include "source/controls/tgetdata.h"
#include "source/controls/tscrollbar.h"
#include "runtime/selector.h"
#include "source/base/twindowdata.h"

namespace win {

namespace {
namespace tget_spin_local {

using namespace tget;

bool isOn(const Value& s, GetData d) { return getData(s, d).asLogical(); }

// True when the value is within the bounds the field keeps; a beep when it is not.
bool withinBounds(const Value& s, const Value& v, int direction) {
    Value bound = direction > 0 ? evalIfBlock(s, GetData::bMax) : evalIfBlock(s, GetData::bMin);
    if (bound.isNil() || bound.deref().typeLetter() != v.typeLetter()) return true;
    bool out = direction > 0 ? rt::opGreater(v, bound).asLogical() : rt::opLess(v, bound).asLogical();
    if (out) MessageBeep(MB_OK);
    return !out;
}

// After a step the get object is in edit mode again with the caret where it was.
void keepCaret(const Value& s) {
    Value g = getObject(s);
    sel::KillFocus(g);
    sel::SetFocus(g);
    sel::assign_Pos(g, {getData(s, GetData::nPos)});
}

// ScrollNumber(nDirection): by 1, or by the decimal the caret is at or right of.
Value mScrollNumber(Frame& f) {
    const Value& s = f.self();
    int direction = f.arg(1).asInt64() < 0 ? -1 : 1;
    Value g = getObject(s);
    int64_t pos = getData(s, GetData::nPos).asInt64(), dec = sel::DecPos(g).asInt64();
    std::string buf = buffer(s);
    int decimals = dec > 0 ? static_cast<int>(buf.size()) - static_cast<int>(dec) : 0;
    double step = 1;
    if (dec > 0 && pos >= dec) step = std::pow(10.0, -static_cast<double>(std::max<int64_t>(1, pos - dec - 1)));
    double scale = std::pow(10.0, decimals);
    Value old = sel::VarGet(g);
    double next = std::round((old.asDouble() + direction * step) * scale) / scale;
    Value v = decimals > 0 ? Value::number(next, decimals) : Value::integer(static_cast<int64_t>(next));
    if (withinBounds(s, v, direction)) sel::assign_cText(s, {v});
    keepCaret(s);
    caretTo(s, getData(s, GetData::nPos).asInt64());
    return Value();
}

int daysIn(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// ScrollDate(nDirection): the day, month or year under the caret (by the date format).
Value mScrollDate(Frame& f) {
    const Value& s = f.self();
    int direction = f.arg(1).asInt64() < 0 ? -1 : 1;
    Value g = getObject(s);
    int64_t pos = getData(s, GetData::nPos).asInt64();
    const std::string& format = rt::runtime().settings.dateFormat;
    auto letterAt = [&](int64_t p) {
        return p >= 1 && p <= static_cast<int64_t>(format.size()) ? std::toupper(static_cast<unsigned char>(format[p - 1])) : 0;
    };
    int part = letterAt(pos);
    if (part != 'D' && part != 'M' && part != 'Y' && pos > 1) part = letterAt(pos - 1);
    Value old = sel::VarGet(g);
    int64_t jd = old.julian();
    if (jd == 0) return Value();
    int64_t next = jd + direction;
    if (part == 'M' || part == 'Y') {
        int y = 0, m = 0, d = 0;
        rt::ymdFromJulian(jd, y, m, d);
        if (part == 'M') {
            m += direction;
            if (m < 1) m = 12, --y;
            if (m > 12) m = 1, ++y;
        } else {
            y += direction;
        }
        next = rt::julianFromYMD(y, m, std::min(d, daysIn(y, m)));
    }
    Value v = Value::date(next);
    if (withinBounds(s, v, direction)) sel::assign_cText(s, {v});
    // The changed part selected, day-month-year layout; nPos inside it for the next step.
    int64_t from = 0, to = 2, at = 1;
    if (part == 'M') from = 3, to = 5, at = 5;
    if (part == 'Y') from = 6, to = 10, at = 9;
    setData(s, GetData::nPos, num(at));
    keepCaret(s);
    SendMessageW(windowOf(s), EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
    return Value();
}

// ++ and --: the edit so far assigned, then one step of a number or a date.
Value step(Frame& f, int direction) {
    const Value& s = f.self();
    Value g = getObject(s);
    if (sel::BadDate(g).asLogical() || isOn(s, GetData::lReadOnly)) return Value();
    if (sel::HasFocus(g).asLogical()) {
        sel::Assign(g);
        sel::UpdateBuffer(g);
    }
    Value before = sel::VarGet(g);
    char t = before.deref().typeLetter();
    if (t == 'N') sel::ScrollNumber(s, {num(direction)});
    else if (t == 'D') sel::ScrollDate(s, {num(direction)});
    Value after = sel::VarGet(g);
    if (after.deref().typeLetter() == t && !rt::opExactEqual(before, after).asLogical()) runChange(s, Value(), Value());
    return Value();
}

Value mStepUp(Frame& f) { return step(f, 1); }
Value mStepDown(Frame& f) { return step(f, -1); }

// Spinner(bUp, bDown, bMin, bMax): the bounds kept; the field's own vertical scroll bar, a
// TScrollBar in oVScroll, steps it: its line-up action focuses the field and runs the up block
// with the field (default ++), its line-down action the down block (default --).
Value mSpinner(Frame& f) {
    const Value& s = f.self();
    if (isOn(s, GetData::lReadOnly)) return Value();
    setData(s, GetData::bMin, f.arg(3));
    setData(s, GetData::bMax, f.arg(4));
    setData(s, GetData::lSpinner, flag(true));
    auto arrow = [field = s](Value block, bool up) {
        return rt::nativeBlock([field, block, up](Frame&) {
            if (GetFocus() != windowOf(field)) SetFocus(windowOf(field));
            // A given block steps the field it is handed (a grid column's default steps do).
            if (block.isBlock()) return evalBlock(block, {field});
            return (up ? sel::StepUp : sel::StepDown)(field);
        });
    };
    static const rt::Selector kWinNew("WinNew");
    Value args[] = {Value(), Value(), Value(), flag(true), s, arrow(f.arg(1), true), arrow(f.arg(2), false)};
    setData(s, WindowData::oVScroll, kWinNew(tscrollbar::bare(), args));
    return Value();
}

}  // namespace tget_spin_local
}  // namespace

namespace tget {

void addSpinMethods(rt::ClassBuilder& b) {
    using namespace tget_spin_local;
    b.method("ScrollNumber", mScrollNumber).method("ScrollDate", mScrollDate).method("++", mStepUp);
    b.method("--", mStepDown).method("Spinner", mSpinner);
}

}  // namespace tget

}  // namespace win
