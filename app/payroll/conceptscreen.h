// The concept screen (NOM0311) and the adding and changing of a concept (ADDCONCEPT "I" and
// "M") through its edit dialog, with the name pickers beside the condition and the formula.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/payroll/conceptsform.h"

namespace app::payroll {

// The width the condition and the formula are kept at while edited.
inline constexpr size_t kConceptTextWidth = 250;
inline constexpr const char* kPickedTooLong =
    rt::uiText<u8"El texto no admite más de 250 caracteres: el nombre elegido no se agregó.">;

// A picked name appended to the end of a text: the text is right-trimmed, the name follows
// after one blank and the whole is padded to 250. A pick equal to the text already there
// (the pick-list's answer when it is left without a choice) adds nothing. Nothing when the
// result would pass 250 characters.
std::optional<std::string> appendPicked(const std::string& text, const std::string& picked);

// A picker's button: the pick-list of its table (the employee fields of NMESTTRA, the
// functions of NMFUNNOM, the constants of NMCONSTA) and the name appended. A text that would
// grow past 250 is refused with a message and comes back unchanged.
std::string pickName(NamePicker which, const std::string& text);

// NOM0311: opens the screen's tables, shows the list and closes them; the temporary index
// files nmHitrx4.ntt and nmTrtrx4.ntt of the company folder are erased afterwards.
void conceptsScreen();

// ADDCONCEPT: 'I' adds a concept, 'M' changes the current one of NMCONCEP through the edit
// dialog, 'B' asks and deletes it. True when something was stored or deleted.
bool editConcept(char mode);

}  // namespace app::payroll
