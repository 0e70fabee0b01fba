// A plain window's focus cycle and its tool tips.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "runtime/runtime.h"
#include "source/classes/objdata.h"
#include "source/classes/winstate.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"

namespace {

using rt::Value;
using namespace guitest;

Value num(int64_t n) { return Value::integer(n); }
Value text(const char* s) { return Value::string(s); }

Value newWindow(const char* title) {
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
    Value w = newWindow("Foco");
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
    Value w = newWindow("Sin parada");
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
    Value w = newWindow("Con ayuda");
    win::setData(w, "cToolTip", Value::array({text("Text"), text("Title"), num(0), num(255)}));
    ShowWindow(win::windowOf(w), SW_SHOW);
    UpdateWindow(win::windowOf(w));
    rt::send(w, "CheckToolTip");
    HWND tip = win::windowOf(win::winState().toolTipHolder);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(classOf(tip), std::wstring(TOOLTIPS_CLASSW));
    wchar_t title[64] = {};
    TTGETTITLE get{sizeof get, 0, 64, title};
    SendMessageW(tip, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(&get));
    EXPECT_EQ(std::wstring(title), L"Title");
    EXPECT_EQ(get.uTitleBitmap, 1u);   // no icon given: the information icon
    EXPECT_EQ(SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0), 255);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
    // Shown, the tip is red where no text is drawn.
    SendMessageW(tip, TTM_POPUP, 0, 0);
    GuiScript script;
    RECT r{};
    script.waitUntil([&] { return IsWindowVisible(tip) != 0; }).then([&] {
        RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GetWindowRect(tip, &r);
        saveScreenshot(tip, "tooltip_title.bmp");
    });
    script.run([&] {
        MSG m;
        ULONGLONG until = GetTickCount64() + 3000;
        while (script.stepsDone() < 2 && GetTickCount64() < until)
            if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            else Sleep(10);
    });
    EXPECT_EQ(screenPixel(r.right - 3, r.bottom - 3), RGB(255, 0, 0));
    // Another window without a tip takes the mouse: the tip goes.
    Value other = newWindow("Sin ayuda");
    rt::send(other, "CheckToolTip");
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_TRUE(win::winState().toolTipHolder.isNil());
    DestroyWindow(win::windowOf(other));
    DestroyWindow(win::windowOf(w));
}

}  // namespace
