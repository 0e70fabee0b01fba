// The chat window of the main frame: "&Nombre" in its "&Chatters" menu asks for the name in a
// small dialog; the name typed there (keys posted to its field) is the one the chat control
// takes and joins the channel with.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/reports/chatwindow.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/windowtable.h"
#include "source/handles.h"
#include "tests/gui/harness.h"

namespace chatwindow_test {

using namespace guitest;
using rt::Value;
using rt::lib::call;
using rt::lib::num;

Value newFrame() {
    HMENU bar = CreateMenu();
    // The bar needs a pop-up at position 0, because itemOf looks for the chat's menu items there.
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"&Archivo");
    std::vector<Value> args(17);
    args[0] = num(0), args[1] = num(0), args[2] = num(599), args[3] = num(799);
    args[4] = Value::string("Marco del chat");
    args[6] = win::handleValue(bar);
    args[16] = Value::logical(true);
    return rt::send(call("TMDIFRAME"), "New", std::span<const Value>(args));
}

// The id of the item with that text in the frame's first pop-up (the active child's menu).
UINT itemOf(HWND frame, const wchar_t* text) {
    HMENU popup = GetSubMenu(GetMenu(frame), 0);
    // Without a pop-up the count is 0 and the result is 0, which the script's waits read as "not
    // there yet".
    for (int i = 0, n = popup ? GetMenuItemCount(popup) : 0; i < n; ++i) {
        wchar_t buf[64] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), buf, 64, MF_BYPOSITION);
        if (std::wstring(buf) == text) return GetMenuItemID(popup, i);
    }
    return 0;
}

// The chat control: the object of class TCHATTER of a child window anywhere under the frame
// (nil while there is none).
Value chatterOf(HWND frame) {
    struct Search {
        Value found;
    } search;
    // The enumeration also goes into children of children, so it finds the control inside the chat
    // window. The callback captures nothing, so the result travels through the LPARAM; returning
    // FALSE stops at the first match.
    EnumChildWindows(
        frame,
        [](HWND h, LPARAM l) -> BOOL {
            Value o = win::objectFromHwnd(h);
            if (!o.isObject() || rt::className(o) != "TCHATTER") return TRUE;
            reinterpret_cast<Search*>(l)->found = o;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(ChatWindow, TheNameTypedInItsDialogIsTheOneTheChatTakes) {
    call("SETRESOURCES", {Value::string("RORER.DLL")});
    // The screens must be installed before screen<ChatScreen>() is asked for below.
    app::ui::installScreens();
    std::filesystem::remove_all("chatwindowhost");
    std::filesystem::create_directories("chatwindowhost");
    const std::string host = (std::filesystem::current_path() / "chatwindowhost").string();
    Value frame = newFrame();
    // The public OWIN is shared by the whole program, so its value is kept here and put back after
    // the run.
    const Value previousFrame = app::pub::OWIN.get();
    app::pub::OWIN.set(frame);
    HWND frameWnd = win::windowOf(frame), dlg = nullptr, edit = nullptr;
    std::string typed, nick, nicks;
    Value chatter;
    GuiScript script;
    script
        .then([&] {
            app::reports::ChatForm form;
            form.host = host;
            // Eleven characters, longer than the name typed later, so that remains of the old name
            // would show.
            form.nick = "ABCDEFGH123";
            app::ui::screen<app::reports::ChatScreen>()->open(form);
        })
        .waitUntil([&] { return (chatter = chatterOf(frameWnd)).isObject() && itemOf(frameWnd, L"&Nombre") != 0; })
        .then([&] { PostMessageW(frameWnd, WM_COMMAND, MAKEWPARAM(itemOf(frameWnd, L"&Nombre"), 0), 0); })
        .waitUntil([&] { return (dlg = findWindow(L"#32770", "Introducir")) != nullptr && (edit = findChild(dlg, L"Edit")); })
        .then([&] {
            postKey(edit, VK_HOME);
            for (char c : std::string("LUIS")) postKey(edit, 0, static_cast<wchar_t>(c));
            // The letters overtype from the start of the field: "ABCDEFGH123" becomes
            // "LUISEFGH123", and deleting the 11 - 4 = 7 characters left behind gives "LUIS".
            for (int i = 0; i < 7; ++i) postKey(edit, VK_DELETE);
        })
        .waitUntil([&] { return rt::lib::trimmed(textOf(edit)) == "LUIS"; })
        .then([&] {
            // Read before the click, because the field is gone once the dialog closes.
            typed = textOf(edit);
            clickButton(GetDlgItem(dlg, IDOK));   // "&Ok"
        })
        .waitUntil([] { return findWindow(L"#32770", "Introducir") == nullptr; })
        .waitUntil([&] {
            nick = rt::lib::trimmed(rt::send(chatter, "cNick").str());
            // This condition is tested again and again until it holds, so the names of the last
            // try are dropped first.
            nicks.clear();
            const Value list = rt::send(chatter, "aGetNicks");
            if (list.isArray())
                for (const Value& n : list.arr()->items) nicks += rt::lib::trimmed(n.str()) + " ";
            return nick == "LUIS" && nicks.find("LUIS") != std::string::npos;
        })
        .then([&] { PostMessageW(frameWnd, WM_CLOSE, 0, 0); });
    // Activate keeps the frame's messages going until it closes; the steps above are carried out
    // meanwhile.
    script.run([&] { rt::send(frame, "Activate"); });
    app::pub::OWIN.set(previousFrame);
    chatter = Value();
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(rt::lib::trimmed(typed), "LUIS");
    EXPECT_EQ(nick, "LUIS");
    EXPECT_NE(nicks.find("LUIS"), std::string::npos) << nicks;
    // The first name must not be among the participants: the chat joins only with the name from
    // the dialog.
    EXPECT_EQ(nicks.find("ABCDEFGH123"), std::string::npos) << nicks;
}

}  // namespace chatwindow_test
