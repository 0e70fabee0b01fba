// What the concept screen shows and asks that needs no window of its own: the deletion
// question, the read-only view of a concept, the trial result of F6 and the account-code
// test (ADDCONCEPT "B", MUESTRACOND, CALCULOVIRTUAL, VALIDACODICONTAB). Their texts go through
// the UI port; the screen and its edit dialog are conceptscreen.h's.
#pragma once

#include "runtime/lib/uitext.h"
#include "runtime/value.h"

#include <string>

namespace app::payroll {

inline constexpr const char* kAskDeleteConcept = "Seguro desea eliminar este Concepto ?";
inline constexpr const char* kNotDetailAccount = rt::uiText<u8"Código inválido. Debe ser una cuenta de detalle.">;

// ADDCONCEPT's "B": asks, then deletes the current concept; true when it was deleted.
bool askAndDeleteConcept();
// VALIDACODICONTAB: false for an empty code; a code ending in "." is refused with a message.
bool validAccountCode(const std::string& code);
// MUESTRACOND: the current concept's code, name, condition and formula shown.
void showConceptTexts();
// CALCULOVIRTUAL: the stored concept `code` computed for the current employee, shown with the
// condition and formula being edited.
void tryConcept(const std::string& code, const std::string& condition, const std::string& formula);
// PONEPUC (accountpicker.cpp): an account picked from the accounting product's chart, the list
// opening at `current`; nil when none was picked.
rt::Value pickAccountCode(const std::string& current);

}  // namespace app::payroll
