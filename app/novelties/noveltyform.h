// The novelty screen's models and interface: "Dlg_Noved" (the employee's novelties of a cut
// date), "Dlg_Noved1" (type and class) and the class dialogs "Dlg_Noved2" .. "Dlg_Noved6",
// one template per group of classes. The window side lives in screens/; natively the
// screen is null and MOV_NOVED does nothing, and tests install a scripted fake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/novelties/currentperiod.h"
#include "app/novelties/noveltystore.h"

namespace app::novelties {

// "Dlg_Noved1" "Seleccione Tipo y Clase de Novedad": radio 110-114 (type), list 115 (class).
struct KindForm {
    std::string type = "1";
    std::string cls = "11";
};

// The class dialogs by template.
enum class ClassDialog {
    SickLeave,     // "Dlg_Noved2": classes 11-14
    Transfer,      // "Dlg_Noved3": class 41
    Vacation,      // "Dlg_Noved4": class 51
    DateAndDays,   // "Dlg_Noved5": classes 31, 32, 52, 53, 54
    Termination,   // "Dlg_Noved6": classes 21-25
};
ClassDialog dialogOf(const std::string& cls);
const char* templateOf(ClassDialog d);

struct ClassForm {
    ClassDialog dialog = ClassDialog::DateAndDays;
    std::string title;            // type text + ":    " + class text
    Novelty novelty;              // the fields, in and out
    int64_t periodStart = 0;      // a start must lie in XDESDE .. XHASTA
    int64_t periodEnd = 0;
    bool wholePeriodEnabled = false;   // radio 104/105 of "Dlg_Noved4"
};

// The class dialogs' live rules, called by the window as the operator types.
// A start typed (101): in the period? For classes "51" and "52" the days are then computed.
bool startTyped(ClassForm& f);
// Working days typed (102 of "Dlg_Noved4"): calendar days = CALCWKDY(start, working days).
void workingDaysTyped(ClassForm& f);
// Calendar days typed (103 of "Dlg_Noved4"): the whole-period choice follows.
void calendarDaysTyped(ClassForm& f);
// Employer days (106 of "Dlg_Noved2"): at most the calendar days.
void employerDaysTyped(ClassForm& f);

class NoveltyEntry;
struct NoveltyEntryForm {
    NoveltyEntry* entry = nullptr;
};

class NoveltyScreen {
public:
    virtual ~NoveltyScreen() = default;
    // "Dlg_Noved" "Actualización de Novedades" until "&Salir": the operator works through the entry.
    virtual void run(NoveltyEntryForm& form) = 0;
    // "Dlg_Noved1": true on "&Continuar".
    virtual bool chooseKind(KindForm& form) = 0;
    // The class dialog of form.dialog: true on "&Actualizar".
    virtual bool editClass(ClassForm& form) = 0;
};

// A line of the list (110): a novelty's first row of the cut date on show.
struct NoveltyLine {
    NoveltyKey key;
    std::string classText;
    int64_t start = 0;
    int days = 0, employerDays = 0, totalDays = 0;
};

// What "Dlg_Noved" shows and does, over the tables MOV_NOVED opens.
class NoveltyEntry : public EmployeeOnCutDate {
public:
    // The tables (NMFECNOM, NMCTATRA, VACAC, HISTLIQ, LIQUIDAC, NOVEDAD), the current period and
    // the first employee; false (all closed again) when a table could not be opened.
    bool open();
    void close();

    const std::vector<NoveltyLine>& lines() const { return lines_; }
    // "&Nuevo", "&Modificar" (a line), "&Borrar" (a line): true when something was stored.
    bool add(NoveltyScreen& screen);
    bool change(size_t line, NoveltyScreen& screen);
    bool remove(size_t line);

private:
    void refresh() override;
    std::vector<NoveltyLine> lines_;
};

// ACC_NOVED's three actions for C++ callers: the dialogs through `screen`, the tables open.
bool addNovelty(NoveltyScreen& screen, const std::string& employee);
bool changeNovelty(NoveltyScreen& screen, const NoveltyKey& key);
bool removeNovelty(const NoveltyKey& key);

// MOV_NOVED: the screen (nothing without a window side).
void runNoveltyEntry();

void registerNoveltyEntryFunctions();   // MOV_NOVED, ACC_NOVED, MOVI_NOVED2, SELEDLGNOV, SUMDIASPAT

}  // namespace app::novelties
