// The bars' process-wide state: the message bars' shared picture and the program's start that
// TIMEFROMSTART measures from. Only the GUI thread touches it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace win {

struct BarState {
    // The "2007" background picture, made on first need and shared by every bar for the life
    // of the process.
    HBITMAP msgBarPicture = nullptr;
    // The program's start as {day number, seconds since midnight} (day -1: not taken yet).
    int64_t startDay = -1, startSeconds = 0;
};

BarState& barState();

}  // namespace win
