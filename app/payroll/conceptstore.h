// The concept store: a concept's row of NMCONCEP and its description row of NMDESCRI (the
// same record number in both tables), written and deleted together (RPLCCP, ELICCP).
//
// Nothing is stored that the checker refuses: the condition and the formula are compiled
// and tried first (a run-time error in the trial is a refusal), the code must be new (or the
// concept's own) and the texts must fit their fields.
//
// Order of the writes, so that nothing is half stored:
//   - every operation first takes NMDESCRI whole (which serialises the store between
//     terminals: only the store appends to it) and, to change or delete, the concept's row
//     of NMCONCEP; a lock refused (bounded waits) ends the operation before any write;
//   - a pair left unmatched by an operation cut short is paired again first: a description
//     without its concept is deleted and NMCONCEP gets a deleted blank row in its place; a
//     concept without a description gets one with its code and name;
//   - adding writes the description row, then the concept row, so a concept is seen by the
//     evaluators only once its description exists; changing writes both rows' buffers, then
//     commits the description and the concept; deleting marks the concept, then the
//     description.
#pragma once

#include "runtime/lib/uitext.h"

#include <string>

namespace app::payroll {

// The edit buffer of the concept screen.
struct ConceptEntry {
    std::string code;
    std::string title;
    std::string condition;
    std::string formula;       // as typed, with its prompts between braces
    std::string description;
    std::string account;
};

inline constexpr const char* kConceptHasRows =
    rt::uiText<u8"Este Concepto no puede ser borrado por tener movimientos registrados;en Novedades o en el "
    "Histórico de algún trabajador.;Elimine primero dichos movimientos">;

// RPLCCP: 'I' adds the concept, 'M' changes the concept current in NMCONCEP (the one of the
// entry's code when NMCONCEP is not open). False, with the refusal shown, when nothing was
// stored.
bool storeConcept(const ConceptEntry& entry, char action);

// ELICCP: deletes the concept current in NMCONCEP and its description, unless the history or
// the variations hold rows of it. False when nothing was deleted.
bool deleteCurrentConcept();

}  // namespace app::payroll
