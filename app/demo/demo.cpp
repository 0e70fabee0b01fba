// The demo program folder generator, and the upgrade of a folder an older installation left.
#include "app/demo/demo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/demo/demoscripts.h"
#include "app/demo/demotables.h"
#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "app/shell/companytables.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reindex.h"
#include "app/shell/scopedtable.h"
#include "app/shell/startup.h"
#include "app/shell/tablebuild.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::demo {

namespace {

using rt::Value;
namespace fs = std::filesystem;

using rt::lib::text;

// The optional tables ININOM leaves to CREA_FIC: {template, table}.
constexpr const char* kOptionalTables[][2] = {
    {"nmvNoved.ini", "NMVNOVED.TBL"}, {"nmvVacac.ini", "NMVVACAC.TBL"}, {"nmTurnos.ini", "NMTURNOS.DBF"},
    {"nmvCesan.ini", "NMVCESAN.TBL"}, {"nmHisLiq.ini", "NMHISLIQ.DBF"}, {"nmPrestm.ini", "NMPRESTM.DBF"}};

// Success is judged by the file being there afterwards, since nothing is read back from
// Table::create itself. Callers can therefore chain this with && and trust `error` to name the
// table that failed.
bool createTable(const tables::TableDef& t, std::string& error) {
    Table::create(t.file, tables::structureOf(t));
    if (!fileExists(t.file)) {
        error = "no se pudo crear " + t.file;
        return false;
    }
    return true;
}

}  // namespace

