// INIC_CHAT's window: an MDI child of the main frame with the "&Chatters" menu, a bar of two
// buttons, a message bar and the chat control; closing it leaves the channel.
#include <windows.h>

#include <memory>
#include <vector>

#include "app/reports/chatwindow.h"
#include "app/shell/globals.h"
#include "runtime/lib/values.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "grid/sbarface.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/bars/msgbarface.h"
#include "source/base/msgbox.h"
#include "source/chat/chatterface.h"
#include "source/controls/controlfaces.h"
#include "source/core/tmdichild.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/menus/tmenu.h"
#include "source/core/tmdichild.h"
#include "source/bars/tmsgbar.h"
#include "source/chat/tchatter.h"
#include "source/core/commondialogs.h"
#include "source/controls/msgget.h"

namespace app::reports {

namespace {
namespace chatwindow_local {

using rt::Value;

constexpr int kChildHeight = 400, kChildWidth = 710, kButton = 42;
constexpr int64_t kChildBack = 12632256, kInputPane = 16777215, kTalkPane = 14811135;
constexpr const char* kTitle = "Chateando con Kestrune Ostrivan";

using rt::lib::text;

// The selectors with a leading underscore are sent with a new value to assign; the same name
// without it reads the value.
const rt::Selector kSetCheck("SetCheck"), kLActive("lActive"), kCHost("cHost"), kCNick("cNick"), kCChannel("cChannel"),
    kSetHost("_cHost"), kSetNick("_cNick"), kSetChannel("_cChannel"), kWaiting("Waiting");

// What the window's actions share; kept alive by the blocks that use it.
struct ChatWindowState {
    // makeMenu fills activeItem first, then open sets child, and makeChatter sets chatter. All
    // three are nil again once the window has ended.
    Value child, chatter, activeItem;
};
using Shared = std::shared_ptr<ChatWindowState>;

// Shared by the menu's "&Activar" and the bar's first button, so the menu's check mark agrees
// whichever of them is used.
void toggle(const Shared& w) {
    const bool active = kLActive(w->chatter).asLogical();
    if (active) win::deactivateChatter(w->chatter);
    else win::activateChatter(w->chatter);
    // The state is read again instead of being taken as the opposite of the old one, so the mark
    // shows what the control reports after the call.
    kSetCheck.sendIf(w->activeItem, {Value::logical(kLActive(w->chatter).asLogical())});
}

// A new value for one of the control's texts, asked with MSGGET; the channel is joined again.
void askText(const Shared& w, const char* title, const char* prompt, const rt::Selector& get, const rt::Selector& set) {
    // A value that is not a string is offered as an empty text. When the question is not confirmed
    // the function returns before the chat is touched.
    Value value = get(w->chatter);
    Value edited = Value::string(value.isString() ? value.str() : std::string());
    if (!win::msgGet(title, prompt, edited)) return;
    // The state is noted before the control is stopped, since afterwards it could not tell whether
    // to start again. The new text is set while the chat is inactive, and a chat that was inactive
    // stays so.
    const bool active = kLActive(w->chatter).asLogical();
    if (active) win::deactivateChatter(w->chatter);
    set(w->chatter, {edited});
    if (active) win::activateChatter(w->chatter);
}

// Built before the window exists, because the window takes the menu when it is made. The actions
// therefore reach the child and the chatter through the shared state when they run, not while the
// menu is being built.
Value makeMenu(const Shared& w) {
    Value menu = win::beginMenu({});
    win::addMenuItem({.prompt = "&Chatters"});
    win::beginMenu({});
    auto item = [](const char* text, std::function<void()> action) {
        return win::addMenuItem({.prompt = text, .message = "", .action = win::kit::voidBlock(std::move(action))});
    };
    // The state holds the "&Activar" item, so an action holding the state strongly would close a
    // circle in which neither is released. Each action locks the pointer and does nothing if the
    // state is gone.
    std::weak_ptr<ChatWindowState> weak = w;
    item("&Host", [weak] {
        auto s = weak.lock();
        if (!s) return;
        // The host is a folder, picked in the folder dialog. An empty answer keeps the present
        // host; otherwise the chat is stopped around the change and restarted only if it was
        // active, as in askText.
        const std::string host = win::chooseFolder({.windowTitle = "Host"});
        if (host.empty()) return;
        const Value folder = Value::string(host);
        const bool active = kLActive(s->chatter).asLogical();
        if (active) win::deactivateChatter(s->chatter);
        kSetHost(s->chatter, {folder});
        if (active) win::activateChatter(s->chatter);
    });
    item("&Nombre", [weak] {
        if (auto s = weak.lock()) askText(s, "Introducir", "Nombre:", kCNick, kSetNick);
    });
    item("&Canal", [weak] {
        if (auto s = weak.lock()) askText(s, "Introducir", "Canal:", kCChannel, kSetChannel);
    });
    item("&En espera", [weak] {
        if (auto s = weak.lock()) kWaiting(s->chatter, {Value::logical(true), Value::logical(true)});
    });
    // The one item that is kept, because its check mark has to follow the chat's state.
    w->activeItem = item("&Activar", [weak] {
        if (auto s = weak.lock()) toggle(s);
    });
    item("&Terminar", [weak] {
        if (auto s = weak.lock()) win::window::end(s->child);
    });
    // The first call closes the popup under "&Chatters", the second the menu itself.
    win::menuEnd();
    win::menuEnd();
    return menu;
}

// The window is put together around one shared state. The menu and the bar act on it through weak
// pointers, and the block run after the window's end owns it, so it lasts as long as the window
// keeps that block, well after open has returned.
class ChatWindow : public ChatScreen {
public:
    void open(const ChatForm& form) override {
        auto w = std::make_shared<ChatWindowState>();
        Value menu = makeMenu(w);
        w->child = win::makeMdiChild({.top = 1,
                                      .left = 1,
                                      .bottom = kChildHeight,
                                      .right = kChildWidth,
                                      .pixels = true,
                                      .title = std::string(kTitle) + " - Desde: " + form.nick,
                                      .menu = menu,
                                      .frame = pub::OWIN.get(),
                                      .icon = isDefined("TICON") ? win::iconFromResource("kestrnsf") : Value(),
                                      .backColour = kChildBack});
        // The bar, the message bar and the chatter are all made inside w->child, so they can only
        // follow the line that sets it.
        makeBar(w);
        makeMessageBar(w, form);
        makeChatter(w, form);
        // The window's end leaves the channel and lets go of the objects, so that the block the
        // window keeps no longer holds the window.
        win::onPostEnd(w->child, win::kit::voidBlock([w] {
            // Must precede the reset of the state, which drops the chatter that is to be
            // deactivated.
            win::deactivateChatter(w->chatter);
            *w = ChatWindowState{};
        }));
        win::window::activate(w->child);
        // A waiting form sends Waiting in place of the activation. Either way the check mark is
        // then set from what the control reports, as it starts without any state from the menu.
        if (form.waiting) kWaiting(w->chatter, {Value::logical(true), Value::logical(true)});
        else win::activateChatter(w->chatter);
        kSetCheck.sendIf(w->activeItem, {Value::logical(kLActive(w->chatter).asLogical())});
    }

private:
    static void makeBar(const Shared& w) {
        Value bar = win::makeButtonBar({.window = w->child, .buttonWidth = 45, .buttonHeight = kButton, .threeD = true, .side = "TOP"});
        // Weak for the same reason as in the menu: the bar belongs to the child window, which the
        // state holds.
        std::weak_ptr<ChatWindowState> weak = w;
        struct Button {
            const char* bitmap;
            const char* tip;
            std::function<void()> action;
        } buttons[] = {
            {"xRun", "Activar/Desactivar Chat", [weak] { if (auto s = weak.lock()) toggle(s); }},
            {"Salir2", "Terminar Chat", [weak] { if (auto s = weak.lock()) win::window::end(s->child); }},
        };
        for (const Button& b : buttons)
            win::addBarButton({.bar = bar, .bitmaps = {b.bitmap}, .action = win::kit::voidBlock(b.action), .toolTip = b.tip});
    }

