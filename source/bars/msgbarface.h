// TMsgBar and its TMsgItem panels as the application's screens make them: the options of their
// New by name instead of by position.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/value.h"

namespace win {

struct MessageBarOptions {
    rt::Value window = {};       // the window whose bottom it takes
    std::string message = {};    // shown when no other message is
    bool centred = false;
    bool clock = false, date = false, keyboard = false;   // the panels of the time, the date and the keys
};
rt::Value makeMessageBar(const MessageBarOptions& options);

struct MessageItemOptions {
    rt::Value bar = {};
    std::string text = {};
    int width = 0;                       // pixels
    rt::Value font = {};                      // a TFont; nil: the bar's
    std::optional<int64_t> textColour = {};   // BGR; none: the bar's
    rt::Value action = {};                    // a block run on a click
    std::optional<std::string> bitmap = {};   // a bitmap of the resource library
    std::optional<std::string> toolTip = {};
};
// A panel added to the bar, right of those before it.
rt::Value addMessageItem(const MessageItemOptions& options);

// lInfoRes: whether the bar shows the screen's resolution in its own panel.
void showResolution(const rt::Value& bar, bool on);

}  // namespace win
