// A lock wanted on a shared table, tried a bounded number of times a short pause apart: the
// caller refuses clearly when it is not granted instead of waiting without end.
#pragma once

#include <chrono>
#include <thread>

namespace app {

inline constexpr int kBoundedLockTries = 10;
inline constexpr int kBoundedLockPauseMs = 100;

template <class Attempt>
bool lockWithinBound(Attempt attempt) {
    for (int i = 0; i < kBoundedLockTries; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kBoundedLockPauseMs));
        if (attempt()) return true;
    }
    return false;
}

}  // namespace app
