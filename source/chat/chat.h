// The chat between terminals: TChatter, the window side over the channel files (chatchannel.h:
// the nick list, the pointer and the 32-slot message ring of each channel, portable).
//
// Owns: the chat window's controls and its two timers (polling every 1,500 ms, a waiting call
// ringing every 1,000 ms).
//
//   joined (a nick in the channel's list) ──send──> a message in the ring, the pointer advanced
//       ──poll──> new messages shown ──leave──> the nick dropped
#pragma once

namespace win {

// The module registrations of this folder, in the order registerWindowLibrary runs them.
void registerTChatter();                // tchatter.cpp: TChatter

}  // namespace win
