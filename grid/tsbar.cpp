// TSBar: the tool bar of owner-drawn buttons docked at one side of its window (the parent's
// side slots name it: oBar and oTop for the top, oLeft, oRight, oBottom) or floating
// (tsbar_float.cpp). It places the buttons in a row or a column with 8-pixel group gaps,
// paints a flat, 3D, OFFICE or CRYSTAL background (SBARNEW, MAKESEPARATOR), offers the other
// sides on a right click, and writes its layout to an INI file.
#include "grid/inirecord.h"
#include "grid/popupmenu.h"
#include "grid/gridlib.h"
#include "grid/tsbar.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "grid/ownerdrawndata.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/selector.h"
#include "source/base/gdiargs.h"
#include "source/base/windowtable.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/winapi/colourmath.h"
#include "source/winapi/gdi.h"
#include "source/winapi/paint.h"
#include "runtime/lib/profile.h"

namespace win {

namespace sbar {

namespace {
namespace tsbar_local {

using colour::shifted;
using colour::towardsWhite;
using rt::lib::textOf;

const rt::Selector kBtnAdjust("BtnAdjust"), kAdjust("Adjust"), kFloat("Float"), kGenPrg("cGenPRG"), kSet("Set"),
    kDelSection("DelSection"), kRefresh("Refresh");
constexpr int kGroupGap = 8;
// Indexed by mode minus one, so the order here must match the mode numbers 1 to 4 (top, left,
// right, bottom). Floating, mode 5, has no entry, so a mode must be range-checked before it is
// used as an index.
constexpr WindowData kSlots[] = {WindowData::oTop, WindowData::oLeft, WindowData::oRight, WindowData::oBottom};

Value parentOf(const Value& bar) { return getData(bar, WindowData::oWnd); }

// TBtnBmp and TSButton keep lGroup in different data lists, so the class name picks the list to
// read. setGroup makes the same choice, and the two must stay in step.
bool startsGroup(const Value& b) {
    return (rt::className(b) == "TBTNBMP" ? getData(b, BtnBmpData::lGroup) : getData(b, SButtonData::lGroup)).asLogical();
}

void setGroup(const Value& b, bool on) {
    if (rt::className(b) == "TBTNBMP") setData(b, BtnBmpData::lGroup, flag(on));
    else setData(b, SButtonData::lGroup, flag(on));
}

// The window's rectangle in its parent's client coordinates, which are the ones SetWindowPos takes
// for a child. The count of 2 converts the RECT as its two corner points.
RECT rectIn(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Moves without resizing: the current width and height are measured and passed back. Note the
// argument order, top before left, the reverse of SetWindowPos.
void moveButton(const Value& b, int top, int left) {
    HWND h = windowOf(b);
    RECT r = rectIn(h);
    SetWindowPos(h, nullptr, left, top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fits the bar to its side of the parent, leaving the message bar its room.
void fitToSide(const Value& bar) {
    Value parent = parentOf(bar);
    Value msgBar = getData(parent, WindowData::oMsgBar);
    // An MDI child without a message bar of its own falls back on the one of the window that owns
    // it.
    if (!msgBar.isObject() && rt::className(parent) == "TMDICHILD") msgBar = getData(getData(parent, WindowData::oWnd), WindowData::oMsgBar);
    int64_t barHeight = 0;
    // Without a message bar window the height stays 0 and no room is reserved.
    if (HWND m = windowOf(msgBar)) {
        RECT r{};
        GetWindowRect(m, &r);
        barHeight = r.bottom - r.top;
    }
    adjustBar(windowOf(bar), static_cast<int>(getData(bar, SBarData::nMode).asInt64()), msgBar.isObject() ? static_cast<int>(barHeight) : 0);
}

// The parent lays out its client area again.
void resizeParent(const Value& bar) {
    // Sends WM_SIZE with the client size the parent already has, so its size handling runs
    // although nothing was resized. SendMessageW returns only after that handling is done, so
    // dockAt can go on to place the buttons.
    HWND p = windowOf(parentOf(bar));
    if (!p) return;
    RECT c{};
    GetClientRect(p, &c);
    SendMessageW(p, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
}

}  // namespace tsbar_local
}  // namespace

// The two button classes mark a pop-up differently: a TSButton by a block in bMenu, a TBtnBmp by
// anything but nil in oPopup. Other classes count as having none. The layout reserves 13 more
// pixels for such a button.
bool hasPopup(const Value& b) {
    return (rt::className(b) == "TSBUTTON" && getData(b, SButtonData::bMenu).deref().isBlock()) ||
           (rt::className(b) == "TBTNBMP" && !getData(b, WindowData::oPopup).isNil());
}

// Returns a copy of the list, so a loop over it is not disturbed when aControls changes meanwhile.
// To add or remove buttons, edit the array itself as mAdd and mDel do. Without an array the result
// is empty.
std::vector<Value> buttonsOf(const Value& bar) {
    const rt::ArrayData* a = getData(bar, WindowData::aControls).arr();
    return a ? a->items : std::vector<Value>{};
}

// A side is free when its parent slot holds no object or holds this very bar. Modes outside 1 to
// 4, floating included, answer false before kSlots is indexed.
bool sideFree(const Value& bar, int64_t mode) {
    using namespace tsbar_local;
    if (mode < Top || mode > Bottom) return false;
    Value slot = getData(parentOf(bar), kSlots[mode - 1]);
    return !slot.isObject() || slot.identical(bar);
}

// Places the buttons afresh from their order, group flags and pop-ups, ignoring where they stand
// now. On a 3D top bar with 36-pixel buttons x starts at 2, so the first button's left is 2 + 9 =
// 11 and the second's 38 + 9 = 47. If the second starts a group it moves to 55, and if the first
// also has a pop-up, to 68.
void layOut(const Value& bar) {
    using namespace tsbar_local;
    const bool d3 = is3D(bar);
    const int64_t mode = modeOf(bar), w = getData(bar, SBarData::nBtnWidth).asInt64(), h = getData(bar, SBarData::nBtnHeight).asInt64();
    int64_t x = d3 ? 2 : -1, groups = 0, popups = 0, i = 0;
    for (const Value& b : buttonsOf(bar)) {
        // A button without a window takes no place: it advances neither x nor the index.
        if (!windowOf(b)) continue;
        // A group flag on the first placed button opens no gap, since there is nothing before it
        // to be separated from.
        if (startsGroup(b) && i > 0) ++groups;
        if (mode == Top || mode == Bottom) {
            moveButton(b, static_cast<int>((d3 ? 4 : 0) - 1), static_cast<int>(x + groups * kGroupGap + 9 + 13 * popups));
            x += w;
        } else if (mode == Left || mode == Right) {
            moveButton(b, static_cast<int>(x + groups * kGroupGap + 8), static_cast<int>((d3 ? 3 : 0) - 1));
            // The step down a side bar differs from the button height: for a height of 36 it is 33
            // in 3D and 37 when flat.
            x += d3 ? h - 3 : h + 1;
        } else {   // floating: two columns
            // The index gives row i / 2 and column i % 2. On a 3D bar with 36 by 36 buttons the
            // fourth one (i = 3) lands at top 31, left 34, or left 47 if it has a pop-up itself.
            // Groups open no gap here.
            int64_t second = (d3 ? w - 2 : w) + (hasPopup(b) ? 13 : 0);
            moveButton(b, static_cast<int>((i / 2) * (d3 ? h - 5 : h + 1)), static_cast<int>(i % 2 ? second : 0));
        }
        // Counted after the button is placed, because the 13 pixels belong to its right and push
        // only the buttons that follow.
        if (hasPopup(b)) ++popups;
        ++i;
    }
}

// Moves the bar to another side: the parent's slots first, then the bar's size, its place, the
// parent's layout and last the buttons. The mode must be 1 to 4, since it indexes kSlots
// unchecked. Docking where the bar already is does nothing.
void dockAt(const Value& bar, int64_t mode) {
    using namespace tsbar_local;
    int64_t old = modeOf(bar);
    if (old == mode) return;
    Value parent = parentOf(bar);
    // The old slot must be emptied while the old mode is still known. A bar that was floating held
    // no slot. The top side is recorded twice, in oTop and oBar, so both are cleared and set
    // together.
    if (old >= Top && old <= Bottom) {
        setData(parent, kSlots[old - 1], Value());
        if (old == Top) setData(parent, WindowData::oBar, Value());
    }
    setData(bar, SBarData::nMode, num(mode));
    setData(parent, kSlots[mode - 1], bar);
    if (mode == Top) setData(parent, WindowData::oBar, bar);
    HWND h = windowOf(bar), p = windowOf(parent);
    RECT c{};
    GetClientRect(p, &c);
    const bool d3 = is3D(bar);
    bool anyPopup = false;
    for (const Value& b : buttonsOf(bar)) anyPopup = anyPopup || hasPopup(b);
    if (mode == Top || mode == Bottom) {
        int64_t height = getData(bar, SBarData::nBtnHeight).asInt64() + (d3 ? 2 : 1);
        // Only the size is set here, and SWP_NOMOVE leaves the position to fitToSide. Buttons 36
        // high make a 3D bar 38 high.
        SetWindowPos(h, nullptr, 0, 0, c.right, static_cast<int>(height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // One pop-up button widens the whole side bar, because the buttons share one column. With
        // 36-pixel buttons a 3D bar is 41 wide, or 53 with a pop-up.
        int64_t width = getData(bar, SBarData::nBtnWidth).asInt64() + (d3 ? 5 : 3) + (anyPopup ? 12 : 0);
        SetWindowPos(h, nullptr, 0, 0, static_cast<int>(width), c.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // fitToSide reads the bar's mode from its data, so it has to come after nMode was stored.
    fitToSide(bar);
    resizeParent(bar);
    layOut(bar);
    if (mode == Top) InvalidateRect(h, nullptr, TRUE);
}

namespace {
namespace tsbar_local {

// The bars' serial numbers, one per New.
int64_t nextSerial() {
    // Starts at 1 and only grows while the program runs, so the number of a destroyed bar is not
    // given out again. settle stores it in the bar's Cargo.
    static int64_t serial = 0;
    return ++serial;
}

// Turns a side's name into its mode number without regard to case: "right" gives 3. The match is
// on the whole text, and an unknown word or a value that is not a string gives the top.
int64_t modeNumber(const Value& text) {
    static const char* const kModes[] = {"TOP", "LEFT", "RIGHT", "BOTTOM", "FLOAT"};
    std::string t = text.isString() ? text.str() : "TOP";
    for (char& c : t) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i < 5; ++i)
        if (t == kModes[i]) return i + 1;
    return Top;
}

// The arguments New and NewAt have in common, which each takes from different positions. Both fill
// it by member order, so a member added or moved here must be changed in both calls.
struct BarArgs {
    Value btnWidth, btnHeight, d3, mode, cursor, fore, back, third, look;
};

// Sets up the data New and NewAt share, before any window exists. A button size that is not a
// number becomes 36, and the control list is a new array for each bar.
void settle(const Value& s, const Value& parent, const BarArgs& a) {
    setData(s, WindowData::oWnd, parent);
    setData(s, SBarData::nBtnWidth, a.btnWidth.isNumber() ? a.btnWidth : num(36));
    setData(s, SBarData::nBtnHeight, a.btnHeight.isNumber() ? a.btnHeight : num(36));
    setData(s, SBarData::l3D, flag(a.d3.asLogical()));
    setData(s, SBarData::nMode, num(modeNumber(a.mode)));
    setData(s, WindowData::oCursor, a.cursor);
    std::string lookText = a.look.isString() ? a.look.str() : "";
    for (char& c : lookText) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // OFFICE is recognised anywhere in the look's text, while CRYSTAL must be the whole text. Both
    // tests ignore case, as the text was put in capitals above.
    setData(s, SBarData::lOffice, flag(lookText.find("OFFICE") != std::string::npos));
    setData(s, SBarData::lCrystal, flag(lookText == "CRYSTAL"));
    setData(s, SBarData::nGroups, num(0));
    setData(s, WindowData::aControls, Value::array());
    Value back = a.back;
    // Without a given background, any non-empty look takes the system highlight colour, even a
    // look that is neither OFFICE nor CRYSTAL. Otherwise the 3D flag decides.
    if (back.isNil()) back = num(!lookText.empty() ? GetSysColor(COLOR_HIGHLIGHT) : a.d3.asLogical() ? GetSysColor(COLOR_BTNFACE) : 8421504);
    sel::SetColor(s, {a.fore.isNil() ? num(GetSysColor(COLOR_BTNTEXT)) : a.fore, back, a.third});
    setData(s, WindowData::Cargo, num(nextSerial()));
}

// New(oWnd, nBtnWidth, nBtnHeight, l3D, cMode, oCursor, , , nClrFore, nClrBack, uColor3, cLook)
Value mNew(Frame& f) {
    // settle runs first because the rectangle below depends on the mode, 3D flag and button size
    // it stores. The parent's slot is filled after Create, and Adjust comes last to fit the
    // finished window to its side.
    const Value& s = f.self();
    Value parent = f.arg(1).isObject() ? f.arg(1) : defaultWindow();
    settle(s, parent, {f.arg(2), f.arg(3), f.arg(4), f.arg(5), f.arg(6), f.arg(9), f.arg(10), f.arg(11), f.arg(12)});
    RECT c{};
    GetClientRect(windowOf(parent), &c);
    const bool d3 = is3D(s);
    const int64_t w = getData(s, SBarData::nBtnWidth).asInt64(), h = getData(s, SBarData::nBtnHeight).asInt64();
    switch (modeOf(s)) {
        case Left: setRectData(s, -1, -1, c.bottom + 1, w + (d3 ? 3 : 0)); break;
        case Right: setRectData(s, -1, c.right - w - (d3 ? 3 : 0), c.bottom + 1, c.right); break;
        case Bottom: setRectData(s, c.bottom - h, -1, c.bottom, c.right); break;
        // Serves the floating mode as well as the top: both begin as a strip along the upper edge.
        // A floating bar then takes no slot, and Adjust leaves it alone.
        default: setRectData(s, -1, -1, h, c.right); break;
    }
    setData(s, WindowData::nStyle, num(WS_BORDER | WS_CHILD | WS_VISIBLE));
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    sel::Create(s);
    int64_t mode = modeOf(s);
    if (mode >= Top && mode <= Bottom) {
        setData(parent, kSlots[mode - 1], s);
        if (mode == Top) setData(parent, WindowData::oBar, s);
    }
    kAdjust(s);
    return s;
}

// NewAt(nTop, nLeft, nWidth, nHeight, nBtnWidth, nBtnHeight, oWnd, l3D, cMode, oCursor, , ,
//       nClrFore, nClrBack, uColor3, cLook): placed there, docked in no slot.
Value mNewAt(Frame& f) {
    const Value& s = f.self();
    Value parent = f.arg(7).isObject() ? f.arg(7) : defaultWindow();
    settle(s, parent, {f.arg(5), f.arg(6), f.arg(8), f.arg(9), f.arg(10), f.arg(13), f.arg(14), f.arg(15), f.arg(16)});
    int64_t top = f.arg(1).asInt64(), left = f.arg(2).asInt64();
    // Width is argument 3 and height argument 4, while the rectangle is stored as top, left,
    // bottom, right with inclusive edges: top 10 and height 36 give bottom 45.
    setRectData(s, top, left, top + rt::lib::intOr(f, 4, 36) - 1, left + rt::lib::intOr(f, 3, 36) - 1);
    setData(s, WindowData::nStyle, num(WS_BORDER | WS_CHILD | WS_VISIBLE));
    sel::Register(s, {num(CS_HREDRAW | CS_VREDRAW)});
    sel::Create(s);
    return s;
}

// Adjust(): the stored top is lowered by 23 (the bar's own term, unlike TBar's), then the
// window is fitted to its side.
Value mAdjust(Frame& f) {
    // A floating bar is left as it is. dockAt calls fitToSide directly rather than this method, so
    // docking does not change the stored top.
    const Value& s = f.self();
    int64_t mode = modeOf(s);
    if (mode < Top || mode > Bottom) return Value();
    setData(s, WindowData::nTop, num(getData(s, WindowData::nTop).asInt64() - 23));
    fitToSide(s);
    return Value();
}

// Add(oBtn, nPos)
Value mAdd(Frame& f) {
    // Changes only the list and moves no window. A position from 1 to the current count inserts
    // before that button, and a number outside that range appends.
    rt::ArrayData* a = getData(f.self(), WindowData::aControls).arr();
    if (!a) return Value();
    int64_t pos = f.arg(2).asInt64();
    if (pos >= 1 && pos <= static_cast<int64_t>(a->size())) a->items.insert(a->items.begin() + (pos - 1), f.arg(1));
    else a->items.push_back(f.arg(1));
    return Value();
}

// GetBtnTop(lGroup): the top of the next button.
Value mGetBtnTop(Frame& f) {
    // Has a side effect: on a side bar a true lGroup adds to nGroups. For the other modes
    // GetBtnLeft does that counting, so asking both for one button counts its group once. On a 3D
    // side bar with two 36-pixel buttons and one group the answer is 2 + 2 * 33 + 8 = 76.
    const Value& s = f.self();
    const bool d3 = is3D(s);
    int64_t mode = modeOf(s);
    if (mode == Left || mode == Right) {
        if (f.arg(1).asLogical()) setData(s, SBarData::nGroups, num(getData(s, SBarData::nGroups).asInt64() + 1));
        int64_t n = static_cast<int64_t>(buttonsOf(s).size()), h = getData(s, SBarData::nBtnHeight).asInt64();
        return num((d3 ? 2 : 0) + n * (h - (d3 ? 3 : 0)) + getData(s, SBarData::nGroups).asInt64() * kGroupGap);
    }
    bool flat = getData(s, SBarData::lOffice).asLogical() || getData(s, SBarData::lCrystal).asLogical();
    return num(d3 && !flat ? 2 : 0);
}

// GetBtnLeft(lGroup, nPos): after the last button (or before the one at nPos, which moves right
// with those after it).
Value mGetBtnLeft(Frame& f) {
    // Works from the real right edge of the button before, not from a count of widths. On a 3D bar
    // whose last button ends at 83, a new group start goes to 83 + 8 + 2 = 93. An empty 3D bar
    // gives 9 + 2 = 11, the left edge layOut also gives a first button.
    const Value& s = f.self();
    const bool d3 = is3D(s), group = f.arg(1).asLogical();
    int64_t mode = modeOf(s);
    if (mode == Left || mode == Right) return num(d3 ? 2 : 0);
    std::vector<Value> buttons = buttonsOf(s);
    int64_t pos = f.arg(2).isNumber() ? f.arg(2).asInt64() : 0;
    int64_t left = d3 ? 9 : 0;
    bool inserting = pos >= 1 && pos <= static_cast<int64_t>(buttons.size());
    // The count of buttons that stay to the left of the new one. At 0 there is no edge to measure
    // and the bar's starting margin is used.
    size_t before = inserting ? static_cast<size_t>(pos - 1) : buttons.size();
    if (before > 0) {
        RECT r = rectIn(windowOf(buttons[before - 1]));
        left = r.right;
    }
    if (group) {
        left += kGroupGap;
        setData(s, SBarData::nGroups, num(getData(s, SBarData::nGroups).asInt64() + 1));
    }
    if (d3) left += 2;
    if (inserting) {
        int64_t w = getData(s, SBarData::nBtnWidth).asInt64();
        for (size_t i = before; i < buttons.size(); ++i) {
            RECT r = rectIn(windowOf(buttons[i]));
            moveButton(buttons[i], r.top, static_cast<int>(r.left + w + (startsGroup(buttons[i]) ? kGroupGap : 0)));
        }
    }
    // On a floating bar, -1 tells the caller that the button would cross the right edge: left 60
    // with width 36 does not fit a client area 80 wide.
    if (mode == Floating) {
        RECT c{};
        GetClientRect(windowOf(s), &c);
        if (left + getData(s, SBarData::nBtnWidth).asInt64() > c.right) return num(-1);
    }
    return num(left);
}

Value mBtnAdjust(Frame& f) {
    layOut(f.self());
    return Value();
}

// Moves the buttons from nPos on by one group gap (sign +1 or -1).
void shiftFrom(const Value& s, size_t from, int sign) {
    // The gap runs along the bar, so left changes on a top or bottom bar and top on the others.
    // The button at from moves too, because the gap lies before it.
    std::vector<Value> buttons = buttonsOf(s);
    bool across = modeOf(s) == Top || modeOf(s) == Bottom;
    for (size_t i = from; i < buttons.size(); ++i) {
        RECT r = rectIn(windowOf(buttons[i]));
        moveButton(buttons[i], across ? r.top : r.top + sign * kGroupGap, across ? r.left + sign * kGroupGap : r.left);
    }
}

Value groupChange(Frame& f, bool add) {
    const Value& s = f.self();
    std::vector<Value> buttons = buttonsOf(s);
    int64_t pos = f.arg(1).asInt64();
    // Besides positions out of range, a button already in the wanted state is refused. Otherwise a
    // repeated AddGroup would raise nGroups and shift the buttons again for a gap that exists.
    if (pos < 1 || pos > static_cast<int64_t>(buttons.size()) || startsGroup(buttons[static_cast<size_t>(pos - 1)]) == add)
        return Value();
    setGroup(buttons[static_cast<size_t>(pos - 1)], add);
    setData(s, SBarData::nGroups, num(getData(s, SBarData::nGroups).asInt64() + (add ? 1 : -1)));
    shiftFrom(s, static_cast<size_t>(pos - 1), add ? 1 : -1);
    return Value();
}
Value mAddGroup(Frame& f) { return groupChange(f, true); }
Value mDelGroup(Frame& f) { return groupChange(f, false); }

// Del(nPos): the next button takes over a group start it does not have.
Value mDel(Frame& f) {
    // Handing the group start to the next button keeps the gap and leaves nGroups unchanged. If
    // the next button already starts a group, or there is none, the deleted button's group
    // disappears and the count drops by one, not below 0.
    const Value& s = f.self();
    rt::ArrayData* a = getData(s, WindowData::aControls).arr();
    int64_t pos = f.arg(1).asInt64();
    if (!a || pos < 1 || pos > static_cast<int64_t>(a->size())) return Value();
    auto at = static_cast<size_t>(pos - 1);
    // Kept beyond the erase because its window is destroyed afterwards. By then the list no longer
    // holds the button, so code that runs during the destruction does not find it there.
    Value gone = a->items[at];
    if (at + 1 < a->size() && !startsGroup(a->items[at + 1]))
        setGroup(a->items[at + 1], startsGroup(gone));
    else if (startsGroup(gone))
        setData(s, SBarData::nGroups, num(std::max<int64_t>(0, getData(s, SBarData::nGroups).asInt64() - 1)));
    a->items.erase(a->items.begin() + static_cast<std::ptrdiff_t>(at));
    if (HWND h = windowOf(gone)) DestroyWindow(h);
    layOut(s);
    InvalidateRect(windowOf(s), nullptr, TRUE);
    return Value();
}

// GoTop, GoLeft, GoRight and GoDown name sides of the window here, not movements through data;
// GoDown docks at the bottom.
Value dockMethod(Frame& f, int64_t mode) {
    dockAt(f.self(), mode);
    return Value();
}
Value mGoTop(Frame& f) { return dockMethod(f, Top); }
Value mGoLeft(Frame& f) { return dockMethod(f, Left); }
Value mGoRight(Frame& f) { return dockMethod(f, Right); }
Value mGoDown(Frame& f) { return dockMethod(f, Bottom); }

// The two lines before each button that starts a group (OFFICE and CRYSTAL bars).
void groupLines(HDC dc, const Value& s, COLORREF second, int height) {
    // Both lines fall inside the gap before the button: for a left edge at 55 they stand at x = 50
    // and 51.
    for (const Value& b : buttonsOf(s)) {
        std::string cls = rt::className(b);
        if ((cls != "TSBUTTON" && cls != "TBTNBMP") || !startsGroup(b) || !windowOf(b)) continue;
        int left = rectIn(windowOf(b)).left;
        paint::line(dc, left - 5, 2, left - 5, height - 3, GetSysColor(COLOR_BTNSHADOW));
        paint::line(dc, left - 4, 2, left - 4, height - 3, second);
    }
}

// A flat bar with neither look draws nothing here. The OFFICE and CRYSTAL looks derive both their
// colours from the pane colour, and only they evaluate bPainted. The plain 3D look ends with the
// bar's face, plus separators in one case.
Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    Value dcValue = getData(s, WindowData::hDC);
    const bool office = getData(s, SBarData::lOffice).asLogical(), crystal = getData(s, SBarData::lCrystal).asLogical();
    if (!h || (!is3D(s) && !office && !crystal)) return Value();
    RECT c{};
    GetClientRect(h, &c);
    const COLORREF pane = static_cast<COLORREF>(getData(s, WindowData::nClrPane).asInt64());
    if (office || crystal) {
        COLORREF back = office ? towardsWhite(100, pane) : towardsWhite(30, pane);
        COLORREF second = office ? towardsWhite(175, back) : towardsWhite(140, pane);
        paintGradientFace(h, toHandle<HDC>(dcValue), back, second, !office);
        groupLines(toHandle<HDC>(dcValue), s, second, c.bottom);
        evalIfBlock(s, WindowData::bPainted, {dcValue});
        return Value();
    }
    paintBarFace(windowOf(s), toHandle<HDC>(dcValue));
    std::vector<Value> buttons = buttonsOf(s);
    // The first button alone decides whether separators are drawn: it must be a TSButton with
    // nBorder 3.
    bool w97 = !buttons.empty() && rt::className(buttons[0]) == "TSBUTTON" && getData(buttons[0], SButtonData::nBorder).asInt64() == 3;
    if (!w97) return Value();
    bool across = modeOf(s) == Top || modeOf(s) == Bottom;
    for (const Value& b : buttons) {
        if (rt::className(b) != "TSBUTTON" || !startsGroup(b) || !windowOf(b)) continue;
        RECT r = rectIn(windowOf(b));
        // The groove starts where the 8-pixel gap does: for a left edge at 55 its five lines cover
        // x = 47 to 51. On a side bar the same offset is taken from the button's top.
        drawSeparator(windowOf(s), toHandle<HDC>(dcValue), static_cast<int>((across ? r.left : r.top) - 8), pane, true, !across);
    }
    return Value();
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }

// The pop-up of the sides to move to, at the bar's client point; the chosen mode or 0.
int64_t sideMenu(const Value& bar, POINT at, int64_t current, bool withFloat) {
    // Leaves out the side the bar is on and shows sides held by another bar disabled. Each line's
    // number is the mode itself, so the caller can dock with the answer directly.
    static const char* const kNames[] = {"&Top", "&Left", "&Right", "&Bottom"};
    std::vector<grid::PopupLine> lines;
    for (int64_t m = Top; m <= Bottom; ++m)
        if (m != current) lines.push_back({static_cast<UINT>(m), kNames[m - 1], sideFree(bar, m)});
    if (withFloat) {
        lines.push_back({0, "", false});
        lines.push_back({Floating, "&Float", true});
    }
    return grid::choosePopup(bar, at, lines);
}

// RButtonDown(nRow, nCol): bRClicked, else the sides' pop-up.
Value mRButtonDown(Frame& f) {
    const Value& s = f.self();
    // A bRClicked block replaces the menu entirely, and its result becomes the method's.
    if (isBlockData(s, WindowData::bRClicked)) return evalIfBlock(s, WindowData::bRClicked, {f.arg(1), f.arg(2), f.arg(3)});
    // The message gives row then column, while a POINT takes x first, so the arguments are
    // swapped.
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    int64_t chosen = sideMenu(s, at, modeOf(s), true);
    if (chosen == Floating) kFloat(s);
    else if (chosen >= Top && chosen <= Bottom) dockAt(s, chosen);
    return Value();
}

Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    Value r = sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    // Pending painting is finished first, so that it does not run over the frame drawn next.
    UpdateWindow(windowOf(s));
    if (isBlockData(s, WindowData::bLClicked)) {
        invertBarFrame(windowOf(s));
        // With the capture the button-up message reaches the bar even if the mouse has left it,
        // and mLButtonUp can answer this invertBarFrame call with its own.
        SetCapture(windowOf(s));
    }
    return r;
}

Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    // The capture is the sign that mLButtonDown changed the frame. Without it the frame is left
    // alone, which keeps the two invertBarFrame calls paired.
    if (GetCapture() == windowOf(s)) {
        invertBarFrame(windowOf(s));
        ReleaseCapture();
    }
    return sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
}

Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    Value msg = getData(s, WindowData::cMsg);
    // An empty message is not sent, so whatever the message bar shows stays there.
    if (msg.isString() && !msg.str().empty())
        if (Value bar = getData(parentOf(s), WindowData::oMsgBar); bar.isObject()) sendIf(bar, sel::SetMsg, {msg});
    return sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
}

std::string tf(const Value& v) { return v.asLogical() ? "T" : "F"; }

// The ten fields of a button: TBtnBmp's own data; a TSButton gives its image names (resource
// or file slot by whether the name is a file's), message, group, adjust, tool tip, pressed.
std::vector<std::string> fieldsOf(const Value& b) {
    if (rt::className(b) == "TBTNBMP") {
        auto d = [&](BtnBmpData e) { return getData(b, e); };
        return {textOf(d(BtnBmpData::cResName1)), textOf(d(BtnBmpData::cResName2)), textOf(d(BtnBmpData::cBmpFile1)),
                textOf(d(BtnBmpData::cBmpFile2)), textOf(getData(b, WindowData::cMsg)), textOf(d(BtnBmpData::cAction)),
                tf(d(BtnBmpData::lGroup)),        tf(d(BtnBmpData::lAdjust)),          textOf(getData(b, WindowData::cToolTip)),
                tf(d(BtnBmpData::lPressed))};
    }
    std::string res[2], files[2];
    for (int i = 0; i < 2; ++i) {
        // A dot in the name marks a file: "new.bmp" goes to the file fields and "NEW" to the
        // resource fields. Each image keeps its index, so a pair may be split, leaving the
        // matching field of the other kind empty.
        std::string name = textOf(getData(b, i ? SButtonData::cBitMap2 : SButtonData::cBitMap1));
        (name.find('.') != std::string::npos ? files : res)[i] = name;
    }
    // Same order of fields as for a TBtnBmp, since the record is told apart by position only. The
    // sixth, the action, is left empty to hold its place.
    return {res[0],
            res[1],
            files[0],
            files[1],
            textOf(getData(b, WindowData::cMsg)),
            "",
            tf(getData(b, SButtonData::lGroup)),
            tf(getData(b, SButtonData::lAdjust)),
            textOf(getData(b, SButtonData::cTipTool)),
            tf(getData(b, SButtonData::lPressed))};
}

// SaveIni(cName, cIniFile): nothing for a bar without buttons.
Value mSaveIni(Frame& f) {
    using namespace tsbar_local;
    const Value& s = f.self();
    std::vector<Value> buttons = buttonsOf(s);
    if (buttons.empty()) return Value();
    std::string name = textOf(f.arg(1));
    Value ini = rt::profile::newIni(f.arg(2));
    // The entry holds the name and the mode number: a bar named Main on the left is written as
    // "Main,2".
    kSet(ini, {Value::string("ButtonBar"), Value::string("1"), Value::string(name + "," + std::to_string(modeOf(s)))});
    Value section = Value::string("ButtonBar." + name);
    // Clearing the section first removes leftovers: if five buttons were saved before and three
    // are now, Button4 and Button5 would otherwise remain.
    kDelSection(ini, {section});
    for (size_t i = 0; i < buttons.size(); ++i)
        kSet(ini, {section, Value::string("Button" + std::to_string(i + 1)), Value::string(inirecord::join(fieldsOf(buttons[i])))});
    return Value();
}

// cGenPRG(): the bar's definition, then its buttons'.
Value mCGenPrg(Frame& f) {
    const Value& s = f.self();
    // Indexed by the mode number. Index 0 is only a filler, and the top has no word because it
    // needs none in the definition; the bottom is written DOWN.
    static const char* const kWords[] = {"", "", "LEFT", "RIGHT", "DOWN", "FLOAT"};
    int64_t mode = modeOf(s);
    std::string out = "\r\n\r\n   DEFINE BUTTONBAR oBar OF oWnd ";
    out += mode >= 0 && mode <= 5 ? kWords[mode] : "";
    for (const Value& b : buttonsOf(s)) {
        // What a button answers is appended only if it is a string, so other controls in the list
        // add nothing.
        Value t = kGenPrg.sendIf(b);
        if (t.isString()) out += t.str();
    }
    return Value::string(out);
}

// SBARNEW(hWnd, hDC, nColor, nColor2, nMode): the OFFICE (1) or CRYSTAL (2) background.
Value fnSBarNew(Frame& f) {
    // Only a mode of 2 selects CRYSTAL; any other number gives the OFFICE background.
    paintGradientFace(toHwnd(f.arg(1)), args::dcArg(f, 2), args::colourArg(f, 3), args::colourArg(f, 4), f.arg(5).asInt64() == 2);
    return Value();
}

// MAKESEPARATOR(hWnd, nPos, nColor, lInset, lVertBar): a groove of one-pixel lines.
Value fnMakeSeparator(Frame& f) {
    // No device context is passed, so drawSeparator opens one on the window for itself.
    drawSeparator(toHwnd(f.arg(1)), nullptr, args::intArg(f, 2), args::colourArg(f, 3), f.arg(4).asLogical(), f.arg(5).asLogical());
    return Value();
}

}  // namespace tsbar_local
}  // namespace

// Paints two bands, the upper a quarter of the client height: of 40 pixels, 0 to 10 and 10 to 40.
// OFFICE uses the same two colours in opposite order, so the bands meet in one colour. CRYSTAL
// shifts one colour of each band by different amounts, which leaves a visible edge between them.
void paintGradientFace(HWND h, HDC given, COLORREF colour, COLORREF second, bool crystal) {
    // Filled only when the caller gives no device context. It is declared at function level so
    // that the context lasts until the drawing is done.
    std::optional<gdi::WindowContext> own;
    HDC dc = given ? given : own.emplace(h).get();
    RECT c{};
    GetClientRect(h, &c);
    RECT top = c, rest = c;
    top.bottom = rest.top = c.bottom / 4;
    paint::gradient(dc, top, second, crystal ? colour::shifted(colour, 40) : colour, true);
    paint::gradient(dc, rest, colour, crystal ? colour::shifted(colour, 10) : second, true);
}

// The groove runs across the bar's length: on a side bar six rows from pos down, otherwise five
// columns from pos rightwards. The inset flag shortens only the columns, by 2 pixels at the top
// and 1 at the bottom.
void drawSeparator(HWND h, HDC given, int pos, COLORREF colour, bool inset, bool verticalBar) {
    std::optional<gdi::WindowContext> own;
    HDC dc = given ? given : own.emplace(h).get();
    RECT c{};
    GetClientRect(h, &c);
    if (verticalBar) {   // a horizontal groove of six lines
        const int shades[] = {-96, -96, 64, 64, -96, 64};
        for (int i = 0; i < 6; ++i) paint::line(dc, c.left + 2, pos + i, c.right - 2, pos + i, colour::shifted(colour, shades[i]));
        return;
    }
    const int top = inset ? 2 : 0, bottom = inset ? c.bottom - 1 : c.bottom;
    const int shades[] = {-32, -32, 32, 32, -32};
    for (int i = 0; i < 5; ++i) paint::line(dc, pos + i, top, pos + i, bottom, colour::shifted(colour, shades[i]));
}

}  // namespace sbar

void registerTSBar() {
    using namespace sbar;
    using namespace tsbar_local;
    rt::ClassBuilder b("TSBar", {"TControl"});
    b.dataList<SBarData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("NewAt", mNewAt).method("Adjust", mAdjust).method("Add", mAdd);
    b.method("GetBtnTop", mGetBtnTop).method("GetBtnLeft", mGetBtnLeft).method("BtnAdjust", mBtnAdjust);
    b.method("AddGroup", mAddGroup).method("DelGroup", mDelGroup).method("Del", mDel);
    b.method("GoTop", mGoTop).method("GoLeft", mGoLeft).method("GoRight", mGoRight).method("GoDown", mGoDown);
    b.method("Paint", mPaint).method("Display", mDisplay).method("RButtonDown", mRButtonDown);
    b.method("LButtonDown", mLButtonDown).method("LButtonUp", mLButtonUp).method("MouseMove", mMouseMove);
    b.method("SaveIni", mSaveIni).method("cGenPRG", mCGenPrg);
    // The floating methods come from tsbar_float.cpp and have to be added before build completes
    // the class.
    addFloatMethods(b);
    b.build();
    static constexpr rt::NamedFunction kFunctions[] = {{"SBARNEW", fnSBarNew}, {"MAKESEPARATOR", fnMakeSeparator}};
    rt::defineLibrary(kFunctions);
}

// The object is bare until New or NewAt is sent to it, as makeButtonBar does. registerTSBar must
// have run before, since the class is looked up by name.
rt::Value newTSBar() { return rt::newObject(rt::runtime().classes.find("TSBar")); }

}  // namespace win
