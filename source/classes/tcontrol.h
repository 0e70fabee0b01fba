// TControl: the base of every control class.
#pragma once

namespace win {

void registerTControl();

}  // namespace win
