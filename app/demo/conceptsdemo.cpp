// What the concept screen reads from the program folder: the list of formula functions its
// "Funciones" picker offers (NMFUNNOM.INI) and the library script of its "&Imprimir"
// (PRUEBA\ImpBrw1.rpo).
#include <string>

#include "app/demo/demo.h"
#include "app/demo/demoscripts.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app::demo {

namespace {

// One row of the picker's list. The members go unchanged into CAMPO, DESCRIP and TIPO of
// NMFUNNOM.INI, and hold plain pointers, so the strings given here must be literals or other
// static text.
struct FormulaFunction {
    const char* name;
    const char* description;
    // A single letter: entries described as sums, counts or amounts carry "N", the true-or-false
    // tests such as GRUPO and ESTABLA carry "L".
    const char* type;
};

// Rows are appended in this order. Descriptions with accented letters go through rt::uiText; the
// plain ASCII ones are ordinary literals.
constexpr FormulaFunction kFormulaFunctions[] = {
    {"ACUMULAE", rt::uiText<u8"Suma del histórico de un concepto entre dos fechas">, "N"},
    {"ACUMULAM", rt::uiText<u8"Suma del histórico de un concepto desde un mes del año">, "N"},
    {"ACUMULAU", rt::uiText<u8"Suma del histórico de un concepto en el último mes">, "N"},
    {"SUMACUM_E", rt::uiText<u8"Suma del histórico de una lista de conceptos entre fechas">, "N"},
    {"SUMPREVPER", rt::uiText<u8"Lo liquidado antes en el mes de una lista de conceptos">, "N"},
    {"TOTAL", "Total de asignaciones y deducciones entre dos fechas", "N"},
    {"CONTAR", rt::uiText<u8"Número de trabajadores que cumplen una condición">, "N"},
    {"SUMAR", "Suma de un campo de los trabajadores", "N"},
    {"GRUPO", "Verdadero si el trabajador pertenece al grupo", "L"},
    {"SUMCON", "Suma de una lista de expresiones separadas por +", "N"},
    {"ASIGNA", "Asigna un valor a una variable", "L"},
    {"DIV", rt::uiText<u8"División que da 0 cuando el divisor es 0">, "N"},
    {"TABLA", "Valor de una tabla de usuario por rangos", "N"},
    {"TABLA1", "Valor de una tabla de usuario por clave exacta", "N"},
    {"ESTABLA", "Verdadero si la clave existe en la tabla de usuario", "L"},
    {"ACTUAL", "Descuenta una cuota de un saldo del trabajador", "N"},
    {"ACTUALPRM", rt::uiText<u8"Cuotas de préstamos del período">, "N"},
    {"NO_VACAC", rt::uiText<u8"Verdadero si las vacaciones no cubren el período">, "L"},
    {"DIASCOMERC", rt::uiText<u8"Días comerciales entre dos fechas">, "N"},
    {"PUTDYSPER", rt::uiText<u8"Días liquidados del período">, "N"},
    {"VARIAC", rt::uiText<u8"Valor de una variación del período">, "N"},
    {"PCONCEP", "Valor de otro concepto para el trabajador", "N"},
    {"MOVER", rt::uiText<u8"Crea o asigna una variable de fórmula">, "C"},
};

}  // namespace

// Fills a table that must already exist: createProgramFolder creates NMFUNNOM.INI empty before it
// calls this. Existing rows are not looked up, so a call on a filled table appends the list again.
bool writeConceptScreenFiles(std::string& error) {
    {
        // The inner block ends this object's life before the script is written, so the table is
        // not held during the second, unrelated step.
        ScopedTable functions("NMFUNNOM.INI", "FUNCIONES", false);
        if (!functions.open()) {
            error = "no se pudo abrir NMFUNNOM.INI";
            return false;
        }
        for (const FormulaFunction& f : kFormulaFunctions) {
            // A failed append ends the work at once; the rows appended before it are not taken
            // back.
            if (!functions->append()) {
                error = "no se pudo escribir NMFUNNOM.INI";
                return false;
            }
            functions->put("CAMPO", rt::Value::string(f.name));
            functions->put("DESCRIP", rt::Value::string(f.description));
            functions->put("TIPO", rt::Value::string(f.type));
        }
        functions->commit();
    }
    // The script's own result and reason become those of the whole function. Its folder PRUEBA has
    // to exist by now.
    return writeScriptFile("PRUEBA/ImpBrw1.rpo", error);
}

}  // namespace app::demo
