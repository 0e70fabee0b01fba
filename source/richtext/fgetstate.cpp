/*
 * Keeps one shared FGetState, built on the first fgetState() call.
 */
#include "source/richtext/fgetstate.h"

namespace win {

FGetState& fgetState() {
    static FGetState state;
    return state;
}

}  // namespace win
