// NOM0312, ADDCONST and GRABACONST.
#include "app/shell/constants.h"

#include <cctype>
#include <cmath>

#include "app/shell/company.h"
#include "app/shell/dialogs.h"
#include "app/shell/screenchecks.h"
#include "app/shell/duplicatecheck.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/picture.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;

// Width of the CONST column as this code treats it: names are padded to it for the form and the
// key search, and isConstantName refuses longer ones.
constexpr size_t kNameWidth = 10;
constexpr double kLargestNumber = 1e12;   // 12 integer digits in the kept text
constexpr const char* kNumberPicture = "999999999999.999999";
constexpr const char* kWhat = "Constante";

// The value's own check by type; the reason shown when it is refused.
bool valueFits(const std::string& letter, const Value& v) {
    // A letter that is neither N nor D falls to the last line and is checked as text. saveConstant
    // has already refused unknown types by then, so only C gets there.
    if (letter == "N") {
        if (!v.isNumber()) return refuse(rt::uiText<u8"El valor de una Constante numérica debe ser un número.">);
        // Written as "not less than" so that a NaN, which compares false with everything, is
        // refused too. The sign is dropped first, so -1e12 is refused like 1e12.
        if (!(std::fabs(v.asDouble()) < kLargestNumber))
            return refuse(rt::uiText<u8"El valor no cabe en 12 enteros y 6 decimales.">);
        return true;
    }
    if (letter == "D") return v.isDate() || refuse("El valor de una Constante de fecha debe ser una fecha.");
    return v.isString() || refuse("El valor de una Constante alfanumérica debe ser un texto.");
}

// The form of the record current (or of a new constant).
ConstantForm formOf(const Table& t, char mode) {
    // Text fields are padded to their full width, for a new constant as for a stored one. For 'I'
    // nothing is read from the table, so it works on an empty one.
    ConstantForm f;
    f.mode = mode;
    if (mode == 'I') {
        f.title = "Adicionar Constante";
        f.name = std::string(kNameWidth, ' ');
        f.detail = std::string(60, ' ');
        f.typeWord = constantTypeWord("N");
        f.value = Value::integer(0);
        return f;
    }
    f.title = "Modificar Constante";
    f.name = padded(t.text("CONST"), kNameWidth);
    f.detail = padded(t.text("DETALLE"), 60);
    std::string letter = rt::upperName(t.text("TIPO"));
    // A stored F is handled as a date and becomes D here. Since constantTypeLetter gives back only
    // N, C or D, saving such a record rewrites its TIPO as D.
    if (letter == "F") letter = "D";
    f.typeWord = constantTypeWord(letter);
    std::string text = rt::lib::trimmed(t.text("VAL_CHAR"));
    // VAL_CHAR holds text whatever the type, so each type turns it back into a value of its own
    // kind, the reverse of constantValueText. Numbers carry 6 decimals, as many as the kept
    // picture has.
    if (letter == "N") f.value = Value::number(rt::lib::numberFromText(text).asDouble(), 6);
    else if (letter == "D") f.value = Value::date(rt::lib::dateFromText(text));
    else f.value = Value::string(padded(text, 50));
    return f;
}

bool deleteConstant(const Table& t) {
    callIfDefined("MSGBEEP");
    const char* warning = rt::uiText<
        u8"Por favor verifique primero que esta Constante;no esté involucrada en cálculos de Nómina;"
        u8"Revise Conceptos y corrija aquellos en los que la utilice.;;"
        u8"Seguro desea continuar y eliminar esta Constante ?">;
    // Only the first button goes on. The end of file test is needed here because editConstant
    // sends 'B' over before making its own.
    if (alert(warning, {kYes, kNo}, rt::uiText<u8"Atención......">) != 1 || t.eof()) return false;
    // Nothing is removed unless the record lock is obtained; the removal is then committed before
    // the lock is given up.
    if (!lockRecord(10)) return false;
    t.remove();
    t.commit();
    t.unlock();
    // Moves off the removed record, so the area is not left standing on it.
    t.goTop();
    return true;
}

Value fnNom0312(rt::Frame&) {
    constantsScreen();
    return Value();
}

Value fnAddConst(rt::Frame& f) { return Value::logical(editConstant(modeLetter(f.arg(1)))); }

// GRABACONST(name, description, type, value, mode): the type as its word or its letter.
Value fnGrabaConst(rt::Frame& f) {
    ConstantForm form;
    form.mode = modeLetter(f.arg(5));
    form.name = f.arg(1).isString() ? f.arg(1).str() : std::string();
    form.detail = f.arg(2).isString() ? f.arg(2).str() : std::string();
    std::string type = f.arg(3).isString() ? f.arg(3).str() : std::string();
    // A word that constantTypeLetter knows is kept; anything else is tried as a letter, so "n"
    // becomes "N" and then "Numérico". An unknown type ends as an empty word, which saveConstant
    // refuses.
    form.typeWord = constantTypeLetter(type).empty() ? constantTypeWord(rt::upperName(type)) : type;
    form.value = f.arg(4);
    Table t = Table::current();
    // The record number is read only from an open table. With none open the kAdding value does no
    // harm, since saveConstant returns false before using it.
    int64_t editing = form.mode == 'I' || !t.isOpen() ? kAdding : t.recNo();
    return Value::logical(saveConstant(form, editing));
}

}  // namespace