// The menu over the program's entry functions. Each top menu is MEN_H; within it MEN_V groups
// the items the rights editor lists together (the payroll menu: "01" employees, "02"
// movements, "03" definitions), each group's rights in one field of the operator's row
// (N_VEC), one position per item (NUM_MEN).
const std::vector<MenuRow>& programMenuRows() {
    // The first column is the row type: "0" opens a top menu, "1" is an item, "2" a separator and
    // "3" closes the top menu. The last three are the rights field, the position in it and the
    // group. Positions run per rights field, not per group: V08 goes from "01" to "08" across
    // groups "01" and "02". Renumbering an item would thus shift the operators' stored rights. The
    // vector is static because MenuPlan keeps pointers to its rows.
    static const std::vector<MenuRow> rows{
        {"0", "&Empresa", "", "", "", "", ""},
        {"1", "&Seleccionar Empresa", "Cambia la empresa de trabajo", "{|| SELEEMPR() }", "V02", "01", "01"},
        {"1", "&Incluir Empresa", "Registra una empresa nueva", "{|| DATOSEMPR(\"I\") }", "V02", "02", "01"},
        {"1", "&Modificar Empresa", "Cambia los datos de la empresa", "{|| DATOSEMPR(\"M\") }", "V02", "03", "01"},
        {"1", "&Eliminar Empresa", "Elimina una empresa", "{|| ELIMEMPR() }", "V02", "04", "01"},
        {"1", "&Duplicar Empresa", "Copia la empresa actual en otra", "{|| DUPLIALL() }", "V02", "05", "01"},
        {"2", "", "", "", "", "", ""},
        {"1", "Control de &Terminales", "Terminales activas en la empresa", "{|| ADMONUSERS() }", "V02", "06", "01"},
        {"1", "&Usuarios y Derechos", "Usuarios del sistema y sus derechos", "{|| USUARIOS() }", "V02", "07", "01"},
        {"2", "", "", "", "", "", ""},
        {"1", "&Salir", rt::uiText<u8"Termina la sesión">, "{|| OWIN:End() }", "", "", ""},
        {"3", "", "", "", "", "", ""},
        {"0", rt::uiText<u8"&Nómina">, "", "", "", "", ""},
        {"1", "&Trabajadores", "Fichas de trabajadores", "{|| DATOSEMPL() }", "V01", "01", "01"},
        {"1", "&Estructura de Trabajadores", "Campos adicionales de la ficha de trabajadores", "{|| NEWCAMPS() }", "V01", "02", "01"},
        {"1", "E&xpedientes", "Notas de cada trabajador", "{|| NOM0307() }", "V01", "03", "01"},
        {"1", "Datos de Co&ntrato", rt::uiText<u8"Datos para la impresión del contrato de trabajo">, "{|| DATSCONTRATO() }", "V01", "04", "01"},
        {"2", "", "", "", "", "", ""},
        {"1", "&Variaciones Mensuales", "Novedades del periodo", "{|| NOM0305() }", "V03", "01", "02"},
        {"2", "", "", "", "", "", ""},
        {"1", "Datos &Constantes", "Tabla de datos constantes", "{|| NOM0312() }", "V04", "01", "03"},
        {"1", "Tablas de &Usuario", rt::uiText<u8"Definición de tablas de usuario">, "{|| NOM0310() }", "V04", "02", "03"},
        {"1", "E&ditar Tabla", "Contenido de una tabla de usuario", "{|| EDITABLA() }", "V04", "03", "03"},
        {"1", "C&onceptos", rt::uiText<u8"Definición de conceptos de nómina">, "{|| NOM0311() }", "V04", "04", "03"},
        {"3", "", "", "", "", "", ""},
        {"0", "N&ovedades", "", "", "", "", ""},
        {"1", "&Novedades", "Incapacidades, retiros, suspensiones, traslados y vacaciones", "{|| MOV_NOVED() }", "V08", "01", "01"},
        {"1", rt::uiText<u8"&Anticipos de Cesantías">, rt::uiText<u8"Anticipos sobre cesantías e intereses">, "{|| ANTICCESAN() }", "V08", "02", "01"},
        {"1", rt::uiText<u8"&Préstamos">, rt::uiText<u8"Préstamos a trabajadores y sus cuotas">, "{|| PRESTAMOS() }", "V08", "03", "01"},
        {"1", rt::uiText<u8"Consulta del &Histórico">, rt::uiText<u8"Histórico de un trabajador por concepto">, "{|| NOM0306() }", "V08", "04", "01"},
        {"2", "", "", "", "", "", ""},
        {"1", "&Turnos", "Definición de horarios y turnos", "{|| DEFTURNOS() }", "V08", "05", "02"},
        {"1", "&Importar Entradas-Salidas", rt::uiText<u8"Eventos del reloj de control">, "{|| IMPDTSELECT() }", "V08", "06", "02"},
        {"1", "&Borrar Entradas-Salidas", "Borra eventos importados", "{|| BORRDTSHORS() }", "V08", "07", "02"},
        {"1", "I&nforme de Entradas-Salidas", "Listado de entradas y salidas", "{|| INFCNTRHRS() }", "V08", "08", "02"},
        {"3", "", "", "", "", "", ""},
        {"0", "Enti&dades", "", "", "", "", ""},
        {"1", "&E.P.S.", "Entidades promotoras de salud", "{|| TABLAUXI1(\"1\") }", "V07", "01", "03"},
        {"1", "Fondos de &Pensiones", "Fondos de pensiones", "{|| TABLAUXI1(\"2\") }", "V07", "02", "03"},
        {"1", "Fondos de &Solidaridad", "Fondos de solidaridad pensional", "{|| TABLAUXI1(\"3\") }", "V07", "03", "03"},
        {"1", rt::uiText<u8"Cajas de C&ompensación">, rt::uiText<u8"Cajas de compensación familiar">, "{|| TABLAUXI1(\"4\") }", "V07", "04", "03"},
        {"1", rt::uiText<u8"Fondos de &Cesantías">, rt::uiText<u8"Fondos de cesantías">, "{|| TABLAUXI1(\"5\") }", "V07", "05", "03"},
        {"1", "&Administradoras de Riesgos", "Administradoras de riesgos profesionales", "{|| TABLAUXI1(\"6\") }", "V07", "06", "03"},
        {"1", "&Bancos", "Bancos y entidades financieras", "{|| TABLAUXI1(\"7\") }", "V07", "07", "03"},
        {"2", "", "", "", "", "", ""},
        {"1", "&Departamentos", "Departamentos o centros de trabajo", "{|| TABLAUXI2(\"1\") }", "V07", "08", "03"},
        {"3", "", "", "", "", "", ""},
        {"0", "&Procesos", "", "", "", "", ""},
        {"1", rt::uiText<u8"&Actualizar Nómina">, rt::uiText<u8"Actualiza el periodo de nómina">, "{|| NOM0501() }", "V05", "01", "01"},
        {"1", rt::uiText<u8"&Reversar Actualización">, rt::uiText<u8"Reversa la última actualización">, "{|| NOM0502() }", "V05", "02", "01"},
        {"1", "Cambio de &Fecha", rt::uiText<u8"Cambia la fecha de nómina">, "{|| MOD0601() }", "V05", "03", "01"},
        {"1", rt::uiText<u8"Parámetros &Generales">, "Redondeo y subsidio de transporte", "{|| NOM0606() }", "V05", "04", "01"},
        {"1", "&Semana Laboral", rt::uiText<u8"Semana laboral de cinco o seis días">, "{|| SETSEMANA() }", "V05", "05", "01"},
        {"3", "", "", "", "", "", ""},
        {"0", "&Informes", "", "", "", "", ""},
        {"1", "&Listado de Trabajadores", rt::uiText<u8"Trabajadores por código, apellido, cédula o departamento">,
         "{|| INFORM1(\"Inf001z.rpo\") }", "V09", "01", "01"},
        {"1", "&Archivo para el Banco", rt::uiText<u8"Pago neto de los trabajadores con depósito en el banco de la empresa">,
         "{|| DLGMEDIOFN(\"BANCO DEMO\", \"BANCO.TXT\") }", "V09", "02", "01"},
        {"1", rt::uiText<u8"&Registro de Nómina">, rt::uiText<u8"Asignaciones, deducciones y neto de cada trabajador en un periodo actualizado">,
         "{|| INFORM1(\"Inf101z.rpo\") }", "V09", "03", "01"},
        {"1", "&Comprobantes de Pago", rt::uiText<u8"Comprobante de cada trabajador con los conceptos de un periodo actualizado">,
         "{|| INFORM1(\"Inf102z.rpo\") }", "V09", "04", "01"},
        {"2", "", "", "", "", "", ""},
        {"1", "Informes A&dicionales", "Emite un informe del Maestro de Informes", "{|| EMIINFAD() }", "V09", "05", "02"},
        {"1", "&Maestro de Informes", rt::uiText<u8"Inclusión de informes en el Maestro de Informes">, "{|| INCINFAD() }", "V09", "06", "02"},
        {"1", "Manejador de &Formatos", "Biblioteca de formatos e informes", "{|| MAKEQVFTE() }", "V09", "07", "02"},
        {"1", "&Editor de Informes", "Edita el guion de un informe", "{|| EDITRPO() }", "V09", "08", "02"},
        {"1", "Diccionario de &Consultas", "Reconstruye el diccionario de consultas de trabajadores", "{|| CREAR_VIEW() }", "V09", "09", "02"},
        {"3", "", "", "", "", "", ""},
        {"0", "&Utilidades", "", "", "", "", ""},
        {"1", "Automantenimiento &General", "Compacta, reconstruye e indexa", "{|| NOM0505() }", "V06", "01", "01"},
        {"1", "&Reindexar Archivos", "Reindexa los archivos del sistema", "{|| SOLOINDEX() }", "V06", "02", "01"},
        {"1", "&Borrar Novedades", "Borra las variaciones mensuales", "{|| NOM0503() }", "V06", "03", "01"},
        {"2", "", "", "", "", "", ""},
        {"1", rt::uiText<u8"Respaldo del &Histórico">, rt::uiText<u8"Copia del histórico a diskettes">, "{|| NOM0504(\"1\") }", "V06", "04", "01"},
        {"1", rt::uiText<u8"Recu&perar Histórico">, rt::uiText<u8"Recupera el histórico de diskettes">, "{|| NOM0504(\"2\") }", "V06", "05", "01"},
        {"1", "&Restaurar General", rt::uiText<u8"Respaldo y restauración de la empresa">, "{|| SELEBACRES() }", "V06", "06", "01"},
        {"3", "", "", "", "", "", ""},
        {"0", "A&yuda", "", "", "", "", ""},
        {"1", "&Ayuda", rt::uiText<u8"Manual de operación">, "{|| HELPINDEX(\"DarOziDi.chm\", \"HTMLHelp\") }", "", "", ""},
        {"1", "&Usuario Actual", "Usuario de esta terminal", "{|| USUAACTUAL() }", "", "", ""},
        {"1", "&Derechos de Autor", "Acerca del programa", "{|| DERECHOSAUT() }", "", "", ""},
        {"1", rt::uiText<u8"Soporte en &Línea">, "Soporte del fabricante", "{|| CARGASOPORTE() }", "", "", ""},
        {"1", rt::uiText<u8"&Identificador de Opción">, rt::uiText<u8"La última opción elegida">, "{|| IDMENU() }", "", "", ""},
        {"3", "", "", "", "", "", ""}};
    return rows;
}

