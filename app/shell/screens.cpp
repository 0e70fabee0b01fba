/*
 * Keeps window sides in appState(), keyed by interface type, and the list of makers that
 * installScreens() runs to fill it.
 */
#include "app/shell/screens.h"

#include <vector>

#include "app/shell/appstate.h"

namespace app::ui {

namespace {

// Filled only during static initialisation, before main runs.
std::vector<void (*)()>& makers() {
    // Built on first use, so makers in other files can register in any initialisation order.
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

namespace detail {

void* findScreen(std::type_index type) {
    auto& screens = appState().screens;
    auto it = screens.find(type);
    // The map keeps ownership; replacing or erasing the entry can leave this pointer dangling.
    return it == screens.end() ? nullptr : it->second.get();
}

void putScreen(std::type_index type, std::shared_ptr<void> screen) {
    auto& screens = appState().screens;
    if (screen)
        screens[type] = std::move(screen);
    else
        screens.erase(type);
}

}  // namespace detail

ScreenMaker::ScreenMaker(void (*install)()) { makers().push_back(install); }

void installScreens() {
    for (auto install : makers()) install();
}

}  // namespace app::ui
