// TMdiChild, a document window inside the main frame's MDI client: the typed maker its C++
// callers use instead of the class function by name, and the options of its New by name as the
// application's screens make it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/value.h"
#include "source/base/newargs.h"

namespace win {

namespace tmdichild {

// A new TMdiChild object, as TMdiChild():New(newArgs...) gives it (nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oWnd, oIcon, ...).
rt::Value make(NewArgs newArgs);

}  // namespace tmdichild

struct MdiChildOptions {
    // Placement: text rows and columns, or pixels with `pixels`.
    int top = 0, left = 0, bottom = 0, right = 0;
    bool pixels = false;
    std::string title = {};
    rt::Value menu = {};      // its TMenu; nil: none of its own
    rt::Value frame = {};     // the frame whose client it lives in
    rt::Value icon = {};      // a TIcon
    std::optional<int64_t> backColour = {};   // BGR; none: the system's
};
// tmdichild::make with the options laid out as its New takes them.
rt::Value makeMdiChild(const MdiChildOptions& options);

// bPostEnd: run once the child has ended; nil takes it back.
void onPostEnd(const rt::Value& child, const rt::Value& block);

}  // namespace win
