// TBar: the button bar, docked at a side of its parent (kept in the parent's side slot) or
// floating, holding TBtnBmp buttons in bar order (aControls). Buttons may start groups (an
// 8-pixel gap). Here: creation, where a new button goes (GetBtnTop, GetBtnLeft), groups,
// removal and the placement of every button (BtnAdjust). A mode outside the known ones places
// and answers as a top bar.
#include "source/bars/tbar.h"

#include <windows.h>

#include <algorithm>

#include "runtime/lib/argcheck.h"
#include "source/bars/tbardata.h"
#include "source/base/prelude.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tbar_local {

// Keeps a bar's button list, its group count and its buttons' window positions in step. New and
// NewAt store the button size and look, then createBar fills in the window data and creates the
// window. A place is worked out in two ways: GetBtnTop and GetBtnLeft answer one for a further
// button from those already in the bar, while BtnAdjust recomputes them all from the list and the
// buttons' own group marks. The nGroups count feeds GetBtnTop and is kept by the group methods and
// Del; BtnAdjust does not read it.
const rt::Selector kMove("Move"), kRefresh("Refresh"), kBtnAdjust("BtnAdjust");

constexpr int kGroupGap = 8;
constexpr int kPopupWidth = 13;

// One gradient band as an array of fraction, first colour and last colour; the two fractions of a
// look add up to 1.
Value stop(double fraction, COLORREF from, COLORREF to) {
    return Value::array({Value::number(fraction, 2), num(from), num(to)});
}

// The "2007" look's two bands; for true, the highlighted ones.
Value gradientStops(bool highlighted) {
    if (highlighted)
        return Value::array({stop(0.25, RGB(255, 253, 222), RGB(255, 231, 151)), stop(0.75, RGB(255, 215, 84), RGB(255, 233, 162))});
    return Value::array({stop(0.25, RGB(219, 230, 244), RGB(207, 221, 239)), stop(0.75, RGB(201, 217, 237), RGB(231, 242, 255))});
}

// The index plus one is the BarMode value, so the words must stay in the order of that enum:
// "bottom" matches the fourth in any letter case and gives 4. Text that matches none gives
// kBarNone.
int modeOf(const std::string& text) {
    const char* modes[] = {"TOP", "LEFT", "RIGHT", "BOTTOM", "FLOAT"};
    for (int i = 0; i < 5; ++i)
        if (rt::upperName(text) == modes[i]) return i + 1;
    return kBarNone;
}

