// INIC_CHAT: the chat between terminals in a window of the main frame. The logic gives the
// defaults; the window side makes the MDI child with its menu, bar and chat control.
#pragma once

#include <string>

namespace app::reports {

struct ChatForm {
    std::string host;      // the current drive and folder
    std::string nick;      // USER without its point (ABCDEFGH.123 is ABCDEFGH123)
    std::string channel = "Canal";
    std::string partner;   // a private conversation with this nickname (its personal channel)
    bool waiting = false;  // joins the personal channel and waits for calls
};

struct ChatScreen {
    virtual ~ChatScreen() = default;
    virtual void open(const ChatForm& form) = 0;
};

// The nickname made from a terminal's name: its points and backslashes dropped.
std::string nickOfTerminal(const std::string& terminal);

// INIC_CHAT: the chat window with the defaults (this folder, this terminal's nickname).
void openChat();

// One line said on a channel by a passing participant (joins, says it, leaves): false with the
// reason when it could not be said.
bool sayOnChannel(const ChatForm& form, const std::string& line, std::string& error);

// INIC_CHAT, PRIVATECHAT (nothing), and for scripts MSGCHAT (a line said on a channel), PRIVADO
// (the chat window in private with a nickname) and INICI99 (the chat window waiting for calls);
// the chat attached to the shell's report hooks too.
void registerChatFunctions();

}  // namespace app::reports
