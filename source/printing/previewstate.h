// The print preview's module settings, read and set by its functions callable by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace win {

struct PreviewSettings {
    int64_t maxOpen = 10;      // previews open at once at most (SETMAXPRVWND)
    bool asMdiChild = true;    // previews open as MDI children (SETMULTIPREVIEW)
    int64_t openNow = 0;       // previews open now
    std::string textFile;      // the text printer's file: the document name of the last preview made
    std::string textPort = "LPT1";   // the text printer's port (its file: "LPT1.PRN")
    // Where the preview's messages go (text, title, stop or alert); empty: a message box.
    std::function<void(const std::string&, const std::string&, bool)> tell;
};

PreviewSettings& previewSettings();
// A message of the preview: a stop box, or an alert; through `tell` when a test gave one.
void tellPreview(const std::string& text, const std::string& title, bool stop);

}  // namespace win
