// The data for printing an employment contract: DATSCONTRATO fills the property bag ODATCONTR
// through the dialog "Dlg_Contrato", PONEDAT4CONTR takes an employee's data from NMCTATRA,
// ESTANTODOSLOSDATS tells whether every entry shown is filled. The print itself is the library
// script "Contra1A.rpu", which reads ODATCONTR.
#pragma once

#include <array>
#include <string>

#include "runtime/value.h"

namespace app::payroll {

// The entries the dialog shows, in the order of ContractForm::fields, with their control ids.
struct ContractEntry {
    const char* name;   // the entry of ODATCONTR
    int id;             // the dialog's control
};
inline constexpr int kContractFields = 13;
inline constexpr std::array<ContractEntry, kContractFields> kContractEntries{{
    {"cFechCT", 113}, {"cNomTraCT", 101}, {"cDirTraCT", 102}, {"cNitTraCT", 103}, {"cFecNacCT", 104},
    {"cLugNacCT", 105}, {"cNacTraCT", 106}, {"cCargoCT", 107}, {"cSueldoCT", 108}, {"cPeriPagCT", 109},
    {"cFecInicCT", 110}, {"cLugTrabCT", 111}, {"cLugContCT", 112},
}};
inline constexpr const char* kContractScript = "Contra1A.rpu";

struct ContractForm {
    std::array<std::string, kContractFields> fields;   // as kContractEntries
    bool operator==(const ContractForm&) const = default;
};

// ODATCONTR made afresh: cFechCT today ("dd-mm-yyyy"), cSueldoCT 200 blanks, every other
// entry (cDatNacCT too) empty.
rt::Value newContractBag();
ContractForm contractFormOf(const rt::Value& bag);
void putContractForm(const rt::Value& bag, const ContractForm& form);

// The entries of the employee on the current row of `alias`: names and surnames trimmed and
// joined (50), address (50), identity (20), birth and start dates, birth place (30),
// nationality (30 blanks), position (50), salary "#,###,###,###.##" trimmed (100), pay period
// ("Semanal", "Quincenal", "Mensual", else "Definir"), places of work and contract (50 blanks).
// The contract date stays.
void takeEmployeeIntoContract(const std::string& alias, ContractForm& form);
// PONEDAT4CONTR's work: NMCTATRA opened, "Seleccione un Trabajador" offered; true when an
// employee was chosen and taken into the form.
bool chooseEmployeeForContract(ContractForm& form);
// ESTANTODOSLOSDATS: none of the thirteen entries is empty (a date without digits is empty).
bool contractComplete(const ContractForm& form);

class ContractScreen {
public:
    virtual ~ContractScreen() = default;
    // "Dlg_Contrato" over the bag ODATCONTR until "&Cancelar".
    virtual void run(const rt::Value& bag) = 0;
};

// "&Imprimir": the form into the bag, then the library script.
void printContract(const rt::Value& bag);

void registerEmployeeContractFunctions();

}  // namespace app::payroll
