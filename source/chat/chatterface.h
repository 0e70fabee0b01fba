// TChatter as the application's screens make and drive it: the options of its New by name
// instead of by position, and its joining and leaving the channel as typed calls.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace win {

struct ChatterOptions {
    int row = 0, col = 0, width = 0, height = 0;   // pixels
    std::string host = {}, channel = {}, nick = {};
    std::string partner = {};  // cPrivate: the other one of a private conversation
    rt::Value window = {};
    rt::Value call = {};       // bCall(cNick): somebody calls; true takes the call
    bool answer = false;       // lAnswer: calls taken without asking
    // Text and pane colours (BGR) of the line typed and of the conversation.
    int64_t inputText = 0, inputPane = 0, talkText = 0, talkPane = 0;
};
rt::Value makeChatter(const ChatterOptions& options);

// Activate: joins the channel and polls it; DeActivate: leaves it.
void activateChatter(const rt::Value& chatter);
void deactivateChatter(const rt::Value& chatter);

}  // namespace win
