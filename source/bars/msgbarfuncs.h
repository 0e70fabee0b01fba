// What the message bar's panels ask of the system: the running time since the program started
// and the keyboard's toggle keys.
#pragma once

#include <cstdint>
#include <string>

namespace win {

// The time from {startDay, startSeconds} to {nowDay, nowSeconds} (day numbers, seconds since
// midnight) as "<h> hours <m> mins <s> secs "; no time at all when now is before the start day.
std::string elapsedText(int64_t startDay, int64_t startSeconds, int64_t nowDay, int64_t nowSeconds);

// Takes the program's start from the local clock (when the library registers).
void noteProgramStart();

// The running time since the program started, as elapsedText gives it (TIMEFROMSTART).
std::string timeFromStart();
// The key pressed and released by a synthetic extended key event, which reverses its toggle
// state (KEYTOGGLE).
void toggleKey(int virtualKey);

}  // namespace win