// Fills the row the current table stands on, so the caller must have appended it and have the menu
// table selected. Position and top menu code come as arguments because they depend on where the
// row lands, not on the row itself.
void putMenuRow(const MenuRow& r, int64_t position, const std::string& top) {
    const bool item = std::string(r.type) == "1";
    putField("POSITION", Value::integer(position));
    putField("TYPE", text(r.type));
    putField("TEXT", text(r.text));
    putField("MSG", text(r.msg));
    putField("ACTION", text(r.action));
    putField("MNU", text(item ? "1" : ""));
    putField("MEN_H", text(top));
    putField("MEN_V", text(r.group));
    // Items with a rights field get "T"; one without, such as "&Salir", leaves TIP_MEN, NUM_MEN
    // and N_VEC empty.
    putField("TIP_MEN", text(item && *r.right ? "T" : ""));
    putField("NUM_MEN", text(r.num));
    putField("N_VEC", text(r.right));
}

// Binary mode keeps the "\r\n" of the callers' texts as written; text mode on Windows would add a
// second "\r". An open that fails leaves the stream in a failed state, so the one test after the
// write covers both cases.
bool writeProgramFile(const std::string& name, const std::string& text, std::string& error) {
    std::ofstream f(rt::paths::resolve(name), std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) error = "no se pudo escribir " + name;
    return static_cast<bool>(f);
}

