/*
 * Builds the controls' one shared state on its first use.
 */
#include "source/controls/controlstate.h"

namespace win {

ControlState& controlState() {
    static ControlState state;
    return state;
}

}  // namespace win
