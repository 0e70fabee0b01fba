// The controls' process-wide state: the trees' connector pictures and the tree builder.
// Only the GUI thread touches it.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/value.h"

namespace win {

struct ControlState {
    // Trees: the seven connector pictures every tree draws with and the items not yet ended
    // that use them; the builder's lists being built, its level, and the default pictures it
    // loaded (its own until TREEFREE, only lent to the items).
    rt::Value treeConnectors;
    int64_t liveTreeItems = 0;
    std::vector<rt::Value> treeStack;
    int64_t treeLevel = 0;
    rt::Value treeOpenBmp, treeCloseBmp;
    std::vector<rt::Value> treeDefaultBmps;
};

ControlState& controlState();

}  // namespace win
