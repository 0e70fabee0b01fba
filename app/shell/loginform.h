// The login screen's interface: the password dialog, each press of its button handed to the
// logic, which answers whether the dialog stays (the field cleared) or closes.
#pragma once

#include <functional>
#include <string>

namespace app {

enum class LoginPress {
    Retry,   // the field is cleared and the dialog stays
    Close    // the dialog ends
};

class LoginScreen {
public:
    virtual ~LoginScreen() = default;
    // Shows the dialog; `press` runs at each press of "&Ingresar" with the text typed.
    // Returns when `press` answered Close (true) or the dialog was closed otherwise (false).
    virtual bool run(const std::function<LoginPress(const std::string& typed)>& press) = 0;
};

// The about box of ACERCADE: its title and version line.
struct AboutForm {
    std::string title;
    std::string version;   // "Versión " + the version
};

// The small boxes of the operator: who is logged in, and the about box.
class OperatorBoxes {
public:
    virtual ~OperatorBoxes() = default;
    virtual void showUser(const std::string& line) = 0;   // "Usuario: ..." with "&OK"
    virtual void showAbout(const AboutForm& form) = 0;
};

}  // namespace app