// Creates the table, fills it and builds its index last, over the finished rows. The inner block
// lets go of the table before indexTable works on the same file.
bool writeProgramMenu(std::string& error) {
    const tables::TableDef* menu = tables::findTable("nmMenu.ini");
    if (!createTable(*menu, error)) return false;
    {
        ScopedTable t(menu->file, "Menu", false);
        if (!t.open()) {
            error = "no se pudo abrir nmMenu.ini";
            return false;
        }
        int position = 0, top = 0;
        for (const MenuRow& r : programMenuRows()) {
            // Steps of ten leave room for placeBetween to fit later rows in. The first menu has
            // twelve rows, so it takes 10 to 120 with code "01", and the second opens at 130 with
            // code "02".
            position += 10;
            if (std::string(r.type) == "0") ++top;
            Table::current().appendAlone();
            putMenuRow(r, position, (top < 10 ? "0" : "") + std::to_string(top));
        }
    }
    return indexTable(*menu, "", error);
}

namespace {

// One row per demo company, numbered from 1 as companyFolder numbers the folders; createCompany
// later makes the folders these rows point to. With zero companies the table stays empty and the
// result is still true.
bool writeRegister(int companies, std::string& error) {
    const tables::TableDef* reg = tables::findTable("NMCOM.NOM");
    if (!createTable(*reg, error)) return false;
    ScopedTable t(reg->file, "Control", false);
    if (!t.open()) {
        error = "no se pudo abrir NMCOM.NOM";
        return false;
    }
    int64_t year = rt::lib::yearOf(rt::lib::today());
    for (int n = 1; n <= companies; ++n) {
        Table::current().appendAlone();
        putField("ID_EMP", text((n < 10 ? "0" : "") + std::to_string(n)));
        putField("EMPRESA", text(rt::uiText<u8"Empresa de Demostración "> + std::to_string(n)));
        putField("FECHA_INI", Value::date(rt::lib::dateFromKey(std::to_string(year) + "0101")));
        // The folder is stored without a final backslash, unlike G_CAMINO, which createCompany
        // sets with one.
        putField("CAMINO", text(companyFolder(n)));
        putField("DIREMP1", text("Calle " + std::to_string(10 + n) + " No. 1-23"));
        putField("TELEFONO", text("601 555 01" + std::to_string(10 + n)));
        putField("CIUDAD", text(rt::uiText<u8"Bogotá">));
        putField("PROVINC", text("Cundinamarca"));
        putField("NIT", text("90000000" + std::to_string(n)));
        putField("T_NIT", text("NIT"));
        putField("ACT_ECON", text("Servicios"));
        // Odd companies get "Q" and even ones "M", so a demo with two companies shows both kinds.
        putField("TIPO_NOM", text(n % 2 ? "Q" : "M"));
        putField("BANCO", text("BANCO DEMO"));
        putField("CTACTE", text("1200" + std::to_string(300 + n)));
        putField("TIPCT", text("CC"));
        putField("PTH_CONTAB", text("NO INTEGRAR"));
    }
    return true;
}

// The backup's masks.
bool writeBackupFiles(std::string& error) {
    return writeProgramFile("BACKUP.LST", "*.DBF\r\n*.CDX\r\n*.FPT\r\n*.TBL\r\n*.MEM\r\n*.QRY\r\n*.DAT\r\n-BUFTAB*.DBF\r\n", error);
}

bool writeTerminalIni(std::string& error) {
    return writeProgramFile("Tarvel.INI", "[main]\r\nKsr=0DEMOPC01001\r\nWkSabado=.F.\r\n", error);
}

// The order matters: the tables must exist before they are indexed, and both the optional tables
// and the bags must be there before the demo rows go in. A failure returns at once and leaves what
// was made so far on disk.
bool createCompany(int n, const Options& options, std::string& error) {
    // The backslash is part of the prefix because table names are joined straight to it: "DEMO1\"
    // and "NMTURNOS.DBF" give "DEMO1\NMTURNOS.DBF".
    std::string folder = companyFolder(n) + "\\";
    fs::create_directories(rt::paths::resolve(companyFolder(n)));
    // The calls that follow without a folder argument work on the company G_CAMINO names, so it is
    // set before them. It stays on this company after the return; the next createCompany replaces
    // it.
    pub::G_CAMINO.set(text(folder));
    setTablePaths();
    if (!createCompanyFiles()) {
        error = "ININOM no pudo crear la empresa " + companyFolder(n);
        return false;
    }
    for (const auto& o : kOptionalTables)
        if (!createOptionalTable(o[0], folder + o[1])) {
            error = std::string("CREA_FIC no pudo crear ") + o[1];
            return false;
        }
    // Whichever of the two reindexing steps fails leaves the name here for the message; the second
    // is not run when the first fails.
    std::string failed;
    if (!reindexCompany(failed) || !reindexOptionalTables(failed)) {
        error = "no se pudo indexar " + failed;
        return false;
    }
    // Payroll data goes first because the novelties refer to the employees it adds.
    return addPayrollData(folder, options.employees, error) && addNoveltyData(folder, options.employees, error);
}

}  // namespace

