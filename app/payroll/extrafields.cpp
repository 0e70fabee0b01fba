// NEWCAMPS, ADDCAMPO, GRABACAMPO and ACTLZACMPS: the definitions of the company's extra
// employee fields (NMCAMTRA) and the rebuild of the employee table after them.
#include <algorithm>
#include <string>

#include "app/payroll/companionrows.h"
#include "app/payroll/companions.h"
#include "app/payroll/globals.h"
#include "app/shell/dialogs.h"
#include "app/shell/extrafieldchecks.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/startup.h"
#include "app/shell/structurechange.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// The definitions of the extra employee fields are listed, edited and deleted here, and the
// employee table is rebuilt from them when the user asks. runExtraFields opens both tables and
// shows the list, whose letters come to extraFieldAction; its dialog checks names with
// nameAccepted and saves through storeExtraField. Publics such as XCAMPO, MODIFICA and LREG carry
// the state of the edit, so they are set before the dialog opens. Definitions are kept in record
// order, because the first records are the fixed fields that may not be deleted.
constexpr int kFixedFields = 20;       // NCAMPCTTRFIJOS when the public is not set
constexpr size_t kNameWidth = 9;
constexpr size_t kPictureTail = 50;
constexpr int kFieldNameId = 101, kTypeId = 103;
constexpr const char* kTypeLetters = "CNDL";   // kFieldTypes' letters, in their order
constexpr const char* kStopTitle = rt::uiText<u8"Atención.....!!!">;
constexpr const char* kBadName = rt::uiText<u8"Nombre de campo inválido. Debe comenzar con una letra.">;
constexpr const char* kTypeHeld = rt::uiText<u8"Fichero de Trabajadores contiene datos. No puede cambiar el tipo.">;
constexpr const char* kDeleteQuestion =
    rt::uiText<u8"Por favor verifique primero que este Campo;no esté involucrado en cálculos de Nómina;"
               u8"Revise Conceptos y corrija aquellos en los que lo utilice.;;Seguro desea continuar y eliminar este Campo ?">;

const std::vector<std::string>& employeeBags() {
    static const std::vector<std::string> names{"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"};
    return names;
}
const std::vector<std::string>& definitionBags() {
    static const std::vector<std::string> names{"NMCATRX1", "NMCATRX2"};
    return names;
}
// The lists above hold names of variables, not paths. The paths are read at each call, so a change
// in those variables is followed.
std::vector<std::string> paths(const std::vector<std::string>& vars) {
    std::vector<std::string> out;
    for (const std::string& v : vars) out.push_back(textVar(v));
    return out;
}

int fixedFields() {
    // A public that is unset, zero or negative falls back to 20.
    int n = static_cast<int>(pub::NCAMPCTTRFIJOS.number());
    return n > 0 ? n : kFixedFields;
}

void beep() { callIfDefined("MSGBEEP"); }

char typeLetter(const std::string& word) {
    for (size_t i = 0; i < std::size(kFieldTypes); ++i)
        if (word == kFieldTypes[i]) return kTypeLetters[i];
    // A word that is not in the list counts as character. typeWord falls back to the matching
    // first word, so both directions agree.
    return 'C';
}
std::string typeWord(const std::string& letter) {
    std::string l = rt::upperName(letter);
    for (size_t i = 0; i < std::size(kFieldTypes); ++i)
        if (l.size() == 1 && l[0] == kTypeLetters[i]) return kFieldTypes[i];
    return kFieldTypes[0];
}

// The name as the buffer holds it: upper case, 9 wide, so the duplicate test (CAMPO=XCAMPO)
// compares whole names, not a prefix.
std::string bufferName(const std::string& typed) {
    // "edad" becomes "EDAD" and five blanks. "direccion2" is cut to "DIRECCION", so it counts as
    // the same name as "direccion".
    std::string n = rt::upperName(typed).substr(0, kNameWidth);
    n.resize(kNameWidth, ' ');
    return n;
}

// VALCAMPO on the typed name, with XCAMPO set as it reads it.
bool nameAccepted(const std::string& typed) {
    std::string name = bufferName(typed);
    // A blank name is refused before XCAMPO is touched; the other rules on names are left to
    // extraFieldNameUsable.
    if (rt::lib::trimmed(name).empty()) {
        beep();
        alert(kBadName, {kAccept}, kStopTitle);
        return false;
    }
    pub::XCAMPO.set(Value::string(name));
    return extraFieldNameUsable(name);
}

