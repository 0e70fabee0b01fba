// Monthly variations entry: the values a variable concept (STAT "V") takes per employee and
// cut date, kept in NMTRATRA (one row per employee, concept and CORTE; IMPORTE1 .. IMPORTE5),
// captioned by the concept's messages MENSA1 .. MENSA5 in NMDESCRI.
//
// The value list has one row per non-empty message, in message order. Each row keeps the
// number of its message: the row of MENSAk shows and stores IMPORTEk (and VARk), also when an
// earlier message is empty, so a gap in the messages never moves a value to another IMPORTE.
//
// Publics of the screen: DFECHNOV (the cut date as "dd-mm-yyyy"), XDESDE and XHASTA (the
// period of that cut date), VAR1 .. VAR5 (the values loaded), AMENSAJ (the value list).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace app::payroll {

inline constexpr int kVariationValues = 5;

struct ValueRow {
    std::string caption;   // MENSAk
    std::string value;     // the amount 12 wide with 2 decimals
    int slot = 1;          // k: IMPORTEk, VARk
    bool operator==(const ValueRow&) const = default;
};
using ValueList = std::vector<ValueRow>;

// An amount as the list shows it (STR(n, 12, 2)).
std::string amountText(double amount);
// The list as scripts see it, {{caption, value, k}, ...}, and back (a row without k is
// taken as its position).
rt::Value valueListValue(const ValueList& list);
ValueList valueListOf(const rt::Value& v);

// ASIGMENS: VAR1 .. VAR5 := the variation of employee, concept and DFECHNOV (0 when there is
// none); the list of the concept's messages with those values. NMTRATRA and NMDESCRI open.
ValueList conceptValues(const std::string& employee, const std::string& conceptCode);
// CHEKMENS: the list of the concept's messages with the values VARIAC_1 .. VARIAC_5 of the
// employee's first history row of the concept (NMHISTRA in its first order); 0 without one.
ValueList postedValues(const std::string& employee, const std::string& conceptCode);
// RPLNOV: the list's values into VAR1 .. VAR5 and the variation of DFECHNOV: appended when
// new, rewritten when any value is not zero, deleted when every value is zero. False when the
// record could not be locked or appended (the entry stays in the list).
bool storeValues(const std::string& employee, const std::string& conceptCode, const ValueList& list);

// --- the screen ---

// "Actu_Noved": one value of the list.
struct AmountForm {
    std::string title;     // "Actualización de Novedad :   " + the concept's name
    std::string caption;   // the row's message
    double amount = 0;
};

class VariationsEntry;
struct VariationsForm {
    VariationsEntry* entry = nullptr;
};

class VariationsScreen {
public:
    virtual ~VariationsScreen() = default;
    // "Dlg_Variac" until "&Salir": the operator works through the entry.
    virtual void run(VariationsForm& form) = 0;
    // True when the amount was accepted.
    virtual bool editAmount(AmountForm& form) = 0;
};

// What the screen shows and does, over the tables NOM0305 opened.
class VariationsEntry {
public:
    // The tables, the current period and the first employee and variable concept; false (all
    // closed again) when a table could not be opened.
    bool open();
    void close();

    const std::string& employee() const { return employee_; }
    const std::string& employeeName() const { return employeeName_; }
    // A typed code: taken when it is in the employee table, else the employee pick opens.
    void typeEmployee(const std::string& code);
    void pickEmployee();

    std::string cutDateText() const;
    // A typed cut date ("dd-mm-yyyy"): the period start stays the current period's.
    bool typeCutDate(const std::string& text);
    // The pick over the payroll dates (the posted periods and the next one).
    void pickCutDate();

    // The variable concepts are the records of NMCONCEP (filtered to STAT "V", in code
    // order), which the screen's list moves itself: the concept is the area's record.
    static constexpr const char* kConceptsAlias = "NMCONCEP";
    std::string conceptCode() const;   // "" when the area is on no concept
    std::string conceptName() const;
    // The list moved the area: the values of the concept it is on.
    void conceptMoved();
    // The area put on the variable concept `code`; false (the area where it was) when there
    // is none.
    bool goConcept(const std::string& code);

    const ValueList& values() const { return values_; }
    // ACTU_NOVEDAD on a row: asks the amount; true when it was stored.
    bool editValue(int row, VariationsScreen& screen);

private:
    void refreshValues();
    void takeEmployee();
    std::string employee_, employeeName_;
    ValueList values_;
    int64_t periodStart_ = 0;   // XDESDE of the current period, for a typed cut date
};

// NOM0305: the variations screen.
void runVariationsEntry();

// SHOWCOD1(code): the employee picked over NMCTATRA from the top (the record chosen stays
// current); `current` when the pick was left or gave the same code.
std::string pickEmployeeCode(const std::string& current);

void registerVariationEntryFunctions();

}  // namespace app::payroll