// First gathers the distinct bags in the order the tags name them, then builds each with all its
// tags. Tags in bags A, B, A give two builds: A with two tags, then B with one. A table without
// tags has nothing to build and succeeds.
bool indexTable(const tables::TableDef& t, const std::string& folder, std::string& error) {
    // Tags of one bag together: a bag is built once with all of them.
    std::vector<std::string> bags;
    for (const tables::Tag& tag : t.tags)
        if (std::find(bags.begin(), bags.end(), tag.bag) == bags.end()) bags.push_back(tag.bag);
    for (const std::string& bag : bags) {
        std::vector<tables::Tag> tags;
        for (const tables::Tag& tag : t.tags)
            if (tag.bag == bag) tags.push_back(tag);
        // The folder goes before both the table and the bag, so they stay side by side; it must be
        // empty or end in a separator.
        if (!buildBag(folder + t.file, folder + bag, tags)) {
            error = "no se pudo indexar " + t.file;
            return false;
        }
    }
    return true;
}

// Relative to the program folder and without a final separator; callers that join a file name add
// the backslash themselves.
std::string companyFolder(int n) { return "DEMO" + std::to_string(n); }

// Adds the tables of the payroll and novelties modules to the shared definitions. The functions
// here that build, list or upgrade a folder call it first, because findTable and allTables can
// answer just for what is attached.
void attachModuleTables() {
    payroll::attachPayrollTables();
    novelties::attachNoveltyTables();
}

// Works from the table definitions alone and looks at no disk. Tables that a fresh folder does not
// hold yet are left out, so a check against this list does not report them as missing.
std::vector<TableWithBags> expectedTables(int companies) {
    attachModuleTables();
    std::vector<TableWithBags> out;
    for (const tables::TableDef& t : tables::allTables()) {
        if (t.place == tables::Place::ErrorLog || t.place == tables::Place::Outside) continue;
        if (t.file == "nmContHr.dbf") continue;   // made by the attendance import
        if (t.file == "NMJORSAL.DBF") continue;   // the balance journal, made by the first posting
        // rfind with start 0 can match at the beginning alone, which makes this a prefix test.
        // Company tables with such a name are not skipped.
        if (t.place == tables::Place::Program && t.file.rfind("nmAux", 0) == 0) continue;  // made by their screens
        // A program table is listed once, with no prefix; any other is listed once per company.
        // With two companies, a company table X gives "DEMO1\X" and "DEMO2\X".
        std::vector<std::string> folders;
        if (t.place == tables::Place::Program) folders.push_back("");
        else
            for (int n = 1; n <= companies; ++n) folders.push_back(companyFolder(n) + "\\");
        for (const std::string& folder : folders) {
            TableWithBags e{folder + t.file, {}};
            // Several tags can share a bag, so a bag already in the list is not added again.
            for (const tables::Tag& tag : t.tags)
                if (std::find(e.bags.begin(), e.bags.end(), folder + tag.bag) == e.bags.end())
                    e.bags.push_back(folder + tag.bag);
            out.push_back(std::move(e));
        }
    }
    return out;
}

// Works with `nativeFolder` as the process's current folder, since the names used below are
// relative to it, and goes back at the end whether or not the build succeeded. A failure stops the
// remaining steps but does not remove the files already written.
bool createProgramFolder(const std::string& nativeFolder, const Options& options, std::string& error) {
    attachModuleTables();
    std::error_code ec;
    // This result is not tested on its own: the change of folder below overwrites `ec`, and it
    // fails in turn when the folder could not be made.
    fs::create_directories(nativeFolder, ec);
    fs::path previous = fs::current_path();
    fs::current_path(nativeFolder, ec);
    if (ec) {
        error = "no se puede usar la carpeta " + nativeFolder;
        return false;
    }
    declareAccessBookkeeping();
    // A station name that is already set is kept; "Z" fills in when the run has none.
    if (!pub::ESTACION.get().isString()) pub::ESTACION.set(text("Z"));
    bool ok = writeTemplates("");
    if (!ok) error = "no se pudieron escribir las plantillas";
    // The program folder's own tables.
    for (const char* file : {"SACLAVES.ORG", "NMFUNNOM.INI", "NMINFAD.INI"})
        ok = ok && createTable(*tables::findTable(file), error);
    // The && chain fixes the order. NMBASES.INI is not among the tables created above, so it must
    // come from the templates. The scripts go before the concept screen's files, which need the
    // PRUEBA folder, while the formula list, the reports and the operators fill tables created
    // just above. Without the operators option SACLAVES.ORG stays empty.
    ok = ok && indexTable(*tables::findTable("NMBASES.INI"), "", error) && writeProgramMenu(error) &&
         writeRegister(options.companies, error) && writeTerminalIni(error) && writeInstalledScripts(error) &&
         writeConceptScreenFiles(error) && writeExtraReports(error) && writeHelpFile(error) &&
         (!options.operators || writeOperators(options.companies, error));
    ok = ok && writeBackupFiles(error);
    for (int n = 1; ok && n <= options.companies; ++n) ok = createCompany(n, options, error);
    // Runs after a failure too, and before the folder changes back, while relative table names
    // still mean this folder.
    Table::closeAll();
    fs::current_path(previous, ec);
    return ok;
}

