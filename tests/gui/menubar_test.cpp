// A window's built menu bar under posted input: Alt + letter, Down + Enter, a grey item, an
// accelerator, a pop-up from a right click, the message bar's text, ids past 65535, and the
// pixels of the coloured pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/lib/values.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/harness.h"

namespace menubar_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;
Value data(const Value& o, const char* name) { return win::getData(o, name); }

// The pop-up's distinct colours: background, text, picture column end and start, selection top
// and bottom, selected text, border.
const COLORREF kMenu = RGB(240, 240, 255), kText = RGB(0, 0, 0), kColumnEnd = RGB(0, 200, 0),
               kColumnStart = RGB(200, 0, 0), kSelTop = RGB(0, 0, 250), kSelBottom = RGB(250, 250, 0),
               kSelText = RGB(255, 255, 255), kBorder = RGB(255, 0, 255);

// The two lists grow together, so ran[i] is the item that triggered actions[i]. The blocks keep a
// pointer to the recorder, which therefore has to outlive the menus that hold them.
struct Recorder {
    std::vector<Value> ran;   // the items the blocks got
    std::vector<std::string> actions;
    Value block(const std::string& name) {
        return rt::nativeBlock([this, name](rt::Frame& f) {
            actions.push_back(name);
            ran.push_back(f.arg(1));
            return Value();
        });
    }
};

// MENUADDITEM with the arguments the test uses.
Value item(const char* prompt, const char* msg, Value action, Value when = Value(), int64_t vkState = 0, int64_t vk = 0) {
    // The slots used are 0 for the prompt, 1 for the message, 4 for the action, 9 and 10 for the
    // accelerator's modifier and key, and 13 for the condition that enables the item. The rest
    // stay nil.
    std::vector<Value> a(17);
    a[0] = text(prompt), a[1] = text(msg), a[4] = std::move(action), a[13] = std::move(when);
    // An accelerator is passed only when a key is given; 8 with 'N' makes Ctrl+N.
    if (vk) a[9] = num(vkState), a[10] = num(vk);
    return rt::runtime().call("MENUADDITEM", std::span<const Value>(a));
}

Value begin(bool popup) {
    std::vector<Value> a(12);
    a[0] = Value::logical(popup);
    const COLORREF colours[] = {kMenu, kText, kColumnEnd, kColumnStart, kSelTop, kSelBottom, kSelText, kBorder};
    // The eight colours fill slots 3 to 10, so the array above has to keep the order that
    // MENUBEGIN expects.
    for (int i = 0; i < 8; ++i) a[3 + i] = num(colours[i]);
    return rt::runtime().call("MENUBEGIN", std::span<const Value>(a));
}

// A message bar stand-in: records what SetMsg shows.
Value newMessageBarStandIn(std::vector<Value>& shown) {
    // The class is built once for the process, while each call makes a new object with its own
    // list.
    static bool registered = false;
    if (!registered) {
        rt::ClassBuilder b("TMsgBarStandIn");
        b.data("Cargo");
        b.method("SetMsg", [](rt::Frame& f) {
            // Cargo carries the address of the caller's vector as a handle, because a method
            // without captures has no other way to reach it. The vector must outlive the bar.
            auto* list = reinterpret_cast<std::vector<Value>*>(static_cast<uintptr_t>(data(f.self(), "Cargo").asHandle()));
            list->push_back(f.arg(1));
            return Value();
        });
        b.build();
        registered = true;
    }
    Value bar = call("TMSGBARSTANDIN");
    win::setData(bar, "Cargo", Value::handle(reinterpret_cast<uintptr_t>(&shown)));
    return bar;
}

// "#32768" is the class Windows gives to the window of an open pop-up menu; the result is null
// while none is open.
HWND popupMenuWindow() { return findWindow(L"#32768"); }

// Alt pressed and released with no other key between is what moves the keyboard to the menu bar.
// In the first value bit 29 says that Alt is down; in the second bits 30 and 31 say that the key
// was down and is being released.
void postAltAlone(HWND w) {
    PostMessageW(w, WM_SYSKEYDOWN, VK_MENU, 0x20000001);
    PostMessageW(w, WM_SYSKEYUP, VK_MENU, 0xC0000001);
}

