/*
 * Creates the shared graphics state on first use, then reuses it.
 */
#include "source/graphics/graphicsstate.h"

namespace win {

GraphicsState& graphicsState() {
    static GraphicsState state;
    return state;
}

}  // namespace win