// ---- The upgrade of a folder an older installation left ----
//
// The program's menu given the rows of this installation it lacks. An item is known by its
// action (blanks, case and quotes aside), a top menu by its caption: whatever the user changed
// of a row that is there (caption, message, rights, place) stays, rows of the user's own stay,
// and a new row goes after the row that precedes it in the installation's menu. Positions are
// kept where the new rows fit between the old ones; only when they do not is the whole menu
// numbered again in tens, in the order it has.

namespace {
namespace menuupgrade_local {

// An item's action as it is compared: no blanks, upper case, one kind of quote.
std::string actionKey(std::string action) {
    // Example: {|| nom0504('1') } becomes {||NOM0504("1")}. The argument stays in the key, which
    // is what tells NOM0504("1") from NOM0504("2"). Blanks inside quoted text are dropped as well.
    std::string out;
    for (char c : action) {
        if (c == ' ' || c == '\t') continue;
        // The cast is needed because toupper is undefined for negative values, which an accented
        // character can have in a signed char.
        out += c == '\'' ? '"' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// A caption as it is compared: without its "&", trimmed, upper case.
std::string captionKey(const std::string& caption) {
    // "A&yuda" and " AYUDA " both give "AYUDA", so moving the accelerator key does not make a menu
    // look new.
    std::string out;
    for (char c : caption)
        if (c != '&') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
    // A caption of nothing but blanks has no first character to cut from and gives an empty key.
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// A row of the menu as it will stand: one the table holds, or one of the installation to add.
struct Entry {
    int64_t record = 0;          // the table's row (0 for a new one)
    int64_t position = 0;
    // `action` holds the form actionKey gives, ready to compare, while `caption` is kept raw and
    // converted at each comparison.
    std::string type, caption, action, top;
    // Set for a row to add, null for one the table holds. It points to the installation's own row,
    // which must outlive the plan; both programMenuRows() and kSeparator are static.
    const MenuRow* fresh = nullptr;
};

// A named constant rather than a temporary, because insertAfter keeps the address of the row it is
// given until the table is written.
const MenuRow kSeparator{"2", "", "", "", "", "", ""};

// The menu's new order, worked out in memory so that nothing is written until it is settled. Call
// addMissing first, then placeBetween, and numberInTens if that returns false; order() then holds
// the rows with their final positions.
class MenuPlan {
public:
    // The rows must come sorted by position, since neighbours in this vector are taken as
    // neighbours in the menu.
    explicit MenuPlan(std::vector<Entry> held) : order_(std::move(held)) {}

    // Walks the installation's menu, putting each row it lacks after the row before it.
    void addMissing(const std::vector<MenuRow>& rows) {
        // `anchor` is the index of the row the next new one goes after, -1 meaning the very start.
        // It does not fall before `topBegin` while a menu is being walked, so insertions leave
        // `topBegin` valid.
        int anchor = -1, topBegin = -1;
        bool topNew = false, separatorDue = false;
        std::string top;
        for (const MenuRow& r : rows) {
            const std::string type = r.type;
            if (type == "0") {
                separatorDue = false;
                topBegin = find([&](const Entry& e) { return e.type == "0" && captionKey(e.caption) == captionKey(r.text); });
                topNew = topBegin < 0;
                if (topNew) {
                    top = freeTop();
                    // At this point the anchor is the end row of the preceding top menu, so a new
                    // menu lands right behind it.
                    anchor = insertAfter(anchor, r, top);
                    topBegin = anchor;
                } else {
                    anchor = topBegin;
                    // New items take the code the held menu already has, which may differ from its
                    // place in the installation's list.
                    top = order_[static_cast<size_t>(topBegin)].top;
                }
            } else if (type == "1") {
                // The search covers the whole menu, so an item the user moved under another
                // heading counts as present and is not added twice.
                const int at = find([&](const Entry& e) { return e.type == "1" && e.action == actionKey(r.action); });
                if (at >= 0) {
                    // Where the user keeps it, within this menu, the next new row follows it.
                    if (!topNew && at > topBegin && at < endOf(topBegin)) anchor = at;
                    // A separator is added solely in front of a new item; here the item is already
                    // held, so the pending one is dropped.
                    separatorDue = false;
                    continue;
                }
                // Reuses a separator that already follows the anchor. With A, separator, C held
                // and B new between separator and C, the anchor moves onto the separator and B
                // goes behind it; with just A and C held, a separator is inserted first.
                if (separatorDue) {
                    const size_t next = static_cast<size_t>(anchor + 1);
                    if (next < order_.size() && order_[next].type == "2") anchor = static_cast<int>(next);
                    else anchor = insertAfter(anchor, kSeparator, top);
                    separatorDue = false;
                }
                anchor = insertAfter(anchor, r, top);
                // Headings, separators and end rows are not listed here. addMissingMenuRows writes
                // nothing when this list is empty, so a plan that gained no item is discarded.
                added_.push_back(r.text);
            } else if (type == "2") {
                separatorDue = true;
            } else if (type == "3") {
                // A new menu needs its own end row. For a held one the anchor moves to the end row
                // it has, or to the last row of all when endOf finds none, so the next new menu
                // starts after it.
                if (topNew) anchor = insertAfter(anchor, r, top);
                else anchor = std::min(endOf(topBegin), static_cast<int>(order_.size()) - 1);
                separatorDue = false;
            }
        }
    }

    // Positions for the new rows between their neighbours' (each menu keeps its own order);
    // false when some do not fit and every row must be numbered again.
    bool placeBetween() {
        // Takes each run of consecutive new rows, i to j, and spreads it evenly between the held
        // rows on either side. Held rows keep their positions.
        for (size_t i = 0; i < order_.size();) {
            if (!order_[i].fresh) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order_.size() && order_[j].fresh) ++j;
            const int64_t before = i == 0 ? 0 : order_[i - 1].position;
            const int64_t count = static_cast<int64_t>(j - i);
            // A run at the very end has no right neighbour, so one is assumed far enough away to
            // give steps of ten: two rows after 850 get 860 and 870.
            const int64_t after = j < order_.size() ? order_[j].position : before + 10 * (count + 1);
            // Whole division: three rows between 120 and 130 get step 10 / 4 = 2, hence 122, 124
            // and 126. Nine rows still fit with step 1, but ten give 10 / 11 = 0.
            const int64_t step = (after - before) / (count + 1);
            // Also the case when both neighbours share one position. Positions already given to
            // earlier runs do not matter then, because numberInTens overwrites them all.
            if (step < 1) return false;
            for (size_t k = i; k < j; ++k) order_[k].position = before + step * static_cast<int64_t>(k - i + 1);
            i = j;
        }
        return true;
    }

    // Changes held rows as well, so the caller must write the position of every row afterwards,
    // not just of the new ones.
    void numberInTens() {
        for (size_t i = 0; i < order_.size(); ++i) order_[i].position = 10 * static_cast<int64_t>(i + 1);
    }

    const std::vector<Entry>& order() const { return order_; }
    const std::vector<std::string>& added() const { return added_; }

private:
    // Index of the first match or -1. Indexes are used instead of iterators because insertions
    // into the vector would invalidate those.
    template <class Match>
    int find(Match match) const {
        for (size_t i = 0; i < order_.size(); ++i)
            if (match(order_[i])) return static_cast<int>(i);
        return -1;
    }

    // The end row of the top menu at `begin` (the menu's size when it has none).
    int endOf(int begin) const {
        // Counts headings opened after `begin`, so that an inner menu's end row is not taken for
        // this one's. For heading, heading, end, end, the first end row brings the depth from 1 to
        // 0 and the second is returned.
        int depth = 0;
        for (size_t i = static_cast<size_t>(begin) + 1; i < order_.size(); ++i) {
            if (order_[i].type == "0") ++depth;
            if (order_[i].type == "3" && depth-- == 0) return static_cast<int>(i);
        }
        return static_cast<int>(order_.size());
    }

    // Returns the index the row got, which the caller uses as its next anchor. The new entry has
    // position 0 until placeBetween or numberInTens gives it one. Anything at or behind the
    // insertion point moves up by one.
    int insertAfter(int anchor, const MenuRow& r, const std::string& top) {
        Entry e;
        e.type = r.type;
        e.caption = r.text;
        e.action = actionKey(r.action);
        e.top = top;
        e.fresh = &r;
        const size_t at = std::min(static_cast<size_t>(anchor + 1), order_.size());
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), e);
        return static_cast<int>(at);
    }

    // The next top menu's code (MEN_H), after the highest held.
    std::string freeTop() const {
        // Rows already inserted count too, so two new menus get different codes: after "08" comes
        // "09", then "10". An empty or non-numeric code reads as 0.
        int highest = 0;
        for (const Entry& e : order_) highest = std::max(highest, std::atoi(e.top.c_str()));
        const int next = highest + 1;
        return (next < 10 ? "0" : "") + std::to_string(next);
    }

    std::vector<Entry> order_;
    std::vector<std::string> added_;
};

}  // namespace menuupgrade_local
}  // namespace

