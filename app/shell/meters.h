// The progress dialogs MSGMETER, MSGMETER2 and MSGMETER3/FINMETER3 over the UI port. The
// meter, label and dialog objects handed to the action drive the port's meter.
#pragma once

namespace app {

void registerMeterFunctions();

}  // namespace app
