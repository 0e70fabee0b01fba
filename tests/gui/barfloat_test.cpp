// The floating tool window of both tool bars (TBar, TSBar) as a library object: Float makes a
// TWindow in our window table (found by its handle, its buttons its children, its style, owner,
// colours, place and size, its system menu a TMenu of the sides, enabled while free and again
// on opening); the system menu opened from the keyboard, the right-click menu and closing the
// window dock the bar back and end that object; ending a floating bar ends its tool window.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/basestate.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/picturetests.h"

namespace barfloat_test {

using rt::Value;
using namespace ownerdrawn;

constexpr int64_t kTop = 1, kLeft = 2, kRight = 3, kBottom = 4, kFloating = 5;

Value flagged(bool b) { return Value::logical(b); }

// TBar:New(oWnd, nBtnWidth, nBtnHeight, l3D, cMode); TBtnBmp:NewBar with a message.
Value newTBar(const Value& parent, const char* mode) {
    return rt::send(call("TBAR"), "New", {parent, num(28), num(28), flagged(false), text(mode)});
}
void addTBarButton(const Value& bar) {
    std::vector<Value> args(25);
    args[4] = text("Botón");
    args[7] = bar;
    rt::send(call("TBTNBMP"), "NewBar", std::span<const Value>(args));
}

// TSBar:New(oWnd, nBtnWidth, nBtnHeight, l3D, cMode, ...); TSButton:NewBar with a message.
Value newTSBar(const Value& parent, const char* mode) {
    std::vector<Value> args(12);
    args[0] = parent;
    args[1] = num(44);
    args[2] = num(40);
    args[3] = flagged(true);
    args[4] = text(mode);
    return rt::send(call("TSBAR"), "New", std::span<const Value>(args));
}
void addTSBarButton(const Value& bar) {
    std::vector<Value> args(25);
    args[0] = bar;
    args[8] = text("Botón");
    rt::send(call("TSBUTTON"), "NewBar", std::span<const Value>(args));
}

struct BarKind {
    const char* name;
    std::function<Value(const Value&, const char*)> newBar;
    std::function<void(const Value&)> addButton;
    int width, rowStep;                 // the tool window of three buttons: width, row distance
    std::vector<std::string> sysMenu;   // the system menu's entries ("" a separator)
    int downsToBottom;                  // key downs to "&Bottom" on the right-click menu
};

const std::vector<BarKind>& barKinds() {
    static const std::vector<BarKind> kinds = {
        {"TBar", newTBar, addTBarButton, 2 * 28 + 2, 28 + 1, {"", "&Top", "&Bottom", "&Left", "&Right"}, 4},
        {"TSBar", newTSBar, addTSBarButton, 2 * 44 - 2, 40 - 5, {"&Top", "&Bottom", "&Left", "&Right"}, 2},
    };
    return kinds;
}

std::vector<Value> buttonsOf(const Value& bar) { return win::getData(bar, "aControls").arr()->items; }

size_t liveWindows() {
    size_t n = 0;
    for (const Value& v : win::baseState().windows) n += v.isObject() ? 1 : 0;
    return n;
}

// A shown window with a top bar of three buttons.
struct Floating {
    Value parent, bar;
    HWND hBar = nullptr;
    explicit Floating(const BarKind& kind) {
        parent = picturetest::newShownWindow("Barra flotante");
        bar = kind.newBar(parent, "TOP");
        for (int i = 0; i < 3; ++i) kind.addButton(bar);
        hBar = win::windowOf(bar);
    }
    // Floats the bar; answers its tool window object, found by the handle as a script would.
    Value floatIt() const {
        rt::send(bar, "Float");
        return call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uintptr_t>(GetParent(win::windowOf(buttonsOf(bar)[0]))))});
    }
};

Value sysMenuItem(const Value& tool, const std::string& prompt) {
    for (const Value& item : win::getData(win::getData(tool, "oSysMenu"), "aItems").arr()->items)
        if (win::getData(item, "cPrompt").isString() && win::getData(item, "cPrompt").str() == prompt) return item;
    return Value();
}

UINT sysMenuState(const Value& tool, const std::string& prompt) {
    HMENU menu = GetSystemMenu(win::windowOf(tool), FALSE);
    return GetMenuState(menu, static_cast<UINT>(win::getData(sysMenuItem(tool, prompt), "nId").asInt64()), MF_BYCOMMAND);
}