// The window's rectangle in its parent's client coordinates. GetWindowRect answers in screen
// coordinates, so both corners are mapped as two points.
RECT placed(const Value& w) {
    RECT r{};
    HWND h = windowOf(w);
    GetWindowRect(h, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Move takes the top before the left, hence the order here; negative distances move the button up
// or left.
void moveBy(const Value& button, int down, int right) {
    RECT r = placed(button);
    kMove(button, {num(r.top + down), num(r.left + right)});
}

// The stored array itself, for methods that change the list in place. A slot that holds no array
// yet gets an empty one first, so the pointer can be used at once.
rt::ArrayData* controls(const Value& s) {
    if (!getData(s, WindowData::aControls).isArray()) setData(s, WindowData::aControls, Value::array());
    return getData(s, WindowData::aControls).arr();
}

void setGroups(const Value& s, int64_t n) { setData(s, BarData::nGroups, num(n)); }
int64_t groups(const Value& s) { return getData(s, BarData::nGroups).asInt64(); }

// The bar's window: created over the parent's client rectangle for its side.
void createBar(const Value& s, const Value& parent, RECT place, int mode, bool l3D) {
    setData(s, WindowData::oWnd, parent);
    setData(s, WindowData::nStyle, num(WS_BORDER | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN));
    setData(s, WindowData::aControls, Value::array());
    setGroups(s, 0);
    setRectData(s, place.top, place.left, place.bottom, place.right);
    setData(s, WindowData::nId, sel::GetNewId(s));
    setData(s, ControlData::lDrag, flag(false));
    setData(s, ControlData::lCaptured, flag(false));
    // Stored ahead of SetColor, which is handed this value back as the background colour.
    setData(s, WindowData::nClrPane, num(l3D ? GetSysColor(COLOR_BTNFACE) : RGB(128, 128, 128)));
    setData(s, WindowData::lVisible, flag(true));
    setData(s, BarData::nMode, num(mode));
    setData(s, WindowData::lValidating, flag(false));
    Value ink = getData(s, WindowData::nClrText);
    // The text colour may be a block; it is evaluated here so that SetColor gets its result, and a
    // nil result falls back to the system's button text colour.
    if (ink.deref().isBlock()) ink = rt::runtime().evalBlock(ink, {flag(false)});
    sel::SetColor(s, {ink.isNil() ? num(GetSysColor(COLOR_BTNTEXT)) : ink, getData(s, WindowData::nClrPane)});
    // Paint evaluates this block with false for the plain bands; true selects the highlighted
    // ones.
    setData(s, WindowData::bClrGrad, rt::nativeBlock([](Frame& f) { return gradientStops(f.arg(1).asLogical()); }));
    // The class has to be registered before Create can make a window of it, and both come after
    // the data above is filled in.
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    sel::Create(s);
}

// New(oWnd, nBtnWidth = 28, nBtnHeight = 28, l3D, cMode = "TOP", oCursor, l2007)
Value mNew(Frame& f) {
    const Value& s = f.self();
    const Value& parent = f.arg(1);
    const int width = static_cast<int>(rt::lib::intOr(f, 2, 28)), height = static_cast<int>(rt::lib::intOr(f, 3, 28));
    const bool l3D = f.arg(4).asLogical();
    const int mode = modeOf(rt::lib::textOr(f, 5, "TOP"));
    setData(s, BarData::nBtnWidth, num(width));
    setData(s, BarData::nBtnHeight, num(height));
    setData(s, BarData::l3D, flag(l3D));
    setData(s, BarData::l2007, flag(f.arg(7).asLogical()));
    setData(s, WindowData::oCursor, f.arg(6));
    RECT c{};
    GetClientRect(windowOf(parent), &c);
    const int extra = l3D ? 3 : 0;
    RECT r{};
    // The outer edges lie one pixel outside the client area, so the border there is not seen. In a
    // client area of 300 by 200 with 28-pixel buttons, a bottom bar gets top 172, left -1, bottom
    // 201 and right 300; a right bar in the 3D look gets left 300 - 28 - 3 = 269 and right 301.
    r.top = mode == kBarBottom ? c.bottom - height : -1;
    r.left = mode == kBarRight ? c.right - width - extra : -1;
    r.bottom = mode == kBarTop ? height : c.bottom + 1;
    r.right = mode == kBarTop || mode == kBarBottom ? c.right : mode == kBarLeft ? width + extra : c.right + 1;
    createBar(s, parent, r, mode, l3D);
    // Takes the slot only once the bar's data and window are set up; a floating bar or an unknown
    // mode takes none.
    takeSide(parent, s, mode);
    return s;
}

// NewAt(nTop, nLeft, nWidth, nHeight = 28, nBtnWidth = 28, nBtnHeight = 28, oWnd, l3D, cMode,
//       oCursor): placed where given, in no side slot.
Value mNewAt(Frame& f) {
    const Value& s = f.self();
    const bool l3D = f.arg(8).asLogical();
    setData(s, BarData::nBtnWidth, num(rt::lib::intOr(f, 5, 28)));
    setData(s, BarData::nBtnHeight, num(rt::lib::intOr(f, 6, 28)));
    setData(s, BarData::l3D, flag(l3D));
    setData(s, BarData::l2007, flag(false));
    setData(s, WindowData::oCursor, f.arg(10));
    const LONG top = static_cast<LONG>(f.arg(1).asInt64()), left = static_cast<LONG>(f.arg(2).asInt64());
    // RECT wants left before top, the reverse of the arguments. The far edges are inclusive: top
    // 10 with height 28 gives bottom 37.
    RECT r{left, top, left + static_cast<LONG>(f.arg(3).asInt64()) - 1, top + static_cast<LONG>(rt::lib::intOr(f, 4, 28)) - 1};
    createBar(s, f.arg(7), r, modeOf(rt::lib::textOr(f, 9, "TOP")), l3D);
    return s;
}

// Add(oBtn, nPos): appended, or inserted at nPos.
Value mAdd(Frame& f) {
    auto& v = controls(f.self())->items;
    const int64_t pos = f.arg(2).asInt64();
    // Positions count from 1, and 0 or one past the end appends. Only the list changes here: no
    // button is moved and no group is counted.
    if (pos >= 1 && pos <= static_cast<int64_t>(v.size())) v.insert(v.begin() + (pos - 1), f.arg(1));
    else v.push_back(f.arg(1));
    return Value();
}

// GetBtnTop(lGroup)
Value mGetBtnTop(Frame& f) {
    const Value& s = f.self();
    const BarLayout l = layoutOf(s);
    if (l.horizontal()) return num(l.thick ? 3 : -1);
    if (!l.vertical()) return num(0);
    // Counted before the sum below, so the new button's own gap is included. Asking with lGroup
    // therefore changes the bar: ask once per button, and before Add, since n counts the buttons
    // already in the list.
    if (f.arg(1).asLogical()) setGroups(s, groups(s) + 1);
    const int64_t n = static_cast<int64_t>(buttonsOf(s).size());
    // In the 3D look the buttons overlap by 3 pixels. With two buttons of height 28 and one group
    // the answer is 2 + 2 * 25 + 8 = 60.
    return num((l.thick ? 2 : 0) + n * (l.btnHeight - (l.thick ? 3 : 0)) + kGroupGap * groups(s));
}

// GetBtnLeft(lGroup, nPos): with nPos the buttons from there on make room.
Value mGetBtnLeft(Frame& f) {
    const Value& s = f.self();
    const BarLayout l = layoutOf(s);
    std::vector<Value> buttons = buttonsOf(s);
    if (l.vertical()) return num(l.thick ? 2 : 0);
    if (l.mode == kBarFloat) {
        if (buttons.empty()) return num(-1);
        RECT bar{};
        GetClientRect(windowOf(s), &bar);
        // No room is left beside the last button, so the next one starts again at the left edge.
        if (placed(buttons.back()).right + l.btnWidth > bar.right) return num(-1);
        return num(static_cast<int64_t>(buttons.size()) * l.btnWidth - 1);
    }
    const bool group = f.arg(1).asLogical();
    int64_t start = l.thick ? 9 : 0;
    const int64_t pos = f.arg(2).asInt64();
    if (!buttons.empty()) {
        // Without a number the new button follows the last one and nothing moves.
        if (!f.arg(2).isNumber()) {
            start = placed(buttons.back()).right;
        } else {
            // The new button starts where the one before nPos ends; this must be read before the
            // loop below moves anything. For position 1 the start stays at the bar's own left
            // offset.
            if (pos > 1 && pos - 1 <= static_cast<int64_t>(buttons.size())) start = placed(buttons[pos - 2]).right;
            // Buttons from nPos on shift right by one button width, plus the gap for a group: 28
            // or 36 pixels for a width of 28. The caller still has to add the new button at that
            // position.
            for (size_t i = pos > 0 ? static_cast<size_t>(pos - 1) : 0; i < buttons.size(); ++i)
                moveBy(buttons[i], 0, l.btnWidth + (group ? kGroupGap : 0));
        }
    }
    if (group) {
        setGroups(s, groups(s) + 1);
        start += kGroupGap;
    }
    if (l.thick) start += 2;
    return num(start);
}

// BtnAdjust(): every button to its place for the bar's mode.
Value mBtnAdjust(Frame& f) {
    const Value& s = f.self();
    const BarLayout l = layoutOf(s);
    int g = 0, p = 0;
    // x and y are running offsets without group gaps, which are added from g at each button. So a
    // gap moves its own button and all later ones.
    int x = l.thick ? 2 : -1, y = l.thick ? 2 : -1;
    int row = 0, column = 0;
    for (const Value& b : buttonsOf(s)) {
        // Counted before the placement, so the gap lies ahead of the button that starts the group.
        if (startsGroup(b)) ++g;
        int top = 0, left = 0;
        if (l.mode == kBarFloat) {
            top = row;
            left = column;
            // Two columns: the row moves down only after the right-hand button, and column 0
            // stands for the left one. With flat 28 by 28 buttons the first three go to (0, 0),
            // (0, 28) and (29, 0) as top and left; a pop-up on the first puts the second at 41.
            if (column) row += l.thick ? l.btnHeight - 5 : l.btnHeight + 1;
            column = column ? 0 : l.btnWidth - (l.thick ? 2 : 0) + (hasPopup(b) ? kPopupWidth : 0);
        } else if (l.vertical()) {
            top = y + kGroupGap * g + 8;
            left = (l.thick ? 3 : 0) - 1;
            y += l.thick ? l.btnHeight - 3 : l.btnHeight + 1;
        } else {
            top = (l.thick ? 4 : 0) - 1;
            // Flat buttons of width 28 start at -1 + 9 = 8, then 36, or 44 when the second starts
            // a group. In the 3D look the first is at 2 + 9 = 11, as GetBtnLeft answers for an
            // empty bar.
            left = x + kGroupGap * g + (l.look2007 ? 1 : 9) + kPopupWidth * p;
            x += l.btnWidth;
            // Counted after the placement, since the pop-up part widens this button to the right
            // and shifts only those after it.
            if (hasPopup(b)) ++p;
        }
        kMove(b, {num(top), num(left)});
        kRefresh(b);
    }
    return Value();
}

// AddGroup(nPos) and DelGroup(nPos): the buttons from nPos on make an 8-pixel gap, or close
// it, when button nPos does not start a group yet, or does (floating bars: nothing).
Value markGroup(Frame& f, bool start) {
    const Value& s = f.self();
    const BarLayout l = layoutOf(s);
    std::vector<Value> buttons = buttonsOf(s);
    const int64_t pos = f.arg(1).asInt64();
    // A button already in the wanted state is left alone, so a repeated call neither moves the
    // buttons twice nor miscounts the groups.
    if (l.mode == kBarFloat || pos < 1 || pos > static_cast<int64_t>(buttons.size()) || startsGroup(buttons[pos - 1]) == start)
        return Value();
    const int gap = start ? kGroupGap : -kGroupGap;
    for (size_t i = static_cast<size_t>(pos - 1); i < buttons.size(); ++i)
        moveBy(buttons[i], l.vertical() ? gap : 0, l.vertical() ? 0 : gap);
    setData(buttons[pos - 1], BtnBmpData::lGroup, flag(start));
    setGroups(s, std::max<int64_t>(0, groups(s) + (start ? 1 : -1)));
    return Value();
}
Value mAddGroup(Frame& f) { return markGroup(f, true); }
Value mDelGroup(Frame& f) { return markGroup(f, false); }

// Del(nPos): the button leaves the bar (its window stays); the button that takes its place
// inherits its group mark, else the group goes.
Value mDel(Frame& f) {
    const Value& s = f.self();
    auto& v = controls(s)->items;
    const int64_t pos = f.arg(1).asInt64();
    if (pos < 1 || pos > static_cast<int64_t>(v.size())) return Value();
    // Held in a value of its own, because the group mark is still needed after the erase.
    Value removed = v[static_cast<size_t>(pos - 1)];
    v.erase(v.begin() + (pos - 1));
    if (startsGroup(removed)) {
        // After the erase this index is the button that followed. If it takes over the mark,
        // nGroups stays as it is; if it already started a group, or there is none, two gaps become
        // one or the last goes, and the count drops.
        if (pos <= static_cast<int64_t>(v.size()) && !startsGroup(v[static_cast<size_t>(pos - 1)]))
            setData(v[static_cast<size_t>(pos - 1)], BtnBmpData::lGroup, flag(true));
        else
            setGroups(s, std::max<int64_t>(0, groups(s) - 1));
    }
    kBtnAdjust(s);
    return kRefresh(s);
}

// Adjust(): the bar fitted to its side, leaving room for a message bar.
Value mAdjust(Frame& f) {
    const Value& s = f.self();
    const int mode = layoutOf(s).mode;
    // A floating bar is not fitted to any side of the parent.
    if (mode == kBarFloat) return Value();
    Value msgBar = getData(getData(s, WindowData::oWnd), WindowData::oMsgBar);
    const int room = msgBar.isObject() ? static_cast<int>(sel::nHeight(msgBar).asInt64()) : 0;
    adjustBar(windowOf(s), mode == kBarNone ? kBarTop : mode, room);
    // Comes after the move, so that the stored coordinates can follow the window.
    sel::CoorsUpdate(s);
    return Value();
}

}  // namespace tbar_local
}  // namespace

