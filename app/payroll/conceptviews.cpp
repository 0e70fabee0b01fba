// ADDCONCEPT ("B"), MUESTRACOND, CALCULOVIRTUAL and VALIDACODICONTAB, and the registration of
// the concept definition's functions.
#include "app/payroll/conceptviews.h"

#include "app/payroll/conceptstore.h"
#include "app/payroll/paytable.h"
#include "app/payroll/payvars.h"
#include "app/payroll/posting.h"
#include "app/payroll/scriptcompile.h"
#include "app/shell/dialogs.h"
#include "app/shell/uiport.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace app::payroll {

namespace {

using rt::Value;

std::string argText(rt::Frame& f, int i) { return f.arg(i).isString() ? f.arg(i).str() : std::string(); }

std::string trimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string resultText(const Value& v) {
    if (!v.isNumber()) return msgValueText(v);
    return rt::numberDigits(v, v.decimals() > 0 ? v.decimals() : 2);
}

// ADDCONCEPT(action, dialog): "B" asks and deletes. Adding and changing go through the edit
// dialog, which comes with the screen's windows: nothing happens for them yet.
Value fnAddConcept(rt::Frame& f) {
    if (upperTrimmed(argText(f, 1)) != "B") return Value::logical(false);
    return Value::logical(askAndDeleteConcept());
}

// MUESTRACOND(): the current concept's code, name, condition and formula, read only.
Value fnMuestraCond(rt::Frame&) {
    Table concepts = Table::byAlias("NMCONCEP");
    if (!concepts.isOpen() || concepts.eof()) return Value();
    std::string code = concepts.text("CODCON");
    std::string text = rt::uiText<u8"Código    :  "> + code + "\nNombre    :  " + concepts.text("NOMCON") +
                       rt::uiText<u8"\nCondición :  "> + concepts.text("COND") + rt::uiText<u8"\nFórmula   :  "> + concepts.text("FORMULA");
    ui::port().choose(ui::Choice{rt::uiText<u8"Condición  "> + code, text, {"Cerrar"}, 1, false});
    return Value();
}

// CALCULOVIRTUAL(code, condition, formula): the stored concept computed for the current
// employee, shown with the texts being edited.
Value fnCalculoVirtual(rt::Frame& f) {
    std::string code = argText(f, 1);
    Table employees = Table::byAlias("NMCTATRA");
    std::string employee = employees.isOpen() && !employees.eof() ? employees.text("CODTRA") : std::string();
    Value result = rt::runtime().call("PCONCEP", {Value::string(code)});
    std::string text = "Concepto   :  " + trimmedRight(code) + "\n\nTrabajador :  " + employee +
                       "\n\nResultado  :  " + resultText(result) + rt::uiText<u8"\n\nCondición  :  "> +
                       trimmedRight(argText(f, 2)) + rt::uiText<u8"\n\nFórmula    :  "> + trimmedRight(argText(f, 3));
    msgInfo(text, kAttention);
    return Value();
}

Value fnValidaCodiContab(rt::Frame& f) { return Value::logical(validAccountCode(argText(f, 1))); }

}  // namespace

bool askAndDeleteConcept() {
    if (!ui::port().askYesNo(rt::uiText<u8"Atención">, kAskDeleteConcept, kYes, kNo)) return false;
    return deleteCurrentConcept();
}

bool validAccountCode(const std::string& code) {
    std::string c = upperTrimmed(code);
    if (c.empty()) return false;
    if (c.back() == '.') {
        msgStop(kNotDetailAccount, "Error.....");
        return false;
    }
    return true;
}

void registerConceptDefinitionFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineApplication("ADDCONCEPT", fnAddConcept);
    s.defineApplication("MUESTRACOND", fnMuestraCond);
    s.defineApplication("CALCULOVIRTUAL", fnCalculoVirtual);
    s.defineApplication("VALIDACODICONTAB", fnValidaCodiContab);
    registerConceptStoreFunctions();
    registerScriptCompileFunctions();
    registerVariationFunctions();
    registerAccountPickerFunctions();
}

}  // namespace app::payroll
