// A snapshot of the call stack with each frame's variables, for the error log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace rt {

struct FrameInfo {
    std::string name;
    uint32_t line = 0;
    std::string module;
    std::vector<Value> params;   // parameter slots, by-reference arguments followed
    std::vector<Value> locals;   // local slots after the parameters
};

// Frames from `fromLevel` (0 = innermost) outwards.
std::vector<FrameInfo> captureFrames(int fromLevel = 0);

// PROCNAME(n) and PROCLINE(n) as C++ asks them: the frame `level` levels up from the running
// one (0: the function running now, which called this); "" and 0 beyond the outermost frame
// or for a negative level.
std::string procName(int level);
int64_t procLine(int level);

}  // namespace rt
