// TBtnBmp's focus and keys: the focus mark comes and goes with the focus (the painting draws
// it), arrows move the focus to the neighbouring control, a button losing the focus lets go
// of the mouse and goes up; the ellipse outlines of round buttons; a text-colour block kept
// through the control's colour setting.
#include <windows.h>

#include <cmath>

#include "source/base/prelude.h"
#include "source/controls/tbtnbmp.h"
#include "source/controls/tbtnbmpdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace tbtnbmp_focus_local {

Value mGotFocus(Frame& f) {
    Value result = sel::GotFocus.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
    repaintButton(f.self());
    return result;
}

// LostFocus: the capture goes, a flat button's border with it, and a pressed button (not a
// toggled one) is drawn up.
Value mLostFocus(Frame& f) {
    const Value& s = f.self();
    HWND h = windowOf(s);
    if (h && GetCapture() == h) ReleaseCapture();
    if (flatButton(s)) showFlatBorder(s, false);
    setData(s, BtnBmpData::lPressed, getData(s, BtnBmpData::lBtnDown).asLogical() ? flag(true) : flag(false));
    repaintButton(s);
    return sel::LostFocus.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

// KeyDown(nKey, nFlags): up or left to the previous control, down or right to the next.
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    Value parent = getData(s, WindowData::oWnd);
    switch (f.arg(1).asInt64()) {
        case VK_UP:
        case VK_LEFT:
            if (parent.isObject()) sel::GoPrevCtrl(parent, {handleValue(windowOf(s))});
            return num(0);
        case VK_DOWN:
        case VK_RIGHT:
            if (parent.isObject()) sel::GoNextCtrl(parent, {handleValue(windowOf(s))});
            return num(0);
        default: return sel::KeyDown.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    }
}

// DrawEllipse(hDC, nRGB, nInset): the client ellipse inset by nInset, outlined in a one-pixel pen.
Value mDrawEllipse(Frame& f) {
    RECT c{};
    GetClientRect(windowOf(f.self()), &c);
    HDC dc = toHandle<HDC>(f.arg(1));
    const int inset = static_cast<int>(f.arg(3).asInt64());
    gdi::Pen pen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(f.arg(2).asInt64())));
    gdi::Selection usePen(dc, pen), noFill(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, c.left + inset, c.top + inset, c.right - inset, c.bottom - inset);
    return Value();
}

// DrawFocusEllipse(hDC): dots inset by 10, as many as 1.83 times the mean half-diagonal.
Value mDrawFocusEllipse(Frame& f) {
    RECT c{};
    HWND h = windowOf(f.self());
    GetClientRect(h, &c);
    const double halfW = c.right / 2.0, halfH = c.bottom / 2.0;
    const auto points = static_cast<int64_t>(1.83 * std::sqrt((halfW * halfW + halfH * halfH) / 2));
    drawFocusEllipse(h, toHandle<HDC>(f.arg(1)), 10, static_cast<int>(points));
    return Value();
}

// SetColor(nClrText, nClrPane): a text colour given as a block stays a block.
Value mSetColor(Frame& f) {
    const Value& s = f.self();
    Value textColour = getData(s, WindowData::nClrText);
    Value result = sel::SetColor.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    if (textColour.deref().isBlock() && !f.arg(1).deref().isBlock()) setData(s, WindowData::nClrText, textColour);
    return result;
}

}  // namespace tbtnbmp_focus_local
}  // namespace

void addBtnBmpFocusMethods(rt::ClassBuilder& b) {
    using namespace tbtnbmp_focus_local;
    b.method("GotFocus", mGotFocus).method("LostFocus", mLostFocus).method("KeyDown", mKeyDown);
    b.method("DrawEllipse", mDrawEllipse).method("DrawFocusEllipse", mDrawFocusEllipse).method("SetColor", mSetColor);
}

}  // namespace win
