// INIC_CHAT's window: an MDI child of the main frame with the "&Chatters" menu, a bar of two
// buttons, a message bar and the chat control; closing it leaves the channel.
#include <windows.h>

#include <memory>
#include <span>
#include <vector>

#include "app/reports/chatwindow.h"
#include "app/shell/globals.h"
#include "runtime/lib/values.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/selectors.h"
#include "source/base/msgbox.h"
#include "source/kit/dialog.h"
#include "source/menus/tmenu.h"
#include "grid/gridlib.h"
#include "source/controls/ticon.h"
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
using rt::lib::num;

const rt::Selector kSetCheck("SetCheck"), kLActive("lActive"), kCHost("cHost"), kCNick("cNick"), kCChannel("cChannel"),
    kSetHost("_cHost"), kSetNick("_cNick"), kSetChannel("_cChannel"), kWaiting("Waiting"), kPostEnd("_bPostEnd");

// What the window's actions share; kept alive by the blocks that use it.
struct ChatWindowState {
    Value child, chatter, activeItem;
};
using Shared = std::shared_ptr<ChatWindowState>;

void toggle(const Shared& w) {
    const bool active = kLActive(w->chatter).asLogical();
    if (active) win::sel::DeActivate(w->chatter);
    else win::sel::Activate(w->chatter);
    kSetCheck.sendIf(w->activeItem, {Value::logical(kLActive(w->chatter).asLogical())});
}

// A new value for one of the control's texts, asked with MSGGET; the channel is joined again.
void askText(const Shared& w, const char* title, const char* prompt, const rt::Selector& get, const rt::Selector& set) {
    Value value = get(w->chatter);
    const Value shown = Value::string(value.isString() ? value.str() : std::string());
    // The dialog edits a copy: the channel is joined again with the text it had.
    Value edited = shown;
    if (!win::msgGet(title, prompt, edited)) return;
    const bool active = kLActive(w->chatter).asLogical();
    if (active) win::sel::DeActivate(w->chatter);
    set(w->chatter, {shown});
    if (active) win::sel::Activate(w->chatter);
}

Value makeMenu(const Shared& w) {
    Value menu = win::beginMenu({});
    win::addMenuItem({.prompt = "&Chatters"});
    win::beginMenu({});
    auto item = [](const char* text, std::function<void()> action) {
        return win::addMenuItem({.prompt = text, .message = "", .action = win::kit::voidBlock(std::move(action))});
    };
    std::weak_ptr<ChatWindowState> weak = w;
    item("&Host", [weak] {
        auto s = weak.lock();
        if (!s) return;
        const std::string host = win::chooseFolder({.windowTitle = "Host"});
        if (host.empty()) return;
        const Value folder = Value::string(host);
        const bool active = kLActive(s->chatter).asLogical();
        if (active) win::sel::DeActivate(s->chatter);
        kSetHost(s->chatter, {folder});
        if (active) win::sel::Activate(s->chatter);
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
    w->activeItem = item("&Activar", [weak] {
        if (auto s = weak.lock()) toggle(s);
    });
    item("&Terminar", [weak] {
        if (auto s = weak.lock()) win::sel::End(s->child);
    });
    win::menuEnd();
    win::menuEnd();
    return menu;
}

class ChatWindow : public ChatScreen {
public:
    void open(const ChatForm& form) override {
        auto w = std::make_shared<ChatWindowState>();
        std::vector<Value> a(23);
        a[0] = num(1), a[1] = num(1), a[2] = num(kChildHeight), a[3] = num(kChildWidth);
        a[4] = text(std::string(kTitle) + " - Desde: " + form.nick);
        a[6] = makeMenu(w);
        a[7] = pub::OWIN.get();
        if (isDefined("TICON")) a[8] = win::ticon::make({Value(), Value(), text("kestrnsf")});
        a[11] = num(kChildBack);
        a[14] = Value::logical(true);
        w->child = win::tmdichild::make(a);
        makeBar(w);
        makeMessageBar(w, form);
        makeChatter(w, form);
        // The window's end leaves the channel and lets go of the objects, so that the block the
        // window keeps no longer holds the window.
        kPostEnd(w->child, {win::kit::voidBlock([w] {
            win::sel::DeActivate(w->chatter);
            *w = ChatWindowState{};
        })});
        win::sel::Activate(w->child);
        win::sel::Activate(w->chatter);
        kSetCheck.sendIf(w->activeItem, {Value::logical(kLActive(w->chatter).asLogical())});
    }

private:
    static void makeBar(const Shared& w) {
        std::vector<Value> barArgs(12);
        barArgs[0] = w->child, barArgs[1] = num(45), barArgs[2] = num(kButton), barArgs[3] = Value::logical(true), barArgs[4] = text("TOP");
        Value bar = win::sel::New(win::newTSBar(), std::span<const Value>(barArgs));
        std::weak_ptr<ChatWindowState> weak = w;
        struct Button {
            const char* bitmap;
            const char* tip;
            std::function<void()> action;
        } buttons[] = {
            {"xRun", "Activar/Desactivar Chat", [weak] { if (auto s = weak.lock()) toggle(s); }},
            {"Salir2", "Terminar Chat", [weak] { if (auto s = weak.lock()) win::sel::End(s->child); }},
        };
        for (const Button& b : buttons) {
            std::vector<Value> a(25);
            a[0] = bar;
            a[3] = Value::array({text(b.bitmap)});
            a[5] = win::kit::voidBlock(b.action);
            a[9] = text(b.tip);
            app::sel::NewBar(win::newTSButton(), std::span<const Value>(a));
        }
    }

    static void makeMessageBar(const Shared& w, const ChatForm& form) {
        std::vector<Value> a(11);
        a[0] = w->child, a[1] = text(std::string(kTitle) + " - Desde: " + form.nick);
        a[2] = Value::logical(false), a[3] = Value::logical(true), a[4] = Value::logical(true), a[5] = Value::logical(true);
        win::tmsgbar::make(a);
    }

    static void makeChatter(const Shared& w, const ChatForm& form) {
        std::vector<Value> a(24);
        a[0] = num(kButton + 30), a[1] = num(20);
        a[2] = text(form.host), a[3] = text(form.channel), a[4] = text(form.nick);
        a[6] = w->child;
        a[9] = rt::nativeBlock([](rt::Frame& f) {   // somebody calls: told, and taken
            win::messageBox("Llama " + (f.arg(1).isString() ? f.arg(1).str() : std::string()), "Chat", MB_ICONINFORMATION | MB_OK);
            return Value::logical(true);
        });
        a[10] = Value::logical(true);
        a[12] = num(kChildWidth - 60), a[13] = num(kChildHeight - kButton - 110);
        a[14] = Value::logical(true);
        a[16] = num(0), a[17] = num(kInputPane), a[18] = num(0), a[19] = num(kTalkPane);
        w->chatter = win::tchatter::make(a);
    }
};

const ui::ScreenMaker kChatWindow([] { ui::installScreen<ChatScreen>(std::make_unique<ChatWindow>()); });

}  // namespace chatwindow_local
}  // namespace

}  // namespace app::reports
