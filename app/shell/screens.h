// The window sides of the application's screens. A screen's logic asks for its interface with
// `screen<Interface>()`; the Windows program installs the window side, each file of
// app/<subsystem>/screens/ registering its maker with a `ScreenMaker` (those files are linked
// whole), and main.cpp runs `installScreens()` after the window library. Natively, and until a
// window side is installed, `screen<Interface>()` is null and the logic uses its fallback
// (the UI port's shared dialogs, or nothing); tests install scripted fakes.
//
//     // app/shell/screens/loginwindow.cpp
//     const app::ui::ScreenMaker kLogin([] { app::ui::installScreen<LoginScreen>(std::make_unique<LoginWindow>()); });
#pragma once

#include <memory>
#include <typeindex>

namespace app::ui {

namespace detail {
void* findScreen(std::type_index type);
void putScreen(std::type_index type, std::shared_ptr<void> screen);
}  // namespace detail

// The installed window side of `Interface`, null when none.
template <class Interface>
Interface* screen() {
    return static_cast<Interface*>(detail::findScreen(typeid(Interface)));
}

// Installs (or, with null, removes) the window side of `Interface`; tests install fakes.
template <class Interface>
void installScreen(std::unique_ptr<Interface> s) {
    detail::putScreen(typeid(Interface), std::shared_ptr<void>(std::move(s)));
}

// A screen file's maker, kept from static initialisation until installScreens() runs it.
struct ScreenMaker {
    explicit ScreenMaker(void (*install)());
};

// Runs every registered maker once.
void installScreens();

}  // namespace app::ui
