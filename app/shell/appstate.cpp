// The application's state holder.
#include "app/shell/appstate.h"

namespace app {

AppState& appState() {
    static AppState state;
    return state;
}

}  // namespace app
