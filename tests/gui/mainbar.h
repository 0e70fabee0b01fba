// A main window with its message bar, kept as the program's OWIN for the test's scope: the
// screens tell on it why a field refused, and the test reads what it says.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/shell/publics.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/bars/msgbarface.h"
#include "source/core/windowface.h"

namespace guitest {

class MainWindowWithBar {
public:
    MainWindowWithBar() {
        std::vector<rt::Value> args(21);
        args[2] = rt::Value::integer(200);
        args[3] = rt::Value::integer(500);
        args[4] = rt::Value::string("Principal");
        args[20] = rt::Value::logical(true);
        main_ = rt::send(rt::runtime().call("TWINDOW"), "New", std::span<const rt::Value>(args));
        bar_ = win::makeMessageBar({.window = main_, .message = kIdle});
        app::setPublic("OWIN", main_);
    }
    ~MainWindowWithBar() {
        rt::send(main_, "End");
        app::setPublic("OWIN", rt::Value());
    }
    MainWindowWithBar(const MainWindowWithBar&) = delete;
    MainWindowWithBar& operator=(const MainWindowWithBar&) = delete;

    // What the bar says now; "" while it shows its idle prompt.
    std::string told() const {
        rt::Value m = win::getData(bar_, "cMsg");
        return m.isString() && m.str() != kIdle ? m.str() : std::string();
    }

    // The bar back to its idle prompt, so the next message is a new one.
    void clear() const { win::window::showMessage(main_, kIdle); }

private:
    static constexpr const char* kIdle = "Listo";
    rt::Value main_, bar_;
};

}  // namespace guitest
