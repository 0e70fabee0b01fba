// The rights editor: the operators and their rights per menu item, edited on a working copy
// of SACLAVES.ORG in the terminal folder that replaces the table only when the operator
// confirms on leaving (operatorsave.h).
//
// A menu item's right lies in the operator row's field N_VEC at position NUM_MEN (the menu
// builder's AELMENU: {caption, MEN_H + MEN_V + TIP_MEN + NUM_MEN, N_VEC}); the editor lists
// the items of a menu and a kind, and toggling one writes "1" or "0" at that same position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/rightsform.h"
#include "app/shell/table.h"

namespace app {

// An entry of AELMENU.
struct AelMenuEntry {
    std::string caption;
    std::string code;    // MEN_H (2) + MEN_V (2) + TIP_MEN (1) + NUM_MEN (2)
    std::string field;   // N_VEC
};

// A row of the rights lists: {caption, "Si"/"No"/"", field} and where the right lies.
struct RightsItem {
    std::string caption;
    std::string right;
    std::string field;
    int position = 0;    // NUM_MEN
};

// PUTVECTRS1's three lists for the operator row `row`.
struct RightsLists {
    std::vector<RightsItem> shown;      // ATRANS1
    std::vector<RightsItem> informs;    // AINFOR1 (built, not shown)
    std::vector<RightsItem> processes;  // APROCE1 (built, not shown)
};

// The entries of AELMENU (none when it is not an array).
std::vector<AelMenuEntry> menuEntries();

// The lists for radio `option` (1 to 5) and combo position `combo` (1 to 3).
RightsLists rightsLists(const std::vector<AelMenuEntry>& menu, int option, int combo, const Table& row);

// Toggles `item` ("Si" <-> "No") and writes "1"/"0" at its position of its field of the
// current row of `row` (locked for the write). Empty on success, else why it was refused
// (no field, a position past the field's width, the row not lockable); nothing written then.
std::string toggleRight(const Table& row, RightsItem& item);

// BROWSEMPR: the company picker over NMCOM.NOM; the chosen CAMINO trimmed + "\", or
// `current` when left.
std::string pickCompanyFolder(const std::string& current, const std::string& title);

// The editor's working state: the copy open under "Buffer", the lists shown.
class RightsSession {
public:
    RightsSession() = default;
    ~RightsSession();
    RightsSession(const RightsSession&) = delete;
    RightsSession& operator=(const RightsSession&) = delete;

    // Opens the table, copies it to the terminal folder and opens the copy; false (said) when
    // the table could not be opened.
    bool open();
    // On leaving: the tables closed; when something changed, the question, then the copy put
    // in place of the table. The working files are deleted, unless a refused save keeps them.
    void finish();

    // The operators of the copy in name order: their record numbers.
    std::vector<int64_t> operators() const;
    Table buffer() const;
    void goOperator(int64_t recNo);
    // The radio (1 to 5) and combo (1 to 3) choices; the lists are rebuilt.
    void setView(int option, int combo);
    const std::vector<RightsItem>& items() const { return lists_.shown; }
    // GRABAATR1 on the 0-based row of the shown list; false when refused (said).
    bool toggle(size_t row);
    // PONEUSUARIO: "N" a new row, "M" the current one; false when left.
    bool editOperator(bool isNew);
    // BORRAUSUAR: the current row, after the question; false when kept.
    bool deleteOperator();
    bool changed() const { return changed_; }
    std::string workFolder() const { return folder_; }

private:
    void rebuild();
    void markChanged();
    void removeWorkFiles() const;
    void dropDeletedRows() const;
    std::string folder_;
    int option_ = 5, combo_ = 1;
    RightsLists lists_;
    bool changed_ = false;
    bool open_ = false;
};

// USUARIOS: the whole editor.
void editRights();

void registerRightsFunctions();

}  // namespace app