// After a deletion the table is packed when this terminal can have it alone; while another
// terminal has it open the row stays marked deleted (hidden) until the company's maintenance
// packs it. The shared open of the screen is made again either way.
void compactDefinitions() {
    std::string file = pub::NMCAMTRA.text();
    // The shared open has to end first, or this program's own use of the table would stand in the
    // way of having it alone.
    closeOpenedTable("NMCAMTRA");
    {
        AreaKeeper keep;
        if (Table::open(file, "NMCAMTRA", false, Table::OpenIn::FreeArea)) {
            Table t = Table::current();
            // The indexes are attached before the pack so that they are rebuilt with it; packing
            // renumbers the records, and an index left out would point at the wrong ones.
            for (const std::string& bag : paths(definitionBags())) t.addOrders(bag);
            t.pack();
            t.close();
        }
        // Being refused the table is an expected outcome here, so the network error flag is
        // cleared and later code does not take it for its own failure.
        rt::runtime().netErr = false;
    }
    // Order 0 is record order, the same that runExtraFields sets when it first opens the table.
    if (openTable("NMCAMTRA", file, "S", paths(definitionBags()))) Table::byAlias("NMCAMTRA").order(0);
}

ExtraFieldForm formOfRow(const Table& t) {
    ExtraFieldForm f;
    // Padded to 9 like a typed name, so that the two compare equal when nothing was changed.
    f.name = bufferName(t.text("CAMPO"));
    f.description = t.text("DESCRIP");
    f.type = typeWord(t.text("TIPO"));
    f.length = static_cast<int>(t.number("LONGITUD"));
    f.decimals = static_cast<int>(t.number("DEC"));
    f.picture = t.text("PICTU");
    f.condition = t.text("CONDIACC");
    f.editable = rt::upperName(t.text("E")) == "S" ? "Si" : "No";
    return f;
}

void deleteDefinition(const Table& t) {
    int fixed = fixedFields();
    // The test is on the record number: with 20 fixed fields, record 20 is refused and record 21
    // may go. It holds only while the fixed definitions occupy the first records.
    if (t.recNo() <= fixed) {
        alert("Los campos del 1 al " + std::to_string(fixed) + " no pueden eliminarse.", {kAccept}, kAttention);
        return;
    }
    beep();
    // The answer 1 is the first button, yes. The row is locked only after it, so no lock is held
    // while the question waits.
    if (alert(kDeleteQuestion, {kYes, kNo}, rt::uiText<u8"Atención......">) != 1 || !takeRow(t, 'M')) return;
    t.remove();
    letRowGo(t);
    compactDefinitions();
    // compactDefinitions has closed and reopened the table, so it is looked up again by alias and
    // `t` is not used further.
    Table::byAlias("NMCAMTRA").goTop();
}

}  // namespace

Value extraFieldBufferValue(const ExtraFieldForm& f) {
    // extraFieldFormOf reads these eight items back by position, 0 to 7. A new item or another
    // order has to be made in both functions.
    return Value::array({Value::string(f.name), Value::string(f.description), Value::string(f.type),
                         Value::integer(f.length), Value::integer(f.decimals), Value::string(f.picture),
                         Value::string(f.condition), Value::string(f.editable)});
}

ExtraFieldForm extraFieldFormOf(const Value& buffer) {
    ExtraFieldForm f;
    f.name = bufferItem(buffer, 0).str();
    f.description = bufferItem(buffer, 1).str();
    f.type = bufferItem(buffer, 2).str();
    f.length = static_cast<int>(bufferItem(buffer, 3).asInt64());
    f.decimals = static_cast<int>(bufferItem(buffer, 4).asInt64());
    f.picture = bufferItem(buffer, 5).str();
    f.condition = bufferItem(buffer, 6).str();
    f.editable = bufferItem(buffer, 7).str();
    return f;
}

std::string storedPicture(const std::string& type, const std::string& typed) {
    // What was typed counts only for numbers; the other types get a fixed picture.
    switch (typeLetter(type)) {
    case 'N': {
        std::string t = rt::lib::trimmed(typed);
        if (t.empty()) return "@BK 999,999,999,999";
        // What stands before the first 9 is dropped because the prefix is added again. "@BK 9,999"
        // is cut to "9,999" and stored as "@BK 9,999", so saving a stored picture does not double
        // its prefix. A text without a 9 is kept from its start, and in both cases at most 50
        // characters follow the prefix.
        size_t nine = t.find('9');
        return "@BK " + t.substr(nine == std::string::npos ? 0 : nine, kPictureTail);
    }
    case 'D': return "99-99-9999";
    case 'L': return "@K!A";
    default: return "@K!";
    }
}

