// The modal memo editor (MEMOEDIT): a kit dialog around the editor the text decides, a rich
// text in a TRichEdit, a formatted text in a TFGet, any other text in a TMultiGet.
#pragma once

#include <string>

#include "runtime/value.h"

namespace win {

// Where the editor opens, in text rows and columns, and its caption.
struct MemoEditBox {
    std::string title = "MemoEdit";
    double top = 9, left = 9, bottom = 23, right = 68.5;
};

// Edits `text` (a non-text counts as empty): true when the user accepted with "&Ok", and then
// `text` holds the edited text; untouched otherwise.
bool memoEdit(rt::Value& text, const MemoEditBox& box = {});

}  // namespace win
