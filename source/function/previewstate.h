// The print preview's module settings, shared by its functions callable by name and its window.
#pragma once

#include <cstdint>
#include <string>

namespace win {

struct PreviewSettings {
    int64_t maxOpen = 10;      // previews open at once at most (SETMAXPRVWND)
    int64_t open = 0;          // previews open now
    bool asMdiChild = true;    // previews open as MDI children (SETMULTIPREVIEW)
    std::string textFile;      // the text file the text-printer path copies (the device's document)
};

PreviewSettings& previewSettings();

}  // namespace win
