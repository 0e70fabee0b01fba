// The table list as a whole, and the tables of the program folder, the per-company
// bookkeeping and the error log.
#include "app/shell/tabledefs.h"

#include <algorithm>
#include <memory>

#include "app/shell/appstate.h"
#include "runtime/symbols.h"

namespace app::tables {

namespace {

// V01 .. V30 of the operators table: one character per menu item.
std::vector<Field> operatorFields() {
    std::vector<Field> f{{"CLAVE", 'C', 10}, {"NOMBRE", 'C', 40}, {"CAMINO", 'C', 30}, {"TEXTO", 'M', 10}};
    for (int i = 1; i <= 30; ++i) {
        // The zero keeps all names three characters long: 9 gives V09 and 10 gives V10. V05 is 40
        // wide and the other twenty-nine are 25, so the operators table has 34 fields with the
        // four above.
        std::string name = (i < 10 ? "V0" : "V") + std::to_string(i);
        f.push_back({name, 'C', i == 5 ? 40 : 25});
    }
    return f;
}

}  // namespace

// A new list is built on each call; allTables keeps the copy the lookups use. The order counts,
// because findTable returns the first match.
std::vector<TableDef> systemTables() {
    std::vector<TableDef> t;
    t.push_back({"NMCOM.NOM", "", Place::Program, false,
                 {{"ID_EMP", 'C', 2}, {"EMPRESA", 'C', 30}, {"FECHA_INI", 'D', 8}, {"CAMINO", 'C', 30},
                  {"DIREMP1", 'C', 40}, {"TELEFONO", 'C', 20}, {"FAX", 'C', 15}, {"CIUDAD", 'C', 25},
                  {"PROVINC", 'C', 25}, {"NIT", 'C', 12}, {"T_NIT", 'C', 3}, {"ACT_ECON", 'C', 30},
                  {"CD_ACTV", 'C', 4}, {"ADMRIESG", 'C', 40}, {"TIPO_NOM", 'C', 1}, {"BANCO", 'C', 40},
                  {"CTACTE", 'C', 40}, {"TIPCT", 'C', 2}, {"PTH_CONTAB", 'C', 15}, {"EMP_CONTAB", 'C', 30},
                  {"PRG_CONTAB", 'C', 12}},
                 {},
                 "ID_EMP C 2 (two digits), T_NIT C 3 (NIT, CC, PSP), TIPO_NOM C 1 (its first letter). "
                 "No lasting index: nmComx1.cdx is built per use."});
    t.push_back({"SACLAVES.ORG", "", Place::Program, false, operatorFields(), {},
                 "No lasting index: Saclavx1.cdx is built per use in the terminal folder."});
    t.push_back({"nmMenu.ini", "", Place::Program, false,
                 {{"POSITION", 'N', 5}, {"TYPE", 'C', 1}, {"TEXT", 'C', 40}, {"MSG", 'C', 80},
                  {"RESOURCE", 'C', 20}, {"ACTION", 'C', 120}, {"WHEN", 'C', 60}, {"MNU", 'C', 2},
                  {"MEN_H", 'C', 2}, {"MEN_V", 'C', 2}, {"TIP_MEN", 'C', 1}, {"NUM_MEN", 'C', 2},
                  {"N_VEC", 'C', 10}},
                 {{"nmMenux1.cdx", "NMMENUX1", "POSITION", "!DELETED()"}},
                 "POSITION N 5; TEXT C 40, MSG C 80, RESOURCE C 20, ACTION C 120, WHEN C 60, MNU C 2, "
                 "N_VEC C 10 (a field name). Tag named after its file."});
    // wantedStructure reads this table by position, the name from field 1 and the structure text
    // from field 2, so these two fields must keep their order.
    t.push_back({"NMBASES.INI", "", Place::Program, false, {{"NOMBRE", 'C', 12}, {"ESTRUCTURA", 'M', 10}},
                 {{"NMBASES.CDX", "NMBASES", "UPPER(NOMBRE)"}},
                 "The template name is kept in NOMBRE C 12 (\"NMVNOVED.INI\")."});
    t.push_back({"NMFUNNOM.INI", "", Place::Program, false,
                 {{"CAMPO", 'C', 20}, {"DESCRIP", 'C', 60}, {"TIPO", 'C', 1}}, {},
                 "CAMPO C 20 (a function name), DESCRIP C 60, TIPO C 1."});
    t.push_back({"NMINFAD.INI", "", Place::Program, false, {{"NOMINF", 'C', 8}, {"DESCRIP", 'C', 60}},
                 {{"NMINFAX1.CDX", "NMINFAX1", "NOMINF"}, {"NMINFAX2.CDX", "NMINFAX2", "DESCRIP"}},
                 "NOMINF C 8 (a script base name), DESCRIP C 60."});
    // Entity tables of the employee form; created by their screen when missing.
    struct Entity { const char* file; const char* bag; bool withCode; };
    // Seven tables share one layout, a NOMBRE field indexed by itself; the flag adds a CODIGO
    // field to the last one.
    for (Entity e : {Entity{"nmAuxEp.dbf", "nmAuxEp.cdx", false}, Entity{"nmAuxPs.dbf", "nmAuxPs.cdx", false},
                     Entity{"nmAuxFd.dbf", "nmAuxFd.cdx", false}, Entity{"nmAuxCC.dbf", "nmAuxCC.cdx", false},
                     Entity{"nmAuxFC.dbf", "nmAuxFC.cdx", false}, Entity{"nmAuxAR.dbf", "nmAuxAR.cdx", false},
                     Entity{"nmAuxBc.dbf", "nmAuxBc.cdx", true}}) {
        std::vector<Field> f{{"NOMBRE", 'C', 40}};
        if (e.withCode) f.push_back({"CODIGO", 'C', 6});
        // Cutting the last four characters turns nmAuxEp.cdx into nmAuxEp, and the tag becomes
        // NMAUXEP. A new entry therefore needs a bag name with a three-letter extension.
        std::string tag = rt::upperName(std::string(e.bag).substr(0, std::string(e.bag).size() - 4));
        t.push_back({e.file, "", Place::Program, false, f, {{e.bag, tag, "NOMBRE"}},
                     "Tag named after its file."});
    }

    // Per-company bookkeeping.
    t.push_back({"NMUSERS.DBF", "NMUSERS.INI", Place::Company, true, {{"TERMINAL", 'C', 12}, {"ACTIVO", 'C', 1}}, {},
                 "TERMINAL C 12 (the terminal key), ACTIVO C 1."});
    t.push_back({"NMCONSTA.DBF", "NMCONSTA.INI", Place::Company, false,
                 {{"CONST", 'C', 10}, {"DETALLE", 'C', 60}, {"TIPO", 'C', 1}, {"VAL_CHAR", 'C', 50}},
                 {{"NMCOSTX1.CDX", "NMCOSTX1", "CONST"}},
                 "VAL_CHAR C 50: a text value is edited 50 wide, a number's text takes 19."});
    // The second name is the template. findTable accepts it as well, so both NMHTABLA.DBF and
    // NMHTABLA.INI lead to this entry.
    t.push_back({"NMHTABLA.DBF", "NMHTABLA.INI", Place::Company, false,
                 {{"CODTABLA", 'C', 5}, {"DESCRIP", 'C', 80}, {"FILENAME", 'C', 8}},
                 {{"NMHTBLX1.CDX", "NMHTBLX1", "CODTABLA"}}, "CODTABLA C 5."});
    t.push_back({"NMRTABLA.DBF", "NMRTABLA.INI", Place::Company, false,
                 {{"CODTABLA", 'C', 5}, {"CAMPO", 'C', 10}, {"TIPO", 'C', 1}, {"LONG", 'N', 2}},
                 {{"NMRTBLX1.CDX", "NMRTBLX1", "CODTABLA"}}, "CODTABLA C 5, LONG N 2."});

    // The error log.
    t.push_back({"Error.Dbf", "", Place::ErrorLog, false,
                 {{"FECHA", 'D', 8}, {"HORA", 'C', 8}, {"ERROR", 'C', 50}, {"TEXTO", 'M', 10}},
                 {{"Error.cdx", "Err_DDHH", "( DtoS( Fecha ) + Hora )"}}, ""});
    return t;
}

// The lists attached and, built on first use after each attach, the whole list.
struct TableCatalog {
    // The attached functions are kept, not their results, so the full list can be built again
    // whenever another one is attached.
    std::vector<ModuleTables> modules;
    std::vector<TableDef> all;
    // While this is false, `all` may be empty or out of date, so it is read through allTables,
    // which rebuilds it first.
    bool built = false;
};

namespace {

TableCatalog& catalog() {
    // A reference to the pointer inside the application state is needed: the catalog made on first
    // use is stored there and found again by later calls. A copy of the pointer would lose it.
    std::shared_ptr<TableCatalog>& c = appState().tableCatalog;
    if (!c) c = std::make_shared<TableCatalog>();
    return *c;
}

}  // namespace

void attachModuleTables(ModuleTables list) {
    TableCatalog& c = catalog();
    // Attaching the same function twice changes nothing, so its tables are not listed twice and
    // the built list stays valid.
    if (std::find(c.modules.begin(), c.modules.end(), list) != c.modules.end()) return;
    c.modules.push_back(list);
    // The next allTables call rebuilds the list, and pointers or references into its entries
    // obtained earlier must not be used after that.
    c.built = false;
}

const std::vector<TableDef>& allTables() {
    TableCatalog& c = catalog();
    if (!c.built) {
        // The assignment replaces the old content, so a rebuild starts clean. Module tables follow
        // in the order they were attached, so a system table wins over a module's table of the
        // same name in findTable.
        c.all = systemTables();
        for (ModuleTables list : c.modules) {
            std::vector<TableDef> part = list();
            c.all.insert(c.all.end(), part.begin(), part.end());
        }
        // Set last, so that if one of the module functions throws, the next call builds the list
        // again instead of using a partial one.
        c.built = true;
    }
    return c.all;
}

const TableDef* findTable(std::string_view name) {
    std::string wanted = rt::upperName(name);
    // Case does not count: "nmusers.ini" finds NMUSERS.DBF through its template. Empty templates
    // are passed over, or an empty name would match the first table without one. The pointer
    // returned leads into the catalog's list and lasts until that is rebuilt.
    for (const TableDef& t : allTables())
        if (rt::upperName(t.file) == wanted || (!t.templ.empty() && rt::upperName(t.templ) == wanted)) return &t;
    return nullptr;
}

rt::Value structureOf(const TableDef& t) {
    std::vector<rt::Value> rows;
    // The rows have the shape parseStructureText gives, name, type, length and decimals, so the
    // result can be passed to sameStructure or buildTable.
    for (const Field& f : t.fields)
        rows.push_back(rt::Value::array({rt::Value::string(f.name), rt::Value::string(std::string(1, f.type)),
                                         rt::Value::integer(f.len), rt::Value::integer(f.dec)}));
    return rt::Value::array(std::move(rows));
}

std::string fieldProblem(const Field& f) {
    // The answer is empty for a valid field, otherwise the first rule broken: name length, then
    // case, then the limits of its type.
    if (f.name.empty() || f.name.size() > 10) return "name of 1 to 10 characters";
    if (rt::upperName(f.name) != f.name) return "name not upper case";
    switch (f.type) {
        case 'C': return (f.len >= 1 && f.len <= 254 && f.dec == 0) ? "" : "C 1..254, no decimals";
        // Decimals need room for the point and one digit before it. N 5 with 3 decimals passes (3
        // < 4) and holds 9.999; with 4 it fails (4 < 4). Zero decimals are tested apart, since N 1
        // would fail the comparison.
        case 'N': return (f.len >= 1 && f.len <= 20 && (f.dec == 0 || f.dec < f.len - 1)) ? "" : "N 1..20";
        case 'D': return (f.len == 8 && f.dec == 0) ? "" : "D 8";
        case 'L': return (f.len == 1 && f.dec == 0) ? "" : "L 1";
        case 'M': return (f.len == 10 && f.dec == 0) ? "" : "M 10";
        default: return "unknown type";
    }
}

}  // namespace app::tables
