// The severance advances screen (ANTICCESAN): the list of an employee's advances over
// "Dlg_Noved" titled "Anticipos sobre Cesantías" (its cut-date controls 102, 202 and 303
// hidden) and the form of one advance, "Dlg_Cesan1". The logic (advances.cpp) fills the
// models; the window side implements the interface, and natively a scripted fake stands in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/novelties/currentperiod.h"
#include "runtime/lib/uitext.h"

namespace app::novelties {

inline constexpr const char* kAdvancesTitle = rt::uiText<u8"Anticipos sobre Cesantías">;

// A line of the list (110): "Fech.Anticipo", "Resolución", "Anticipo Cesant."
// ("999,999,999,999"), "Inter.Cesant." ("999,999,999").
struct AdvanceLine {
    int64_t record = 0;
    int64_t date = 0;
    std::string resolution;
    double severance = 0, interest = 0;
};

// "Dlg_Cesan1": date (101, "99-99-9999"), resolution (102, "@K!"), advance (103), advance on
// the interest (104).
struct AdvanceForm {
    std::string title;   // "Anticipo sobre Cesantías de   " and the employee's name
    int64_t date = 0;
    std::string resolution;
    double severance = 0, interest = 0;
    // "&Actualizar": writes the row; false (the operator told why) keeps the form open.
    std::function<bool(const AdvanceForm&)> save;
};

class AdvancesEntry;

class AdvancesScreen {
public:
    virtual ~AdvancesScreen() = default;
    // The list until "&Salir": the operator works through the entry.
    virtual void run(AdvancesEntry& entry) = 0;
    // "Dlg_Cesan1" until "&Actualizar" saved (true) or "&Salir" (false).
    virtual bool edit(AdvanceForm& form) = 0;
};

// What the list shows and does, over the tables ANTICCESAN opens.
class AdvancesEntry : public EmployeeOnList {
public:
    AdvancesEntry() = default;
    ~AdvancesEntry() override { close(); }
    AdvancesEntry(const AdvancesEntry&) = delete;
    AdvancesEntry& operator=(const AdvancesEntry&) = delete;

    // NMFECNOM, NMCTATRA and the advances (CESANTIA, natural order), the current period and
    // the first employee; false (all closed again) when a table could not be opened.
    bool open();
    void close();

    const std::vector<AdvanceLine>& lines() const { return lines_; }
    // "&Nuevo", "&Modificar" (a line; a double click too), "&Borrar" (a line): true when a row
    // was written or deleted.
    bool add(AdvancesScreen& screen);
    bool change(size_t line, AdvancesScreen& screen);
    bool remove(size_t line);

private:
    void refresh() override;
    bool edit(char action, const AdvanceLine& from, AdvancesScreen& screen);
    bool open_ = false;
    std::vector<AdvanceLine> lines_;
};

// ACT_CESAN2: the advance row written, locked (appended first for 'I'; for 'M' the row
// `record`); false, with the operator told, when the row is held elsewhere.
bool writeAdvance(char action, const std::string& employee, const AdvanceLine& advance);

// ANTICCESAN: the screen (nothing without a window side).
void runAdvances();

void registerAdvanceFunctions();   // ANTICCESAN, ACT_CESAN, ACT_CESAN2

}  // namespace app::novelties
