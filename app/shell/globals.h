// The shell's public variables that C++ reads and sets, declared once: the working company's
// globals set by its activation (company.cpp), the operator and terminal set at log-in and
// start (login.cpp, startup.cpp). Scripts see them under these names.
#pragma once

#include "app/shell/publics.h"

namespace app::pub {

// The working company.
inline constexpr PublicName G_CAMINO{"G_CAMINO"};         // its folder, ending in "\"
inline constexpr PublicName G_OLD_CAMI{"G_OLD_CAMI"};     // the folder CE reads while G_TIT_EJ is given
inline constexpr PublicName G_TIT_EJ{"G_TIT_EJ"};
inline constexpr PublicName G_EMPRESA{"G_EMPRESA"};       // its name
inline constexpr PublicName G_ID{"G_ID"};
inline constexpr PublicName G_TIPONOM{"G_TIPONOM"};       // its payroll type (CELTIPNOM)
inline constexpr PublicName G_FECHA{"G_FECHA"};           // the payroll date
inline constexpr PublicName G_FECHA_INI{"G_FECHA_INI"};   // its start (FECHA_INI of NMCOM.NOM)
inline constexpr PublicName G_ACTSAL{"G_ACTSAL"};
inline constexpr PublicName G_PATHCONTA{"G_PATHCONTA"};   // PTH_CONTAB of NMCOM.NOM
inline constexpr PublicName G_REDONDEO{"G_REDONDEO"};
inline constexpr PublicName XG_CAMINO{"XG_CAMINO"};       // the company chosen last at this terminal
inline constexpr PublicName ESCOGIO_EMPRESA{"ESCOGIO_EMPRESA"};   // a company is in (SELEEMPR)
inline constexpr PublicName HAY_EMP{"HAY_EMP"};           // the company has an employee table

// Reports and texts.
inline constexpr PublicName G_REP{"G_REP"};
inline constexpr PublicName G_REPPATH{"G_REPPATH"};
inline constexpr PublicName G_LIBREP{"G_LIBREP"};
inline constexpr PublicName G_MESES{"G_MESES"};           // the month names

// The operator and the terminal (ESTACION is a private of the start, seen from below it).
inline constexpr PublicName G_PRIOR{"G_PRIOR"};           // the operator's rights
inline constexpr PublicName USER{"USER"};
inline constexpr PublicName USERTERMIN{"USERTERMIN"};
inline constexpr PublicName ESTACION{"ESTACION"};

}  // namespace app::pub
