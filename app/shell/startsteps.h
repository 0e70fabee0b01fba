// The steps of building the main window, marked as they end. Nothing listens in the program;
// the start-up bench installs a listener (through the screens' registry) that times them.
#pragma once

#include "app/shell/screens.h"

namespace app {

class StartStepListener {
public:
    virtual ~StartStepListener() = default;
    // `step` names what has just been done; a literal that outlives the call.
    virtual void stepDone(const char* step) = 0;
};

inline void startStepDone(const char* step) {
    if (StartStepListener* listener = ui::screen<StartStepListener>()) listener->stepDone(step);
}

}  // namespace app
