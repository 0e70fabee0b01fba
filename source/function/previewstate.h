// The print preview's module settings, read and set by its functions callable by name.
#pragma once

#include <cstdint>

namespace win {

struct PreviewSettings {
    int64_t maxOpen = 10;      // previews open at once at most (SETMAXPRVWND)
    bool asMdiChild = true;    // previews open as MDI children (SETMULTIPREVIEW)
};

PreviewSettings& previewSettings();

}  // namespace win
