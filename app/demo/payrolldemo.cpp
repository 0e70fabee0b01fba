// The payroll data of a demo company: employees, about sixty concepts of every kind, the
// constants the formulas read, a withholding table, loans and the variations of the first
// two periods, so that a posting can run at once.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/demo/demo.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/values.h"
#include "app/demo/demotables.h"
#include "app/shell/reindex.h"
#include "app/shell/scopedtable.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"

namespace app::demo {

namespace {

using rt::Value;

using rt::lib::text;
// Builds a company's payroll tables from fixed lists and from a generator seeded with the
// employee's number. addPayrollData takes the payroll type from the register to set two period
// cuts, then fills employees, concepts, constants, withholding table, extra field definitions,
// variations and loans, and stops at the first failure. fillTable opens a table and runs a
// callback that writes with putField on the current area, so the row writers work only while their
// table is the current one. employeeFor recomputes an employee from the number, which lets the
// loans agree with the employee rows without keeping them in memory.
Value money(double d, int decimals = 2) { return Value::number(d, decimals); }

// A concept without prompts leaves both pointers null. The loops over prompts stop at the first
// null, so a second prompt needs a first.
struct DemoConcept {
    const char* code;
    const char* name;
    const char* cond;
    const char* formula;          // as stored: prompts already VAR1 .. VAR5
    const char* prompts[2] = {};  // the prompts of a concept fed by variations
};

// Colombian-style fortnightly concepts: earnings (A), deductions (D, negative when posted),
// employer items and totals (H), and helper values never posted (P).
const std::vector<DemoConcept>& demoConcepts() {
    // Each CON_ name in a formula is the code of a concept in this list, so removing or renaming
    // one means searching the others. List order is not dependency order: P04 adds A01, which
    // comes later. For a SUELDO of 3000000 and 15 days, A01 gives 3000000 / 30 * 15 = 1500000. The
    // concepts with prompts are the ones addPayrollData writes variations for.
    static const std::vector<DemoConcept> c{
        {"P01", "Dias liquidados del periodo", "", "PUTDYSPER()"},
        {"P02", "Salario diario", "", "DIV(SUELDO, 30, 2)"},
        {"P03", "Valor hora ordinaria", "", "DIV(SUELDO, HORAS_MES, 2)"},
        {"P04", "Base de cotizacion", "",
         "CON_A01+CON_A05+CON_A06+CON_A10+CON_A11+CON_A12+CON_A13+CON_A14+CON_A15+CON_A16+CON_A17+CON_A25"},
        {"P05", "Ingreso laboral del periodo", "", "CON_P04+CON_A07+CON_A08+CON_A09+CON_A21+CON_A24+CON_A27"},
        {"P06", "Base de retencion en UVT", "", "DIV((CON_P05+CON_D01+CON_D02+CON_D07)*2*0.75, VALOR_UVT, 2)"},

        {"A01", "Sueldo basico", "TIPOSLDO<>'V'", "SUELDO/30*CON_P01"},
        {"A02", "Auxilio de transporte", "SITVIVE=='N' .AND. SUELDO<=2*S_MINIMO", "SUB_TRANS/30*CON_P01"},
        {"A05", "Bonificacion por antiguedad", "DIASCOMERC(FECHA_ING, DFECFINPER)>=1800", "SUELDO*0.02/2"},
        {"A06", "Prima tecnica", "TRIM(CARGO)=='OPERARIO'", "S_MINIMO*0.05/2"},
        {"A07", "Auxilio educativo", "SUBSEDU>0", "SUBSEDU/2"},
        {"A08", "Viaticos", "VIATMES>0", "VIATMES/2"},
        {"A09", "Bonificacion de ventas", "GRUPO('VENTA')", "MAX(CON_A14*0.1, 50000)"},
        {"A10", "Horas extra diurnas", "", "VAR1*CON_P03*1.25", {"Horas extra diurnas"}},
        {"A11", "Horas extra nocturnas", "", "VAR1*CON_P03*1.75", {"Horas extra nocturnas"}},
        {"A12", "Recargo nocturno", "", "VAR1*CON_P03*0.35", {"Horas de recargo nocturno"}},
        {"A13", "Horas dominicales y festivas", "", "VAR1*CON_P03*1.75", {"Horas dominicales"}},
        {"A14", "Comisiones", "", "VAR1", {"Valor de las comisiones"}},
        {"A15", "Bonificacion por productividad", "", "ROUND(VAR1*VAR2/100, 0)", {"Base", "Porcentaje"}},
        {"A16", "Incapacidad general", "", "VAR1*CON_P02*2/3", {"Dias de incapacidad"}},
        {"A17", "Vacaciones disfrutadas", "COND_EMP=='V' .OR. VAR1>0", "VAR1*CON_P02", {"Dias de vacaciones"}},
        {"A19", "Prima de servicios", "MONTH(DFECFINPER)==6 .AND. DAY(DFECFINPER)>15", "SUELDO/2"},
        {"A21", "Auxilio de alimentacion", "SUELDO<3*S_MINIMO", "4500*CON_P01"},
        {"A24", "Reintegros", "", "VAR1", {"Valor a reintegrar"}},
        {"A25", "Ajuste al salario minimo", "SUELDO<S_MINIMO .AND. MEDTIEMP<>'S'", "(S_MINIMO-SUELDO)/30*CON_P01"},
        {"A27", "Bono de cumplimiento trimestral", "", "ACUMULAE('A01', DFECINIPER-90, DFECINIPER-1)*0.01"},
        {"A28", "Auxilio de conectividad", "SITVIVE=='S' .AND. SUELDO<=2*S_MINIMO", "SUB_TRANS/30*CON_P01"},

        {"D01", "Aporte salud empleado", "", "CON_P04*APTREPS"},
        {"D02", "Aporte pension empleado", "PENSFDO<>'S'", "CON_P04*APTRPNS"},
        {"D03", "Fondo de solidaridad pensional", "SUELDO>=4*S_MINIMO", "CON_P04*APTRFDO"},
        {"D04", "Retencion en la fuente", "CON_P06>95",
         "((CON_P06-TABLA('RETFT', CON_P06, 'BASICO'))*TABLA('RETFT', CON_P06, 'PORCENTAJE')+"
         "TABLA('RETFT', CON_P06, 'VALOR'))*VALOR_UVT/2"},
        {"D05", "Abono a anticipo de la empresa", "PRESTAMO>0", "ACTUAL('ROUND(SUELDO*0.05,0)', 'PRESTAMO')"},
        {"D06", "Cuota de prestamos", "", "ACTUALPRM()"},
        {"D07", "Aporte voluntario a pension", "APORTVOL>0", "APORTVOL/2"},
        {"D08", "Embargo judicial", "", "VAR1", {"Valor del embargo"}},
        {"D09", "Cooperativa", "GRUPO('COOP')", "CON_A01*0.02"},
        {"D10", "Cuota sindical", "GRUPO('SIND')", "CON_A01*0.01"},
        {"D11", "Descuento de alimentacion", "CON_A21>0", "CON_A21*0.3"},
        {"D12", "Libranza", "", "VAR1", {"Cuota de la libranza"}},
        {"D13", "Medicina prepagada", "GRUPO('MEDPR')", "85000/2"},
        {"D14", "Seguro de vida", "", "ROUND(SUELDO*0.003/2, 0)"},
        {"D15", "Anticipo de nomina", "", "VAR1", {"Valor del anticipo"}},
        {"D16", "Ausencias no remuneradas", "", "VAR1*CON_P02", {"Dias de ausencia"}},
        {"D17", "Fondo de empleados", "GRUPO('FONDO')", "CON_A01*0.03"},

        {"H01", "Neto a pagar", "", "TOTAL(DFECINIPER, DFECFINPER)"},
        {"H02", "Total devengado", "", "CON_P05+CON_A02+CON_A28"},
        {"H03", "Aporte salud empleador", "SUELDO>=10*S_MINIMO", "CON_P04*APPAEPS"},
        {"H04", "Aporte pension empleador", "PENSFDO<>'S'", "CON_P04*APPAPNS"},
        {"H05", "Riesgos profesionales", "", "CON_P04*APPAARP"},
        {"H06", "Caja de compensacion", "", "CON_P04*APPACJAC"},
        {"H07", "Aporte ICBF", "SUELDO>=10*S_MINIMO", "CON_P04*APPAICBF"},
        {"H08", "Aporte SENA", "SUELDO>=10*S_MINIMO", "CON_P04*APPASEN"},
        {"H09", "Provision de cesantias", "", "(CON_P04+CON_A02)*8.33/100"},
        {"H10", "Dias trabajados", "", "CON_P01-VAR1", {"Dias no trabajados"}},
        {"H11", "Provision intereses de cesantias", "", "CON_H09*INT_CESANT*12"},
        {"H12", "Provision de prima", "", "(CON_P04+CON_A02)*8.33/100"},
        {"H13", "Provision de vacaciones", "", "CON_P04*4.17/100"},
        {"H14", "Devengado en la quincena anterior", "", "SUMPREVPER('A01+A02+A10+A11')"},
        {"H15", "Saldo del anticipo", "PRESTAMO>0", "PRESTAMO"},
        {"H16", "Horas extra del mes", "", "ACUMULAM('A10', MONTH(DFECFINPER))+ACUMULAM('A11', MONTH(DFECFINPER))"},
        {"H17", "Costo de la seguridad social", "",
         "CON_H03+CON_H04+CON_H05+CON_H06+CON_H07+CON_H08"},
        {"H18", "Costo total del empleador", "", "CON_H02+CON_H17+CON_H09+CON_H11+CON_H12+CON_H13"}};
    return c;
}

// The value is text whatever the type says, since it is stored in VAL_CHAR; type N or C goes
// beside it in TIPO.
struct Constant {
    const char* name;
    const char* detail;
    const char* type;
    const char* value;
};

// The constants the formulas and the settlements read (amounts of a recent year); rates as
// fractions, the severance interest as its monthly rate.
const std::vector<Constant>& demoConstants() {
    // The names must match those in the formulas. A rate multiplies directly: D01 on a base of
    // 1500000 is 1500000 * 0.04 = 60000. INT_CESANT is monthly, and H11 multiplies it by 12,
    // giving 0.12 for the year.
    static const std::vector<Constant> c{
        {"S_MINIMO", "SALARIO MINIMO MENSUAL", "N", "1423500"},
        {"SUB_TRANS", "AUXILIO DE TRANSPORTE MENSUAL", "N", "200000"},
        {"VALOR_UVT", "VALOR DE LA UNIDAD DE VALOR TRIBUTARIO", "N", "49799"},
        {"INT_CESANT", "TASA MENSUAL DE INTERESES DE CESANTIAS", "N", "0.01"},
        {"APPAARP", "RIESGOS PROFESIONALES EMPLEADOR (FRACCION)", "N", "0.00522"},
        {"APPACJAC", "CAJA DE COMPENSACION EMPLEADOR (FRACCION)", "N", "0.04"},
        {"APPAEPS", "SALUD EMPLEADOR (FRACCION)", "N", "0.085"},
        {"APPAICBF", "ICBF EMPLEADOR (FRACCION)", "N", "0.03"},
        {"APPAPNS", "PENSION EMPLEADOR (FRACCION)", "N", "0.12"},
        {"APPASEN", "SENA EMPLEADOR (FRACCION)", "N", "0.02"},
        {"APTREPS", "SALUD EMPLEADO (FRACCION)", "N", "0.04"},
        {"APTRFDO", "FONDO DE SOLIDARIDAD EMPLEADO (FRACCION)", "N", "0.01"},
        {"APTRPNS", "PENSION EMPLEADO (FRACCION)", "N", "0.04"},
        {"HORAS_MES", "HORAS LABORALES DEL MES", "N", "240"},
        {"CIUDAD_NOM", "CIUDAD DE PAGO", "C", "BOGOTA"}};
    return c;
}

// Withholding brackets in tax units: from, rate (a fraction of the units above it), units due
// below it; the columns BASICO, PORCENTAJE and VALOR the settlement's withholding reads.
constexpr double kBrackets[][3] = {{0, 0, 0},        {95, 0.19, 0},     {150, 0.28, 10},  {360, 0.33, 69},
                                   {640, 0.35, 162}, {945, 0.37, 268}, {2300, 0.39, 770}};

// Returns false so that a caller can set the message and leave in one statement. The text
// completes "no se pudo", so it starts with an infinitive such as "abrir".
bool fail(std::string& error, const std::string& what) {
    error = "no se pudo " + what;
    return false;
}

// A file missing from the shell's list is an error here, which is why attachModuleTables has to
// run before the first fill.
bool indexOf(const char* file, const std::string& folder, std::string& error) {
    const tables::TableDef* def = tables::findTable(file);
    if (!def) return fail(error, std::string("hallar la tabla ") + file);
    return indexTable(*def, folder, error);
}

// Appends rows to a company table opened alone, then builds its index bags.
template <class Fill>
bool fillTable(const std::string& folder, const char* file, std::string& error, Fill&& fill) {
    {
        // The block closes this use of the table before indexOf runs. The callback gets no table
        // argument and relies on the one opened here being the current area.
        ScopedTable t(folder + file, "DEMOFILL", false);
        if (!t.open()) return fail(error, "abrir " + folder + file);
        fill();
        t->commit();
    }
    return indexOf(file, folder, error);
}

// A small deterministic generator: the same company every time.
class Dice {
public:
    // The multiplier sets neighbouring seeds such as 1 and 2 far apart; seed 1 starts at
    // 2654448106. Unsigned arithmetic wraps at 32 bits by the language's rules, so overflow is
    // expected here.
    explicit Dice(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
    uint32_t next() {
        s_ = s_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped and 24 bits remain.
        return s_ >> 8;
    }
    // Gives 0 to n - 1. n must be above 0, as it is the divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

private:
    // The whole state. Each draw moves it on, so adding, removing or reordering a draw changes the
    // values drawn after it from the same Dice.
    uint32_t s_;
};

// writeEmployee draws from these lists with the literal sizes 12, 12, 4 and 4; a longer or shorter
// list needs its draw changed as well.
constexpr const char* kSurnames[] = {"GARCIA", "RODRIGUEZ", "MARTINEZ", "LOPEZ",  "GONZALEZ", "PEREZ",
                                     "SANCHEZ", "RAMIREZ",  "TORRES",   "FLOREZ", "RIVERA",   "GOMEZ"};
// Women's names stand at even positions and men's at odd ones, because writeEmployee takes SEXO
// from the position. Add names in pairs.
constexpr const char* kNames[] = {"ANA", "CARLOS", "LUISA", "JORGE", "MARIA", "PEDRO",
                                  "SOFIA", "ANDRES", "CAMILA", "DIEGO", "PAULA", "JULIAN"};
constexpr const char* kDepartments[] = {"ADMINISTRACION", "OPERACIONES", "VENTAS", "LOGISTICA"};
// The names the conditions of D09, D10, D17 and D13 ask for with GRUPO(). VENTA, which A09 asks
// for, comes from the department instead.
constexpr const char* kGroups[] = {"COOP", "SIND", "FONDO", "MEDPR"};
// The same amount as the constant S_MINIMO, which the conditions compare salaries with. Change
// both together, or the bands drift away from the concepts they are meant to trigger.
constexpr double kMinimum = 1423500;

// What both the employee row and the loans need to know. advance leads to the PRESTAMO field of
// the row, loan to a row in NMPRESTM.DBF.
struct DemoEmployee {
    std::string code;
    double salary = 0;
    bool loan = false, advance = false;
};

DemoEmployee employeeFor(int i) {
    // Seeded by the number alone, so calling this again, in whatever order, gives the same
    // employee.
    Dice d(static_cast<uint32_t>(i));
    DemoEmployee e;
    e.code = employeeCode(i);
    int band = d.below(100);
    // Of the values 0 to 99, 45 fall in the first band, 40 in the second, 12 in the third and 3 in
    // the last. The salaries run from 1423500 to 2022500, 2847000 to 5842000, 7117500 to 17097500
    // and 14235000 to 24185000.
    e.salary = band < 45 ? kMinimum + 1000.0 * d.below(600)           // near the minimum
             : band < 85 ? 2 * kMinimum + 5000.0 * d.below(600)       // middle
             : band < 97 ? 5 * kMinimum + 20000.0 * d.below(500)      // high
                         : 10 * kMinimum + 50000.0 * d.below(200);    // executives
    // Replaces the drawn salary by 711750, below S_MINIMO. writeEmployee sets MEDTIEMP to S for
    // the same numbers, which keeps A25 from raising it to the minimum; the two tests must stay
    // alike.
    if (i % 29 == 0) e.salary = kMinimum * 0.5;                        // half-time
    e.advance = i % 5 == 0;
    e.loan = i % 8 == 3;
    return e;
}

void writeEmployee(int i, int year) {
    // The offset gives this function a sequence other than the one employeeFor uses for the same
    // number, so names and dates do not follow the salary draw.
    Dice d(static_cast<uint32_t>(i) + 7777u);
    DemoEmployee e = employeeFor(i);
    Table::current().appendAlone();
    putField("CODTRA", text(e.code));
    putField("APELLIDO", text(kSurnames[d.below(12)]));
    putField("APELLIDO2", text(kSurnames[d.below(12)]));
    const int name = d.below(12);
    putField("NOMBRE", text(kNames[name]));
    // Steps of 37 keep the numbers distinct: employee 1 has 79000037, employee 2 has 79000074.
    putField("CEDULA", text(std::to_string(79000000 + i * 37)));
    // The names alternate women's and men's; the draw stays so later fields keep their values.
    d.below(2);
    putField("SEXO", text(name % 2 ? "M" : "F"));
    // below(5) stops at index 4, the last letter, so the string's closing zero is not picked.
    putField("ECIVIL", text(std::string(1, "SCUDV"[d.below(5)])));
    // Days stop at 28 so that the date exists in each month. Birth years run from 1960 to 1999.
    putField("FECHA_NAC", day(1960 + d.below(40), 1 + d.below(12), 1 + d.below(28)));
    const char* dept = kDepartments[d.below(4)];
    putField("DEPTO", text(dept));
    putField("CARGO", text(d.below(3) ? "AUXILIAR" : "OPERARIO"));
    // Hired over the last fifteen years; a few during the first period, a few after it.
    Value hired = i % 97 == 0 ? day(year, 1, 8) : i % 211 == 0 ? day(year + 1, 3, 1)
                              : day(year - 1 - d.below(15), 1 + d.below(12), 1 + d.below(28));
    // Employee 97 is hired on 8 January, inside the first period, and employee 211 on 1 March of
    // next year, after both periods. The others start one to fifteen years before this year.
    putField("FECHA_ING", hired);
    putField("FORMA_PAG", text("D"));
    putField("BANCO", text("BANCO DEMO"));
    putField("CTA_CORR", text(std::to_string(4500000 + i)));
    putField("TIPCT", text("CA"));
    putField("TIP_NOM", text("Q"));
    // The same employees, each 41st, get an A17 variation in addPayrollData, so the status and the
    // vacation days agree.
    putField("COND_EMP", text(i % 41 == 0 ? "V" : "A"));
    putField("SUELDO", money(e.salary));
    putField("TIPOSLDO", text("F"));
    // The limit is 13 * 1423500 = 18505500. The third salary band ends at 17097500, so S falls to
    // part of the top band.
    putField("SALINTG", text(e.salary >= 13 * kMinimum ? "S" : "N"));
    putField("CLSCONT", text(d.below(4) ? "I" : "F"));
    putField("MEDTIEMP", text(i % 29 == 0 ? "S" : "N"));
    // Chooses between two concepts: A02 asks for N and A28 for S, both up to twice the minimum
    // salary.
    putField("SITVIVE", text(i % 13 == 0 ? "S" : "N"));
    // S turns off the pension concepts D02 and H04, whose conditions ask for another value.
    putField("PENSFDO", text(i % 53 == 0 ? "S" : "N"));
    putField("EPS", text("EPS DEMO"));
    putField("FDOPENS", text("FONDO DEMO"));
    // These three fields are put on some rows only, so A07, A08 and D07, which ask for an amount
    // above 0, apply to a few employees. With 300000 here, A07 gives 150000.
    if (i % 17 == 0) putField("SUBSEDU", money(300000));
    if (i % 19 == 0) putField("VIATMES", money(400000));
    if (i % 23 == 0) putField("APORTVOL", money(100000));
    // Between 500000 and 2400000. The draw happens for these employees alone, so the group draws
    // below start from a different point for them.
    if (e.advance) putField("PRESTAMO", money(500000 + 100000.0 * d.below(20)));
    putField("TIPORETFT", text("1"));
    // The conversion to std::string makes this compare the letters; two const char pointers would
    // compare addresses.
    if (std::string(dept) == "VENTAS") putField("GRUPO1", text("VENTA"));
    // Employee 21 meets this test and the next, and may draw the same group in both fields.
    if (i % 3 == 0) putField("GRUPO2", text(kGroups[d.below(4)]));
    if (i % 7 == 0) putField("GRUPO3", text(kGroups[d.below(4)]));
}

// The company's payroll type from the register, "Q" when it is not found.
char companyPayType(const std::string& companyAppFolder) {
    // This default also stands when the register cannot be opened or the matching row has an empty
    // TIPO_NOM.
    char type = 'Q';
    ScopedTable reg("NMCOM.NOM", "DEMOREG", true);
    if (!reg.open()) return type;
    // The folder arrives with a closing backslash, while the comparison expects CAMINO without
    // one, so "EMP\" must become "EMP" to match.
    std::string folder = companyAppFolder;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    // The loop does not stop at a match, so with two rows for one folder the later one decides.
    // fieldText reads the current record of the register, the area just opened.
    for (reg->goTop(); !reg->eof(); reg->skip())
        if (fieldText("CAMINO") == folder && !fieldText("TIPO_NOM").empty()) type = fieldText("TIPO_NOM")[0];
    return type;
}

// Both days belong to the period, as in 1 to 15 January.
struct Cut {
    Value from, to;
};

// The first two periods of the year: fortnights, or months for any other type.
std::vector<Cut> firstPeriods(char type, int year) {
    // Both branches give two cuts in date order; addPayrollData relies on there being a first one
    // for the loans.
    if (type == 'Q') return {{day(year, 1, 1), day(year, 1, 15)}, {day(year, 1, 16), day(year, 1, 31)}};
    return {{day(year, 1, 1), day(year, 1, 31)}, {day(year, 2, 1), rt::Value::date(rt::lib::dateFromKey(std::to_string(year) + "0228"))}};
}

// NMTRATRA.DBF must be the current area. The amounts feed the formula's VAR1 and VAR2: A15 with
// 1000000 and 7 gives ROUND(1000000 * 7 / 100, 0) = 70000. A v2 of 0 leaves IMPORTE2 unwritten,
// which suits the concepts with one prompt.
void writeVariation(const std::string& employee, const char* conceptCode, const Cut& cut, double v1, double v2 = 0) {
    Table::current().appendAlone();
    putField("CODTRA", text(employee));
    putField("CODCON", text(conceptCode));
    putField("CORTE", cut.to);
    putField("DESDE", cut.from);
    putField("HASTA", cut.to);
    putField("IMPORTE1", money(v1));
    if (v2 != 0) putField("IMPORTE2", money(v2));
}

bool writeConcepts(const std::string& folder, std::string& error) {
    if (!fillTable(folder, "NMCONCEP.DBF", error, [] {
            for (const DemoConcept& c : demoConcepts()) {
                Table::current().appendAlone();
                putField("CODCON", text(c.code));
                putField("NOMCON", text(c.name));
                putField("COND", text(c.cond));
                putField("FORMULA", text(c.formula));
                // The first prompt is enough to tell that a concept is fed by variations.
                putField("STAT", text(c.prompts[0] ? "V" : ""));
                // c.code + 1 skips the letter, so A01 gives 510501 and D01 gives 237001. Only D is
                // told apart: H01 and P01 also give 510501.
                putField("CODCONTAB", text(std::string(c.code[0] == 'D' ? "2370" : "5105") + (c.code + 1)));
            }
        }))
        return false;
    // The descriptions, record by record with the concepts: the formula as typed, its prompts.
    return fillTable(folder, "NMDESCRI.DBF", error, [] {
        for (const DemoConcept& c : demoConcepts()) {
            // Turns the stored formula back into what a user would type: VAR1*CON_P03*1.25 becomes
            // {Horas extra diurnas}*CON_P03*1.25.
            std::string typed = c.formula;
            for (int n = 0; n < 2 && c.prompts[n]; ++n) {
                std::string var = "VAR" + std::to_string(n + 1);
                // The search goes on one character after the start of the text just inserted, that
                // is, inside the prompt. A prompt must therefore not contain VAR1 or VAR2, or it
                // would be replaced again without end.
                for (size_t at = typed.find(var); at != std::string::npos; at = typed.find(var, at + 1))
                    typed.replace(at, var.size(), std::string("{") + c.prompts[n] + "}");
            }
            Table::current().appendAlone();
            putField("CODCON", text(c.code));
            putField("NOMCON", text(c.name));
            putField("CALC", text(typed));
            // Prompt 0 goes to MENSA1 and prompt 1 to MENSA2, the same numbering as VAR1 and VAR2.
            for (int n = 0; n < 2 && c.prompts[n]; ++n) putField("MENSA" + std::to_string(n + 1), text(c.prompts[n]));
            putField("RESUMEN", text(std::string(c.name) + "."));
        }
    });
}

bool writeConstants(const std::string& folder, std::string& error) {
    return fillTable(folder, "NMCONSTA.DBF", error, [] {
        for (const Constant& c : demoConstants()) {
            Table::current().appendAlone();
            putField("CONST", text(c.name));
            putField("DETALLE", text(c.detail));
            putField("TIPO", text(c.type));
            putField("VAL_CHAR", text(c.value));
        }
    });
}

// The user table RETFT: its catalogue row, its fields and its data file NMVRETFT.TBL.
bool writeWithholdingTable(const std::string& folder, std::string& error) {
    // RETFT ties the parts together: the code here, the code on the field rows below and the first
    // argument of TABLA() in D04 must be equal. FILENAME holds the name without folder or
    // extension, which are added when the data file is created.
    if (!fillTable(folder, "NMHTABLA.DBF", error, [] {
            Table::current().appendAlone();
            putField("CODTABLA", text("RETFT"));
            putField("DESCRIP", text("TABLA DE RETENCION EN LA FUENTE (UVT)"));
            putField("FILENAME", text("NMVRETFT"));
        }))
        return false;
    if (!fillTable(folder, "NMRTABLA.DBF", error, [] {
            // These names are written three times, here, in the structure created below and in the
            // formula of D04, and have to agree. So does the width of 10.
            for (const char* field : {"BASICO", "PORCENTAJE", "VALOR"}) {
                Table::current().appendAlone();
                putField("CODTABLA", text("RETFT"));
                putField("CAMPO", text(field));
                putField("TIPO", text("N"));
                putField("LONG", Value::integer(10));
            }
        }))
        return false;
    std::string file = folder + "NMVRETFT.TBL";
    // Two decimals are enough for the rates as listed, such as 0.19; a rate like 0.195 would need
    // more.
    Table::create(file, Value::array({Value::array({text("BASICO"), text("N"), Value::integer(10), Value::integer(2)}),
                                      Value::array({text("PORCENTAJE"), text("N"), Value::integer(10), Value::integer(2)}),
                                      Value::array({text("VALOR"), text("N"), Value::integer(10), Value::integer(2)})}));
    ScopedTable t(file, "DEMOTBL", false);
    if (!t.open()) return fail(error, "crear " + file);
    // For a base of 200 units, the row from 150 gives (200 - 150) * 0.28 + 10 = 24 units. D04 then
    // multiplies by VALOR_UVT / 2, so 24 * 49799 / 2 = 597588 for the fortnight.
    for (const auto& b : kBrackets) {
        Table::current().appendAlone();
        putField("BASICO", money(b[0]));
        putField("PORCENTAJE", money(b[1]));
        putField("VALOR", money(b[2]));
    }
    return true;
}

}  // namespace

// The parts are packed into a key of the form yyyymmdd: 2024, 1, 5 gives 20240105. This needs a
// four-digit year, and the day and month are not checked here.
rt::Value day(int y, int m, int d) { return rt::Value::date(rt::lib::dateFromKey(std::to_string(y * 10000 + m * 100 + d))); }

std::string employeeCode(int i) {
    std::string digits = std::to_string(i);
    // 42 gives E000042. The size test keeps the unsigned subtraction from wrapping for numbers of
    // seven digits, which are written in full. Up to 999999, the codes sort as text in the order
    // of their numbers.
    return "E" + std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
}

// The definitions of the employee table's fixed extra fields, as an installed company keeps
// them: the employee form shows no record without them.
bool writeExtraFieldDefinitions(const std::string& folder, std::string& error) {
    static const std::pair<const char*, const char*> kDescriptions[] = {
        {"FVAC_ANT", rt::uiText<u8"Fecha de las últimas vacaciones">},
        {"DIASACVC", rt::uiText<u8"Días acumulados de vacaciones">},
        {"TIPORETFT", rt::uiText<u8"Procedimiento de retención (1 ó 2)">},
        {"FFIJRETFT", rt::uiText<u8"Porcentaje fijo de retención">},
        {"DED4RTFTE", rt::uiText<u8"Deducciones para la retención">},
        {"BASEPREST", "Base de prestaciones"},
        {"INGEXTIBC", "Ingresos extra para el I.B.C."},
        {"INGOTRIBC", "Otros ingresos para el I.B.C."},
        {"MONTO", "Monto"},
        {"FECHRETIRO", "Fecha de retiro"},
    };
    return fillTable(folder, "NMCAMTRA.DBF", error, [&] {
        for (const tables::Field& f : tables::employeeFixedExtraFields()) {
            // The field's own name stands as the description when neither the list nor the GRUPO
            // rule has a better one.
            std::string description = f.name;
            // Inside this loop text is the list's description and hides the function text(), which
            // the putField calls below use again.
            for (const auto& [name, text] : kDescriptions)
                if (f.name == name) description = text;
            // The five letters of GRUPO are cut off, so GRUPO1 becomes "Grupo 1".
            if (f.name.starts_with("GRUPO")) description = "Grupo " + f.name.substr(5);
            const char* picture = f.type == 'N' ? "@BK 999,999,999,999" : f.type == 'D' ? "99-99-9999" : "@K!";
            Table::current().appendAlone();
            putField("CAMPO", text(f.name));
            putField("DESCRIP", text(description));
            putField("TIPO", text(std::string(1, f.type)));
            putField("LONGITUD", Value::integer(f.len));
            putField("DEC", Value::integer(f.dec));
            putField("PICTU", text(picture));
            putField("CONDIACC", text(".T."));
            putField("E", text("S"));
        }
    });
}

bool addPayrollData(const std::string& companyAppFolder, int employees, std::string& error) {
    attachModuleTables();
    // With no employees nothing is written, concepts and constants included, and the result is
    // success.
    if (employees <= 0) return true;
    const std::string& folder = companyAppFolder;
    // The periods lie in the year of the run, so the same demo made next year has other dates.
    const int year = rt::lib::yearOf(rt::lib::today());
    const std::vector<Cut> cuts = firstPeriods(companyPayType(folder), year);
    if (!fillTable(folder, "NMCTATRA.DBF", error, [&] {
            for (int i = 1; i <= employees; ++i) writeEmployee(i, year);
        }))
        return false;
    if (!writeConcepts(folder, error) || !writeConstants(folder, error) || !writeWithholdingTable(folder, error) ||
        !writeExtraFieldDefinitions(folder, error))
        return false;
    // The period's novelties: overtime, commissions, sick leave, garnishments, ...
    if (!fillTable(folder, "NMTRATRA.DBF", error, [&] {
            for (int i = 1; i <= employees; ++i) {
                std::string code = employeeCode(i);
                for (size_t p = 0; p < cuts.size(); ++p) {
                    // With two periods, i * 31 + p gives each pair its own seed: employee 1 uses
                    // 31 and 32, employee 2 uses 62 and 63.
                    Dice d(static_cast<uint32_t>(i * 31 + p));
                    // About one in three gets 2 to 15 hours. The amount is drawn only on a hit, so
                    // a line added among these shifts the draws of those after it.
                    if (d.below(3) == 0) writeVariation(code, "A10", cuts[p], 2 + d.below(14));
                    if (d.below(6) == 0) writeVariation(code, "A11", cuts[p], 1 + d.below(8));
                    if (d.below(10) == 0) writeVariation(code, "A12", cuts[p], 4 + d.below(20));
                    if (d.below(8) == 0) writeVariation(code, "A13", cuts[p], 8);
                    // Tied to the employee's number, so the same people have commissions in both
                    // periods, each time with a new amount from 100000 to 1500000.
                    if (i % 4 == 1) writeVariation(code, "A14", cuts[p], 100000.0 * (1 + d.below(15)));
                    // The one variation with two amounts: the base and a percentage from 5 to 10.
                    if (d.below(12) == 0) writeVariation(code, "A15", cuts[p], 1000000, 5 + d.below(6));
                    if (d.below(25) == 0) writeVariation(code, "A16", cuts[p], 1 + d.below(5));
                    if (i % 41 == 0) writeVariation(code, "A17", cuts[p], 15);
                    if (d.below(40) == 0) writeVariation(code, "A24", cuts[p], 50000.0 * (1 + d.below(6)));
                    if (i % 37 == 0) writeVariation(code, "D08", cuts[p], 150000);
                    if (i % 11 == 0) writeVariation(code, "D12", cuts[p], 120000 + 10000.0 * d.below(10));
                    if (d.below(20) == 0) writeVariation(code, "D15", cuts[p], 200000);
                    if (d.below(30) == 0) writeVariation(code, "D16", cuts[p], 1 + d.below(3));
                    if (d.below(30) == 0) writeVariation(code, "H10", cuts[p], 1 + d.below(3));
                }
            }
        }))
        return false;
    // Loans paid by fortnightly instalments from the first period on.
    return fillTable(folder, "NMPRESTM.DBF", error, [&] {
        for (int i = 1; i <= employees; ++i) {
            DemoEmployee e = employeeFor(i);
            if (!e.loan) continue;
            // Employee 3 borrows 1000000 + 250000 * 3 = 1750000 and pays twelve instalments of
            // about 145833.33. The amounts stay between 1000000 and 3000000.
            double amount = 1000000.0 + 250000.0 * (i % 9);
            Table::current().appendAlone();
            putField("CODTRA", text(e.code));
            putField("FECHCORTE", cuts[0].to);
            putField("FECH_PRM", day(year - 1, 12, 1));
            putField("MONTO", money(amount));
            putField("VLR_CUOTA", money(amount / 12));
            putField("NUM_CUOTAS", Value::integer(12));
            // Borrowers have a remainder of 3 when divided by 8, so by 16 it is 3 or 11: employees
            // 3 and 19 get M, employee 11 gets Q.
            putField("FREQ_CUOTA", text(i % 16 == 3 ? "M" : "Q"));
            // The balance starts at the full amount, as no instalment has been taken yet.
            putField("SALDO_PRM", money(amount));
            putField("FE_ULT_CTA", day(year, 12, 31));
        }
    });
}

}  // namespace app::demo
