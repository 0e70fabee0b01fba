// The current work area printed (or previewed) through the report engine with the columns of
// NMDIALOG's browse: portrait, document "Informes Kestrune 2013", the title, the date and time,
// the company and the page number; the wait message "Procesando Informe......" meanwhile.
// Windows only (app/reports/screens/browseprint.cpp). False when the report engine is missing.
#pragma once

#include <string>
#include <vector>

#include "app/reports/scriptdialogs.h"

namespace app::reports {

bool printCurrentTable(const std::string& title, const std::vector<BrowseColumn>& columns);

}  // namespace app::reports