// Docked back: the side's slot names the bar, the buttons are its children again, the tool
// window object and window are gone and our window table holds what it held before Float.
void expectDockedBack(const Floating& f, const Value& tool, HWND hTool, int64_t side, size_t windowsBefore) {
    static const char* const kSlots[] = {"oTop", "oLeft", "oRight", "oBottom"};
    EXPECT_EQ(win::getData(f.bar, "nMode").asInt64(), side);
    EXPECT_TRUE(win::getData(f.parent, kSlots[side - 1]).identical(f.bar));
    EXPECT_TRUE(IsWindowVisible(f.hBar));
    for (const Value& b : buttonsOf(f.bar)) EXPECT_EQ(GetParent(win::windowOf(b)), f.hBar);
    EXPECT_FALSE(IsWindow(hTool));
    EXPECT_EQ(win::getData(tool, "hWnd").asInt64(), 0);
    EXPECT_TRUE(call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uintptr_t>(hTool))}).isNil());
    EXPECT_EQ(liveWindows(), windowsBefore);
}

// Opens a menu of the floating bar (`open`), makes a choice in it once it shows (`choose`, given
// the menu), waits until the bar is docked at `side`, then runs `docked` and ends the parent.
void dockThroughMenu(const Floating& f, const std::function<void()>& open, const std::function<void(HWND)>& choose,
                     int64_t side, const std::function<void()>& docked) {
    guitest::GuiScript script;
    script.then(open)
        .waitUntil([] { return guitest::findWindow(L"#32768") != nullptr; })
        .then([&] { choose(guitest::findWindow(L"#32768")); })
        .waitUntil([&] { return win::getData(f.bar, "nMode").asInt64() == side; })
        .then([&] {
            docked();
            DestroyWindow(win::windowOf(f.parent));
        });
    script.run([&] { rt::send(f.parent, "Activate"); });
    EXPECT_FALSE(script.timedOut());
}

