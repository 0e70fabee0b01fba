// The window-class library's entry: registers its classes and functions callable by name.
// Each subsystem folder lists its own modules in its header (source/<folder>/<folder>.h);
// registerWindowLibrary (win.cpp) runs them in the order source/README.md gives.
#pragma once

#include "source/base/base.h"
#include "source/bars/bars.h"
#include "source/browses/browses.h"
#include "source/chat/chat.h"
#include "source/controls/controls.h"
#include "source/core/core.h"
#include "source/data/datatools.h"
#include "source/graphics/graphics.h"
#include "source/menus/menus.h"
#include "source/office/office.h"
#include "source/printing/printing.h"
#include "source/richtext/richtext.h"

namespace win {

// Once, after the run-time is up; a second call does nothing.
void registerWindowLibrary();

// The table object and the work-area tools (portable): source/data/datatools.h.
inline void registerDataTools() { data::registerDataTools(); }

}  // namespace win
