/*
 * Builds the single BarState on the first call and returns it by reference.
 */
#include "source/bars/barstate.h"

namespace win {

BarState& barState() {
    static BarState state;
    return state;
}

}  // namespace win