// D and F share one word, so the way back through constantTypeLetter is not exact: F returns as D.
std::string constantTypeWord(const std::string& letter) {
    if (letter == "N") return rt::uiText<u8"Numérico">;
    if (letter == "C") return rt::uiText<u8"Alfanumérico">;
    if (letter == "D" || letter == "F") return "Date";
    return "";
}

std::string constantTypeLetter(const std::string& word) {
    // Tries the letters through constantTypeWord, so the words are spelled in one place only. The
    // comparison is exact, accents and case included.
    for (const char* letter : {"N", "C", "D"})
        if (word == constantTypeWord(letter)) return letter;
    return "";
}

std::string constantValueText(const std::string& letter, const Value& value) {
    // The picture always writes six decimals and trimming drops the blanks in front: 12.5 is kept
    // as "12.500000".
    if (letter == "N") return rt::lib::trimmed(rt::picture::transform(value, kNumberPicture));
    if (letter == "D") return rt::dateText(rt::lib::dayOfValue(value));
    // Only trailing blanks go, since the form pads the text; a value that is not a string gives an
    // empty text.
    return rt::lib::rightTrimmed(value.isString() ? value.str() : std::string());
}

bool isConstantName(const std::string& name) {
    if (name.empty() || name.size() > kNameWidth) return false;
    // The cast matters: isalpha on a negative char, as accented letters can be, is undefined
    // behaviour.
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    if (!letter(name[0])) return false;
    // Inner blanks fail here as well: "TASA_1" passes, while "TASA 1" and "1TASA" do not.
    for (char c : name)
        if (!letter(c) && !std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

void constantsScreen() {
    AreaKeeper keep;
    std::string file = textVar("NMCONSTA"), index = textVar("NMCOSTX1");
    if (file.empty()) return;
    // A failed open is accepted when the alias is already in use; the list then works on that
    // table.
    if (!openTable("NMCONSTA", file, "S", {index}) && !aliasInUse("NMCONSTA")) return;
    if (ConstantsScreen* s = ui::screen<ConstantsScreen>()) {
        ConstantsList list{"NMCONSTA", [](char mode) { editConstant(mode); }};
        s->list(list);
    }
    // Runs without a window side too, and the constants are reloaded whether or not anything was
    // changed.
    closeTable("NMCONSTA");
    // After the close: the loader closes a table open under its alias.
    if (CompanyPayroll* payroll = companyPayroll()) payroll->reloadConstants();
}

bool editConstant(char mode) {
    Table t = Table::current();
    if (!t.isOpen()) return false;
    // Deletion needs no form, so it branches off before the screen is asked for.
    if (mode == 'B') return deleteConstant(t);
    // Adding is allowed at end of file, which is where an empty table stands; a change needs a
    // record.
    if (mode != 'I' && t.eof()) return false;
    ConstantsScreen* s = ui::screen<ConstantsScreen>();
    if (!s) return false;
    // The record number is taken before the form opens and captured by value, so the save callback
    // writes to this record even if the area's pointer has moved meanwhile.
    int64_t editing = mode == 'I' ? kAdding : t.recNo();
    ConstantForm form = formOf(t, mode == 'I' ? 'I' : 'M');
    form.save = [editing](const ConstantForm& f) { return saveConstant(f, editing); };
    return s->edit(form);
}

// Every check comes before the append or the lock, so a refused form leaves no blank record
// behind. The form's callback and GRABACONST both end here, so the rules hold for either path.
bool saveConstant(const ConstantForm& form, int64_t editing) {
    Table t = Table::current();
    if (!t.isOpen()) return false;
    std::string name = rt::upperName(form.name);
    if (!isConstantName(name))
        return refuse(rt::uiText<u8"El nombre de la Constante no es válido:;debe empezar por una letra o _ y llevar "
                                 u8"solo letras, dígitos o _ (hasta 10).">);
    std::string letter = constantTypeLetter(form.typeWord);
    if (letter.empty()) return refuse(rt::uiText<u8"El tipo de la Constante no es válido.">);
    if (!valueFits(letter, form.value)) return false;
    // The name is padded to the column width to be compared as a key. Passing the record number
    // lets a constant keep its own name when changed.
    if (!keyIsFree(Value::string(padded(name, kNameWidth)), kWhat, editing)) return false;
    if (editing == kAdding) {
        if (!addRecord(10)) return false;
    } else {
        // Goes back to the record by its number instead of relying on where the pointer stands
        // after the checks.
        t.goTo(editing);
        if (!lockRecord(10)) return false;
    }
    t.put("CONST", Value::string(name));
    t.put("DETALLE", Value::string(rt::lib::rightTrimmed(form.detail)));
    t.put("TIPO", Value::string(letter));
    t.put("VAL_CHAR", Value::string(constantValueText(letter, form.value)));
    // Committed before the unlock, so the record is not released with its changes still unwritten.
    // Both the append and the change finish here.
    t.commit();
    t.unlock();
    return true;
}

void registerConstantsFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"NOM0312", fnNom0312}, {"ADDCONST", fnAddConst}, {"GRABACONST", fnGrabaConst}};
    rt::defineApplication(kFunctions);
}

}  // namespace app
