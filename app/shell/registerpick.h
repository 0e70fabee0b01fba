// A company picked from the register in a dialog of its own (SELEMPBACK, BROWSEMPR): its model,
// the interface the window side implements, and the pick through the window or, without one
// (natively, tests), the UI port's pick-list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The register's rows {EMPRESA, CAMINO}; the row chosen, or a company that is not in the
// register ("&Nueva Empresa", offered for a restore). The rows are the records of the register
// open under `alias` (the window browses the area), listed in `records`; with no alias the
// window shows `rows` themselves.
struct CompanyPickForm {
    std::string title;
    std::vector<std::vector<std::string>> rows;
    std::string alias;
    std::vector<int64_t> records;
    std::vector<std::string> headings{"EMPRESA", "PATH"};
    int row = 0;                 // in: the focused row; out: the row chosen
    bool offerNew = false;
    std::string brush;           // the dialog's resource brush ("" : the dialog's face)
    bool chosenNew = false;      // out: "&Nueva Empresa" was pressed
};

class RegisterPickScreen {
public:
    virtual ~RegisterPickScreen() = default;
    // "&Seleccionar", Enter or a double click (true, `row` set), "&Nueva Empresa" (true,
    // `chosenNew`), or "&Cancelar" and the close box (false).
    virtual bool pick(CompanyPickForm& f) = 0;
};

// The installed window, else the port's pick-list. False when left without a choice.
bool pickFromRegister(CompanyPickForm& f);

}  // namespace app
