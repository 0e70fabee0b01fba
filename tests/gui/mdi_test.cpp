// The MDI frame, client and children: creation, the window list, the child's own menu, the
// keyboard, and closing the frame child by child.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/tmdiframe.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"

namespace mdi_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::call;

// TMdiFrame():New(...) in pixels with the given menu.
Value newFrame(const std::string& title, HMENU menu) {
    // Slots that are not assigned stay nil, so a frame built here without a menu reaches New with
    // nil in slot 6. Slot 16 is the flag that makes the four coordinates pixels.
    std::vector<Value> args(17);
    args[0] = num(20), args[1] = num(20), args[2] = num(499), args[3] = num(659);
    args[4] = Value::string(title);
    if (menu) args[6] = win::handleValue(menu);
    args[16] = Value::logical(true);
    return rt::send(call("TMDIFRAME"), "New", std::span<const Value>(args));
}

// TMdiChild():New(...) in pixels, in the frame, with its own menu when given.
Value newChild(const Value& frame, const std::string& title, int n, HMENU menu = nullptr) {
    // The coordinates go in as top, left, bottom, right. Each child starts 20 pixels further down
    // and right than the one before: n = 2 gives 40, 40 to 239, 339, which is 200 high and 300
    // wide with both corners counted.
    std::vector<Value> args(23);
    args[0] = num(n * 20), args[1] = num(n * 20), args[2] = num(n * 20 + 199), args[3] = num(n * 20 + 299);
    args[4] = Value::string(title);
    // Slot 22 is the place of the window submenu in the child's menu, counted from one: 2 is the
    // "&Window" entry that menuWithWindowList puts second. It goes in together with the menu
    // because it has no meaning without one.
    if (menu) args[6] = win::handleValue(menu), args[22] = num(2);
    args[7] = frame;
    args[14] = Value::logical(true);
    Value child = rt::send(call("TMDICHILD"), "New", std::span<const Value>(args));
    rt::send(child, "Activate");
    return child;
}

// Builds a bar of two pop-ups: the first holds command 105, the second is left empty for the MDI
// client to fill with the window list. Callers rely on that order: "&Window" is position 1 for
// GetSubMenu and number 2 for the classes under test.
HMENU menuWithWindowList(const wchar_t* first) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 105, L"&Salir");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), first);
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"&Window");
    return bar;
}

HWND hwnd(const Value& w) { return win::windowOf(w); }

// The MDI client, not the frame, knows which child is active, so the message goes to the window of
// oWndClient. The result is null when no child is active.
HWND activeChild(const Value& frame) {
    Value client = win::getData(frame, "oWndClient");
    return reinterpret_cast<HWND>(SendMessageW(hwnd(client), WM_MDIGETACTIVE, 0, 0));
}

// Counts the objects in the client's aWnd list rather than the windows on screen, so it shows
// whether a closed child has also left the list. A value that is no array counts as zero.
size_t childCount(const Value& frame) {
    const rt::ArrayData* a = win::getData(win::getData(frame, "oWndClient"), "aWnd").arr();
    return a ? a->size() : 0;
}

// Reads the title through the wide call so that accented letters can be compared directly. The
// buffer starts zeroed, which gives an empty text if the call fails, and a title past 127
// characters is cut.
std::wstring wideText(HWND h) {
    wchar_t buf[128] = {};
    GetWindowTextW(h, buf, 128);
    return buf;
}

// The texts of the window list: the items that the client appended to a window submenu.
std::vector<std::wstring> menuTexts(HMENU menu) {
    std::vector<std::wstring> texts;
    // GetMenuItemCount answers -1 for a handle that is no menu; the loop then does not run and the
    // list comes back empty.
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        wchar_t buf[128] = {};
        // Read by position because entries that open a submenu have no command id to look them up
        // by.
        GetMenuStringW(menu, static_cast<UINT>(i), buf, 128, MF_BYPOSITION);
        texts.push_back(buf);
    }
    return texts;
}

