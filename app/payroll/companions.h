// The small tables around the employee record and their maintenance screens: the family
// members (FICHAFAMIL, GRABAFAMIL), the entity tables the form picks names from (TABLAUXI1,
// ACTTABAX1), the departments (TABLAUXI2, ACTTABAX2), the extra-field definitions (NEWCAMPS,
// ADDCAMPO, GRABACAMPO, ACTLZACMPS) and the employee notes (NOM0307, BUSCAEXP, ACTUAEXP).
//
// Every entry dialog stores through its form's `save`: a refusal (bad input, a row another
// terminal holds) tells the operator, names the field to go back to and keeps the dialog open
// with what was typed, so pressing "&Aceptar" again after the other terminal lets go stores it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app::payroll {

// --- family members (NMFAMI) ---

inline constexpr const char* kRelations[] = {"Padre", "Madre", "Esposo[a]", "Hijo[a]", "Hermano[a]"};
inline constexpr const char* kLifeStates[] = {"Vivo", "Fallecido"};

// "Fich_Fam": the eight values of the buffer, as the dialog shows them.
struct FamilyForm {
    std::string relation;    // one of kRelations
    std::string name;        // C 40
    std::string birthDate;   // "dd-mm-yyyy", blank for none
    std::string state;       // one of kLifeStates
    std::string occupation;  // C 20
    std::string address;     // C 40
    std::string phone;       // C 15
    std::string employee;
    int focus = 0;           // the field to go back to after a refused save
    std::function<bool(FamilyForm&)> save;
};

// The buffer's values in their order, as scripts see them, and back.
rt::Value familyBufferValue(const FamilyForm& f);
FamilyForm familyFormOf(const rt::Value& buffer);
// GRABAFAMIL on NMFAMI ("I" appends, "M" rewrites the current row under its lock). False,
// with nothing written, when the date is not one or the row lock is refused.
bool storeFamily(FamilyForm& f, char action);
// FICHAFAMIL: "I", "M" or "B" on the current NMFAMI row for the employee `code`.
bool familyAction(char action, const std::string& code);

// --- entity tables and departments ---

struct EntityKind {
    std::string file;        // in the program folder
    std::string bag;         // its index file on NOMBRE
    std::string title;       // the title word
    bool withCode = false;   // the banks' CODIGO
};
// Kinds "1" .. "7"; nullptr for any other.
const EntityKind* entityKind(const std::string& kind);
// The kind's alias: "TABAUX" + its number in two digits.
std::string entityAlias(const std::string& kind);
// The table and its index file, made when missing; false when they could not be made.
bool ensureEntityTable(const EntityKind& k);

struct ListColumn {
    std::string heading, field;
};

// The list screen of an entity table or of the departments.
struct EntityList {
    std::string title;        // "Actualizar tabla " + the title word
    std::string alias;
    std::vector<ListColumn> columns;
    std::string printTitle;
    std::function<void(char action)> act;   // "I", "M" or "B" on the current row
};

// "Incluir nueva Entidad" and its kin.
struct EntityForm {
    std::string title;
    std::string nameLabel;
    int nameWidth = 40;
    std::string name;
    bool withCode = false;
    std::string code;         // "Código Entidad", 6
    int focus = 0;            // the dialog's id of the field to go back to
    std::function<bool(EntityForm&)> save;
};

// ACTTABAX1 and ACTTABAX2 (kind "" for the departments) on the open table.
void entityAction(char action, const std::string& kind);
void runEntityTable(const std::string& kind);   // TABLAUXI1
void runDepartments();                          // TABLAUXI2

// --- extra-field definitions (NMCAMTRA) ---

inline constexpr const char* kFieldTypes[] = {rt::uiText<u8"Alfanumérico">, rt::uiText<u8"Numérico">, "Date", "Logical"};

// "New_Camp": the eight values of the buffer.
struct ExtraFieldForm {
    std::string title;
    bool modifying = false;
    std::string name;          // C 9
    std::string description;   // C 40
    std::string type;          // one of kFieldTypes
    int length = 1;
    int decimals = 0;
    std::string picture;       // C 20
    std::string condition;     // C 120
    std::string editable;      // "Si" / "No"
    int focus = 0;             // the dialog's id of the field to go back to
    std::function<bool(const std::string& name)> checkName;   // VALCAMPO on leaving the name
    std::function<bool(ExtraFieldForm&)> save;
};

rt::Value extraFieldBufferValue(const ExtraFieldForm& f);
ExtraFieldForm extraFieldFormOf(const rt::Value& buffer);
// The picture GRABACAMPO stores for a type and what was typed.
std::string storedPicture(const std::string& type, const std::string& typed);
// GRABACAMPO on the open NMCAMTRA; false with nothing written when refused.
bool storeExtraField(ExtraFieldForm& f, char action);
// ADDCAMPO: "I", "M" or "B" on the current definition.
void extraFieldAction(char action);
// ACTLZACMPS: true when the operator was asked (the screen then closes).
bool updateEmployeeStructure();

struct ExtraFieldList {
    std::string alias = "NMCAMTRA";
    int fixedRows = 20;                     // NCAMPCTTRFIJOS: painted apart, never deleted
    std::function<void(char action)> act;
    std::function<void()> update;           // "&Actualizar"
};
void runExtraFields();   // NEWCAMPS

// --- employee notes (NMCTAEXP) ---

struct NotesForm {
    std::string code, name, text;
    std::function<void(NotesForm&)> typeCode;   // the code typed: the picker when unknown
    std::function<void(NotesForm&)> pick;       // button 201
    std::function<bool(NotesForm&)> save;       // ACTUAEXP
};

std::string findNote(const std::string& code);                 // BUSCAEXP
bool storeNote(const std::string& code, const std::string& text);   // ACTUAEXP
void runEmployeeNotes();                                         // NOM0307

// --- the window side ---

class CompanionsScreen {
public:
    virtual ~CompanionsScreen() = default;
    virtual bool family(FamilyForm& f) = 0;              // true when stored
    virtual void entities(EntityList& l) = 0;            // until "&Salir"
    virtual bool entity(EntityForm& f) = 0;
    virtual void extraFields(ExtraFieldList& l) = 0;     // until "&Cancelar" or "&Actualizar"
    virtual bool extraField(ExtraFieldForm& f) = 0;
    virtual void notes(NotesForm& f) = 0;
};

void registerCompanionFunctions();

}  // namespace app::payroll
