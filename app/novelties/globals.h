// The novelties' public variables that C++ reads and sets, declared once: novelty entry, the
// settlement and vacation days. Scripts see them under these names.
#pragma once

#include "app/shell/publics.h"

namespace app::pub {

// Novelty entry and storage (noveltyentry.cpp, noveltystore.cpp).
inline constexpr PublicName CANIO{"CANIO"};          // the payroll year, as text
inline constexpr PublicName CMES{"CMES"};            // the payroll month, as text
inline constexpr PublicName DFECANTLIQ{"DFECANTLIQ"};   // the previous settlement's date
inline constexpr PublicName NVECESLIQ{"NVECESLIQ"};
inline constexpr PublicName ACANTPER{"ACANTPER"};    // the rows a novelty is stored as (ACTUA_NOV1)

// The settlement and its figures (settlement.cpp, settlementfigures.cpp).
inline constexpr PublicName DFECHRET{"DFECHRET"};    // the withdrawal date
inline constexpr PublicName NPCONCEPH01{"NPCONCEPH01"};   // the extras listed
inline constexpr PublicName NPCONCEPH02{"NPCONCEPH02"};   // the income listed
inline constexpr PublicName A4ANTICCES{"A4ANTICCES"};   // advance paid and its interest
inline constexpr PublicName INT_CESANT{"INT_CESANT"};

// Vacation days (vacationdays.cpp).
inline constexpr PublicName DFECPRXVC{"DFECPRXVC"};   // the service year's end
inline constexpr PublicName DFECULTVC{"DFECULTVC"};   // the previous vacation
inline constexpr PublicName NDIASVACAC{"NDIASVACAC"};   // vacation days earned

}  // namespace app::pub
