// The picture inside the right end of an edit field (GETBITMAP), for the windows that build
// such a field in C++.
#pragma once

#include <string>

#include "runtime/value.h"

namespace app::reports {

// A borderless picture of the resource library (or `file`) 19 pixels from the field's right
// edge, inside it, with the hand cursor and `toolTip`; a click runs `action`, a right click
// `rightAction`. Nil when the field has no window.
rt::Value fieldPicture(const rt::Value& field, const std::string& picture, const rt::Value& file, const rt::Value& action,
                       const rt::Value& rightAction, const std::string& toolTip);

}  // namespace app::reports
