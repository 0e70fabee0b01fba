// The constants screen's models and interface: the list of constants ("Dlg_Const") and the
// form of one constant ("Actu_Const"). The logic (constants.h) fills the models and hands
// them to the window side; natively and in tests a scripted fake stands in.
#pragma once

#include <functional>
#include <string>

#include "runtime/value.h"

namespace app {

// One constant as the form edits it.
struct ConstantForm {
    char mode = 'I';                       // 'I' new, 'M' change
    std::string title;                     // "Adicionar Constante" / "Modificar Constante"
    std::string name;                      // CONST, 10 wide
    std::string detail;                    // DETALLE, 60 wide
    std::string typeWord;                  // "Numérico", "Alfanumérico", "Date"
    rt::Value value;                       // a number, a date or a text, by the type
    // "&Aceptar": checks (the name a variable name not another record's, the value of its type)
    // and writes; false keeps the form open with what was typed.
    std::function<bool(const ConstantForm&)> save;
};

// The list: the table's area is current; `act` runs the form (or the deletion) on the
// record that has the focus: 'I' new, 'M' change, 'B' delete.
struct ConstantsList {
    std::string alias;
    std::function<void(char mode)> act;
};

class ConstantsScreen {
public:
    virtual ~ConstantsScreen() = default;
    virtual void list(ConstantsList& list) = 0;     // until "&Salir"
    virtual bool edit(ConstantForm& form) = 0;      // true when saved
};

}  // namespace app