// Ctrl held for the thread while a posted key is handled.
void setControl(bool down) {
    // The key table belongs to the calling thread, so this must run on the thread that handles the
    // posted keys. The whole table is read first and written back with just the Ctrl entry
    // changed; 0x80 is the bit that means held down. The state stays until the next call, so
    // whoever sets it must clear it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Runs one frame through a whole session inside its own message loop. The script's steps act and
// copy what they see into locals, and the expectations come after the loop has ended, because by
// then the windows are closed and can no longer be asked.
TEST(Mdi, WindowListKeysChildMenuAndClosingTheFrameChildByChild) {
    // The accented letter makes the title pass through the conversion from the program's narrow
    // text to the wide text Windows shows; the window list and the child's title are both compared
    // with the wide form below.
    const std::string title = rt::uiText<u8"Liquidación">;
    HMENU frameMenu = menuWithWindowList(L"&Archivo");
    HMENU childMenu = menuWithWindowList(L"&Empleado");
    Value frame = newFrame(rt::uiText<u8"Nómina"> + std::string(" - ") + title, frameMenu);
    ASSERT_NE(hwnd(frame), nullptr);
    EXPECT_EQ(call("GETWNDFRAME").identical(frame), true);
    EXPECT_EQ(win::getData(frame, "nMenuInfo").asInt64(), 2);   // the "&Window" item

    // A bar: any child window of the frame, docked at its top.
    std::vector<Value> barArgs(21);
    // TWindow's New takes the corners first (27 is the bottom, 600 the right), the style in slot
    // 5, the parent in slot 9 and the pixel flag in slot 20.
    barArgs[0] = num(0), barArgs[1] = num(0), barArgs[2] = num(27), barArgs[3] = num(600);
    barArgs[9] = frame, barArgs[20] = Value::logical(true);
    barArgs[5] = num(WS_CHILD | WS_VISIBLE | WS_BORDER);
    Value bar = rt::send(call("TWINDOW"), "New", std::span<const Value>(barArgs));
    // The frame learns of the bar through oBar. This happens before the loop starts, so the
    // client's place can be checked against the bar's lower edge in the script.
    win::setData(frame, "oBar", bar);

    // The script's steps and the children's blocks hold references to these locals, so they have
    // to be declared before the script and outlive its run.
    std::vector<Value> children;
    std::vector<std::string> asked;
    // The bValid blocks read this flag at the moment they are asked. It starts as true, so a child
    // that is told to close too early stays open and the counts below would show it.
    bool refuse = true;
    HWND afterCommand = nullptr, afterNext = nullptr;
    HMENU shownWithOwnMenu = nullptr, shownAfterCommand = nullptr;
    std::vector<std::wstring> windowList;
    RECT clientRect{}, barRect{};
    Value firstEnd, secondEnd;
    size_t afterCtrlF4 = 0, afterRefusal = 0;
    std::string lastName;
    std::wstring shownTitle;
    std::vector<std::string> askedOnRefusal;
    HWND second = nullptr;
    int colours = 0;
    COLORREF workspace = 0;

    GuiScript script;
    // Each waitUntil holds back the next step until its condition is true, since activation,
    // painting and posted messages take effect at some later turn of the loop.
    script
        .then([&] {
            // The third child alone has its own menu. Being created and activated last, it should
            // end up active with that menu in the frame, which the next wait and step check.
            children.push_back(newChild(frame, "Empleados", 0));
            children.push_back(newChild(frame, title, 1));
            children.push_back(newChild(frame, "Conceptos", 2, childMenu));
            for (const Value& c : children) {
                std::string name = win::getData(c, "cCaption").str();
                // The name is captured by value because the loop variable is gone when the block
                // runs; asked and refuse are captured by reference so that later steps can change
                // or read them.
                win::setData(c, "bValid", rt::nativeBlock([&, name](rt::Frame&) {
                                 asked.push_back(name);
                                 return Value::logical(!refuse);
                             }));
            }
        })
        .waitUntil([&] { return activeChild(frame) == hwnd(children[2]); })
        .then([&] {
            shownWithOwnMenu = GetMenu(hwnd(frame));
            shownTitle = wideText(hwnd(children[1]));
            second = hwnd(children[1]);
            // The list is looked for in the second submenu of the child's menu, because that is
            // the menu the frame shows while the third child is active.
            windowList = menuTexts(GetSubMenu(childMenu, 1));
            GetWindowRect(hwnd(win::getData(frame, "oWndClient")), &clientRect);
            GetWindowRect(hwnd(bar), &barRect);
        })
        // The frame as the display shows it, sampled until it does.
        .waitUntil([&] {
            // The picture is taken again on each poll, so a frame that is only partly painted
            // merely delays the script. The value returned is compared as a count of colours.
            colours = saveShown(hwnd(frame), "mdi.bmp");
            win::gdi::WindowContext screen(nullptr);
            // GetWindowRect gave screen coordinates, which is what a screen context expects. The
            // point lies 8 pixels inside the client's lower right corner, clear of the children:
            // the furthest one ends at 239 down and 339 across in a frame 640 wide and 480 high.
            workspace = GetPixel(screen, clientRect.right - 8, clientRect.bottom - 8);
            return colours > 4 && workspace == GetSysColor(COLOR_APPWORKSPACE);
        })
        .then([&] { PostMessageW(hwnd(frame), WM_COMMAND, 2, 0); })   // the window list's second entry
        .waitUntil([&] { return activeChild(frame) == hwnd(children[1]); })
        .then([&] {
            afterCommand = activeChild(frame);
            // The second child has no menu of its own, so the frame's menu should be back as soon
            // as it is active.
            shownAfterCommand = GetMenu(hwnd(frame));
            // Ctrl has to be down before the key is handled, and it stays down over the next wait
            // because the F4 in the following step needs it too. Ctrl+F6 moves to another child
            // and Ctrl+F4 closes the active one.
            setControl(true);
            postKey(hwnd(children[1]), VK_F6);
        })
        .waitUntil([&] { return activeChild(frame) != hwnd(children[1]); })
        .then([&] {
            afterNext = activeChild(frame);
            // Permission is given before the key is posted; otherwise the child's bValid would
            // refuse and the wait for two children would time out.
            refuse = false;
            postKey(afterNext, VK_F4);
        })
        .waitUntil([&] { return childCount(frame) == 2; })
        .then([&] {
            // Ctrl is let go first, then refusal is switched on and the record emptied, so that
            // asked holds just the names that the frame's End brings in.
            setControl(false);
            afterCtrlF4 = childCount(frame);
            refuse = true;
            asked.clear();
            // End is expected to begin with the last child of the list. Its caption is read
            // beforehand so the one name recorded can be compared with it.
            const rt::ArrayData* a = win::getData(win::getData(frame, "oWndClient"), "aWnd").arr();
            lastName = win::getData(a->items.back(), "cCaption").str();
            firstEnd = rt::send(frame, "End");
            afterRefusal = childCount(frame);
            // A copy is kept because the second End goes on adding to the same record.
            askedOnRefusal = asked;
        })
        .then([&] {
            refuse = false;
            secondEnd = rt::send(frame, "End");   // the frame closes: the loop ends
        });
    // Activate runs the message loop and returns when the frame has closed, so the script's steps
    // are carried out inside this call.
    script.run([&] { rt::send(frame, "Activate"); });
    // Repeated here for a script that stopped between pressing and releasing Ctrl; the key would
    // otherwise stay down for the tests that follow on this thread.
    setControl(false);

    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(shownWithOwnMenu, childMenu);   // the active child's menu is in the frame
    // The client numbers its entries in order, so the second child appears with "&2" before its
    // title. The text is searched for rather than read at a fixed position.
    EXPECT_NE(std::find(windowList.begin(), windowList.end(), L"&2 Liquidaci\u00f3n"), windowList.end());
    EXPECT_EQ(afterCommand, second);
    EXPECT_EQ(shownAfterCommand, frameMenu);   // and out again when another child is active
    EXPECT_NE(afterNext, nullptr);
    EXPECT_NE(afterNext, second);
    EXPECT_EQ(afterCtrlF4, 2u);
    EXPECT_GE(clientRect.top, barRect.bottom - 2);   // the client starts below the bar
    EXPECT_EQ(shownTitle, L"Liquidaci\u00f3n");
    EXPECT_GT(colours, 4);
    EXPECT_EQ(workspace, GetSysColor(COLOR_APPWORKSPACE));   // the client's own background
    // A refusal of the last child keeps every child: only it was asked. Then all close.
    EXPECT_FALSE(firstEnd.asLogical());
    EXPECT_EQ(askedOnRefusal, std::vector<std::string>{lastName});
    EXPECT_EQ(afterRefusal, 2u);
    EXPECT_TRUE(secondEnd.asLogical());
    // One question from the refused End and two from the one that closed both remaining children
    // make three.
    EXPECT_EQ(asked.size(), 3u);
}

// The children are made with neither title nor parent, so both defaults show: the caption counts
// up to "MDI Child 3" and the parent is the frame created last.
TEST(Mdi, ChildCaptionCountsTheChildrenAndTheWindowListCommandIsNotTheMenus) {
    HMENU menu = menuWithWindowList(L"&Archivo");
    Value frame = newFrame("Marco", menu);
    std::vector<Value> args(23);
    args[14] = Value::logical(true);
    args[0] = num(0), args[1] = num(0), args[2] = num(99), args[3] = num(99);
    Value a = rt::send(call("TMDICHILD"), "New", std::span<const Value>(args));
    Value b = rt::send(call("TMDICHILD"), "New", std::span<const Value>(args));
    Value c = rt::send(call("TMDICHILD"), "New", std::span<const Value>(args));
    EXPECT_EQ(textOf(hwnd(c)), "MDI Child 3");
    EXPECT_EQ(win::getData(c, "oWnd").identical(frame), true);   // the last frame is the default parent
    // A window-list command answers nil: the frame procedure gets it.
    EXPECT_TRUE(rt::send(frame, "Command", {num(1), num(0)}).isNil());
    // Select counts children from one in order of creation, so 1 brings the first child forward
    // although the third was created last.
    rt::send(frame, "Select", {num(1)});
    EXPECT_EQ(activeChild(frame), hwnd(a));
    rt::send(b, "End");
    EXPECT_EQ(childCount(frame), 2u);
    // Either outcome is accepted: the window is destroyed, or it still exists but is hidden.
    EXPECT_FALSE(IsWindow(hwnd(b)) && IsWindowVisible(hwnd(b)));
    DestroyWindow(hwnd(frame));
}

// A child's placement is in text cells (rows of 16 pixels, columns of 8) unless lPixel says pixels;
// its window takes that rectangle in the client, both corners included.
TEST(Mdi, ChildTakesItsPlaceInTextCellsOrPixels) {
    // The members follow New's order of top, left, bottom, right, while the expected RECT runs
    // left, top, right, bottom.
    struct Case {
        int top, left, bottom, right;
        bool pixel;
        RECT expected;
    };
    // In the first case column 3 gives left 3 * 8 = 24 and row 2 gives top 2 * 16 = 32; right is
    // 40 * 8 + 1 = 321 and bottom 12 * 16 + 1 = 193. The added one is the far corner being part of
    // the window, as in the pixel case where 219 becomes 220.
    const Case cases[] = {
        {2, 3, 12, 40, false, {24, 32, 321, 193}},
        {0, 0, 10, 20, false, {0, 0, 161, 161}},
        {10, 20, 109, 219, true, {20, 10, 220, 110}},
    };
    Value frame = newFrame("Marco", menuWithWindowList(L"&Archivo"));
    for (const Case& c : cases) {
        std::vector<Value> args(23);
        args[0] = num(c.top), args[1] = num(c.left), args[2] = num(c.bottom), args[3] = num(c.right);
        args[7] = frame;
        args[14] = Value::logical(c.pixel);
        Value child = rt::send(call("TMDICHILD"), "New", std::span<const Value>(args));
        RECT r{};
        GetWindowRect(hwnd(child), &r);
        // Turns screen coordinates into the client's own; a count of 2 makes the call treat the
        // rectangle as its two corner points.
        MapWindowPoints(nullptr, hwnd(win::getData(frame, "oWndClient")), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.expected.left) << c.top << "," << c.left << " pixel " << c.pixel;
        EXPECT_EQ(r.top, c.expected.top) << c.top << "," << c.left << " pixel " << c.pixel;
        EXPECT_EQ(r.right, c.expected.right) << c.top << "," << c.left << " pixel " << c.pixel;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.top << "," << c.left << " pixel " << c.pixel;
        rt::send(child, "End");
    }
    DestroyWindow(hwnd(frame));
}

// Checks the order of two steps in closing a child: the frame must get its own menu back before
// the child's is destroyed, or the frame would be left holding a dead handle.
TEST(Mdi, ClosingTheActiveChildPutsTheFramesOwnMenuBackBeforeEndingItsMenu) {
    HMENU frameMenu = menuWithWindowList(L"&Archivo");
    HMENU childMenu = menuWithWindowList(L"&Empleado");
    Value frame = newFrame("Marco", frameMenu);
    std::vector<Value> args(23);
    args[14] = Value::logical(true);
    args[6] = win::handleValue(childMenu), args[22] = num(2);
    Value child = rt::send(call("TMDICHILD"), "New", std::span<const Value>(args));
    // New alone is enough to put the child's menu in the frame; no Activate is sent here.
    EXPECT_EQ(GetMenu(hwnd(frame)), childMenu);
    EXPECT_TRUE(rt::send(child, "End").asLogical());
    EXPECT_EQ(GetMenu(hwnd(frame)), frameMenu);
    EXPECT_FALSE(IsMenu(childMenu));
    EXPECT_TRUE(IsMenu(frameMenu));
    DestroyWindow(hwnd(frame));
}

// CMDISTRUCT packs a creation record into a string of bytes. The record holds pointers to its
// texts, so those texts have to live on after the call and must not be shared with the next
// record, which is why both are made before either is read.
TEST(Mdi, CreationRecordsKeepTheirOwnTexts) {
    Value first = call("CMDISTRUCT", {Value::string("TMDICHILD"), Value::string("Primero"), num(10), num(20), num(109), num(219),
                                      num(WS_VISIBLE), num(7)});
    Value second = call("CMDISTRUCT", {Value::string("OTRA"), Value::string("Segundo"), num(1), num(2), num(3), num(32768),
                                       num(0), num(0)});
    // The length has to match before the copy below, which reads that many bytes from the string.
    ASSERT_EQ(first.strLen(), sizeof(MDICREATESTRUCTW));
    MDICREATESTRUCTW a{}, b{};
    std::memcpy(&a, first.str().data(), sizeof a);
    std::memcpy(&b, second.str().data(), sizeof b);
    EXPECT_STREQ(a.szClass, L"TMDICHILD");   // the second call left the first record's texts alone
    EXPECT_STREQ(a.szTitle, L"Primero");
    EXPECT_STREQ(b.szTitle, L"Segundo");
    EXPECT_EQ(a.x, 20);
    EXPECT_EQ(a.y, 10);
    // The size comes from inclusive corners: 219 - 20 + 1 = 200 wide and 109 - 10 + 1 = 100 high.
    // In the second record 32768 on the right stands for the default width, while the height is
    // still worked out as 3 - 1 + 1 = 3.
    EXPECT_EQ(a.cx, 200);
    EXPECT_EQ(a.cy, 100);
    EXPECT_EQ(a.lParam, 7);
    EXPECT_EQ(b.cx, CW_USEDEFAULT);   // the default marker carries the system's default
    EXPECT_EQ(b.cy, 3);
    EXPECT_EQ(call("CMDISTRUCT", {Value::string(std::string(20, 'X')), Value::string("t")}).str(), "");
}

TEST(Mdi, AFrameWithoutMenuGetsItsOwnWithTheWindowList) {
    Value frame = newFrame("Marco", nullptr);
    HMENU menu = GetMenu(hwnd(frame));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTexts(menu), (std::vector<std::wstring>{L"&Childs", L"&Window", L"&Help"}));
    EXPECT_EQ(win::getData(frame, "nMenuInfo").asInt64(), 2);
    // "New..." makes a child, which the window list then names.
    SendMessageW(hwnd(frame), WM_COMMAND, GetMenuItemID(GetSubMenu(menu, 0), 0), 0);
    // The command was sent, not posted, so the child already exists here; the list entry below
    // joins its number with the default caption.
    ASSERT_EQ(childCount(frame), 1u);
    std::vector<std::wstring> list = menuTexts(GetSubMenu(menu, 1));
    EXPECT_NE(std::find(list.begin(), list.end(), L"&1 MDI Child 1"), list.end());
    DestroyWindow(hwnd(frame));
}

