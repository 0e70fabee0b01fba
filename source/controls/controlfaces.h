// The control classes the application's screens make outside dialogs (TSay, TIcon), with the
// options of their New by name instead of by position.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace win {

// A label in a window: at row, col (pixels) with that size, its text given by the block.
struct SayOptions {
    double row = 0;
    int col = 0;
    rt::Value text = {};          // a block answering the text
    rt::Value window = {};
    rt::Value font = {};          // a TFont
    bool centred = false;
    int64_t textColour = 0, backColour = 0;   // BGR
    int width = 0, height = 0;
};
rt::Value makeSay(const SayOptions& options);

// An icon of the resource library.
rt::Value iconFromResource(const std::string& name);

}  // namespace win
