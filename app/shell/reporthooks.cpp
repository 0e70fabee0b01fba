#include "app/shell/reporthooks.h"

#include "app/shell/appstate.h"

namespace app {

ReportHooks& reportHooks() { return appState().reportHooks; }

bool runScript(const std::string& name) {
    // A copy: the script may attach the runner again while it runs.
    const std::function<void(const std::string&)> run = reportHooks().runScript;
    if (!run) return false;
    run(name);
    return true;
}

}  // namespace app
