// ADDCONCEPT, MUESTRACOND, CALCULOVIRTUAL and VALIDACODICONTAB, and the registration of the
// concept definition's functions (with NOM0311, conceptscreen.cpp).
#include "app/payroll/conceptviews.h"

#include "app/payroll/concepts.h"
#include "app/payroll/conceptscreen.h"
#include "app/payroll/conceptstore.h"
#include "app/payroll/library.h"
#include "app/shell/table.h"
#include "app/payroll/payvars.h"
#include "app/payroll/scriptcompile.h"
#include "app/shell/dialogs.h"
#include "app/shell/uiport.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;
using rt::lib::textOr;

// A number without decimals is shown with two, one that has decimals keeps its own count, and a
// value of another type goes through msgValueText.
std::string resultText(const Value& v) {
    if (!v.isNumber()) return msgValueText(v);
    return rt::numberDigits(v, v.decimals() > 0 ? v.decimals() : 2);
}

// ADDCONCEPT(action, dialog): "I" adds and "M" changes through the edit dialog, "B" asks and
// deletes; whether something was stored or deleted.
Value fnAddConcept(rt::Frame& f) {
    std::string action = rt::upperName(textOr(f, 1));
    // The text is already upper-cased, so "i" works like "I". Other text ends here with false
    // before editConcept is reached, which also guarantees that action[0] below exists.
    if (action != "I" && action != "M" && action != "B") return Value::logical(false);
    return Value::logical(editConcept(action[0]));
}

// MUESTRACOND(): the current concept's code, name, condition and formula, read only.
Value fnMuestraCond(rt::Frame&) {
    showConceptTexts();
    return Value();
}

Value fnCalculoVirtual(rt::Frame& f) {
    tryConcept(textOr(f, 1), textOr(f, 2), textOr(f, 3));
    return Value();
}

}  // namespace

void showConceptTexts() {
    Table concepts = Table::byAlias("NMCONCEP");
    // With NMCONCEP closed or past its last row there is no current concept, so nothing is shown.
    if (!concepts.isOpen() || concepts.eof()) return;
    std::string code = concepts.text("CODCON");
    std::string text = rt::uiText<u8"Código    :  "> + code + "\nNombre    :  " + concepts.text("NOMCON") +
                       rt::uiText<u8"\nCondición :  "> + concepts.text("COND") + rt::uiText<u8"\nFórmula   :  "> + concepts.text("FORMULA");
    // Cerrar is the one button, so the answer carries no decision and is dropped.
    ui::port().choose(ui::Choice{rt::uiText<u8"Condición  "> + code, text, {"Cerrar"}, 1, false});
}

// The evaluator receives the code alone: condition and formula are printed under the result but
// take no part in it, so text still being edited does not change the number shown.
void tryConcept(const std::string& code, const std::string& condition, const std::string& formula) {
    Table employees = Table::byAlias("NMCTATRA");
    // Without a current row in NMCTATRA the employee line stays blank; the evaluation still runs.
    std::string employee = employees.isOpen() && !employees.eof() ? employees.text("CODTRA") : std::string();
    Value result = Value::number(evaluateConceptAlone(code, Evaluator::Single).value, 2);
    std::string text = "Concepto   :  " + rt::lib::rightTrimmed(code) + "\n\nTrabajador :  " + employee +
                       "\n\nResultado  :  " + resultText(result) + rt::uiText<u8"\n\nCondición  :  "> +
                       rt::lib::rightTrimmed(condition) + rt::uiText<u8"\n\nFórmula    :  "> + rt::lib::rightTrimmed(formula);
    msgInfo(text, kAttention);
}

namespace {

Value fnValidaCodiContab(rt::Frame& f) { return Value::logical(validAccountCode(textOr(f, 1))); }

}  // namespace

bool askAndDeleteConcept() {
    // A "no" ends here before anything is touched. False therefore covers both a declined question
    // and a deletion that deleteCurrentConcept refused.
    if (!ui::port().askYesNo(rt::uiText<u8"Atención">, kAskDeleteConcept, kYes, kNo)) return false;
    return deleteCurrentConcept();
}

bool validAccountCode(const std::string& code) {
    std::string c = rt::upperName(code);
    // This test must come before back(), which is undefined on an empty string. An empty code is
    // refused without a message.
    if (c.empty()) return false;
    // Just the last character decides: "1105." is refused, "1105" passes. The account is not
    // looked up, so true does not mean that it exists.
    if (c.back() == '.') {
        msgStop(kNotDetailAccount, "Error.....");
        return false;
    }
    return true;
}

// A function becomes callable by name through its entry in this table.
void registerConceptDefinitionFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ADDCONCEPT", fnAddConcept}, {"MUESTRACOND", fnMuestraCond}, {"CALCULOVIRTUAL", fnCalculoVirtual},
        {"VALIDACODICONTAB", fnValidaCodiContab}, rt::defineProcedure<conceptsScreen>("NOM0311"),
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
