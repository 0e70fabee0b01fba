// The concept screen's models and interface: the list of concepts (NOM0311, "Dlg_Const"
// titled "Definición de Conceptos") and the edit dialog of one concept ("Actu_Concep"). The
// logic (conceptscreen.h) fills the models and hands them to the window side; natively and in
// tests a scripted fake stands in.
#pragma once

#include <functional>
#include <string>

#include "app/payroll/conceptstore.h"
#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app::payroll {

inline constexpr const char* kConceptsTitle = rt::uiText<u8"Definición de Conceptos">;

// The three name pickers beside the condition and the formula.
enum class NamePicker { EmployeeFields, Functions, Constants };

// One concept as the edit dialog shows it.
struct ConceptForm {
    char mode = 'I';              // 'I' new, 'M' change
    ConceptEntry entry;           // the texts padded to their widths (condition, formula 250)
    bool accountPicker = true;    // false when the company's accounting is not integrated
    // "&Aceptar": checks and stores; false (the refusal shown) keeps the dialog open.
    std::function<bool(const ConceptEntry&)> save;
    // A picker's button: the text with the chosen name appended, or the text unchanged.
    std::function<std::string(NamePicker, const std::string& text)> pick;
    // F6: the concept tried for the current employee with the texts being edited.
    std::function<void(const ConceptEntry&)> tryOut;
    // The account picker (207): the account chosen, or the one given.
    std::function<std::string(const std::string& account)> pickAccount;
};

// The list over the concepts open under `alias`: `act` runs the edit dialog or the deletion
// on the focused concept ('I' new, 'M' change, 'B' delete), `show` the read-only view (right
// click), `print` the printing script over the list's grid ("&Imprimir", which then closes
// the list).
struct ConceptsList {
    std::string alias;
    std::function<void(char mode)> act;
    std::function<void()> show;
    std::function<void(const rt::Value& grid)> print;
};

class ConceptsScreen {
public:
    virtual ~ConceptsScreen() = default;
    virtual void list(ConceptsList& list) = 0;   // until "&Salir" or "&Imprimir"
    virtual bool edit(ConceptForm& form) = 0;    // true when stored
};

}  // namespace app::payroll