bool storeExtraField(ExtraFieldForm& f, char action) {
    Table t = Table::byAlias("NMCAMTRA");
    // A change writes to the current row, so it needs one; an include does not.
    if (!t.isOpen() || (action == 'M' && t.eof())) return false;
    if (!nameAccepted(f.name)) {
        f.focus = kFieldNameId;
        return false;
    }
    // With "N" stored and "C" chosen, a change stops below if there are employee rows. With the
    // letter unchanged, or with no employees, it goes on.
    char letter = typeLetter(f.type);
    // The employee rows hold values of the old type: the rebuild could not carry them.
    if (action == 'M' && rt::upperName(t.text("TIPO")) != std::string(1, letter) && employeesHaveRows()) {
        pare(kTypeHeld);
        f.focus = kTypeId;
        return false;
    }
    // The row is taken after all the checks, so a refused form leaves neither a lock nor a new row
    // behind. The focus set on each refusal tells the dialog which field to return to.
    if (!takeRow(t, action)) {
        f.focus = kFieldNameId;
        return false;
    }
    // The padding serves the comparison only; the table gets the name in upper case, cut to 9 and
    // without blanks around it.
    t.put("CAMPO", Value::string(rt::lib::trimmed(bufferName(f.name))));
    t.put("DESCRIP", Value::string(f.description));
    t.put("TIPO", Value::string(std::string(1, letter)));
    t.put("LONGITUD", Value::integer(f.length));
    t.put("DEC", Value::integer(f.decimals));
    t.put("PICTU", Value::string(storedPicture(f.type, f.picture)));
    t.put("CONDIACC", Value::string(f.condition));
    // Just the exact word "Si" gives S; another text gives N, and formOfRow reads it back as "No".
    t.put("E", Value::string(f.editable == "Si" ? "S" : "N"));
    letRowGo(t);
    return true;
}

void extraFieldAction(char action) {
    Table t = Table::byAlias("NMCAMTRA");
    if (!t.isOpen()) return;
    if (action == 'B') {
        if (!t.eof()) deleteDefinition(t);
        return;
    }
    CompanionsScreen* s = ui::screen<CompanionsScreen>();
    // The letters other than 'I' and 'M' end here, and so does a change with no current row.
    if (!s || (action != 'I' && action != 'M') || (action == 'M' && t.eof())) return;
    ExtraFieldForm f;
    if (action == 'M') {
        f = formOfRow(t);
        f.title = "Modifica Campo Adicional a la Tabla de Trabajadores";
        f.modifying = true;
        pub::SALVACAM.set(Value::string(f.name));
        pub::SALVATIP.set(Value::string(std::string(1, typeLetter(f.type))));
        // LREG holds the record being changed. An include sets -1, which is no row's number.
        pub::LREG.set(Value::integer(t.recNo()));
    } else {
        f.title = "Adicionar Campos a la Tabla de Trabajadores";
        f.name = std::string(kNameWidth, ' ');
        f.description = std::string(40, ' ');
        f.type = kFieldTypes[0];
        f.picture = std::string(20, ' ');
        // The condition starts as .T., always true, filled with blanks to 120 characters (3 +
        // 117).
        f.condition = ".T." + std::string(117, ' ');
        f.editable = "Si";
        pub::LREG.set(Value::integer(-1));
    }
    // Set before the dialog opens, since nameAccepted can be called while it is up.
    pub::XCAMPO.set(Value::string(f.name));
    pub::MODIFICA.set(Value::logical(action == 'M'));
    f.checkName = nameAccepted;
    f.save = [action](ExtraFieldForm& typed) { return storeExtraField(typed, action); };
    s->extraField(f);
    // MODIFICA is on only while a change dialog runs; the other publics keep their last values.
    pub::MODIFICA.set(Value::logical(false));
}

bool updateEmployeeStructure() {
    beep();
    if (alert(rt::uiText<u8"Estructura del fichero de Trabajadores será alterada ¿ Conforme ?">, {kYes, kNo}, kYesNoTitle) != 1) {
        alert(rt::uiText<u8"Modificaciones no tendrán efecto sobre la ficha de los Trabajadores">, {kAccept},
              kStopTitle);
        return false;
    }
    // The typed definitions are committed and the table closed before the rebuild starts, so none
    // of them is still pending in this program's open table. Answering no returns earlier, with
    // both tables as they were.
    if (Table t = Table::byAlias("NMCAMTRA"); t.isOpen()) t.commit();
    closeOpenedTable("NMCAMTRA");
    return changeEmployeeStructure();
}

void runExtraFields() {
    setTablePaths();
    pub::TOUCHED.set(Value::logical(false));
    pub::SI_SDF.set(Value::logical(false));
    pub::MODIFICA.set(Value::logical(false));
    pub::XCAMPO.set(Value::string(std::string(kNameWidth, ' ')));
    pub::SALVACAM.set(Value::string(""));
    pub::LREG.set(Value::integer(0));
    if (!openTable("NMCTATRA", pub::NMCTATRA.text(), "S", paths(employeeBags()))) return;
    if (!openTable("NMCAMTRA", pub::NMCAMTRA.text(), "S", paths(definitionBags()))) {
        // When the definitions cannot be opened, the employee table just opened is closed again,
        // so a failed start leaves nothing open.
        closeOpenedTable("NMCTATRA");
        return;
    }
    Table definitions = Table::byAlias("NMCAMTRA");
    definitions.order(0);
    definitions.goTop();
    if (CompanionsScreen* s = ui::screen<CompanionsScreen>()) {
        ExtraFieldList l;
        // The screen is given the same bound that deleteDefinition enforces.
        l.fixedRows = fixedFields();
        l.act = extraFieldAction;
        l.update = [] { updateEmployeeStructure(); };
        s->extraFields(l);
    }
    closeOpenedTable("NMCAMTRA");
    closeOpenedTable("NMCTATRA");
}

}  // namespace app::payroll
