// VERUZ and the declarations of the global state.
#include "app/shell/startup.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <initializer_list>
#include <vector>

#include "app/shell/appstate.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/terminal.h"
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/memfile.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"

namespace app {

namespace {

using rt::Value;

constexpr int kAccessAreas = 15;   // work areas the table access layer keeps books for
constexpr const char* kProgramTitle = rt::uiText<u8"Sistema de Nómina Kestrune 2013">;

Value text(const char* s) { return Value::string(s); }
Value blanks(size_t n) { return Value::string(std::string(n, ' ')); }
Value emptyDate() { return Value::date(0); }
Value today() { return Value::date(rt::lib::localNow().julian); }
Value flag(bool b) { return Value::logical(b); }
Value num(int64_t n) { return Value::integer(n); }

Value filled(size_t n, const Value& v) {
    std::vector<Value> items(n, v);
    return Value::array(std::move(items));
}

Value texts(std::initializer_list<const char*> items) {
    std::vector<Value> v;
    for (const char* s : items) v.push_back(Value::string(s));
    return Value::array(std::move(v));
}

void restoreWhenPresent(const char* file) {
    if (fileExists(file)) rt::restoreMemFile(rt::paths::resolve(file), true);
}

void set(int n, Value v) { rt::runtime().call("SET", {Value::integer(n), std::move(v)}); }

Value fnVeruz(rt::Frame& f) {
    rt::Memvars& m = rt::runtime().memvars;
    // 1. The argument names the station; both privates are visible to everything called.
    Value argument = f.arg(1).isString() && !f.arg(1).str().empty() ? f.arg(1) : Value();
    m.declarePrivate("CPROGRAM", argument);
    m.declarePrivate("ESTACION", argument);
    m.declarePrivate("CMSGADS", text(""));
    callIfDefined("DBCOMMITALL");
    callIfDefined("DBCLOSEALL");
    // 2-3.
    applyStartSettings();
    setPublic("OAPEJEC", newBag({{"nLinEjec", num(0)}}));
    if (argument.isNil()) m.assign("CPROGRAM", text(""));
    // 4.
    loadResourceLibrary();
    // 6.
    setPublic("LERRORINIC", flag(false));
    setPublic("LSELEEMPRE", flag(false));
    setPublic("LINICIAAPP", flag(true));
    setPublic("OMENUWIN", Value());
    // 7. A second instance brings the first to the front and ends.
    if (!claimSingleInstance()) {
        callIfDefined("SHOWAPPLICATION");
        return Value();
    }
    // 8.
    declareWindowGlobals();
    callIfDefined("QVPAS");
    declareAccessBookkeeping();
    if (m.get("ESTACION").isNil()) m.assign("ESTACION", text("Z"));
    declareWorkingGlobals();
    // 9. Every text, number, date and logical then visible, for whoever wants to look.
    rt::saveMemFile(rt::paths::resolve(textVar("MASTER")));
    // 10.
    setPublic("GESTION", text("NOM"));
    if (!callIfDefined("INICIAL")) std::fprintf(stderr, "%s\n", kProgramTitle);
    return Value();
}

// A procedure callable by name that takes no arguments and returns nil.
template <void (*Body)()>
Value procedure(rt::Frame&) {
    Body();
    return Value();
}

// Company tables and their index files, in the order of their path variables.
struct TablePath {
    const char* var;
    const char* file;
};
constexpr TablePath kCompanyPaths[] = {
    {"NMGRUTRA", "NMGRUTRA.DBF"}, {"NMGRTRX1", "NMGRTRX1.CDX"}, {"NMGRTRX2", "NMGRTRX2.CDX"},
    {"NMCTATRA", "NMCTATRA.DBF"}, {"NMCTTRX1", "NMCTTRX1.CDX"}, {"NMCTTRX2", "NMCTTRX2.CDX"},
    {"NMCTTRX3", "NMCTTRX3.CDX"}, {"NMCTTRX4", "NMCTTRX4.CDX"}, {"NMASOCIA", "NMASOCIA.DBF"},
    {"NMASCIX1", "NMASCIX1.CDX"}, {"NMASCIX2", "NMASCIX2.CDX"}, {"NMCONCEP", "NMCONCEP.DBF"},
    {"NMCOCEX1", "NMCOCEX1.CDX"}, {"NMDESCRI", "NMDESCRI.DBF"}, {"NMDECRX1", "NMDECRX1.CDX"},
    {"NMDESDBT", "NMDESCRI.fpt"}, {"NMCAMTRA", "NMCAMTRA.DBF"}, {"NMCATRX1", "NMCATRX1.CDX"},
    {"NMCATRX2", "NMCATRX2.CDX"}, {"NMQRY1", "NMQRY1.QRY"},       {"NMTRATRA", "NMTRATRA.DBF"},
    {"NMTRTRX1", "NMTRTRX1.CDX"}, {"NMCTAEXP", "NMCTAEXP.DBF"}, {"NMCTEXX1", "NMCTEXX1.CDX"},
    {"NMEXPDBT", "NMCTAEXP.fpt"}, {"NMFECNOM", "NMFECNOM.DBF"}, {"NMFENOX1", "NMFENOX1.CDX"},
    {"NMHISTRA", "NMHISTRA.DBF"}, {"NMHITRX1", "NMHITRX1.CDX"}, {"NMHITRX2", "NMHITRX2.CDX"},
    {"NMHITRX3", "NMHITRX3.CDX"}, {"NMHITRX4", "NMHITRX4.CDX"}, {"NMHTABLA", "NMHTABLA.DBF"},
    {"NMHTBLX1", "NMHTBLX1.CDX"}, {"NMRTABLA", "NMRTABLA.DBF"}, {"NMRTBLX1", "NMRTBLX1.CDX"},
    {"NMESTTRA", "NMESTTRA.DBF"}, {"NMCONSTA", "NMCONSTA.DBF"}, {"NMCOSTX1", "NMCOSTX1.CDX"},
    {"NMRESPAL", "NMRESPAL.DBF"}, {"NMFAMI", "NMFAMI.DBF"},       {"NMFAMIX1", "NMFAMIX1.CDX"},
    {"NMLIQUID", "NMLIQUID.DBF"}, {"NMLIQUIX", "NMLIQUIX.CDX"}, {"NMHISLIQ", "NMHISLIQ.DBF"},
    {"NMHISLIX", "NMHISLIX.CDX"}, {"NMPRESTM", "NMPRESTM.DBF"}, {"NMPRESTX", "NMPRESTX.CDX"},
    {"NMUSERS", "NMUSERS.DBF"},
};
// Tables of the program folder, named without a folder.
constexpr TablePath kProgramPaths[] = {
    {"NMFUNNOM", "NMFUNNOM.INI"}, {"NMINFAD", "NMINFAD.INI"}, {"NMINFAX1", "NMINFAX1.CDX"}, {"NMINFAX2", "NMINFAX2.CDX"},
};

}  // namespace

void applyStartSettings() {
    rt::Settings& s = rt::runtime().settings;
    set(rt::setnum::Cancel, flag(false));
    set(rt::setnum::Printer, flag(false));
    s.formatBlock = Value();
    set(rt::setnum::Bell, flag(false));
    set(rt::setnum::Deleted, flag(true));
    set(rt::setnum::Scoreboard, flag(false));
    set(rt::setnum::DateFormat, text("dd-mm-yyyy"));
    rt::runtime().call("__SETCENTURY", {flag(true)});
    set(rt::setnum::Epoch, num(1950));
    set(rt::setnum::Console, flag(false));
    set(rt::setnum::Wrap, flag(true));
    set(rt::setnum::Exclusive, flag(false));
    set(rt::setnum::Exit, flag(true));
    set(rt::setnum::Insert, flag(false));
    set(rt::setnum::AutoOpen, flag(false));
}

void declareWindowGlobals() {
    setPublic("OWIN", Value());
    setPublic("AITEMMEN", Value::array());
    setPublic("USERTERMIN", rt::runtime().memvars.get("USER"));
    for (const char* n : {"OBRUSH", "OBRUSH2DLG", "OBRUSH2BTN"}) setPublic(n, Value());
    setPublic("_FORM", texts({"EXT"}));
    for (const char* n : {"ODLGMSG1", "OSAYMSG1", "OINI", "OMETEREXT", "OTEXTEXT", "ODLGEXT", "OTEXTFILE"})
        setPublic(n, Value());
    setPublic("LPARMLASER", num(1));
    setPublic("AMENUS", Value::array());
    setPublic("OITEM", Value::array(500));
    setPublic("AELMENU", Value::array());
    setPublic("G_PRIOR", Value());
    setPublic("OPSWUS", newBag({{"xg_Camino", text("")}, {"xg_Clave", text("")}, {"cUsuario", text("")}}));
    setPublic("XG_CAMINO", blanks(30));
    setPublic("OAP1", newBag({{"oDlgGauge", Value()},
                              {"lEndDlgGau", flag(false)},
                              {"lEndGauge", flag(false)},
                              {"lAutMantGe", flag(false)},
                              {"lActuAutom", flag(false)}}));
    setPublic("OAINF", newBag({{"cElInf", text("")}, {"nElEstado", num(1)}, {"lFiltEst", flag(false)}}));
    setPublic("OALIQ", newBag({{"dFechLiq", text("")}}));
    setPublic("NCAMPCTATRB", num(52));
    setPublic("NCAMPCTTRFIJOS", num(20));
    setPublic("PATHINCLUDE", text("INCLUDES\\"));
    setPublic("CELTIPNOM", text(""));
    setPublic("ODATCONTR", newBag());
    setPublic("LDESCQUINC", flag(false));
    setPublic("CPROGCONTAB", Value());
    setPublic("AEMPRIMPOR", Value::array());
    setPublic("LHAYOSTRIVAN", flag(fileExists("\\VUVAD\\QVKSRV32.DLL")));
    setPublic("LHAYCONTABLE", flag(fileExists("\\ZAVERERU\\KSRCNT32.DLL")));
    setPublic("OAEXT1", newBag());
    // The start script runs once the script runner is there.
    if (fileExists("nmInici.qv")) callIfDefined("EJECUTAR", {text("nmInici.qv")});
}

void declareAccessBookkeeping() {
    setPublic("INDICES", filled(kAccessAreas, text(" ")));
    setPublic("ULT_REC", Value::array(kAccessAreas));
    setPublic("ULT_IND", Value::array(kAccessAreas));
    setPublic("ABIERTA", filled(kAccessAreas, flag(false)));
    setPublic("HAYCUR", flag(false));
    setPublic("CTL_MEN", filled(6, flag(true)));
    for (const char* n : {"USTR_INC", "USTR_ALT", "USTR_ELI"}) setPublic(n, flag(true));
    setPublic("TAPE", filled(30, blanks(20)));
}

void declareWorkingGlobals() {
    rt::Memvars& m = rt::runtime().memvars;
    // 1.
    std::string station = textVar("ESTACION");
    setPublic("MASTER", Value::string(stateFileName(station.empty() ? "Z" : station)));
    // 2. Constants of the text-mode screens, kept for scripts.
    setPublic("SYSNUM", text(rt::uiText<u8"««« Sistema de Nómina KESTRUNE »»»">));
    setPublic("SYS_PROT", text("NOM4"));
    setPublic("D_FECHA", today());
    setPublic("G_MESES", texts({"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
                                "Septiembre", "Octubre", "Noviembre", "Diciembre"}));
    struct Key { const char* name; char code; };
    for (Key k : {Key{"IZQUIERDA", 19}, Key{"DERECHA", 4}, Key{"ARRIBA", 5}, Key{"ABAJO", 24}, Key{"SALIDA", 13},
                  Key{"ESCAPE", 27}, Key{"PGUP", 18}, Key{"PGDN", 3}, Key{"HOME", 1}, Key{"END_", 6}, Key{"DEL", 7},
                  Key{"INS", 22}, Key{"CT_HOME", 29}, Key{"CT_END", 23}, Key{"CT_PGUP", 31}, Key{"CT_PGDN", 30},
                  Key{"CT_DER", 2}, Key{"CT_IZQ", 26}})
        setPublic(k.name, Value::string(std::string(1, k.code)));
    setPublic("MEN1", text(rt::uiText<u8"Seleccione su opción">));
    setPublic("MEN2", text("Esc = Salir"));
    setPublic("MEN3", text("Abriendo archivos ..."));
    setPublic("MEN4", text("Por favor espere ..."));
    setPublic("MEN5", text("Procesando ..."));
    setPublic("MEN6", text("Compactando ..."));
    setPublic("MEN7", text("Indexando ..."));
    setPublic("MEN8", text(rt::uiText<u8"¿ Desea compactar e indexar ficheros ?">));
    setPublic("MEN9", text(rt::uiText<u8"¿ Desea reprocesar ?">));
    setPublic("CMEN", text(rt::uiText<u8"<Alt>F10 = Cancela selección">));
    for (const char* n : {"MENMENUV", "MENMENUH", "MENMENUP", "MENMENUO"}) setPublic(n, text(""));
    for (int width = 8; width <= 16; ++width)   // "99999.99" growing by one integer digit
        setPublic("PIC" + std::to_string(width), Value::string(std::string(static_cast<size_t>(width - 3), '9') + ".99"));
    setPublic("TRAN13", text("99,999,999.99"));
    setPublic("TRAN14", text("999,999,999.99"));
    setPublic("TRAN16", text("9,999,999,999.99"));
    setPublic("TRAN17", text("99,999,999,999.99"));
    setPublic("TRAN18", text("999,999,999,999.99"));
    setPublic("TRAN20", text("9,999,999,999,999.99"));
    // 3. Company and working state.
    setPublic("G_REDONDO", num(2));
    setPublic("FECNUL", emptyDate());
    setPublic("FECMAX", Value::date(rt::julianFromYMD(2999, 1, 1)));
    setPublic("G_EMPRESA", text(""));
    setPublic("G_EMPRE", num(1));
    setPublic("G_ID_EMP", text(""));
    for (const char* n : {"G_DIREC1", "G_DIREC2", "G_DIREC3", "G_DIREC4"}) setPublic(n, blanks(25));
    for (const char* n : {"G_CIF", "G_TLF1", "G_TLF2"}) setPublic(n, blanks(15));
    setPublic("G_MULTI", flag(false));
    setPublic("G_CAMINO", text(""));
    setPublic("G_OLD_CAMI", text(""));
    for (const char* n : {"G_FECINI", "G_FECHA_INI", "G_FECCIE"}) setPublic(n, emptyDate());
    setPublic("G_HAY_EMP", flag(false));
    setPublic("HAY_GES", flag(true));
    for (const char* n : {"E_ERROR", "P_ERROR", "F_ERROR"}) setPublic(n, num(0));
    setPublic("CALCVAR", text(""));
    setPublic("RTAPE", num(0));
    setPublic("STAPE", num(1));
    setPublic("CLIPBOARD", text(""));
    setPublic("G_HAY_USER", flag(false));
    setPublic("G_ID", text("OP"));
    setPublic("G_NUSER", text(""));
    setPublic("G_ACC", blanks(3));
    setPublic("G_FECHA", Value::string(rt::dateText(rt::lib::localNow().julian)));
    setPublic("GESTION", text("NOM"));
    setPublic("LA_GESTION", text("NOMINA"));
    setPublic("G_NIVEL", num(0));
    setPublic("G_NEW_NIV", num(0));
    setPublic("ES_COB", flag(false));
    for (const char* n : {"OPCION", "SUBOPCION", "U_OPCION", "U_SUBOPCIO", "HELP_OPC"}) setPublic(n, num(1));
    setPublic("OPCH", num(5));
    for (const char* n : {"EN_AYU", "EN_CTA", "EN_CTABAN", "EN_ABR", "EN_REP"}) setPublic(n, flag(false));
    // 4.
    setPublic("G_LIBREP", text(""));
    restoreWhenPresent("LIBREP.MEM");
    // 5. Operator strings of the text-mode screens (PUBLIC's .F. unless set).
    for (int i = 1; i <= 8; ++i) m.declarePublic("USTR_OPC" + std::to_string(i));
    for (int i = 3; i <= 6; ++i) {
        m.declarePublic("USTR_NOM" + std::to_string(i));
        m.declarePublic("USTR_INF" + std::to_string(i));
    }
    for (const char* n : {"USTR_EMP", "USTR_DFE", "USTR_GES", "USTR_MOD", "USTR_INC", "USTR_ALT", "USTR_ELI"})
        m.declarePublic(n);
    setPublic("USTR_BLOCK", Value());
    setPublic("MIX", flag(false));
    setPublic("P_MODEL", num(1));
    setPublic("P_MODELO", Value::array());
    setPublic("P_LETRA", texts({"Normal", "Comprimida", "Tipo 1", "Tipo 2", "Tipo 3", "Tipo 4", "Tipo 5"}));
    setPublic("P_SEC", Value::array());
    // 6.
    setPublic("G_REPPATH", text(""));
    restoreWhenPresent("CAMREP.MIX");
    // 7.
    setPublic("W_VENTANA", text("VENTANAS.DBF"));
    for (const char* n : {"W_SLOT1", "W_SLOT2", "W_SLOT3"}) setPublic(n, text(""));
    setPublic("G_TIPONOM", text("Q"));
    setPublic("ULTDESDE", emptyDate());
    setPublic("ULTHASTA", emptyDate());
    setPublic("G_ACTSAL", flag(false));
    setPublic("REV_ACTUAL", flag(false));
    setPublic("G_REDONDEO", flag(true));
    setPublic("LISTA_CON", text(" "));
    // 8. The path variables, filled by NOMBNOM when a company is chosen.
    for (const TablePath& p : kCompanyPaths) m.declarePublic(p.var);
    for (const TablePath& p : kProgramPaths) m.declarePublic(p.var);
    // 9.
    setPublic("OFONTLBX", Value());
    for (const char* n : {"G_PATHCONTA", "G_EMPRCONTA", "G_CIUDAD"}) setPublic(n, text(""));
    setPublic("LWKSABADO", flag(false));
    setPublic("DFECINIPER", emptyDate());
    setPublic("DFECFINPER", emptyDate());
    for (const char* n : {"LDISABLBTNFICHTRN", "LDISABLBTNACTUNOM", "LDISABLBTNREVENOM", "LDISABLBTNBACKUP"})
        setPublic(n, flag(false));
    // 10. The terminal: its folder name and key.
    std::string user = terminalFolder(setTerminal());
    setPublic("USER", Value::string(user));
    setPublic("USERTERMIN", Value::string(user));
    setPublic("NMUSERS", Value());
    setPublic("ESCOGIO_EMPRESA", flag(false));
}

void setTablePaths() {
    std::string folder = textVar("G_CAMINO");
    for (const TablePath& p : kCompanyPaths) setPublic(p.var, Value::string(folder + p.file));
    for (const TablePath& p : kProgramPaths) setPublic(p.var, Value::string(p.file));
}

std::string stateFileName(const std::string& station) { return "MXT_" + station + ".MEM"; }

bool claimSingleInstance() {
#ifdef _WIN32
    std::string name = appState().instanceName;
    if (name.empty()) {
        name = executablePath();
        size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos) name = name.substr(slash + 1);
    }
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
    bool another = GetLastError() == ERROR_ALREADY_EXISTS;
    // Owned and released at once; the handle stays open until the process ends.
    if (mutex) ReleaseMutex(mutex);
    return !another;
#else
    return true;
#endif
}

void loadResourceLibrary(const std::string& name) {
    if (!isDefined("SETRESOURCES")) return;   // no window library: no screens to take resources from
    callIfDefined("FREERESOURCES");
    if (rt::runtime().call("SETRESOURCES", {Value::string(name)}).asInt64() != 0) return;
    alert("No se pudo cargar la biblioteca de recursos " + name +
              rt::uiText<u8".;Compruebe que está en la carpeta del programa. El programa terminará.">,
          {kAccept}, kAttention);
    rt::runtime().exitCode = 1;
    throw rt::QuitSignal{};
}

void registerStartupFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineApplication("VERUZ", fnVeruz);
    s.defineApplication("PUBLICWIN", procedure<declareWindowGlobals>);
    s.defineApplication("AMBIENTE", procedure<declareAccessBookkeeping>);
    s.defineApplication("PUBLICAR", procedure<declareWorkingGlobals>);
    s.defineApplication("NOMBNOM", procedure<setTablePaths>);
}

}  // namespace app
