// VALCAMPO, PAR_NAME, DEFA_LONG and VAL_LONG.
#include "app/shell/extrafieldchecks.h"

#include <cctype>
#include <string>

#include "app/shell/dialogs.h"
#include "app/shell/duplicatecheck.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;

// Checks what the operator types into the extra-field forms and answers true to accept it or false
// to refuse it. The checks share state through public variables: MODIFICA tells an edit from a new
// field, SALVACAM and SALVATIP hold the name and type being edited, and XTIPO and XLONG hold the
// text-mode form's type and width. DEFA_LONG proposes the width for a new field, and VAL_LONG
// later judges the width by XTIPO, so the type must be settled first.
constexpr int64_t kKeyUp = 5;   // LASTKEY() of the Up arrow: the form goes back, nothing checked
constexpr const char* kCheckTitle = rt::uiText<u8"Atención.....!!!">;

// The text-mode field form keeps the type and the width it edits in these variables.
constexpr const char* kFormType = "XTIPO";
constexpr const char* kFormWidth = "XLONG";

void beep() { callIfDefined("MSGBEEP"); }

int64_t lastKey() { return rt::keyboard().lastKey(); }

// The employee table's field names: its open area, else its file read for the question.
bool employeeHasField(const std::string& name) {
    // A table that cannot be opened answers false, so the name then counts as not taken.
    TableForCall employees("NMCTATRA", pub::NMCTATRA.text(), {}, true);
    return employees.isOpen() && employees->fieldIndex(name) != 0;
}

bool startsWithDigit(const std::string& name) {
    // A blank name has no first character and passes as not starting with a digit. The cast
    // matters because isdigit is undefined for the negative values that accented characters can
    // have in a signed char.
    std::string t = rt::lib::trimmed(name);
    return !t.empty() && std::isdigit(static_cast<unsigned char>(t[0]));
}

Value fnParName(rt::Frame& f) { return Value::logical(fieldNameStartsRight(f.arg(1).str())); }

Value fnValCampo(rt::Frame& f) { return Value::logical(extraFieldNameUsable(f.arg(1).str())); }

// DEFA_LONG(type): the type of the text-mode form (XTIPO) and its proposed width (XLONG).
Value fnDefaLong(rt::Frame& f) {
    // Read on entry, before a message can be shown, so that the key put back below is the one that
    // ended this entry.
    int64_t key = lastKey();
    if (key == kKeyUp) return Value::logical(true);
    std::string type = rt::upperName(f.arg(1).str());
    if (type != "C" && type != "F" && type != "N") {
        pare(rt::uiText<u8"Tipos Válidos: (C)aracter,(F)echa,(N)umérico">);
        // Puts the operator's key back into the keyboard buffer so it is read again after the
        // refusal. Only codes 1 to 255 fit in the single character; others are dropped.
        if (key > 0 && key < 256) rtCall("KEYBOARD", {Value::string(std::string(1, static_cast<char>(key)))});
        return Value::logical(false);
    }
    if (pub::MODIFICA.logical()) {
        std::string was = rt::upperName(pub::SALVATIP.text());
        // The types are compared first, so the employee table is not looked at when the type is
        // unchanged. On a refusal XTIPO returns to the saved letter: changing C to N with rows
        // present leaves C in the form.
        if (type != was && employeesHaveRows()) {
            pare(rt::uiText<u8"Fichero de Trabajadores contiene datos. No puede cambiar el tipo.">);
            setPublic(kFormType, Value::string(was));
            return Value::logical(false);
        }
        return Value::logical(true);
    }
    // Reached only for a new field, and the type is C, F or N by now, so 12 is the numeric
    // proposal. An edit returned earlier and keeps its own width.
    setPublic(kFormWidth, Value::integer(type == "C" ? 10 : type == "F" ? 8 : 12));
    if (type == "F") rtCall("KEYBOARD", {Value::string("\r")});   // nothing more to ask: the form moves on
    return Value::logical(true);
}

// VAL_LONG(width): the width of the text-mode form's field for its type (XTIPO).
Value fnValLong(rt::Frame& f) {
    if (lastKey() == kKeyUp) return Value::logical(true);
    int64_t len = f.arg(1).asInt64();
    // The limit depends on XTIPO as it stands now, not on an argument. For characters the bound is
    // inclusive: 40 passes and 41 is refused.
    if (rt::upperName(textVar(kFormType)) == "C") {
        if (len <= 40) return Value::logical(true);
        pare("Tipo caracter no puede tener longitud mayor de 40. ");
        return Value::logical(false);
    }
    if (len >= 1 && len <= 15) return Value::logical(true);
    pare(rt::uiText<u8"Tipo numérico no puede tener longitud menor de 4 ni mayor de 15. ">);
    return Value::logical(false);
}

}  // namespace

bool fieldNameStartsRight(const std::string& name) { return !startsWithDigit(name); }

bool extraFieldNameUsable(const std::string& given) {
    if (lastKey() == kKeyUp) return true;
    std::string name = rt::upperName(given);
    bool modifying = pub::MODIFICA.logical();
    // Skipped when modifying, because the field being edited may itself already be in the employee
    // table and would be refused as a duplicate.
    if (!modifying && !name.empty() && employeeHasField(name)) {
        beep();
        alert("Este Campo ya Existe.", {kAccept}, kCheckTitle);
        return false;
    }
    Table extra = Table::byAlias("NMCAMTRA");
    if (extra.isOpen()) {
        // The condition compares with the variable XCAMPO, not with the argument, so XCAMPO must
        // already hold the same name. It is evaluated with the extra-field table selected, where
        // CAMPO is a field; if that table is not open, this check is left out.
        bool unique = withArea(extra, [] { return conditionTextIsFree("CAMPO=XCAMPO", "Este Campo"); });
        if (!unique) return false;
    }
    if (startsWithDigit(name)) {
        beep();
        alert(rt::uiText<u8"Nombre de campo inválido. Debe comenzar con una letra.">, {kAccept}, kCheckTitle);
        return false;
    }
    // Set only after every check has passed, and only for an edit: true when the name differs from
    // the saved one, as with TELEF changed to TELEF2. For a new field SI_SDF keeps its earlier
    // value.
    if (modifying) pub::SI_SDF.set(Value::logical(name != rt::upperName(pub::SALVACAM.text())));
    return true;
}

bool employeesHaveRows() {
    TableForCall employees("NMCTATRA", pub::NMCTATRA.text(), {}, true);
    if (!employees.isOpen()) return false;
    const Table& t = *employees;
    // The table may be an area already in use elsewhere, so its record is remembered before goTop
    // moves it and restored before returning. Being at the end right after goTop means there is no
    // row.
    int64_t rec = t.recNo();
    t.goTop();
    bool any = !t.eof();
    t.goTo(rec);
    return any;
}

void registerExtraFieldCheckFunctions() {
    // Static storage keeps the array valid after this function returns.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"VALCAMPO", fnValCampo}, {"PAR_NAME", fnParName}, {"DEFA_LONG", fnDefaLong}, {"VAL_LONG", fnValLong},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
