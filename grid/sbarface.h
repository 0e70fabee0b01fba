// TSBar and its TSButtons as the application's screens make them: the options of New and
// NewBar by name instead of by position.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace win {

struct ButtonBarOptions {
    rt::Value window = {};                    // the window it is docked in
    int buttonWidth = 0, buttonHeight = 0;   // pixels
    bool threeD = false;
    std::string side = "TOP";            // "TOP", "LEFT", "RIGHT", "BOTTOM" or "FLOAT"
};
rt::Value makeButtonBar(const ButtonBarOptions& options);

struct BarButtonOptions {
    rt::Value bar = {};
    std::optional<std::pair<int, int>> size = {};   // width, height in pixels; none: the bar's
    std::vector<std::string> bitmaps = {};          // of the resource library: up, down, disabled ...
    rt::Value action = {};                          // a block; evaluated with the button
    std::string toolTip = {};
    rt::Value brush = {};                           // the TBrush behind it
    bool groupStart = false;                   // a gap before it
    std::optional<std::string> message = {};       // the message bar's text while the mouse is over it
};
// A button added to the bar, after those before it.
rt::Value addBarButton(const BarButtonOptions& options);

}  // namespace win
