// The company screens' models and interfaces: the pick of a company, the company form, the
// register's lists (modify, delete), the accounting company's pick, and the terminal lists.
// Their logic lives in company.cpp, companyregister.cpp, companydelete.cpp, accounting.cpp and
// terminalscreens.cpp; the window sides in app/shell/screens/.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/uiport.h"
#include "runtime/value.h"

namespace app {

// The company record array: one value per register field, in this order (1-based in scripts).
enum CompanySlot : int {
    kEmpresa, kFechaIni, kCamino, kDirEmp1, kTelefono, kFax, kCiudad, kProvinc, kNit, kTNit, kActEcon,
    kCdActv, kAdmRiesg, kTipoNom, kIdEmp, kEmpContab, kPthContab, kBanco, kCtaCte, kTipCt, kPrgContab,
    kCompanySlots
};
using CompanyRecord = std::array<rt::Value, kCompanySlots>;

// "SelecEmpr": the company list. The rows are the records of the register open under `alias`
// (the window browses that area itself; `list` holds the same rows for the port's pick-list),
// `records` the record of each row in their order.
struct CompanyPickList {
    ui::PickList list;
    std::string alias;
    std::vector<int64_t> records;
};
// The 0-based row taken, -1 when none was (the window refuses to close without one).
class CompanyPickScreen {
public:
    virtual ~CompanyPickScreen() = default;
    virtual int pick(const CompanyPickList& l) = 0;
};

// "FOLDINIEMPR": the company form. The buttons' work is the logic's: the window calls them
// with the record as shown and shows the record again afterwards.
struct CompanyForm {
    CompanyRecord rec;
    char mode = 'I';                         // 'I' a new company, 'M' a modification
    bool accountingEditable = false;         // field 2115 (only with "\ksr\qvctl.org")
    std::function<void(CompanyRecord&)> pickInsurer;      // button 201
    std::function<void(CompanyRecord&)> pickAccounting;   // button 202
    std::function<void(CompanyRecord&)> pickBank;         // button 203
    std::function<bool(CompanyRecord&)> save;             // button 400: true ends the form
};
class CompanyFormScreen {
public:
    virtual ~CompanyFormScreen() = default;
    // True when the form ended on a save.
    virtual bool edit(CompanyForm& form) = 0;
};

// "ModiEmpr" and "ElimEmpr": the register's rows with the highlighted one's name, folder and
// tax number; the action button works on the highlighted row.
struct CompanyRow {
    std::string empresa, camino, nit;
};
// The rows are the records of the register open under `alias` (the window browses the area;
// `rows` holds the same rows for the port), `records` the record of each row in their order.
struct CompanyListForm {
    enum class Kind { Modify, Delete } kind = Kind::Modify;
    std::vector<CompanyRow> rows;
    std::string alias;
    std::vector<int64_t> records;
    int current = 0;
    // The action on a row (411 "&Modificar", 412 delete): false ends the list.
    std::function<bool(int row)> act;
    // The rows (and their records) again after an action.
    std::function<std::vector<CompanyRow>()> reload;
};
class CompanyListScreen {
public:
    virtual ~CompanyListScreen() = default;
    virtual void run(CompanyListForm& form) = 0;
};

// "SelecEmpr0": the accounting company in a sibling product.
struct AccountingRow {
    std::string empresa, camino, ultPer, anio;
};
struct AccountingForm {
    std::string label;                   // 101
    bool bothProducts = false;           // the radio pair 102/103 shown
    int product = 1;                     // 1 or 2
    std::vector<AccountingRow> rows;
    int current = 0;
    // The radio's change: the product's rows.
    std::function<std::vector<AccountingRow>(int product)> load;
    int chosen = -1;                     // out: the row taken, -1 none
};
class AccountingScreen {
public:
    virtual ~AccountingScreen() = default;
    virtual bool pick(AccountingForm& form) = 0;
};

// "Dlg_Termin1" (the list, with "&Chat") and "Control de Terminales" (ACTIVO switched).
struct TerminalRow {
    std::string terminal, activo;
};
// The rows are the records of the company's NMUSERS open under `alias` (the window browses
// the area; `rows` holds the same rows), `records` the record of each row in their order.
struct TerminalsForm {
    std::vector<TerminalRow> rows;
    std::string alias;
    std::vector<int64_t> records;
    std::function<void()> chat;                  // "&Chat" (Dlg_Termin1)
    // Switches the row's ACTIVO; false (row unchanged) when it was refused.
    std::function<bool(int row)> toggle;         // Control de Terminales
};
class TerminalsScreen {
public:
    virtual ~TerminalsScreen() = default;
    virtual void list(TerminalsForm& form) = 0;       // Dlg_Termin1
    virtual void control(TerminalsForm& form) = 0;    // Control de Terminales
};

}  // namespace app
