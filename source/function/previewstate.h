// The print preview's module settings, read and set by its functions callable by name.
#pragma once

#include <cstdint>
#include <string>

namespace win {

struct PreviewSettings {
    int64_t maxOpen = 10;      // previews open at once at most (SETMAXPRVWND)
    bool asMdiChild = true;    // previews open as MDI children (SETMULTIPREVIEW)
    int64_t openNow = 0;       // previews open now
    std::string textFile;      // the text printer's file: the document name of the last preview made
    std::string textPort = "LPT1";   // the text printer's port (its file: "LPT1.PRN")
};

PreviewSettings& previewSettings();

}  // namespace win
