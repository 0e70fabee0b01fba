/*
 * Builds the one CoreState on first use and shares it by reference.
 */
#include "source/core/corestate.h"

namespace win {

CoreState& coreState() {
    static CoreState state;
    return state;
}

PrintJobHooks& printJobHooks() { return coreState().printJob; }

}  // namespace win