// A stand-in menu object: its handle, the commands it got, and its End.
rt::Value newTestMenu(HMENU h, std::vector<int64_t>& commands, int& ends) {
    // The methods are plain functions without captures, so they reach the caller's record through
    // these static pointers. Each call points them anew, and every menu made so far then reports
    // to the latest vector and counter, which must outlive the menus.
    static std::vector<int64_t>* seen = nullptr;
    static int* ended = nullptr;
    seen = &commands;
    ended = &ends;
    // The class is built on the first call and shared by later ones.
    static const rt::ClassDef* c = [] {
        rt::ClassBuilder b("TTestMdiMenu");
        b.data("hMenu").data("oWnd");
        b.method("Command", [](rt::Frame& f) {
            seen->push_back(f.arg(1).asInt64());
            return Value();
        });
        b.method("End", [](rt::Frame& f) {
            ++*ended;
            DestroyMenu(win::toHandle<HMENU>(rt::send(f.self(), "hMenu")));
            return Value();
        });
        return b.build();
    }();
    Value m = rt::newObject(c);
    rt::send(m, "_hMenu", {win::handleValue(h)});
    return m;
}

// Uses menu objects in place of bare handles, for the frame and for one child. Both report to the
// same commands and ends, so the expectations see anything that either of them receives.
TEST(Mdi, MenuObjectsGetTheirCommandsAndTheWindowListCommandsDoNot) {
    std::vector<int64_t> commands;
    int ends = 0;
    Value menu = newTestMenu(menuWithWindowList(L"&Archivo"), commands, ends);
    std::vector<Value> args(17);
    args[0] = num(0), args[1] = num(0), args[2] = num(299), args[3] = num(399);
    args[6] = menu, args[16] = Value::logical(true);
    Value frame = rt::send(call("TMDIFRAME"), "New", std::span<const Value>(args));
    // Being given to New makes the frame write itself into the menu's oWnd.
    EXPECT_TRUE(rt::send(menu, "oWnd").identical(frame));
    std::vector<Value> childArgs(23);
    childArgs[14] = Value::logical(true);
    Value a = rt::send(call("TMDICHILD"), "New", std::span<const Value>(childArgs));
    Value childMenu = newTestMenu(menuWithWindowList(L"&Empleado"), commands, ends);
    // The same argument list is used again with the menu filled in, so the first child has none
    // and the second has its own.
    childArgs[6] = childMenu;
    Value b = rt::send(call("TMDICHILD"), "New", std::span<const Value>(childArgs));
    // This takes the frame from the second child, with its menu, to the first, without one.
    // Command 105 is then sent with the frame's own menu showing, and 1 must not appear among the
    // recorded commands.
    SendMessageW(hwnd(frame), WM_COMMAND, 1, 0);   // the window list: the first child, no menu command
    EXPECT_EQ(activeChild(frame), hwnd(a));
    SendMessageW(hwnd(frame), WM_COMMAND, 105, 0);
    EXPECT_EQ(commands, std::vector<int64_t>{105});
    EXPECT_EQ(GetMenu(hwnd(frame)), win::toHandle<HMENU>(rt::send(menu, "hMenu")));
    EXPECT_TRUE(rt::send(b, "End").asLogical());
    EXPECT_EQ(ends, 1);   // the closed child's menu, not the frame's
    DestroyWindow(hwnd(frame));
}

