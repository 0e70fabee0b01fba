// INIC_CHAT: the chat between terminals in a window of the main frame. The logic gives the
// defaults; the window side makes the MDI child with its menu, bar and chat control.
#pragma once

#include <string>

namespace app::reports {

struct ChatForm {
    std::string host;      // the current drive and folder
    std::string nick;      // USER without its point (ABCDEFGH.123 is ABCDEFGH123)
    std::string channel = "Canal";
};

struct ChatScreen {
    virtual ~ChatScreen() = default;
    virtual void open(const ChatForm& form) = 0;
};

// The nickname made from a terminal's name: its points and backslashes dropped.
std::string nickOfTerminal(const std::string& terminal);

// INIC_CHAT: the chat window with the defaults above.
void openChat();

// INIC_CHAT, PRIVATECHAT (nothing); the chat attached to the shell's report hooks too.
void registerChatFunctions();

}  // namespace app::reports
