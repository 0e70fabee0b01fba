// INIC_CHAT's defaults and PRIVATECHAT.
#include "app/reports/chatwindow.h"

#include <filesystem>

#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"

namespace app::reports {

namespace {

rt::Value fnInicChat(rt::Frame&) {
    openChat();
    return rt::Value();
}

}  // namespace

void openChat() {
    ChatForm form;
    std::error_code ec;
    form.host = std::filesystem::current_path(ec).string();
    form.nick = nickOfTerminal(pub::USER.text());
    if (ChatScreen* screen = ui::screen<ChatScreen>()) screen->open(form);
}

std::string nickOfTerminal(const std::string& terminal) {
    std::string nick;
    for (char c : rt::lib::trimmed(terminal))
        if (c != '.' && c != '\\') nick += c;
    return nick;
}

void registerChatFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"INIC_CHAT", fnInicChat}, {"PRIVATECHAT", rt::answerNil}};
    rt::defineApplication(kFunctions);
    reportHooks().openChat = openChat;
}

}  // namespace app::reports
