// The companion screens' functions callable by name.
#include "app/payroll/companions.h"
#include "app/payroll/globals.h"
#include "app/shell/publics.h"
#include "runtime/lib/trim.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// Unpacks the arguments of the functions called by name and passes them to the companion screens'
// own routines. An action text is cut here to its first character after upperName, with a blank
// standing for an empty text, so the routines compare a single char. Routines that answer yes or
// no have that returned as a logical; those that only run a screen or an action return an empty
// Value.
char actionOf(const Value& v) {
    std::string a = rt::upperName(v.deref().str());
    return a.empty() ? ' ' : a[0];
}

// FICHAFAMIL(action, folder, code)
Value fnFichaFamil(rt::Frame& f) { return Value::logical(familyAction(actionOf(f.arg(1)), f.arg(3).str())); }
// GRABAFAMIL(buffer, action)
Value fnGrabaFamil(rt::Frame& f) {
    // The buffer comes first and the action second, the reverse of FICHAFAMIL, so the form is
    // built from argument 1.
    FamilyForm form = familyFormOf(f.arg(1));
    return Value::logical(storeFamily(form, actionOf(f.arg(2))));
}

// TABLAUXI1(kind) / ACTTABAX1(action, kind) / TABLAUXI2("1") / ACTTABAX2(action)
Value fnTablAuxi1(rt::Frame& f) {
    runEntityTable(f.arg(1).str());
    return Value();
}
Value fnActTabAx1(rt::Frame& f) {
    std::string kind = rt::lib::trimmed(f.arg(2).str());
    // The kind is trimmed before the lookup, and one that entityKind does not accept does nothing;
    // the caller gets the same empty Value either way.
    if (entityKind(kind)) entityAction(actionOf(f.arg(1)), kind);
    return Value();
}
Value fnTablAuxi2(rt::Frame&) {
    runDepartments();
    return Value();
}
Value fnActTabAx2(rt::Frame& f) {
    // The caller passes no kind, so a fixed one is given and the entityKind test of ACTTABAX1 has
    // no place here.
    entityAction(actionOf(f.arg(1)), "");
    return Value();
}

// NEWCAMPS() / ADDCAMPO(action, dialog) / GRABACAMPO(buffer, action) / ACTLZACMPS()
Value fnNewCamps(rt::Frame&) {
    runExtraFields();
    return Value();
}
Value fnAddCampo(rt::Frame& f) {
    // Only the action is read; the dialog argument is accepted but has no effect.
    extraFieldAction(actionOf(f.arg(1)));
    return Value();
}
Value fnGrabaCampo(rt::Frame& f) {
    ExtraFieldForm form = extraFieldFormOf(f.arg(1));
    return Value::logical(storeExtraField(form, actionOf(f.arg(2))));
}
Value fnActlzaCmps(rt::Frame&) { return Value::logical(updateEmployeeStructure()); }

// NOM0307() / BUSCAEXP() / ACTUAEXP(text), on the employee XCODTRA.
Value fnNom0307(rt::Frame&) {
    runEmployeeNotes();
    return Value();
}
Value fnBuscaExp(rt::Frame&) {
    std::string text = findNote(pub::XCODTRA.text());
    // The note found is both left in XTEXTO and returned, so a caller may use either. XCODTRA must
    // already hold the employee's code.
    pub::XTEXTO.set(Value::string(text));
    return Value::string(text);
}
Value fnActuaExp(rt::Frame& f) { return Value::logical(storeNote(pub::XCODTRA.text(), f.arg(1).str())); }

}  // namespace

void registerCompanionFunctions() {
    // The wrappers are local to this source, so a row here is what makes one callable; a new
    // function needs its wrapper and its row.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"FICHAFAMIL", fnFichaFamil}, {"GRABAFAMIL", fnGrabaFamil}, {"TABLAUXI1", fnTablAuxi1},
        {"ACTTABAX1", fnActTabAx1},   {"TABLAUXI2", fnTablAuxi2},   {"ACTTABAX2", fnActTabAx2},
        {"NEWCAMPS", fnNewCamps},     {"ADDCAMPO", fnAddCampo},     {"GRABACAMPO", fnGrabaCampo},
        {"ACTLZACMPS", fnActlzaCmps}, {"NOM0307", fnNom0307},       {"BUSCAEXP", fnBuscaExp},
        {"ACTUAEXP", fnActuaExp},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
