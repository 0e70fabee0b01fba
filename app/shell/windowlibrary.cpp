/*
 * Finds the installed window library through the screens' own lookup.
 */
#include "app/shell/windowlibrary.h"

#include "app/shell/screens.h"

namespace app::ui {

WindowLibrary* windowLibrary() { return screen<WindowLibrary>(); }

}  // namespace app::ui
