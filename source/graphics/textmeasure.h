// Texts measured as the screen shows them: the bodies of GETTEXTWIDTH (registered among the
// core's file and shell functions) and GETTEXTHEIGHT (among its message functions), kept here so
// that the menus' owner drawing, below the core, measures with them too.
#pragma once

#include <windows.h>

#include <string_view>

namespace win {

// Pixels `text` takes on `dc` (the active window's context when null) in `font` (the context's
// current one when null).
int screenTextWidth(std::string_view text, HDC dc = nullptr, HFONT font = nullptr);
// The height of a line of text in the current font of `dc`, else of the window's context (the
// active window's when `window` is null too).
int screenTextHeight(HWND window, HDC dc = nullptr);

}  // namespace win
