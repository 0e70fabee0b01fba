// The payroll tables of a company: employees and their companions, concepts, variations,
// posted periods and history.
#include "app/payroll/payrolltables.h"

namespace app::tables {

namespace {

// The same width serves the money columns of the employee, variation and history tables, so a
// change here alters the layout of all of them at once.
constexpr int kAmount = 14;   // amounts: N 14 with 2 decimals

Field amount(const std::string& name) { return {name, 'N', kAmount, 2}; }

// The shape arrives by value and serves as a mould: its name is overwritten on each round, so
// callers pass an empty one. Numbering starts at 1: numbered("GRUPO", 10, shape) gives GRUPO1 to
// GRUPO10, and a count of 0 gives an empty list.
std::vector<Field> numbered(const std::string& prefix, int n, Field shape) {
    std::vector<Field> out;
    for (int i = 1; i <= n; ++i) {
        shape.name = prefix + std::to_string(i);
        out.push_back(shape);
    }
    return out;
}

// Appends to its own copy of the left list, so the shared static lists below can stand on the left
// without being altered. A braced list cannot be an operand of +, which is why the callers spell
// out std::vector<Field>. The order of the operands is the order of the columns.
std::vector<Field> operator+(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// The list is built on the first call and kept for the life of the program, so the reference stays
// valid. CODTRA C 12 is repeated in the tables below that refer to an employee; a new width must
// be made in each of them, since their index keys join it with other fields.
const std::vector<Field>& employeeStandardFields() {
    static const std::vector<Field> f{
        {"CODTRA", 'C', 12},    {"APELLIDO", 'C', 15},  {"APELLIDO2", 'C', 15}, {"NOMBRE", 'C', 15},
        {"NOMBRE2", 'C', 15},   {"CEDULA", 'C', 12},    {"FECHA_NAC", 'D', 8},  {"LUGAR_NAC", 'C', 20},
        {"PAIS", 'C', 15},      {"SEXO", 'C', 1},       {"ECIVIL", 'C', 1},     {"DIREC1", 'C', 40},
        {"TELEF1", 'C', 15},    {"NIV_ED", 'C', 1},     {"PROFESION", 'C', 35}, {"NO_ASCEN", 'N', 2},
        {"NO_DESCEN", 'N', 2},  {"VEHICULOS", 'N', 2},  {"VIVIENDA", 'C', 1},   {"FECHA_ING", 'D', 8},
        {"CARGO", 'C', 40},     {"DEPTO", 'C', 30},     {"FORMA_PAG", 'C', 1},  {"BANCO", 'C', 20},
        {"CTA_CORR", 'C', 15},  {"TIPCT", 'C', 2},      {"TIP_NOM", 'C', 1},    {"COND_EMP", 'C', 1},
        amount("SUELDO"),       amount("VIATMES"),      amount("CORRMONT"),     amount("SUBSEDU"),
        amount("IBCANT"),       amount("PRESTAMO"),     {"TIPOSLDO", 'C', 1},   {"SALINTG", 'C', 1},
        {"FACTPRST", 'N', 6, 2}, {"CLSCONT", 'C', 1},   {"FECH_FIN", 'D', 8},   {"MEDTIEMP", 'C', 1},
        {"SITVIVE", 'C', 1},    {"FDOPENS", 'C', 40},   {"EPS", 'C', 40},       {"FDOSOLI", 'C', 40},
        {"CAJACMPS", 'C', 40},  {"FDOCESAN", 'C', 40},  {"FECH_FDO", 'D', 8},   {"PENSFDO", 'C', 1},
        amount("APORTVOL"),     {"FOTO", 'C', 30},      {"TURNO", 'C', 2},      {"EMAIL", 'C', 40}};
    return f;
}

// Ten fields spelled out and ten numbered group codes make the 20 fixed extras. The GRUPO fields
// are C 5 to match CODGRUPO in NMGRUTRA and NMASOCIA.
const std::vector<Field>& employeeFixedExtraFields() {
    static const std::vector<Field> f = std::vector<Field>{
        {"FVAC_ANT", 'D', 8},   {"DIASACVC", 'N', 8, 2}, {"TIPORETFT", 'C', 1}, {"FFIJRETFT", 'N', 6, 2},
        amount("DED4RTFTE"),    amount("BASEPREST"),     amount("INGEXTIBC"),   amount("INGOTRIBC"),
        amount("MONTO"),        {"FECHRETIRO", 'D', 8}} + numbered("GRUPO", 10, {"", 'C', 5});
    return f;
}

// Builds a fresh list on each call. Each index entry gives its bag file, its tag and its key
// expression. The template name is empty for just two tables, NMCTATRA and NMJORSAL, whose notes
// tell how they come to exist instead.
std::vector<TableDef> payrollTables() {
    std::vector<TableDef> t;
    // The 52 standard fields come first and the 20 extras after them, 72 columns in all. The name
    // key joins four C 15 fields into 60 characters; because each is padded to its width, rows
    // sort by first surname, then second surname, then the names.
    t.push_back({"NMCTATRA.DBF", "", Place::Company, false, employeeStandardFields() + employeeFixedExtraFields(),
                 {{"NMCTTRX1.CDX", "NMCTTRX1", "CODTRA"},
                  {"NMCTTRX2.CDX", "NMCTTRX2", "APELLIDO+APELLIDO2+NOMBRE+NOMBRE2"},
                  {"NMCTTRX3.CDX", "NMCTTRX3", "CEDULA"},
                  {"NMCTTRX4.CDX", "NMCTTRX4", "DEPTO+CODTRA"}},
                 "Made from the rows of NMESTTRA. Widths not stated: NO_ASCEN, NO_DESCEN, VEHICULOS N 2; "
                 "amounts N 14.2; FACTPRST N 6.2; the 52nd standard field is EMAIL C 40. The 20 fixed "
                 "extra fields follow: FVAC_ANT .. MONTO, FECHRETIRO D 8, GRUPO1 .. GRUPO10 C 5. "
                 "Every bag holds one tag named after its file."});
    // Describes another table's columns as rows: name, type, length and decimals. FIELD_NAME is C
    // 10 because a DBF field name holds at most ten characters. There is no index, so the rows are
    // read in record order.
    t.push_back({"NMESTTRA.DBF", "NMESTTRA.INI", Place::Company, false,
                 {{"FIELD_NAME", 'C', 10}, {"FIELD_TYPE", 'C', 1}, {"FIELD_LEN", 'N', 3}, {"FIELD_DEC", 'N', 3},
                  {"FIELD_DESC", 'C', 40}},
                 {}, "FIELD_DESC C 40; the template carries one row per NMCTATRA field."});
    // A field's entry can be found by its name or by its CODIGO, hence the two bags.
    t.push_back({"NMCAMTRA.DBF", "NMCAMTRA.INI", Place::Company, false,
                 {{"CAMPO", 'C', 10}, {"DESCRIP", 'C', 40}, {"TIPO", 'C', 1}, {"LONGITUD", 'N', 3}, {"DEC", 'N', 2},
                  {"PICTU", 'C', 30}, {"CONDIACC", 'C', 100}, {"E", 'C', 1}, {"CODIGO", 'C', 10}},
                 {{"NMCATRX1.CDX", "NMCATRX1", "CAMPO"}, {"NMCATRX2.CDX", "NMCATRX2", "CODIGO"}},
                 "DESCRIP C 40, PICTU C 30, CONDIACC C 100, CODIGO C 10."});
    t.push_back({"NMGRUTRA.DBF", "NMGRUTRA.INI", Place::Company, false, {{"CODGRUPO", 'C', 5}, {"DESGRUPO", 'C', 30}},
                 {{"NMGRTRX1.CDX", "NMGRTRX1", "CODGRUPO"}, {"NMGRTRX2.CDX", "NMGRTRX2", "DESGRUPO"}},
                 "CODGRUPO C 5 (as GRUPO1 .. GRUPO10); DESGRUPO C 30 as the employee's DEPTO."});
    // Links groups and employees by pairs, so an employee can be in several groups. The two keys
    // hold the same 17 characters in opposite order: one lists the employees of a group, the other
    // the groups of an employee.
    t.push_back({"NMASOCIA.DBF", "NMASOCIA.INI", Place::Company, false, {{"CODGRUPO", 'C', 5}, {"CODTRA", 'C', 12}},
                 {{"NMASCIX1.CDX", "NMASCIX1", "CODGRUPO+CODTRA"}, {"NMASCIX2.CDX", "NMASCIX2", "CODTRA+CODGRUPO"}},
                 ""});
    // CODCON C 3 is the concept's key here and in NMDESCRI, NMTRATRA, NMHISTRA and NMJORSAL, so
    // its width has to stay equal in all five.
    t.push_back({"NMCONCEP.DBF", "NMCONCEP.INI", Place::Company, false,
                 {{"CODCON", 'C', 3}, {"NOMCON", 'C', 30}, {"COND", 'C', 250}, {"FORMULA", 'C', 250},
                  {"STAT", 'C', 1}, {"CODCONTAB", 'C', 20}},
                 {{"NMCOCEX1.CDX", "NMCOCEX1", "CODCON"}}, ""});
    // Built in three parts because the numbered MENSA fields stand between the plain ones and the
    // memo. RESUMEN keeps only a reference in the row; its text is in the .fpt, which must stay
    // with the table.
    t.push_back({"NMDESCRI.DBF", "NMDESCRI.INI", Place::Company, false,
                 std::vector<Field>{{"CODCON", 'C', 3}, {"NOMCON", 'C', 30}, {"CALC", 'C', 250}} +
                     numbered("MENSA", 5, {"", 'C', 65}) + std::vector<Field>{{"RESUMEN", 'M', 10}},
                 {{"NMDECRX1.CDX", "NMDECRX1", "CODCON"}}, "Memo file NMDESCRI.fpt."});
    // DTOS writes a date as yyyymmdd, so 15 January 2024 becomes "20240115" and text order is date
    // order. The key is 12 + 3 + 8 = 23 characters. The empty name given to amount() is replaced
    // by numbered().
    t.push_back({"NMTRATRA.DBF", "NMTRATRA.INI", Place::Company, false,
                 std::vector<Field>{{"CODTRA", 'C', 12}, {"CODCON", 'C', 3}, {"CORTE", 'D', 8}, {"DESDE", 'D', 8},
                                    {"HASTA", 'D', 8}} +
                     numbered("IMPORTE", 5, amount("")),
                 {{"NMTRTRX1.CDX", "NMTRTRX1", "CODTRA+CODCON+DTOS(CORTE)"}}, "IMPORTE1 .. IMPORTE5 N 14.2."});
    // Four orders over the same rows: an employee's concept through time, an employee's whole
    // period, a concept through time, and a period across employees. The searched field has to
    // come first in the key, so one bag could not serve them all.
    t.push_back({"NMHISTRA.DBF", "NMHISTRA.INI", Place::Company, false,
                 std::vector<Field>{{"CODTRA", 'C', 12}, {"CODCON", 'C', 3}, {"DESDE", 'D', 8}, {"HASTA", 'D', 8},
                                    amount("IMPORTE")} +
                     numbered("VARIAC_", 5, amount("")),
                 {{"NMHITRX1.CDX", "NMHITRX1", "CODTRA+CODCON+DTOS(DESDE)"},
                  {"NMHITRX2.CDX", "NMHITRX2", "CODTRA+DTOS(DESDE)+CODCON"},
                  {"NMHITRX3.CDX", "NMHITRX3", "CODCON+DTOS(DESDE)"},
                  {"NMHITRX4.CDX", "NMHITRX4", "DTOS(DESDE)"}},
                 "IMPORTE and VARIAC_1 .. VARIAC_5 N 14.2."});
    // Ordered by the start date, so the latest period comes last. The end date has no index of its
    // own.
    t.push_back({"NMFECNOM.DBF", "NMFECNOM.INI", Place::Company, false,
                 {{"FECHA_DES", 'D', 8}, {"FECHA_HAS", 'D', 8}, {"ESTADO", 'C', 1}},
                 {{"NMFENOX1.CDX", "NMFENOX1", "DTOS(FECHA_DES)"}},
                 "ESTADO C 1: \"I\" while the period's posting is incomplete (written when the posting "
                 "starts, cleared when its last employee is done); a blank for a posted period. An "
                 "incomplete period refuses new postings until it is reversed."});
    // STR(ORDEN,10) pads the number on the left with blanks, so write 9 sorts before write 10,
    // which plain digits would not do as text. Reading this key backwards within one DESDE gives
    // the order the reversal needs. ANTES is text whatever the field was, so TIPO is needed to
    // turn it back into a value.
    t.push_back({"NMJORSAL.DBF", "", Place::Company, false,
                 {{"DESDE", 'D', 8}, {"CODTRA", 'C', 12}, {"CODCON", 'C', 3}, {"TABLA", 'C', 20},
                  {"REGISTRO", 'N', 10}, {"CAMPO", 'C', 10}, {"TIPO", 'C', 1}, {"ANTES", 'C', 254},
                  {"ORDEN", 'N', 10}},
                 {{"NMJOSAX1.CDX", "NMJOSAX1", "DTOS(DESDE)+STR(ORDEN,10)"},
                  {"NMJOSAX2.CDX", "NMJOSAX2", "CODTRA+CODCON+DTOS(DESDE)"}},
                 "The balance journal of the postings: one row per balance write, made before the write, "
                 "with the value the field held (ANTES, TIPO its type; CAMPO \"*ALTA*\" for a row the "
                 "posting appended), the table (TABLA, its file in the company folder) and record, the employee, "
                 "concept and period start; ORDEN numbers the writes of a period. The reversal puts "
                 "the values back from the last write to the first. Made when a posting first needs it."});
    t.push_back({"NMCTAEXP.DBF", "NMCTAEXP.INI", Place::Company, false, {{"CODTRA", 'C', 12}, {"TEXTO", 'M', 10}},
                 {{"NMCTEXX1.CDX", "NMCTEXX1", "CODTRA"}}, "Memo file NMCTAEXP.fpt."});
    // The key holds only the employee, so one employee's rows come together, with nothing in the
    // key to order them among themselves.
    t.push_back({"NMFAMI.DBF", "NMFAMI.INI", Place::Company, false,
                 {{"CODTRA", 'C', 12}, {"CLAFAM", 'C', 1}, {"NOMBRE", 'C', 40}, {"FECH_NAC", 'D', 8},
                  {"ESTADO", 'C', 1}, {"CLAOCU", 'C', 30}, {"DIREC", 'C', 40}, {"TELEF", 'C', 15}},
                 {{"NMFAMIX1.CDX", "NMFAMIX1", "CODTRA"}}, "NOMBRE C 40, CLAOCU C 30, DIREC C 40, TELEF C 15."});
    // The first four columns match those of NMESTTRA, while the description is named DESCRIP here
    // and FIELD_DESC there.
    t.push_back({"NMQRY1.QRY", "NMQRY1.INI", Place::Company, false,
                 {{"FIELD_NAME", 'C', 10}, {"FIELD_TYPE", 'C', 1}, {"FIELD_LEN", 'N', 3}, {"FIELD_DEC", 'N', 3},
                  {"DESCRIP", 'C', 40}, {"APODO", 'C', 10}, {"ABREV", 'C', 1}},
                 {}, "DESCRIP C 40, APODO C 10."});
    t.push_back({"NMRESPAL.DBF", "NMRESPAL.INI", Place::Company, false,
                 {{"DESDE", 'D', 8}, {"HASTA", 'D', 8}, {"DISCOS", 'N', 3}}, {},
                 "The history backups: DESDE, HASTA and DISCOS N 3."});
    return t;
}

}  // namespace app::tables