// Reads the live rows, lets MenuPlan work out the new order, and writes just what differs: new
// rows are appended at the end of the file and find their place through POSITION.
bool addMissingMenuRows(std::vector<std::string>& added, std::string& error) {
    using namespace menuupgrade_local;
    const tables::TableDef* def = tables::findTable("nmMenu.ini");
    std::error_code ec;
    // With no menu table at all the complete menu is written instead, and the file's name is
    // reported rather than its items.
    if (!std::filesystem::exists(rt::paths::resolve(def->file), ec)) {
        added.push_back(def->file);
        return writeProgramMenu(error);
    }
    std::vector<std::string> bags;
    for (const tables::Tag& tag : def->tags)
        if (std::find(bags.begin(), bags.end(), tag.bag) == bags.end()) bags.push_back(tag.bag);
    // Exclusive, with its index: the rows added and renumbered reach the order the menu is read in.
    ScopedTable menu(def->file, "MENUUPG", false, bags);
    if (!menu.open()) {
        error = "no se pudo abrir " + def->file + " en exclusiva (en uso en otra terminal)";
        return false;
    }
    std::vector<Entry> held;
    // Order 0 reads the records in file order, without an index; the sort below puts them in menu
    // order.
    for (menu->order(0), menu->goTop(); !menu->eof(); menu->skip()) {
        // A deleted row is not held, so an installation item the user deleted counts as missing
        // and is added again.
        if (menu->deleted()) continue;
        // The record number is kept so that a renumbered row can be found again after sorting.
        held.push_back({menu->recNo(), static_cast<int64_t>(menu->number("POSITION")), menu->text("TYPE"), menu->text("TEXT"),
                        actionKey(menu->text("ACTION")), menu->text("MEN_H"), nullptr});
    }
    // Stable, so rows that share a position stay in the order of their records.
    std::stable_sort(held.begin(), held.end(), [](const Entry& a, const Entry& b) { return a.position < b.position; });
    MenuPlan plan(std::move(held));
    plan.addMissing(programMenuRows());
    // Leaves before any write, which is what makes a second upgrade change nothing.
    if (plan.added().empty()) return true;
    const bool renumber = !plan.placeBetween();
    if (renumber) plan.numberInTens();
    // putMenuRow writes through putField, which takes no table and acts on the current one, so the
    // menu has to be selected first.
    menu.select();
    for (const Entry& e : plan.order()) {
        if (e.fresh) {
            if (!menu->append()) {
                error = "no se pudo escribir " + def->file;
                return false;
            }
            putMenuRow(*e.fresh, e.position, e.top);
        } else if (renumber) {
            // Reached when the rows were numbered in tens. POSITION is the one field touched, so
            // the user's captions, messages and rights survive.
            menu->goTo(e.record);
            menu->put("POSITION", rt::Value::integer(e.position));
        }
    }
    menu->commit();
    for (const std::string& caption : plan.added()) added.push_back(def->file + ": " + caption);
    return true;
}



