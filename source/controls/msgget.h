// MSGGET: one value asked in a small dialog, the library's edit field (TGet) over a working copy
// so the value's type and the field's rules hold while typing; optionally with a picture.
#pragma once

#include <string_view>

#include "runtime/value.h"

namespace win {

// True when confirmed, and only then does `value` receive the edited copy. The picture comes
// from `pictureFile` when it is a text, else from the resource `pictureResource` when given.
bool msgGet(std::string_view title, std::string_view prompt, rt::Value& value, const rt::Value& pictureFile = {},
            const rt::Value& pictureResource = {});

}  // namespace win
