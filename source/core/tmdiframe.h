// TMdiFrame, the program's main window whose client area is the MDI client, as C++ makes it:
// the options of its New by name instead of by position.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/value.h"

namespace win {

struct MdiFrameOptions {
    // Placement in text rows and columns (the system's place for a window shown maximized).
    int top = 0, left = 0, bottom = 0, right = 0;
    std::string title = {};
    rt::Value menu = {};     // its TMenu; nil: the library's default frame menu
    rt::Value brush = {};    // the TBrush its client area is painted with
    rt::Value icon = {};     // a TIcon
    // Text and background colours (BGR) of the frame and its client; none: the system's.
    std::optional<int64_t> textColour = {}, backColour = {};
    // Made maximised (still hidden), for a frame that is to show maximised: its menu bar and
    // the bars added before it shows are laid out once, at the size it shows at. Restored, it
    // takes the placement above, centred on the desktop when `centred`.
    bool maximized = false;
    bool centred = false;
};

// The style New gives a frame when it is given none.
extern const int64_t kMdiFrameStyle;

// Pixels of a text row and column, as New places a frame unless told its placement is in pixels.
inline constexpr int64_t kTextRowPixels = 16, kTextColumnPixels = 8;

// A coordinate in pixels: `v` text rows or columns times `factor`, as it stands when `pixel`;
// a missing one is the default marker.
int64_t scaledCoord(const rt::Value& v, int64_t factor, bool pixel);

// A frame with those options, its window and its MDI client made.
rt::Value makeMdiFrame(const MdiFrameOptions& options);

}  // namespace win