// A snapshot of the bar's data: a method that changes nMode afterwards must call it again to see
// the new mode. The "2007" look overrides l3D, so thick and look2007 are never both true.
BarLayout layoutOf(const Value& bar) {
    BarLayout l;
    l.mode = static_cast<int>(getData(bar, BarData::nMode).asInt64());
    l.look2007 = getData(bar, BarData::l2007).asLogical();
    l.thick = getData(bar, BarData::l3D).asLogical() && !l.look2007;
    l.btnWidth = static_cast<int>(getData(bar, BarData::nBtnWidth).asInt64());
    l.btnHeight = static_cast<int>(getData(bar, BarData::nBtnHeight).asInt64());
    return l;
}

// A copy of the list, empty when the slot holds no array. Adding to it or erasing from it leaves
// the bar unchanged; controls() is for that.
std::vector<Value> buttonsOf(const Value& bar) {
    const rt::ArrayData* a = getData(bar, WindowData::aControls).arr();
    return a ? a->items : std::vector<Value>();
}

bool hasPopup(const Value& button) { return !getData(button, WindowData::oPopup).isNil(); }

bool startsGroup(const Value& button) {
    // The class is checked first because lGroup belongs to TBtnBmp's data; another kind of control
    // in the bar never starts a group.
    return rt::isKindOf(button, "TBTNBMP") && getData(button, BtnBmpData::lGroup).asLogical();
}

void registerTBar() {
    using namespace tbar_local;
    rt::ClassBuilder b("TBar", {"TControl"});
    b.dataList<BarData>();
    b.classData("lRegistered", "Logical");
    b.method("New", mNew).method("NewAt", mNewAt).method("Add", mAdd).method("GetBtnTop", mGetBtnTop);
    b.method("GetBtnLeft", mGetBtnLeft).method("BtnAdjust", mBtnAdjust).method("AddGroup", mAddGroup);
    b.method("DelGroup", mDelGroup).method("Del", mDel).method("Adjust", mAdjust);
    // The four names share one method: the side comes from nMode, not from the name called.
    for (const char* side : {"AdjTop", "AdjBottom", "AdjLeft", "AdjRight"}) b.method(side, mAdjust);
    addBarDockMethods(b);
    addBarPaintMethods(b);
    addBarSaveMethods(b);
    b.build();
}

rt::Value tbar::make(NewArgs newArgs) { return newObjectOf("TBar", newArgs); }

}  // namespace win