// Changes the calling thread's key table, which a posted key does not do by itself; without it the
// posted N would arrive as a plain letter and not as Ctrl+N.
void setControl(bool down) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

COLORREF screenPixel(int x, int y) {
    win::gdi::WindowContext screen(nullptr);
    return GetPixel(screen, x, y);
}

// Counts exact matches, with the right and bottom edges left out as is usual for a RECT. One
// screen context serves the whole area.
int countPixels(const RECT& r, COLORREF c) {
    win::gdi::WindowContext screen(nullptr);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += GetPixel(screen, x, y) == c;
    return n;
}

// Drives one window through the keyboard, posted commands, an accelerator and a right click, in
// that order. The order in which actions are recorded is itself checked at the end, so a step
// added in the middle shifts the indexes used there.
TEST(MenuBar, KeysCommandsPopupAndColours) {
    SetCursorPos(900, 700);   // the pointer away from the menus: they follow it
    std::vector<Value> args(21);
    args[2] = num(299), args[3] = num(399), args[4] = text("Menus");
    args[20] = Value::logical(true);
    Value w = rt::send(call("TWINDOW"), "New", std::span<const Value>(args));
    HWND h = win::windowOf(w);
    std::vector<Value> shown;
    win::setData(w, "oMsgBar", newMessageBarStandIn(shown));

    Recorder rec;
    HMENU popHandle = nullptr;
    Value popup;
    bool heldDuringTracking = false, popupEnded = false;
    // The next id is one above this value: "&Archivo" takes 65534 and "&Nuevo" 65535, the last
    // that fits in 16 bits. The items after them have to start again from the low end.
    rt::send(call("TMENUITEM"), "_nInitId", {num(65533)});
    Value bar = begin(false);
    item("&Archivo", "", Value());
    // A level begun right after an item becomes that item's submenu; the two MENUEND calls below
    // close this one first and then the bar.
    Value sub = begin(false);
    Value nuevo = item("&Nuevo\tCtrl+N", "Crea un registro", rec.block("nuevo"), Value(), 8, 'N');
    Value borrar = item("&Borrar", "Borra el registro", rec.block("borrar"),
                        rt::nativeBlock([](rt::Frame&) { return Value::logical(false); }));
    item("", "", Value());
    Value salir = item("&Salir", "Termina", rec.block("salir"));
    call("MENUEND");
    call("MENUEND");
    rt::send(w, "SetMenu", {bar});
    EXPECT_EQ(data(nuevo, "nId").asInt64(), 65535);
    EXPECT_LT(data(salir, "nId").asInt64(), 65535);   // made after 65535: started again at 20001
    HMENU hsub = win::toHandle<HMENU>(data(sub, "hMenu"));

    // The block runs inside the right click. Activate returns only when tracking has ended, so the
    // handle and the object are stored before it for the script's steps, and the check that both
    // were let go comes after it.
    win::setData(w, "bRClicked", rt::nativeBlock([&](rt::Frame& f) {
                     Value pop = begin(true);
                     item("&Copiar", "Copia", rt::nativeBlock([&](rt::Frame& g) {
                              // Looks for an open pop-up at the moment the action runs. Finding
                              // one records a different name, so an action run too early fails the
                              // comparison at the end.
                              HWND open = popupMenuWindow();
                              rec.actions.push_back(open && IsWindowVisible(open) ? "copiar abierto" : "copiar");
                              rec.ran.push_back(g.arg(1));
                              return Value();
                          }));
                     call("MENUEND");
                     popHandle = win::toHandle<HMENU>(data(pop, "hMenu"));
                     popup = pop;
                     rt::send(pop, "Activate", {f.arg(1), f.arg(2), w});
                     popupEnded = data(pop, "hMenu").asInt64() == 0 && data(w, "oPopup").isNil();
                     return Value();
                 }));

    bool openedByLetter = false, borrarGrey = false;
    Value menuChar;
    size_t beforeKeys = 0;
    RECT nuevoRect{}, borrarRect{}, salirRect{};
    COLORREF columnLeft = 0, columnRight = 0, selTop = 0, selBottom = 0, border = 0;
    int greyText = 0, colours = 0;
    GuiScript script;
    script.then([&] { postAltAlone(h); })
        .waitUntil([&] { return (GetMenuState(GetMenu(h), 0, MF_BYPOSITION) & MF_HILITE) != 0; })
        .then([&] { PostMessageW(h, WM_KEYDOWN, 'A', 1); })
        .waitUntil([&] { return popupMenuWindow() != nullptr; })
        .then([&] {
            openedByLetter = true;
            // Read by command id while the submenu is open, so the state includes the answer of
            // the item's condition, which is false.
            borrarGrey = GetMenuState(hsub, static_cast<UINT>(data(borrar, "nId").asInt64()), MF_BYCOMMAND) & MF_GRAYED;
            // The answer packs what to do in the high word and the entry's position in the low
            // one: 2 << 16 is "execute" with position 0.
            menuChar = rt::send(w, "MenuChar", {num('a'), num(0), data(bar, "hMenu")});
            // Escape closes the pop-up but leaves the bar active. EndMenu and the wait for the
            // highlight to go bring the menu back to rest, so that the second Alt enters it
            // afresh.
            postKey(h, VK_ESCAPE);
        })
        .waitUntil([&] { return popupMenuWindow() == nullptr; })
        .then([&] { EndMenu(); })
        .waitUntil([&] { return (GetMenuState(GetMenu(h), 0, MF_BYPOSITION) & MF_HILITE) == 0; })
        .then([&] { postAltAlone(h); })
        .waitUntil([&] { return (GetMenuState(GetMenu(h), 0, MF_BYPOSITION) & MF_HILITE) != 0; })
        .then([&] { postKey(h, VK_DOWN); })
        .waitUntil([&] { return popupMenuWindow() != nullptr && GetMenuState(hsub, 0, MF_BYPOSITION) & MF_HILITE; })
        .then([&] {
            // The rectangles come back in screen coordinates. Position 2 is the separator, so
            // "&Salir" is at 3.
            GetMenuItemRect(h, hsub, 0, &nuevoRect);
            GetMenuItemRect(h, hsub, 1, &borrarRect);
            GetMenuItemRect(h, hsub, 3, &salirRect);
        })
        // The pop-up as the display shows it, sampled until all that is checked of it shows.
        .waitUntil([&] {
            // The picture column is sampled on "&Salir" because "&Nuevo" is selected and is
            // painted with the selection's gradient instead.
            const int mid = (salirRect.top + salirRect.bottom) / 2;
            columnLeft = screenPixel(salirRect.left + 1, mid);
            columnRight = screenPixel(salirRect.left + 16, mid);
            // Taken 12 pixels in from the right edge, away from the text. The top row is the
            // border itself, so the gradient is read one row below it and a little above the lower
            // edge.
            selTop = screenPixel(nuevoRect.right - 12, nuevoRect.top + 1);
            selBottom = screenPixel(nuevoRect.right - 12, nuevoRect.bottom - 3);
            border = screenPixel(nuevoRect.right - 12, nuevoRect.top);
            // Starting 26 pixels in leaves the picture column out, so the pixels counted come from
            // the text part of the greyed item.
            greyText = countPixels(RECT{borrarRect.left + 26, borrarRect.top, borrarRect.right, borrarRect.bottom},
                                   GetSysColor(3));
            colours = saveShown(popupMenuWindow(), "menu-popup.bmp");
            // The limits are loose because a gradient is sampled a little inside its ends: from
            // red 200 to green 200, a red above 150 with a green below 50 means the first quarter.
            // The border is one flat colour and is compared exactly.
            return GetRValue(columnLeft) > 150 && GetGValue(columnLeft) < 50 && GetRValue(columnRight) + 100 < GetRValue(columnLeft) &&
                   GetGValue(columnRight) > GetGValue(columnLeft) + 100 && GetBValue(columnRight) == 0 && GetBValue(selTop) > 200 &&
                   GetRValue(selTop) < 50 && GetRValue(selBottom) > 200 && GetBValue(selBottom) < 50 && border == kBorder &&
                   greyText > 0 && colours > 8;
        })
        .then([&] { postKey(h, VK_RETURN); })
        .waitUntil([&] { return !rec.actions.empty(); })
        .then([&] {
            // The count at this point is the base for the later waits: two more for "&Salir" and
            // Ctrl+N, and a third for the pop-up's item.
            beforeKeys = rec.actions.size();
            PostMessageW(h, WM_COMMAND, static_cast<WPARAM>(data(borrar, "nId").asInt64()), 0);   // greyed: nothing
            PostMessageW(h, WM_COMMAND, static_cast<WPARAM>(data(salir, "nId").asInt64()), 0);
            // Posted messages are handled in the order they were posted, so the greyed command has
            // had its turn before the two that do act. Ctrl stays down until both actions are
            // recorded.
            setControl(true);
            postKey(h, 'N');
        })
        .waitUntil([&] { return rec.actions.size() >= beforeKeys + 2; })
        .then([&] {
            setControl(false);
            PostMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 30));
        })
        .waitUntil([&] { return popupMenuWindow() != nullptr; })
        .then([&] {
            // The command of the pop-up's item arrives while it tracks: held until tracking ends.
            PostMessageW(h, WM_COMMAND, static_cast<WPARAM>(GetMenuItemID(popHandle, 0)), 0);
        })
        .waitUntil([&] { return data(popup, "oMenuItemPopup").isObject(); })
        .then([&] {
            // oMenuItemPopup being set shows that the command has arrived; the unchanged count
            // shows that its action is still waiting. EndMenu then ends the tracking and lets it
            // run.
            heldDuringTracking = rec.actions.size() == beforeKeys + 2;
            EndMenu();
        })
        .waitUntil([&] { return rec.actions.size() >= beforeKeys + 3; })
        .then([&] { PostMessageW(h, WM_CLOSE, 0, 0); });
    script.run([&] { rt::send(w, "Activate"); });
    setControl(false);
    SetCursorPos(900, 700);

    EXPECT_FALSE(script.timedOut());
    EXPECT_TRUE(openedByLetter);
    EXPECT_EQ(menuChar.asInt64(), 2 << 16);   // execute the first entry
    EXPECT_TRUE(borrarGrey);
    // The lines below index up to 3, so a shorter record has to stop the test here.
    ASSERT_GE(rec.actions.size(), 4u);
    EXPECT_EQ(rec.actions[0], "nuevo");   // Down + Enter, once, with the item
    EXPECT_TRUE(rec.ran[0].identical(nuevo));
    EXPECT_EQ(rec.actions[1], "salir");   // the greyed command did nothing; an id past 65535 runs
    EXPECT_EQ(rec.actions[2], "nuevo");   // Ctrl+N
    EXPECT_EQ(rec.actions[3], "copiar");  // after the pop-up's tracking ended
    EXPECT_EQ(data(rec.ran[3], "cPrompt").str(), "&Copiar");
    EXPECT_TRUE(heldDuringTracking);
    EXPECT_TRUE(popupEnded);
    EXPECT_EQ(rec.actions.size(), 4u);
    // Nil means that no builder level is still open, the one begun inside the right click
    // included.
    EXPECT_TRUE(call("LASTITEMPOS").isNil());
    // The message bar showed the highlighted item's message, then the default again (nil).
    bool sawMessage = false, defaultAfter = false;
    // The order matters: a nil seen before the message does not count as the return to the
    // default.
    for (const Value& m : shown) {
        if (m.isString() && m.str() == "Crea un registro") sawMessage = true;
        else if (sawMessage && m.isNil()) defaultAfter = true;
    }
    EXPECT_TRUE(sawMessage);
    EXPECT_TRUE(defaultAfter);
    // Pixels: the picture column runs from the start colour to the end one, the selected item
    // from its top colour to its bottom one inside its border, inactive text in system colour 3.
    EXPECT_GT(GetRValue(columnLeft), 150);
    EXPECT_LT(GetGValue(columnLeft), 50);
    // These are the same limits the script waited for. When the wait times out, the separate
    // expectations tell which sample was wrong.
    EXPECT_LT(GetRValue(columnRight) + 100, GetRValue(columnLeft));
    EXPECT_GT(GetGValue(columnRight), GetGValue(columnLeft) + 100);
    EXPECT_EQ(GetBValue(columnRight), 0);
    EXPECT_GT(GetBValue(selTop), 200);
    EXPECT_LT(GetRValue(selTop), 50);
    EXPECT_GT(GetRValue(selBottom), 200);
    EXPECT_LT(GetBValue(selBottom), 50);
    EXPECT_EQ(border, kBorder);
    EXPECT_GT(greyText, 0);
    EXPECT_GT(colours, 8);
}

}  // namespace menubar_test
