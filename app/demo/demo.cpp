// The demo program folder generator.
#include "app/demo/demo.h"

#include <filesystem>
#include <algorithm>
#include <fstream>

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

bool createTable(const tables::TableDef& t, std::string& error) {
    Table::create(t.file, tables::structureOf(t));
    if (!fileExists(t.file)) {
        error = "no se pudo crear " + t.file;
        return false;
    }
    return true;
}

struct MenuRow {
    const char* type;
    const char* text;
    const char* msg;
    const char* action;
    const char* right;   // N_VEC and NUM_MEN: "V01", "01"; empty for always allowed
    const char* num;
    const char* group;   // MEN_V: the rights editor's group within the top menu
};

// The menu over the program's entry functions. Each top menu is MEN_H; within it MEN_V groups
// the items the rights editor lists together (the payroll menu: "01" employees, "02"
// movements, "03" definitions), each group's rights in one field of the operator's row
// (N_VEC), one position per item (NUM_MEN).
const std::vector<MenuRow>& menuRows() {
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

}  // namespace

bool writeProgramFile(const std::string& name, const std::string& text, std::string& error) {
    std::ofstream f(rt::paths::resolve(name), std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) error = "no se pudo escribir " + name;
    return static_cast<bool>(f);
}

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
        for (const MenuRow& r : menuRows()) {
            position += 10;
            bool item = std::string(r.type) == "1";
            if (std::string(r.type) == "0") ++top;
            Table::current().appendAlone();
            putField("POSITION", Value::integer(position));
            putField("TYPE", text(r.type));
            putField("TEXT", text(r.text));
            putField("MSG", text(r.msg));
            putField("ACTION", text(r.action));
            putField("MNU", text(item ? "1" : ""));
            putField("MEN_H", text((top < 10 ? "0" : "") + std::to_string(top)));
            putField("MEN_V", text(r.group));
            putField("TIP_MEN", text(item && *r.right ? "T" : ""));
            putField("NUM_MEN", text(r.num));
            putField("N_VEC", text(r.right));
        }
    }
    return indexTable(*menu, "", error);
}

namespace {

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
        putField("CAMINO", text(companyFolder(n)));
        putField("DIREMP1", text("Calle " + std::to_string(10 + n) + " No. 1-23"));
        putField("TELEFONO", text("601 555 01" + std::to_string(10 + n)));
        putField("CIUDAD", text(rt::uiText<u8"Bogotá">));
        putField("PROVINC", text("Cundinamarca"));
        putField("NIT", text("90000000" + std::to_string(n)));
        putField("T_NIT", text("NIT"));
        putField("ACT_ECON", text("Servicios"));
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

bool createCompany(int n, const Options& options, std::string& error) {
    std::string folder = companyFolder(n) + "\\";
    fs::create_directories(rt::paths::resolve(companyFolder(n)));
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
    std::string failed;
    if (!reindexCompany(failed) || !reindexOptionalTables(failed)) {
        error = "no se pudo indexar " + failed;
        return false;
    }
    return addPayrollData(folder, options.employees, error) && addNoveltyData(folder, options.employees, error);
}

}  // namespace

bool indexTable(const tables::TableDef& t, const std::string& folder, std::string& error) {
    // Tags of one bag together: a bag is built once with all of them.
    std::vector<std::string> bags;
    for (const tables::Tag& tag : t.tags)
        if (std::find(bags.begin(), bags.end(), tag.bag) == bags.end()) bags.push_back(tag.bag);
    for (const std::string& bag : bags) {
        std::vector<tables::Tag> tags;
        for (const tables::Tag& tag : t.tags)
            if (tag.bag == bag) tags.push_back(tag);
        if (!buildBag(folder + t.file, folder + bag, tags)) {
            error = "no se pudo indexar " + t.file;
            return false;
        }
    }
    return true;
}

std::string companyFolder(int n) { return "DEMO" + std::to_string(n); }

void attachModuleTables() {
    payroll::attachPayrollTables();
    novelties::attachNoveltyTables();
}

std::vector<TableWithBags> expectedTables(int companies) {
    attachModuleTables();
    std::vector<TableWithBags> out;
    for (const tables::TableDef& t : tables::allTables()) {
        if (t.place == tables::Place::ErrorLog || t.place == tables::Place::Outside) continue;
        if (t.file == "nmContHr.dbf") continue;   // made by the attendance import
        if (t.file == "NMJORSAL.DBF") continue;   // the balance journal, made by the first posting
        if (t.place == tables::Place::Program && t.file.rfind("nmAux", 0) == 0) continue;  // made by their screens
        std::vector<std::string> folders;
        if (t.place == tables::Place::Program) folders.push_back("");
        else
            for (int n = 1; n <= companies; ++n) folders.push_back(companyFolder(n) + "\\");
        for (const std::string& folder : folders) {
            TableWithBags e{folder + t.file, {}};
            for (const tables::Tag& tag : t.tags)
                if (std::find(e.bags.begin(), e.bags.end(), folder + tag.bag) == e.bags.end())
                    e.bags.push_back(folder + tag.bag);
            out.push_back(std::move(e));
        }
    }
    return out;
}

bool createProgramFolder(const std::string& nativeFolder, const Options& options, std::string& error) {
    attachModuleTables();
    std::error_code ec;
    fs::create_directories(nativeFolder, ec);
    fs::path previous = fs::current_path();
    fs::current_path(nativeFolder, ec);
    if (ec) {
        error = "no se puede usar la carpeta " + nativeFolder;
        return false;
    }
    declareAccessBookkeeping();
    if (!pub::ESTACION.get().isString()) pub::ESTACION.set(text("Z"));
    bool ok = writeTemplates("");
    if (!ok) error = "no se pudieron escribir las plantillas";
    // The program folder's own tables.
    for (const char* file : {"SACLAVES.ORG", "NMFUNNOM.INI", "NMINFAD.INI"})
        ok = ok && createTable(*tables::findTable(file), error);
    ok = ok && indexTable(*tables::findTable("NMBASES.INI"), "", error) && writeProgramMenu(error) &&
         writeRegister(options.companies, error) && writeTerminalIni(error) && writeInstalledScripts(error) &&
         writeConceptScreenFiles(error) && writeExtraReports(error) && writeHelpFile(error) &&
         (!options.operators || writeOperators(options.companies, error));
    ok = ok && writeBackupFiles(error);
    for (int n = 1; ok && n <= options.companies; ++n) ok = createCompany(n, options, error);
    Table::closeAll();
    fs::current_path(previous, ec);
    return ok;
}

}  // namespace app::demo
