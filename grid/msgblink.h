// MSGBLINK's hook into the blinking label: the label it shows went away (its blinking ended,
// or its owner closed), so the next queued message may show.
#pragma once

#include "runtime/value.h"

namespace win::msgblink {

// Called by TSTSay when a label ends its blinking or is destroyed; does nothing for a label
// MSGBLINK is not showing.
void labelDone(const rt::Value& label);

}  // namespace win::msgblink

namespace win {
void registerMsgBlink();   // MSGBLINK
}  // namespace win
