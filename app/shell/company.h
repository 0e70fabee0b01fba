// Company selection and activation: the pick from NMCOM.NOM, the company's globals, table
// paths, payroll date, constants, current period and parameter files, this terminal active in
// the company's NMUSERS, then the operator's authorisation and the maintenance check.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace app {

// How a pick ended.
enum class PickResult { Chosen, Abandoned, Failed };

// PUTDATEMPR: the register's current row (NMCOM.NOM current) becomes the working company.
void activateCompany();
// SELCTL: the register row's identity into the globals.
void copyRegisterRow();
// SELEEMPR2: the operator picks a company (the list opens at the one chosen last at this
// terminal); the old company's NMUSERS row goes inactive; the company is activated.
PickResult pickCompany();
// QVESCOGE: pick and activate, then authorisation against SACLAVES.ORG and the semaphore
// check, the pick repeated on refusal. False only when the operator gave no company.
bool chooseCompany();
// SELEEMPR: ESCOGIO_EMPRESA .F., then QVESCOGE; ESCOGIO_EMPRESA .T. once a company is in.
bool selectCompany();

// What the payroll adds to an activation; the payroll attaches it at start (none attached: the
// company's own globals, paths and files only).
class CompanyPayroll {
public:
    virtual ~CompanyPayroll() = default;
    // The word of a payroll type given as G_TIPONOM holds it (CELTIPNOM, the pick list).
    virtual std::string payTypeWord(const std::string& tipoNom) = 0;
    // The payroll date of a company starting on `companyStart`: after its last posted period.
    virtual int64_t payrollDate(const std::string& tipoNom, int64_t companyStart) = 0;
    // SELCOMPA's part: the constants (INICONST) and the last period (PERIODO).
    virtual void loadCompanyData() = 0;
    // DFECINIPER and DFECFINPER: the period ending on the payroll date.
    virtual void setCurrentPeriod(const std::string& tipoNom, int64_t payDate) = 0;
    // ACTFECHBAR: CELTIPNOM := the payroll type's word, shown on the main bar.
    virtual void showPayType() = 0;
    // INICONST: the constants loaded again (after the constants screen changed them).
    virtual void reloadConstants() = 0;
};
// The payroll attached (kept in appState()), or nullptr.
void attachCompanyPayroll(std::unique_ptr<CompanyPayroll> payroll);
CompanyPayroll* companyPayroll();

void registerCompanyFunctions();

}  // namespace app
