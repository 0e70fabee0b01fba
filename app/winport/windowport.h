// The UI port over windows: installed by the Windows program right after the window library.
#pragma once

#include <memory>

#include "app/shell/uiport.h"

namespace app::winport {

std::unique_ptr<ui::Port> makeWindowPort();

}  // namespace app::winport
