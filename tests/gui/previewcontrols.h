// Shared by the preview's tests: its controls found as the user sees them (the children of a
// class, the visible ones left to right) and a click on one, posted through the queue.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gui/harness.h"

namespace guitest::preview {

// The child windows of `parent` (all levels) of that class, in Z order.
inline std::vector<HWND> children(HWND parent, const std::wstring& cls) {
    struct Search {
        std::wstring cls;
        std::vector<HWND> found;
    } search{cls, {}};
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM l) -> BOOL {
            auto* s = reinterpret_cast<Search*>(l);
            if (classOf(h) == s->cls) s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The visible ones of those, left to right.
inline std::vector<HWND> shownInOrder(HWND parent, const std::wstring& cls) {
    std::vector<HWND> found;
    for (HWND h : children(parent, cls))
        if (IsWindowVisible(h)) found.push_back(h);
    auto left = [](HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r.left;
    };
    std::stable_sort(found.begin(), found.end(), [&](HWND a, HWND b) { return left(a) < left(b); });
    return found;
}

// A click near the control's top left corner.
inline void clickAt(HWND h) {
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 6));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
}

}  // namespace guitest::preview