TEST(BarFloat, FloatMakesAToolWindowObjectOfTheLibrary) {
    for (const BarKind& kind : barKinds()) {
        SCOPED_TRACE(kind.name);
        Floating f(kind);
        const size_t before = liveWindows();
        POINT at{30, 30};
        ClientToScreen(f.hBar, &at);
        Value tool = f.floatIt();
        ASSERT_TRUE(tool.isObject());
        HWND hTool = win::windowOf(tool);
        EXPECT_EQ(rt::className(tool), "TWINDOW");
        EXPECT_TRUE(IsWindow(hTool));
        EXPECT_EQ(liveWindows(), before + 1);
        for (const Value& b : buttonsOf(f.bar)) EXPECT_EQ(GetParent(win::windowOf(b)), hTool);
        EXPECT_EQ(win::getData(f.bar, "nMode").asInt64(), kFloating);
        EXPECT_TRUE(win::getData(f.parent, "oTop").isNil());
        EXPECT_TRUE(win::getData(f.parent, "oBar").isNil());
        EXPECT_FALSE(IsWindowVisible(f.hBar));
        EXPECT_TRUE(IsWindowVisible(hTool));
        EXPECT_EQ(GetFocus(), hTool);
        // A pop-up with caption and system menu, no border, no minimise or maximise box, a
        // tool window owned by the bar's window.
        const LONG_PTR style = GetWindowLongPtrW(hTool, GWL_STYLE);
        EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
        EXPECT_EQ(style & (WS_CHILD | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
        EXPECT_TRUE(GetWindowLongPtrW(hTool, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        EXPECT_EQ(GetWindow(hTool, GW_OWNER), win::windowOf(f.parent));
        EXPECT_EQ(win::getData(tool, "cCaption").str(), "");
        EXPECT_EQ(win::getData(tool, "nClrText").asInt64(), 0);
        EXPECT_EQ(win::getData(tool, "nClrPane").asInt64(), static_cast<int64_t>(GetSysColor(COLOR_BTNFACE)));
        EXPECT_TRUE(win::getData(tool, "bRClicked").deref().isBlock());
        // At the bar's client point (30, 30), two columns of buttons under the caption.
        RECT r{};
        GetWindowRect(hTool, &r);
        EXPECT_EQ(r.left, at.x);
        EXPECT_EQ(r.top, at.y);
        EXPECT_EQ(r.right - r.left, kind.width);
        EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYCAPTION) + 1 + 2 * kind.rowStep + 10);
        // The system menu is the window's TMenu, the sides at its end.
        Value sys = win::getData(tool, "oSysMenu");
        ASSERT_TRUE(sys.isObject());
        EXPECT_EQ(rt::className(sys), "TMENU");
        EXPECT_EQ(win::getData(sys, "hMenu").asHandle(), reinterpret_cast<uintptr_t>(GetSystemMenu(hTool, FALSE)));
        std::vector<std::string> prompts;
        for (const Value& item : win::getData(sys, "aItems").arr()->items) {
            prompts.push_back(win::getData(item, "cPrompt").str());
            if (!prompts.back().empty()) {
                EXPECT_TRUE(win::getData(item, "lActive").asLogical()) << prompts.back();
            }
        }
        EXPECT_EQ(prompts, kind.sysMenu);
        DestroyWindow(win::windowOf(f.parent));
        EXPECT_FALSE(IsWindow(hTool));
    }
}

// Opened from the keyboard (Alt+Space), the system menu greys a side taken since the bar
// floated; its last entry, "&Right", docks the bar there.
TEST(BarFloat, TheSystemMenuDocksTheBarAndEndsTheToolWindow) {
    for (const BarKind& kind : barKinds()) {
        SCOPED_TRACE(kind.name);
        Floating f(kind);
        const size_t before = liveWindows();
        Value tool = f.floatIt();
        HWND hTool = win::windowOf(tool);
        ASSERT_TRUE(hTool);
        Value other = kind.newBar(f.parent, "LEFT");
        const size_t withOther = before + 1;
        dockThroughMenu(
            f, [&] { PostMessageW(hTool, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE); },
            [&](HWND menu) {
                EXPECT_TRUE(sysMenuState(tool, "&Left") & MF_GRAYED);
                EXPECT_FALSE(sysMenuState(tool, "&Right") & MF_GRAYED);
                guitest::postKey(menu, VK_UP);   // from the first entry round to the last
                guitest::postKey(menu, VK_RETURN);
            },
            kRight,
            [&] {
                expectDockedBack(f, tool, hTool, kRight, withOther);
                EXPECT_TRUE(win::getData(f.parent, "oLeft").identical(other));
            });
    }
}

// A right click in the tool window runs the bar's FloatClick with the window object: its
// "&Bottom" docks the bar at the bottom.
TEST(BarFloat, TheRightClickMenuDocksTheBarAndEndsTheToolWindow) {
    for (const BarKind& kind : barKinds()) {
        SCOPED_TRACE(kind.name);
        Floating f(kind);
        const size_t before = liveWindows();
        Value tool = f.floatIt();
        HWND hTool = win::windowOf(tool);
        ASSERT_TRUE(hTool);
        dockThroughMenu(
            f, [&] { PostMessageW(hTool, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)); },
            [&](HWND menu) {
                for (int i = 0; i < kind.downsToBottom; ++i) guitest::postKey(menu, VK_DOWN);
                guitest::postKey(menu, VK_RETURN);
            },
            kBottom, [&] { expectDockedBack(f, tool, hTool, kBottom, before); });
    }
}

// The close box (through the library's End) and a bare close message dock the bar back at the
// side it left; a FloatClick naming a window that is not the bar's tool window does nothing.
TEST(BarFloat, ClosingTheToolWindowDocksTheBarBackAndEndsTheObject) {
    for (const BarKind& kind : barKinds()) {
        SCOPED_TRACE(kind.name);
        Floating f(kind);
        const size_t before = liveWindows();
        for (const UINT close : {static_cast<UINT>(WM_SYSCOMMAND), static_cast<UINT>(WM_CLOSE)}) {
            Value tool = f.floatIt();
            HWND hTool = win::windowOf(tool);
            ASSERT_TRUE(hTool);
            EXPECT_TRUE(rt::send(f.bar, "FloatClick", {num(5), num(5), f.parent}).isNil());
            EXPECT_TRUE(IsWindow(hTool));
            if (close == WM_CLOSE) PostMessageW(hTool, WM_CLOSE, 0, 0);
            else PostMessageW(hTool, WM_SYSCOMMAND, SC_CLOSE, 0);
            pump();
            expectDockedBack(f, tool, hTool, kTop, before);
            EXPECT_TRUE(win::getData(f.parent, "oBar").identical(f.bar));
        }
        DestroyWindow(win::windowOf(f.parent));
    }
}

// The tool window is two button columns wide, 14 pixels more for each pop-up button counted:
// TBar counts pair by pair while fewer than two were found, TSBar those among the first four.
TEST(BarFloat, TheToolWindowWidensForPopUpButtons) {
    struct Case {
        size_t kind;
        std::vector<size_t> popups;   // 1-based positions among five buttons
        int extra;
    };
    const std::vector<Case> cases = {
        {0, {}, 0},          {0, {5}, 14},        {0, {3, 5}, 28}, {0, {1, 2, 3}, 28}, {0, {1, 3, 5}, 28},
        {1, {}, 0},          {1, {5}, 0},         {1, {3, 5}, 14}, {1, {1, 2, 3}, 42}, {1, {1, 2, 3, 4}, 56},
    };
    for (const Case& c : cases) {
        const BarKind& kind = barKinds()[c.kind];
        SCOPED_TRACE(std::string(kind.name) + " with " + std::to_string(c.popups.size()) + " pop-ups");
        Floating f(kind);
        for (int i = 0; i < 2; ++i) kind.addButton(f.bar);
        for (size_t at : c.popups) {
            const Value b = buttonsOf(f.bar)[at - 1];
            if (c.kind == 0) win::setData(b, "oPopup", rt::send(call("TMENU"), "New", {flagged(true)}));
            else win::setData(b, "bMenu", rt::nativeBlock([](rt::Frame&) { return Value(); }));
        }
        Value tool = f.floatIt();
        RECT r{};
        GetWindowRect(win::windowOf(tool), &r);
        EXPECT_EQ(r.right - r.left, kind.width + c.extra);
        EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYCAPTION) + 1 + 3 * kind.rowStep + 10);
        DestroyWindow(win::windowOf(f.parent));
    }
}

