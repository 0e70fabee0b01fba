// A plain window's focus cycle and its tool tips.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"

namespace windowfocus_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;

Value newFocusWindow(const char* title) {
    return rt::send(rt::runtime().call("TWINDOW"), "New", {num(1), num(1), num(14), num(50), text(title)});
}

Value addEdit(const Value& w, int id, int top) {
    Value c = newTestControl();
    win::setData(c, "oWnd", w);
    win::setData(c, "nTop", num(top));
    win::setData(c, "nLeft", num(10));
    win::setData(c, "nBottom", num(top + 22));
    win::setData(c, "nRight", num(150));
    win::setData(c, "nId", num(id));
    win::setData(c, "nStyle", num(WS_VISIBLE | WS_TABSTOP | WS_BORDER));
    rt::send(c, "Create", {text("EDIT")});
    rt::send(w, "AddControl", {c});
    return c;
}

void setShift(bool down) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST(WindowFocus, TabAndShiftTabWrapAroundThreeTabStops) {
    Value w = newFocusWindow("Foco");
    HWND e1 = win::windowOf(addEdit(w, 101, 10)), e2 = win::windowOf(addEdit(w, 102, 40)),
         e3 = win::windowOf(addEdit(w, 103, 70));
    std::vector<HWND> seen;
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(win::windowOf(w)) != 0; })
        .then([&] {
            SetFocus(e3);
            postKey(e3, VK_TAB, L'\t');
        })
        .waitUntil([&] { return GetFocus() == e1; })
        .then([&] { postKey(e1, VK_TAB, L'\t'); })
        .waitUntil([&] { return GetFocus() == e2; })
        .then([&] {
            SetFocus(e1);
            setShift(true);
            postKey(e1, VK_TAB, L'\t');
        })
        .waitUntil([&] { return GetFocus() == e3; })
        .then([&] {
            setShift(false);
            seen.push_back(GetFocus());
            rt::send(w, "End");
        });
    script.run([&] { rt::send(w, "Activate"); });
    setShift(false);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(seen, std::vector<HWND>{e3});
}

TEST(WindowFocus, ANeighbourThatIsNoTabStopKeepsTheFocus) {
    Value w = newFocusWindow("Sin parada");
    HWND e1 = win::windowOf(addEdit(w, 101, 10)), e2 = win::windowOf(addEdit(w, 102, 40));
    SetWindowLongPtrW(e2, GWL_STYLE, GetWindowLongPtrW(e2, GWL_STYLE) & ~WS_TABSTOP);
    ShowWindow(win::windowOf(w), SW_SHOW);
    SetFocus(e1);
    rt::send(w, "GoNextCtrl", {win::handleValue(e1)});
    EXPECT_EQ(GetFocus(), e1);
    rt::send(w, "GoPrevCtrl", {win::handleValue(e2)});   // before the second, the first: a tab stop
    EXPECT_EQ(GetFocus(), e1);
    DestroyWindow(win::windowOf(w));
}

COLORREF screenPixel(int x, int y) {
    win::gdi::WindowContext screen(nullptr);
    return GetPixel(screen, x, y);
}


TEST(WindowToolTip, AnArrayTipShowsItsTitleOnItsBackground) {
    Value w = newFocusWindow("Con ayuda");
    win::setData(w, "cToolTip", Value::array({text("Text"), text("Title"), num(0), num(255)}));
    HWND h = win::windowOf(w), tip = nullptr;
    std::wstring cls;
    int colours = 0;
    LRESULT background = 0, width = 0;
    RECT r{};
    COLORREF corner = 0;
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(h) != 0; })
        .waitUntil([&] {
            hoverMiddle(h);   // the window's MouseMove makes the tip
            tip = win::windowOf(win::coreState().toolTipHolder);
            return tip != nullptr;
        })
        .then([&] {
            // Shown at once at the window's centre (the pointer's own delay is the system's).
            static wchar_t tipText[80];
            TTTOOLINFOW ti{};
            ti.cbSize = sizeof ti;
            ti.lpszText = tipText;
            SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti));
            ti.uFlags |= TTF_TRACK | TTF_ABSOLUTE;
            SendMessageW(tip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti));
            POINT at{40, 40};
            ClientToScreen(h, &at);
            SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
            SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
        })
        .waitUntil([&] { return IsWindowVisible(tip) != 0; })
        .then([&] {
            cls = classOf(tip);
            background = SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0);
            width = SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0);
            RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        })
        // Sampled until the display shows the redraw.
        .waitUntil([&] {
            GetWindowRect(tip, &r);
            corner = screenPixel(r.right - 4, r.bottom - 4);
            colours = saveShown(tip, "tooltip_title.bmp");
            return corner == RGB(255, 0, 0) && colours >= 3;
        })
        .then([&] { rt::send(w, "End"); });
    script.run([&] { rt::send(w, "Activate"); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(cls, std::wstring(TOOLTIPS_CLASSW));
    EXPECT_GE(colours, 3);   // red, the title and text, the frame
    EXPECT_EQ(background, 255);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(corner, RGB(255, 0, 0));   // red where no text is drawn
    EXPECT_FALSE(IsWindow(tip));          // the window went, and its tip with it
}

TEST(WindowToolTip, AnotherWindowWithoutATipEndsTheTipShown) {
    Value w = newFocusWindow("Con ayuda"), other = newFocusWindow("Sin ayuda");
    win::setData(w, "cToolTip", text("Ayuda"));
    rt::send(w, "CheckToolTip");
    HWND tip = win::windowOf(win::coreState().toolTipHolder);
    ASSERT_NE(tip, nullptr);
    rt::send(w, "CheckToolTip");   // the same window again: the same tip
    EXPECT_EQ(win::windowOf(win::coreState().toolTipHolder), tip);
    rt::send(other, "CheckToolTip");
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_TRUE(win::coreState().toolTipHolder.isNil());
    DestroyWindow(win::windowOf(other));
    DestroyWindow(win::windowOf(w));
}

}  // namespace windowfocus_test
