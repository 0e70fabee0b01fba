// The rights editor's screens: the editor itself (DLG_USUARIOS) over a RightsSession, and the
// operator's form ("Datos del Usuario").
#pragma once

#include <string>

namespace app {

class RightsSession;

// "Datos del Usuario": the code (a new row only), the name and the company folder.
struct OperatorForm {
    bool isNew = true;
    std::string code;      // CLAVE, 10, upper case
    std::string name;      // NOMBRE, 40, upper case
    std::string company;   // CAMINO, 30, upper case, with its trailing backslash
};

class RightsScreen {
public:
    virtual ~RightsScreen() = default;
    // Runs the editor over the session until the operator leaves it.
    virtual void run(RightsSession& session) = 0;
};

class OperatorScreen {
public:
    virtual ~OperatorScreen() = default;
    // Shows the form; true for "&Grabar" with the form as left.
    virtual bool edit(OperatorForm& form) = 0;
};

}  // namespace app
