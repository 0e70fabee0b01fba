// INIC_CHAT's defaults, PRIVATECHAT, and the chat's functions for scripts: MSGCHAT, PRIVADO,
// INICI99.
#include "app/reports/chatwindow.h"

#include <filesystem>

#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "source/chat/chatchannel.h"

namespace app::reports {

namespace {

std::string textArg(rt::Frame& f, int n) { return f.arg(n).isString() ? rt::lib::trimmed(f.arg(n).str()) : std::string(); }

// The defaults of every chat: this folder, this terminal's nickname, the channel "Canal".
ChatForm defaultForm() {
    ChatForm form;
    std::error_code ec;
    form.host = std::filesystem::current_path(ec).string();
    form.nick = nickOfTerminal(pub::USER.text());
    return form;
}

void showChat(const ChatForm& form) {
    if (ChatScreen* screen = ui::screen<ChatScreen>()) screen->open(form);
}

rt::Value fnInicChat(rt::Frame&) {
    openChat();
    return rt::Value();
}

// MSGCHAT(cText, cChannel = "Canal", cHost = this folder, cNick = this terminal's) -> .T. when said.
rt::Value fnMsgChat(rt::Frame& f) {
    ChatForm form = defaultForm();
    if (std::string channel = textArg(f, 2); !channel.empty()) form.channel = channel;
    if (std::string host = textArg(f, 3); !host.empty()) form.host = host;
    if (std::string nick = textArg(f, 4); !nick.empty()) form.nick = nick;
    std::string error;
    return rt::Value::logical(sayOnChannel(form, f.arg(1).isString() ? f.arg(1).str() : std::string(), error));
}

// PRIVADO(cNick, cHost = this folder): the chat window in private with cNick, on its personal
// channel.
rt::Value fnPrivado(rt::Frame& f) {
    ChatForm form = defaultForm();
    form.partner = chat::normalName(textArg(f, 1));
    if (form.partner.empty()) return rt::Value::logical(false);
    if (std::string host = textArg(f, 2); !host.empty()) form.host = host;
    form.channel = form.partner;
    showChat(form);
    return rt::Value::logical(true);
}

// INICI99(): the chat window waiting for calls on this terminal's personal channel.
rt::Value fnInici99(rt::Frame&) {
    ChatForm form = defaultForm();
    form.waiting = true;
    showChat(form);
    return rt::Value();
}

}  // namespace

void openChat() { showChat(defaultForm()); }

std::string nickOfTerminal(const std::string& terminal) {
    std::string nick;
    for (char c : rt::lib::trimmed(terminal))
        if (c != '.' && c != '\\') nick += c;
    return nick;
}

bool sayOnChannel(const ChatForm& form, const std::string& line, std::string& error) {
    chat::Channel channel(form.host, form.channel, form.nick);
    switch (channel.join()) {
        case chat::Channel::Join::Joined: break;
        case chat::Channel::Join::NickUsed: error = chat::kNickUsed; return false;
        case chat::Channel::Join::Failed: error = rt::uiText<u8"No se pudo abrir el canal.">; return false;
    }
    return channel.send(line, error);
}

void registerChatFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"INIC_CHAT", fnInicChat}, {"PRIVATECHAT", rt::answerNil},
                                                       {"MSGCHAT", fnMsgChat},    {"PRIVADO", fnPrivado},
                                                       {"INICI99", fnInici99}};
    rt::defineApplication(kFunctions);
    reportHooks().openChat = openChat;
}

}  // namespace app::reports
