// TBar's painting, double-buffered: the "2007" look's gradient bands, or the bar's brush with,
// in the 3D look, the frame and gripper (BARPAINT); an etched separator before every button
// that starts a group (the 97 look of the first button asks for them outside the "2007" look).
#include <windows.h>

#include "source/bars/tbar.h"
#include "source/bars/tbardata.h"
#include "source/base/prelude.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/gdifuncs.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace win {

namespace {
namespace tbar_paint_local {

const rt::Selector kDispBegin("DispBegin"), kDispEnd("DispEnd"), kRefresh("Refresh");

RECT placedIn(HWND child, HWND bar) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, bar, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A shadow line and, one pixel further, a highlight line.
void separator(HDC dc, bool vertical, int at, int from, int to) {
    gdi::Object<HPEN> shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    gdi::Object<HPEN> light(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
    for (int i = 0; i < 2; ++i) {
        gdi::Selection pen(dc, i ? light.get() : shadow.get());
        if (vertical) {
            MoveToEx(dc, at + i, from, nullptr);
            LineTo(dc, at + i, to);
        } else {
            MoveToEx(dc, from, at + i, nullptr);
            LineTo(dc, to, at + i);
        }
    }
}

void groupSeparators(const Value& s, HDC dc, const RECT& c, bool vertical) {
    HWND bar = windowOf(s);
    for (const Value& b : buttonsOf(s)) {
        if (!startsGroup(b)) continue;
        RECT r = placedIn(windowOf(b), bar);
        if (vertical) separator(dc, true, r.left - 5, 2, c.bottom - 2);
        else separator(dc, false, r.top - 5, 2, c.right - 2);
    }
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    const BarLayout l = layoutOf(s);
    Value disp = kDispBegin(s);
    Value dcValue = getData(s, WindowData::hDC);
    HDC dc = toHandle<HDC>(dcValue);
    RECT c{};
    GetClientRect(h, &c);
    Value result;
    if (l.look2007) {
        Value stops = evalIfBlock(s, WindowData::bClrGrad, {flag(false)});
        fillGradient(dc, RECT{0, 0, c.right, c.bottom}, stops);
        groupSeparators(s, dc, c, true);
        evalIfBlock(s, WindowData::bPainted, {dcValue});
        result = num(0);
    } else {
        HBRUSH brush = toHandle<HBRUSH>(sendIf(getData(s, WindowData::oBrush), sel::hBrush));
        FillRect(dc, &c, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        if (getData(s, BarData::l3D).asLogical()) {
            evalIfBlock(s, WindowData::bPainted, {s});
            paintBarFace(h, dc);
            std::vector<Value> buttons = buttonsOf(s);
            if (!buttons.empty() && getData(buttons.front(), ControlData::l97Look).asLogical())
                groupSeparators(s, dc, c, !l.vertical());
        }
        evalIfBlock(s, WindowData::bPainted, {dcValue});
    }
    kDispEnd(s, {disp});
    for (const Value& b : buttonsOf(s)) kRefresh(b);
    return result;
}

Value mDisplay(Frame& f) { return displayInBrackets(f.self()); }
Value mEraseBkGnd(Frame&) { return num(1); }

// MouseMove: the control's behaviour, then the bar's own message in the parent's message bar.
Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
    sendIf(getData(s, WindowData::oWnd), sel::SetMsg, {getData(s, WindowData::cMsg)});
    return num(0);
}

}  // namespace tbar_paint_local
}  // namespace

void addBarPaintMethods(rt::ClassBuilder& b) {
    using namespace tbar_paint_local;
    b.method("Paint", mPaint).method("Display", mDisplay).method("EraseBkGnd", mEraseBkGnd).method("MouseMove", mMouseMove);
}

}  // namespace win