namespace {

// The help file, when the folder has none and the build put one beside the program.
bool addMissingHelpFile(std::vector<std::string>& added, std::string& error) {
    // A help file already in the folder, or none beside the program to copy, both count as success
    // here. createProgramFolder calls writeHelpFile directly and so fails when the source is
    // absent.
    std::error_code ec;
    if (fs::exists(rt::paths::resolve(kHelpFile), ec) ||
        !fs::exists(fs::path(rt::process::executableFolder()) / kHelpFile, ec))
        return true;
    added.push_back(kHelpFile);
    return writeHelpFile(error);
}

}  // namespace

// Sets up the same surroundings as createProgramFolder, but refuses a folder that is not a program
// folder instead of creating it. When a step fails the later ones are skipped, while `added` keeps
// the entries listed up to then.
bool upgradeProgramFolder(const std::string& nativeFolder, std::vector<std::string>& added, std::string& error) {
    attachModuleTables();
    std::error_code ec;
    // The company register serves as the mark of a program folder. It is looked for before the
    // current folder changes, so this early return has nothing to restore.
    if (!fs::exists(fs::path(nativeFolder) / "NMCOM.NOM", ec)) {
        error = nativeFolder + " no es una carpeta del programa (no tiene NMCOM.NOM)";
        return false;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(nativeFolder, ec);
    if (ec) {
        error = "no se puede usar la carpeta " + nativeFolder;
        return false;
    }
    declareAccessBookkeeping();
    if (!pub::ESTACION.get().isString()) pub::ESTACION.set(rt::Value::string("Z"));
    const bool ok = addMissingMenuRows(added, error) && addMissingScriptFiles(added, error) &&
                    addMissingLibraryTexts(added, error) && addMissingExtraReports(added, error) &&
                    addMissingHelpFile(added, error);
    // Tables are closed on failure as well, before leaving the folder their relative names refer
    // to.
    Table::closeAll();
    fs::current_path(previous, ec);
    return ok;
}

}  // namespace app::demo
