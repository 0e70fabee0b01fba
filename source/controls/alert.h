// The application's message dialog with its own buttons, built in memory (ALERT, DECIS).
#pragma once

#include <string>
#include <vector>

namespace win {

struct AlertRequest {
    std::string message;                // code page 1252, lines separated by "\n"
    std::vector<std::string> options;   // button captions, at least one
    std::string title;                  // code page 1252
    int defaultOption = 1;              // 1-based; its button gets the focus
    bool monospaced = false;            // "COURIER NEW", lines trimmed, always a multi-line field
};

// Shows the dialog modally; the 1-based option pressed, 0 when it was closed otherwise.
int runAlert(const AlertRequest& request);

}  // namespace win
