// What TButtonBmp takes from TButton: its construction with the defaults of each class.
#pragma once

#include <cstdint>
#include <string>

#include "source/base/prelude.h"

namespace win {

struct ButtonGeometry {
    int64_t width, height;   // the defaults when no size is given
};

// TButton's New and ReDefine over the frame's first 18 and 11 arguments.
void buttonNew(Frame& f, const ButtonGeometry& g);
void buttonReDefine(Frame& f);
// The button style of a text position ("TEXTTOP", ...); 0 for none.
int64_t textPositionStyle(const std::string& position);
std::string upperText(const Value& v);

}  // namespace win
