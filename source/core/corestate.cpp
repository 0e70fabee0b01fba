#include "source/core/corestate.h"

namespace win {

CoreState& coreState() {
    static CoreState state;
    return state;
}

}  // namespace win
