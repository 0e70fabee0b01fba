// What the novelty and loan screens share: the employee's name as they show it, the current
// period (the next to post) worked out over NMFECNOM, and another cut date picked from the
// posted periods.
#pragma once

#include <cstdint>
#include <string>

#include "app/shell/table.h"

namespace app::novelties {

// Names then surnames, each trimmed, joined by blanks.
std::string namesThenSurnames(const Table& employees);

// XDESDE, XHASTA := the current period (FULLFECNOM over NMFECNOM), DFECINIPER/DFECFINPER its
// bounds, DFECHNOV := its end, the cut date on show.
void takeCurrentPeriod();
// 202: a cut date from the posted periods (BROWSAUX1 "Fecha de Corte de Nómina"); none chosen
// means G_FECHA. DFECHNOV := the date answered.
int64_t pickPostedCutDate();

}  // namespace app::novelties