// A frame made maximised and activated maximised is laid out once, at the size it shows at,
// before its init block: every layout it gets is one for a size (none after the init block
// again at the same size).
TEST(Mdi, AFrameMadeMaximisedIsLaidOutOnceBeforeItsInitBlock) {
    // The window exists before the blocks are attached, so only layouts from here on are recorded.
    Value frame = win::makeMdiFrame({.title = "Marco", .maximized = true});
    ASSERT_NE(hwnd(frame), nullptr);
    std::vector<Value> sizeTypes;   // the size type of each layout (nil: one for no new size)
    size_t layoutsAtInit = 0;
    win::setData(frame, "bResized", rt::nativeBlock([&](rt::Frame& f) {
        sizeTypes.push_back(f.arg(1));
        return Value();
    }));
    win::setData(frame, "bInit", rt::nativeBlock([&](rt::Frame&) {
        // Remembers how many layouts had come before the init block ran; zero would mean that the
        // block saw a frame not yet laid out.
        layoutsAtInit = sizeTypes.size();
        return Value();
    }));
    GuiScript script;
    script.waitUntil([&] { return IsWindowVisible(hwnd(frame)) != FALSE; }).then([&] { rt::send(frame, "End"); });
    script.run([&] { rt::send(frame, "Activate", {Value::string("MAXIMIZED")}); });
    EXPECT_FALSE(script.timedOut());
    // This also guards the reading of the first element below, since at least one layout must have
    // been recorded.
    ASSERT_GE(layoutsAtInit, 1u) << "laid out before its init block";
    ASSERT_TRUE(sizeTypes.front().isNumber());
    EXPECT_EQ(sizeTypes.front().asInt64(), SIZE_MAXIMIZED);
    for (size_t i = 0; i < sizeTypes.size(); ++i) EXPECT_TRUE(sizeTypes[i].isNumber()) << "layout " << i << " is for no new size";
}

}  // namespace mdi_test
