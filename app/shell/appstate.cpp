// The application's state holder.
#include "app/shell/appstate.h"

#include "app/shell/company.h"

namespace app {

AppState& appState() {
    static AppState state;
    return state;
}

}  // namespace app
