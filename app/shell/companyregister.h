// The company register NMCOM.NOM: a company made, modified, deleted, its definitions copied
// from another company, and its accounting company chosen in a sibling product.
//
// Writes to the shared register and to a company's NMUSERS take a record lock with a bounded
// wait (kRowLockTries tries, kRowLockPauseMs apart); refused, the operator is told and the entry
// stays as typed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/companyform.h"
#include "app/shell/companytables.h"
#include "app/shell/reindex.h"
#include "app/shell/swaplist.h"
#include "app/shell/table.h"

namespace app {

inline constexpr int kRowLockTries = 10;
inline constexpr int kRowLockPauseMs = 100;

// The register's file and the alias its screens open it under.
inline constexpr const char* kRegisterFile = "NMCOM.NOM";
inline constexpr const char* kRegisterAlias = "CONTROL";

// The current record of `t` locked within the bounded wait (every other lock of the area given
// up); false when somebody else keeps it.
bool lockRowWithin(const Table& t);

// A new company's record (the defaults) and the register's current row as the form shows it.
CompanyRecord newCompanyRecord();
CompanyRecord companyRecordOfRow();
rt::Value recordValue(const CompanyRecord& rec);      // the script's 21-element array
CompanyRecord recordFrom(const rt::Value& array);

// ID_EMP of a new company: the highest in the register + 1, two digits.
std::string nextCompanyId(const Table& reg);

// RPLEMP's field mapping: the register field written from each slot ("" for the slots whose
// value is converted or conditional).
struct RegisterField {
    CompanySlot slot;
    const char* field;
};
const std::vector<RegisterField>& copiedRegisterFields();
// The stored forms of the choices: "NIT"/"CC"/"PSP" and S, Q, M, D or C.
std::string storedTaxKind(const std::string& choice);
std::string storedPayType(const std::string& choice);

// DATOSEMPR: 'I' a new company, 'M' the list of companies to modify.
void companyData(char mode);
// PANTAEMPR: the company form; true when saved.
bool editCompany(CompanyRecord& rec, char mode);
// GRABAEMPR: the checks and the save; the register is the area under kRegisterAlias.
bool saveCompany(CompanyRecord& rec, char mode);
// RPLEMP: the record into the register's current row; a new company's folder and files.
bool writeCompanyRow(const CompanyRecord& rec, char mode);
// INIARC's first two steps, each handed the meter and label of its pair: the company's tables
// (ININOM) and their bags (INDEXNOM). Tests stand in for them.
struct CompanyFileSteps {
    std::function<bool(const rt::Value& meter, const rt::Value& label)> tables = createCompanyFiles;
    std::function<bool(const rt::Value& meter, const rt::Value& label)> bags = reindexCompanyFiles;
};
// INIARC: a new company's tables, bags and complementary files; false (and said) when a step
// failed, the later ones not run.
bool buildCompanyFiles(const CompanyFileSteps& steps = CompanyFileSteps{});
// MODIEMPR: the register's list, a row modified through the form.
void modifyCompanies();
// The register's rows for the lists (their record numbers in `records`), left at the top.
std::vector<CompanyRow> registerRows(const Table& reg, std::vector<int64_t>& records);
// The list's window, or without one the port's pick-list and one action.
void showCompanyList(CompanyListForm& form, const std::string& title);

// ELIMEMPR and BORRAEMPR (companydelete.cpp).
void deleteCompanies();
// The selected row (name, folder, tax number) deleted with its folder; true when deleted. The
// register is open exclusively under kRegisterAlias.
bool deleteCompany(const CompanyRow& row);
// ELISUBDIR: the files of `folder` erased and the folder removed; what could not be erased is
// added to `left`.
void eraseSubfolder(const std::string& folder, std::vector<std::string>& left);

// DUPLIALL (companycopy.cpp): the definitions of another company copied into the current one.
// `onStage` hears "copied", then the swap's stages (swaplist.h).
bool copyDefinitions(const SwapStageHook& onStage = {});

// PLANCONTKSR and CARGAQVCTL (accounting.cpp).
struct AccountingChoice {
    std::string empresa, path, product;
};
// The accounting company for `rec`; false when none was chosen.
bool chooseAccountingCompany(const CompanyRecord& rec, AccountingChoice& out);
// A product's company list from its qvCtl.org (1 the first product, 2 the second).
std::vector<AccountingRow> accountingCompanies(int product);
// Where a product folder ("\VUVAD\") or a sibling file lies: under appState().siblingRoot.
std::string siblingPath(const std::string& rootedName);

// ADMONUSERS (terminalscreens.cpp): a terminal's ACTIVO switched by the operator.
void controlTerminals();

void registerCompanyRegisterFunctions();     // companyregister.cpp
void registerCompanyDeleteFunctions();       // companydelete.cpp
void registerCompanyCopyFunctions();         // companycopy.cpp
void registerAccountingFunctions();          // accounting.cpp
void registerTerminalScreenFunctions();      // terminalscreens.cpp: LASTERMINLS, ADMONUSERS

}  // namespace app