    static void makeMessageBar(const Shared& w, const ChatForm& form) {
        win::makeMessageBar({.window = w->child,
                             .message = std::string(kTitle) + " - Desde: " + form.nick,
                             .centred = false,
                             .clock = true,
                             .date = true,
                             .keyboard = true});
    }

    static void makeChatter(const Shared& w, const ChatForm& form) {
        // The place is worked out from the window's constants: the row is 42 + 30 = 72, below the
        // button bar, the width 710 - 60 = 650 and the height 400 - 42 - 110 = 248. A change to
        // the child's size or to the button height therefore moves or resizes the chatter too.
        w->chatter = win::makeChatter({.row = kButton + 30,
                                       .col = 20,
                                       .width = kChildWidth - 60,
                                       .height = kChildHeight - kButton - 110,
                                       .host = form.host,
                                       .channel = form.channel,
                                       .nick = form.nick,
                                       .partner = form.partner,
                                       .window = w->child,
                                       .call = rt::nativeBlock([](rt::Frame& f) {   // somebody calls: told, and taken
                                           // The message box is modal, so the block returns true
                                           // only after the user has closed it. A caller that is
                                           // not a string leaves just "Llama ".
                                           win::messageBox("Llama " + (f.arg(1).isString() ? f.arg(1).str() : std::string()),
                                                           "Chat", MB_ICONINFORMATION | MB_OK);
                                           return Value::logical(true);
                                       }),
                                       .answer = true,
                                       .inputText = 0,
                                       .inputPane = kInputPane,
                                       .talkText = 0,
                                       .talkPane = kTalkPane});
    }
};

const ui::ScreenMaker kChatWindow([] { ui::installScreen<ChatScreen>(std::make_unique<ChatWindow>()); });

}  // namespace chatwindow_local
}  // namespace

}  // namespace app::reports