// On an MDI frame the tool window is owned through the MDI client (by the frame); the client
// takes the bar's room while the bar floats and gives it back when it docks.
TEST(BarFloat, OnAnMdiFrameTheClientTakesTheBarsRoomWhileItFloats) {
    for (const BarKind& kind : barKinds()) {
        SCOPED_TRACE(kind.name);
        std::vector<Value> args(17);
        args[0] = num(20), args[1] = num(20), args[2] = num(499), args[3] = num(659);
        args[4] = text("Marco");
        args[16] = flagged(true);
        Value frame = rt::send(call("TMDIFRAME"), "New", std::span<const Value>(args));
        ShowWindow(win::windowOf(frame), SW_SHOW);
        Value bar = kind.newBar(frame, "TOP");
        for (int i = 0; i < 2; ++i) kind.addButton(bar);
        HWND client = win::windowOf(win::getData(frame, "oWndClient"));
        // A window's top and bottom edges in the frame's client area.
        auto edges = [&](HWND h) {
            RECT r{};
            GetWindowRect(h, &r);
            MapWindowPoints(nullptr, win::windowOf(frame), reinterpret_cast<POINT*>(&r), 2);
            return std::pair<LONG, LONG>{r.top, r.bottom};
        };
        auto clientTop = [&] { return edges(client).first; };
        auto underBar = [&] { return clientTop() - edges(win::windowOf(bar)).second; };   // the frame's rule
        rt::send(frame, "ReSize", {num(SIZE_RESTORED), num(0), num(0)});
        const LONG gap = underBar();
        EXPECT_GT(clientTop(), 0);
        const size_t before = liveWindows();
        rt::send(bar, "Float");
        HWND hTool = GetParent(win::windowOf(buttonsOf(bar)[0]));
        Value tool = call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uintptr_t>(hTool))});
        ASSERT_TRUE(tool.isObject());
        EXPECT_EQ(GetWindow(hTool, GW_OWNER), win::windowOf(frame));
        EXPECT_LE(clientTop(), 0);   // the frame's top edge (the client's border may lie above it)
        Value top = sysMenuItem(tool, "&Top");
        PostMessageW(hTool, WM_SYSCOMMAND, static_cast<WPARAM>(win::getData(top, "nId").asInt64()), 0);
        pump();
        EXPECT_FALSE(IsWindow(hTool));
        EXPECT_TRUE(win::getData(frame, "oTop").identical(bar));
        EXPECT_EQ(underBar(), gap);
        EXPECT_GT(clientTop(), 0);
        EXPECT_EQ(liveWindows(), before);
        DestroyWindow(win::windowOf(frame));
    }
}

// A floating bar ended with its window ends its tool window: no window and no object is left.
TEST(BarFloat, EndingAFloatingBarEndsItsToolWindow) {
    for (const BarKind& kind : barKinds()) {
        SCOPED_TRACE(kind.name);
        Floating f(kind);
        size_t barAndButtons = 0;
        for (const Value& v : win::baseState().windows)
            for (const Value& w : buttonsOf(f.bar)) barAndButtons += v.identical(w) ? 1 : 0;
        ++barAndButtons;
        const size_t before = liveWindows();
        Value tool = f.floatIt();
        HWND hTool = win::windowOf(tool);
        ASSERT_TRUE(hTool);
        DestroyWindow(f.hBar);
        EXPECT_FALSE(IsWindow(hTool));
        EXPECT_EQ(win::getData(tool, "hWnd").asInt64(), 0);
        EXPECT_EQ(liveWindows(), before - barAndButtons);
        DestroyWindow(win::windowOf(f.parent));
    }
}

}  // namespace barfloat_test
