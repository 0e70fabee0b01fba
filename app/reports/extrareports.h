// The catalogue of additional reports (EMIINFAD, INCINFAD, MIBROWSEG), the choice between two
// forms of a report (SELECCFRM), the report scripts' fonts and pens (ACTIVAFONT, ACTIVAPEN) and
// the script editor's opener (EDITRPO).
#pragma once

#include <string>

namespace app::reports {

// SELECCFRM's dialog "Impres2": 1 or 2 for "&Imprimir" with that option, 0 for "&Salir".
struct FormChoiceScreen {
    virtual ~FormChoiceScreen() = default;
    virtual int choose(const std::string& first, const std::string& second) = 0;
};

// EMIINFAD: an additional report picked from NMINFAD.INI and run from the format library;
// false (told) when the employee window is open or the report is not in the library.
bool emitAdditionalReport();

void registerExtraReportFunctions();

}  // namespace app::reports
