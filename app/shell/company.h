// Company selection and activation: the pick from NMCOM.NOM, the company's globals, table
// paths, payroll date, constants, current period and parameter files, this terminal active in
// the company's NMUSERS, then the operator's authorisation and the maintenance check.
#pragma once

#include <memory>

#include "app/payroll/sources.h"

namespace app {

// How a pick ended.
enum class PickResult { Chosen, Abandoned, Failed };

// PUTDATEMPR: the register's current row (NMCOM.NOM current) becomes the working company.
void activateCompany();
// SELEEMPR2: the operator picks a company (the list opens at the one chosen last at this
// terminal); the old company's NMUSERS row goes inactive; the company is activated.
PickResult pickCompany();
// QVESCOGE: pick and activate, then authorisation against SACLAVES.ORG and the semaphore
// check, the pick repeated on refusal. False only when the operator gave no company.
bool chooseCompany();
// SELEEMPR: ESCOGIO_EMPRESA .F., then QVESCOGE; ESCOGIO_EMPRESA .T. once a company is in.
bool selectCompany();

// The last posted period read from the company's NMFECNOM.
std::unique_ptr<payroll::LastPeriodSource> makeTablePeriodSource();

void registerCompanyFunctions();

}  // namespace app
