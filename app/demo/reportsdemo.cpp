// The demo's report scripts in PRUEBA, run from the "Informes" menu: the employee list (a head
// script that opens the employee table and asks the report parameters, and its body, which
// prints the rows the parameters leave) and the bank transfer file's line layout.
#include <string>

#include "app/demo/demo.h"
#include "runtime/lib/uitext.h"

namespace app::demo {

namespace {

constexpr const char* kCrLf = "\r\n";

// The head: the report's code, the employee table with its four orders, the parameter dialog.
std::string employeeListHead() {
    std::string s;
    s += std::string("// Listado de trabajadores: abre la tabla de trabajadores y pide los ") + rt::uiText<u8"parámetros"> + kCrLf;
    s += std::string("OAINF:cElInf := \"001\"") + kCrLf;
    s += std::string("DBUSEAREA(.T., , NMCTATRA, \"NMCTATRA\", .T.)") + kCrLf;
    s += std::string("ORDLISTADD(NMCTTRX1)") + kCrLf;
    s += std::string("ORDLISTADD(NMCTTRX2)") + kCrLf;
    s += std::string("ORDLISTADD(NMCTTRX3)") + kCrLf;
    s += std::string("ORDLISTADD(NMCTTRX4)") + kCrLf;
    s += std::string("ORDSETFOCUS(1)") + kCrLf;
    s += rt::uiText<u8"PANTAINF1({\"Código\", \"Apellidos\", \"Cédula\", \"Departamento\"}, {\"CODTRA\", \"APELLIDO\", \"NOMBRE\"}, "
                    u8"{\"Código\", \"Apellido\", \"Nombre\"}, \"Listado de Trabajadores\", {\"DEPTO\", \"CARGO\", \"FECHA_ING\", \"SUELDO\"}, "
                    u8".F., .F., .F., NIL, .T., .T.)">;
    s += kCrLf;
    return s;
}

// The body: the rows of the filtered table, printed through the report engine.
std::string employeeListBody() {
    std::string s;
    s += std::string("// Cuerpo del listado de trabajadores: las filas que dejan los ") + rt::uiText<u8"parámetros"> + kCrLf;
    s += std::string("AFILASINF := {}") + kCrLf;
    s += std::string("DBEVAL({|| AADD(AFILASINF, {CODTRA, TRIM(APELLIDO) + \" \" + TRIM(APELLIDO2) + \" \" + TRIM(NOMBRE), "
                     "TRIM(DEPTO), TRIM(CARGO), DTOC(FECHA_ING), TRANSFORM(SUELDO, \"999,999,999.99\")})})") +
         kCrLf;
    s += rt::uiText<u8"REPORTROWS(\"Listado de Trabajadores\", {\"Código\", \"Nombre\", \"Departamento\", \"Cargo\", \"Ingreso\", "
                    u8"\"Sueldo\"}, AFILASINF, MPREVW)">;
    s += kCrLf;
    return s;
}

// The bank file's lines: a header with the company's account, then one line per worker with
// the net pay of the chosen periods (concept H01) in cents.
std::string bankLayout() {
    std::string s;
    s += rt::uiText<u8"// Archivo para el banco: encabezado con la cuenta de la empresa, luego una línea por trabajador">;
    s += kCrLf;
    s += std::string("IF(LFIRSTLINE, OTEXTFILE:Add(\"01\" + CTIPNIT + PADR(CNITEMP, 15) + PADR(CCTACTE, 17) + PADR(CTIPCT, 2) + "
                     "DTOS(ARESP[3])), OTEXTFILE:Add(\"02\" + PADR(NMCTATRA->CTA_CORR, 17) + PADR(NMCTATRA->TIPCT, 2) + "
                     "STRZERO(ROUND(ACUMULAE(\"H01\", ARESP[2], ARESP[3]) * 100, 0), 15) + "
                     "PADR(TRIM(NMCTATRA->APELLIDO) + \" \" + TRIM(NMCTATRA->NOMBRE), 30)))") +
         kCrLf;
    return s;
}

}  // namespace

bool writeReportScripts(std::string& error) {
    return writeProgramFile(std::string("PRUEBA\\") + kEmployeeListHead, employeeListHead(), error) &&
           writeProgramFile("PRUEBA\\Inf001c.rpo", employeeListBody(), error) &&
           writeProgramFile("PRUEBA\\MBc001z.rpo", bankLayout(), error);
}

}  // namespace app::demo
