// VERUZ and the declarations of the global state.
#include "app/shell/startup.h"

#include <initializer_list>
#include <span>
#include <vector>

#include "app/shell/appstate.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/startfuncs.h"
#include "app/shell/table.h"
#include "app/shell/terminal.h"
#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/memfile.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "app/shell/windowlibrary.h"

namespace app {

namespace {

using rt::Value;

// Length shared by INDICES, ULT_REC, ULT_IND and ABIERTA in declareAccessBookkeeping, so a change
// here resizes the four together.
constexpr int kAccessAreas = 15;   // work areas the table access layer keeps books for

using rt::lib::text;
Value blanks(size_t n) { return Value::string(std::string(n, ' ')); }
// Day number 0 stands for the blank date.
Value emptyDate() { return Value::date(0); }
Value today() { return Value::date(rt::lib::localNow().julian); }
using rt::lib::flag;
using rt::lib::num;

// The array starts with n copies of one value; the callers here pass plain texts and logicals,
// such as 30 texts of 20 blanks for TAPE.
Value filled(size_t n, const Value& v) {
    std::vector<Value> items(n, v);
    return Value::array(std::move(items));
}

Value texts(std::initializer_list<const char*> items) {
    std::vector<Value> v;
    for (const char* s : items) v.push_back(Value::string(s));
    return Value::array(std::move(v));
}

// An absent file is no error: the defaults set just before the call then stand. Callers must
// therefore set their defaults first, since a later assignment would undo what the file restored.
void restoreWhenPresent(const char* file) {
    if (fileExists(file)) rt::restoreMemFile(rt::paths::resolve(file), true);
}

// A step of the start that the program cannot go on without: missing, the user is told and
// the program ends with exit code 1.
void runRequired(const char* name) {
    if (callIfDefined(name)) return;
    alert(std::string(rt::uiText<u8"No se encuentra la función ">) + name +
              rt::uiText<u8" del inicio.;El programa no puede continuar y terminará.">,
          {kAccept}, kAttention);
    // The exit code has to be in place before the throw, because nothing after the throw runs
    // here.
    rt::runtime().exitCode = 1;
    throw rt::QuitSignal{};
}

// Runs the numbered steps in order. The result is nil both after a full start and when a second
// instance gives way, so a caller cannot tell the two apart by it.
Value fnVeruz(rt::Frame& f) {
    rt::Memvars& m = rt::runtime().memvars;
    // 1. The argument names the station; both privates are visible to everything called.
    Value argument = f.arg(1).isString() && !f.arg(1).str().empty() ? f.arg(1) : Value();
    // With the argument "B" both privates hold "B" and the state file becomes MXT_B.MEM. Without
    // one, or with an empty text, both start nil: CPROGRAM turns into "" in step 3, while ESTACION
    // stays nil until QVPAS has run and then becomes "Z".
    m.declarePrivate("CPROGRAM", argument);
    m.declarePrivate("ESTACION", argument);
    m.declarePrivate("CMSGADS", text(""));
    // Pending writes are committed before the tables are closed, so the start begins with no table
    // open.
    Table::commitAll();
    Table::closeAll();
    // 2-3.
    applyStartSettings();
    pub::OAPEJEC.set(newBag({{"nLinEjec", num(0)}}));
    if (argument.isNil()) m.assign("CPROGRAM", text(""));
    // 4.
    loadResourceLibrary();
    // 6.
    pub::LERRORINIC.set(flag(false));
    pub::LSELEEMPRE.set(flag(false));
    pub::LINICIAAPP.set(flag(true));
    pub::OMENUWIN.set(Value());
    // 7. A second instance brings the first to the front and ends.
    if (!claimSingleInstance()) {
        // Leaves before the window, access and working globals are declared and before the state
        // file is written, so the running instance's file is not touched from here.
        showRunningInstance();
        return Value();
    }
    // 8.
    declareWindowGlobals();
    // Runs with the window globals in place but before the access bookkeeping and the working
    // globals, so values it gives to names those two steps assign are overwritten.
    runRequired("QVPAS");
    declareAccessBookkeeping();
    // Must come before declareWorkingGlobals, which builds the name of the state file from
    // ESTACION.
    if (m.get("ESTACION").isNil()) m.assign("ESTACION", text("Z"));
    declareWorkingGlobals();
    // 9. Every text, number, date and logical then visible, for whoever wants to look.
    rt::saveMemFile(rt::paths::resolve(pub::MASTER.text()));
    // 10.
    pub::GESTION.set(text("NOM"));
    runRequired("INICIAL");
    return Value();
}

// Company tables and their index files, in the order of their path variables.
struct TablePath {
    // Name of the public that receives the path; it can differ from the file name, as NMDESDBT
    // does for NMDESCRI.fpt.
    const char* var;
    // Bare file name. setTablePaths puts the company folder in front for kCompanyPaths and leaves
    // it alone for kProgramPaths.
    const char* file;
};
// Read twice: declareWorkingGlobals declares each variable and setTablePaths fills it, so a new
// row here is both declared and given a path without further code.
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

// A working global and its starting value, declared in the order listed.
struct Global {
    // Selects the branch of startingValue and thereby which of `text`, `n` and `list` is read; the
    // fields a kind does not use are ignored.
    enum Kind {
        Text,        // `text`
        Number,      // `n`
        Flag,        // `n` != 0
        Blanks,      // `n` blanks
        Key,         // the one character of code `n` (the text-mode screens' key codes)
        Nil,
        EmptyDate,
        Today,
        TodayText,   // today as SET DATE shows it
        LastDate,    // 01-01-2999, the latest date a range may end on
        EmptyArray,
        Texts,       // an array of the texts of `list`
        Declared     // PUBLIC's .F., a visible value kept
    };
    // Name of the public as scripts see it.
    const char* name;
    Kind kind;
    // The default lets a row such as {"MENMENUV", Global::Text} start as an empty text.
    const char* text = "";
    // Read according to the kind: a quantity, a truth value, a count of blanks or a character
    // code. Left out, a Number starts at 0 and a Flag at false.
    int64_t n = 0;
    // A view that owns nothing, so the array behind it must outlive the table; kMonthNames and
    // kPrintStyles qualify as constants of the whole program.
    std::span<const char* const> list = {};
};

// Calendar order matters: the position in the list is the number of the month.
constexpr const char* kMonthNames[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                       "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
constexpr const char* kPrintStyles[] = {"Normal", "Comprimida", "Tipo 1", "Tipo 2", "Tipo 3", "Tipo 4", "Tipo 5"};

// Texts with characters outside ASCII go through rt::uiText, plain ones are written directly; keep
// to that when adding a row. D_FECHA holds a date value, unlike G_FECHA in kWorkingState, which
// holds the date as text.
constexpr Global kScreenConstants[] = {
    {"SYSNUM", Global::Text, rt::uiText<u8"««« Sistema de Nómina KESTRUNE »»»">},
    {"SYS_PROT", Global::Text, "NOM4"},
    {"D_FECHA", Global::Today},
    {"G_MESES", Global::Texts, "", 0, kMonthNames},
    {"IZQUIERDA", Global::Key, "", 19}, {"DERECHA", Global::Key, "", 4},   {"ARRIBA", Global::Key, "", 5},
    {"ABAJO", Global::Key, "", 24},     {"SALIDA", Global::Key, "", 13},   {"ESCAPE", Global::Key, "", 27},
    {"PGUP", Global::Key, "", 18},      {"PGDN", Global::Key, "", 3},      {"HOME", Global::Key, "", 1},
    {"END_", Global::Key, "", 6},       {"DEL", Global::Key, "", 7},       {"INS", Global::Key, "", 22},
    {"CT_HOME", Global::Key, "", 29},   {"CT_END", Global::Key, "", 23},   {"CT_PGUP", Global::Key, "", 31},
    {"CT_PGDN", Global::Key, "", 30},   {"CT_DER", Global::Key, "", 2},    {"CT_IZQ", Global::Key, "", 26},
    {"MEN1", Global::Text, rt::uiText<u8"Seleccione su opción">},
    {"MEN2", Global::Text, "Esc = Salir"},
    {"MEN3", Global::Text, "Abriendo archivos ..."},
    {"MEN4", Global::Text, "Por favor espere ..."},
    {"MEN5", Global::Text, "Procesando ..."},
    {"MEN6", Global::Text, "Compactando ..."},
    {"MEN7", Global::Text, "Indexando ..."},
    {"MEN8", Global::Text, rt::uiText<u8"¿ Desea compactar e indexar ficheros ?">},
    {"MEN9", Global::Text, rt::uiText<u8"¿ Desea reprocesar ?">},
    {"CMEN", Global::Text, rt::uiText<u8"<Alt>F10 = Cancela selección">},
    {"MENMENUV", Global::Text}, {"MENMENUH", Global::Text}, {"MENMENUP", Global::Text}, {"MENMENUO", Global::Text},
    // "99999.99" growing by one integer digit.
    {"PIC8", Global::Text, "99999.99"},
    {"PIC9", Global::Text, "999999.99"},
    {"PIC10", Global::Text, "9999999.99"},
    {"PIC11", Global::Text, "99999999.99"},
    {"PIC12", Global::Text, "999999999.99"},
    {"PIC13", Global::Text, "9999999999.99"},
    {"PIC14", Global::Text, "99999999999.99"},
    {"PIC15", Global::Text, "999999999999.99"},
    {"PIC16", Global::Text, "9999999999999.99"},
    {"TRAN13", Global::Text, "99,999,999.99"},
    {"TRAN14", Global::Text, "999,999,999.99"},
    {"TRAN16", Global::Text, "9,999,999,999.99"},
    {"TRAN17", Global::Text, "99,999,999,999.99"},
    {"TRAN18", Global::Text, "999,999,999,999.99"},
    {"TRAN20", Global::Text, "9,999,999,999,999.99"},
};

// Rows without a value rely on the defaults of Global: G_NIVEL starts at 0, G_MULTI at false,
// G_EMPRESA as an empty text. G_REDONDO here is a number, while the similarly named G_REDONDEO in
// kWindowState is a logical.
constexpr Global kWorkingState[] = {
    {"G_REDONDO", Global::Number, "", 2},
    {"FECNUL", Global::EmptyDate},
    {"FECMAX", Global::LastDate},
    {"G_EMPRESA", Global::Text},
    {"G_EMPRE", Global::Number, "", 1},
    {"G_ID_EMP", Global::Text},
    {"G_DIREC1", Global::Blanks, "", 25}, {"G_DIREC2", Global::Blanks, "", 25},
    {"G_DIREC3", Global::Blanks, "", 25}, {"G_DIREC4", Global::Blanks, "", 25},
    {"G_CIF", Global::Blanks, "", 15}, {"G_TLF1", Global::Blanks, "", 15}, {"G_TLF2", Global::Blanks, "", 15},
    {"G_MULTI", Global::Flag},
    {"G_CAMINO", Global::Text},
    {"G_OLD_CAMI", Global::Text},
    {"G_FECINI", Global::EmptyDate}, {"G_FECHA_INI", Global::EmptyDate}, {"G_FECCIE", Global::EmptyDate},
    {"G_HAY_EMP", Global::Flag},
    {"HAY_GES", Global::Flag, "", 1},
    {"E_ERROR", Global::Number}, {"P_ERROR", Global::Number}, {"F_ERROR", Global::Number},
    {"CALCVAR", Global::Text},
    {"RTAPE", Global::Number},
    {"STAPE", Global::Number, "", 1},
    {"CLIPBOARD", Global::Text},
    {"G_HAY_USER", Global::Flag},
    {"G_ID", Global::Text, "OP"},
    {"G_NUSER", Global::Text},
    {"G_ACC", Global::Blanks, "", 3},
    {"G_FECHA", Global::TodayText},
    {"GESTION", Global::Text, "NOM"},
    {"LA_GESTION", Global::Text, "NOMINA"},
    {"G_NIVEL", Global::Number},
    {"G_NEW_NIV", Global::Number},
    {"ES_COB", Global::Flag},
    {"OPCION", Global::Number, "", 1}, {"SUBOPCION", Global::Number, "", 1}, {"U_OPCION", Global::Number, "", 1},
    {"U_SUBOPCIO", Global::Number, "", 1}, {"HELP_OPC", Global::Number, "", 1},
    {"OPCH", Global::Number, "", 5},
    {"EN_AYU", Global::Flag}, {"EN_CTA", Global::Flag}, {"EN_CTABAN", Global::Flag}, {"EN_ABR", Global::Flag},
    {"EN_REP", Global::Flag},
};

// USTR_INC, USTR_ALT and USTR_ELI must stay Declared: declareAccessBookkeeping has already set
// them to true during the start, and a Flag row here would put them back to false.
constexpr Global kOperatorStrings[] = {
    {"USTR_OPC1", Global::Declared}, {"USTR_OPC2", Global::Declared}, {"USTR_OPC3", Global::Declared},
    {"USTR_OPC4", Global::Declared}, {"USTR_OPC5", Global::Declared}, {"USTR_OPC6", Global::Declared},
    {"USTR_OPC7", Global::Declared}, {"USTR_OPC8", Global::Declared},
    {"USTR_NOM3", Global::Declared}, {"USTR_INF3", Global::Declared}, {"USTR_NOM4", Global::Declared},
    {"USTR_INF4", Global::Declared}, {"USTR_NOM5", Global::Declared}, {"USTR_INF5", Global::Declared},
    {"USTR_NOM6", Global::Declared}, {"USTR_INF6", Global::Declared},
    {"USTR_EMP", Global::Declared}, {"USTR_DFE", Global::Declared}, {"USTR_GES", Global::Declared},
    {"USTR_MOD", Global::Declared}, {"USTR_INC", Global::Declared}, {"USTR_ALT", Global::Declared},
    {"USTR_ELI", Global::Declared},
    {"USTR_BLOCK", Global::Nil},
    {"MIX", Global::Flag},
    {"P_MODEL", Global::Number, "", 1},
    {"P_MODELO", Global::EmptyArray},
    {"P_LETRA", Global::Texts, "", 0, kPrintStyles},
    {"P_SEC", Global::EmptyArray},
};

// LISTA_CON starts as one blank, which is not the same as the empty text of the W_SLOT rows.
constexpr Global kWindowState[] = {
    {"W_VENTANA", Global::Text, "VENTANAS.DBF"},
    {"W_SLOT1", Global::Text}, {"W_SLOT2", Global::Text}, {"W_SLOT3", Global::Text},
    {"G_TIPONOM", Global::Text, "Q"},
    {"ULTDESDE", Global::EmptyDate},
    {"ULTHASTA", Global::EmptyDate},
    {"G_ACTSAL", Global::Flag},
    {"REV_ACTUAL", Global::Flag},
    {"G_REDONDEO", Global::Flag, "", 1},
    {"LISTA_CON", Global::Text, " "},
};

constexpr Global kLinkState[] = {
    {"OFONTLBX", Global::Nil},
    {"G_PATHCONTA", Global::Text}, {"G_EMPRCONTA", Global::Text}, {"G_CIUDAD", Global::Text},
    {"LWKSABADO", Global::Flag},
    {"DFECINIPER", Global::EmptyDate},
    {"DFECFINPER", Global::EmptyDate},
    {"LDISABLBTNFICHTRN", Global::Flag}, {"LDISABLBTNACTUNOM", Global::Flag},
    {"LDISABLBTNREVENOM", Global::Flag}, {"LDISABLBTNBACKUP", Global::Flag},
};

// Builds a new value at each call, so the two kinds that depend on today take the clock at the
// moment of declaring, not at the moment the program was loaded.
Value startingValue(const Global& g) {
    switch (g.kind) {
        case Global::Text: return text(g.text);
        case Global::Number: return num(g.n);
        case Global::Flag: return flag(g.n != 0);
        case Global::Blanks: return blanks(static_cast<size_t>(g.n));
        // The code becomes a text of one character: ESCAPE, with n = 27, is the single character
        // 27 and not the text "27". The codes in the table lie between 1 and 31, so the narrowing
        // to char loses nothing.
        case Global::Key: return Value::string(std::string(1, static_cast<char>(g.n)));
        case Global::Nil: return Value();
        case Global::EmptyDate: return emptyDate();
        case Global::Today: return today();
        // Depends on the date format in force, so applyStartSettings has to run first; with
        // "dd-mm-yyyy" the fifth of March 2024 gives "05-03-2024".
        case Global::TodayText: return Value::string(rt::dateText(rt::lib::localNow().julian));
        case Global::LastDate: return Value::date(rt::julianFromYMD(2999, 1, 1));
        case Global::EmptyArray: return Value::array();
        case Global::Texts: {
            std::vector<Value> items;
            for (const char* t : g.list) items.push_back(text(t));
            return Value::array(std::move(items));
        }
        // declareGlobals handles this kind itself and does not ask for a value; the nil below
        // merely completes the switch.
        case Global::Declared: break;
    }
    return Value();
}

// Goes through the rows in order, so if a name occurs twice, within a table or across two calls,
// the later row decides its value.
void declareGlobals(std::span<const Global> globals) {
    rt::Memvars& m = rt::runtime().memvars;
    for (const Global& g : globals) {
        // Only a Declared row leaves an existing value alone; the other kinds overwrite it, which
        // means that calling PUBLICAR again resets the working state.
        if (g.kind == Global::Declared) m.declarePublic(g.name);
        else setPublic(g.name, startingValue(g));
    }
}

}  // namespace

// Has to run before the working globals are declared, because the text of today's date among them
// follows the date format chosen here.
void applyStartSettings() {
    rt::Settings& s = rt::runtime().settings;
    rt::lib::setLogicalSetting(rt::setnum::Cancel, false);
    rt::lib::setLogicalSetting(rt::setnum::Printer, false);
    s.formatBlock = Value();
    rt::lib::setLogicalSetting(rt::setnum::Bell, false);
    rt::lib::setLogicalSetting(rt::setnum::Deleted, true);
    rt::lib::setLogicalSetting(rt::setnum::Scoreboard, false);
    rt::lib::setTextSetting(rt::setnum::DateFormat, "dd-mm-yyyy");
    rt::lib::setCentury(true);
    // A year typed with two digits falls in the hundred years from 1950: 50 to 99 are read as 1950
    // to 1999, and 00 to 49 as 2000 to 2049.
    rt::lib::setNumberSetting(rt::setnum::Epoch, 1950);
    rt::lib::setLogicalSetting(rt::setnum::Console, false);
    rt::lib::setLogicalSetting(rt::setnum::Wrap, true);
    rt::lib::setLogicalSetting(rt::setnum::Exclusive, false);
    rt::lib::setLogicalSetting(rt::setnum::Exit, true);
    rt::lib::setLogicalSetting(rt::setnum::Insert, false);
    rt::lib::setLogicalSetting(rt::setnum::AutoOpen, false);
}

void declareWindowGlobals() {
    pub::OWIN.set(Value());
    pub::AITEMMEN.set(Value::array());
    // A provisional value, taken from whatever USER holds at this point; declareWorkingGlobals
    // later sets both variables to the terminal's folder.
    pub::USERTERMIN.set(rt::runtime().memvars.get("USER"));
    for (const char* n : {"OBRUSH", "OBRUSH2DLG", "OBRUSH2BTN"}) setPublic(n, Value());
    pub::_FORM.set(texts({"EXT"}));
    for (const char* n : {"ODLGMSG1", "OSAYMSG1", "OINI", "OMETEREXT", "OTEXTEXT", "ODLGEXT", "OTEXTFILE"})
        setPublic(n, Value());
    pub::LPARMLASER.set(num(1));
    pub::AMENUS.set(Value::array());
    // Sized in advance to 500 elements with no starting value given.
    pub::OITEM.set(Value::array(500));
    pub::AELMENU.set(Value::array());
    pub::G_PRIOR.set(Value());
    pub::OPSWUS.set(newBag({{"xg_Camino", text("")}, {"xg_Clave", text("")}, {"cUsuario", text("")}}));
    pub::XG_CAMINO.set(blanks(30));
    pub::OAP1.set(newBag({{"oDlgGauge", Value()},
                              {"lEndDlgGau", flag(false)},
                              {"lEndGauge", flag(false)},
                              {"lAutMantGe", flag(false)},
                              {"lActuAutom", flag(false)}}));
    pub::OAINF.set(newBag({{"cElInf", text("")}, {"nElEstado", num(1)}, {"lFiltEst", flag(false)}}));
    pub::OALIQ.set(newBag({{"dFechLiq", text("")}}));
    // The count of standard fields that the change of the employee table's structure reads from
    // NMESTTRA. The fallback kStandardFields there repeats the 52, so the two must change
    // together.
    pub::NCAMPCTATRB.set(num(52));
    pub::NCAMPCTTRFIJOS.set(num(20));
    // Ends in a separator, so a file name can be appended directly.
    pub::PATHINCLUDE.set(text("INCLUDES\\"));
    pub::CELTIPNOM.set(text(""));
    pub::ODATCONTR.set(newBag());
    pub::LDESCQUINC.set(flag(false));
    pub::CPROGCONTAB.set(Value());
    pub::AEMPRIMPOR.set(Value::array());
    // Both checks look only for the presence of the file; nothing is loaded here.
    pub::LHAYOSTRIVAN.set(flag(fileExists("\\VUVAD\\QVKSRV32.DLL")));
    pub::LHAYCONTABLE.set(flag(fileExists("\\ZAVERERU\\KSRCNT32.DLL")));
    pub::OAEXT1.set(newBag());
    // The start script runs once the script runner is there.
    if (fileExists("nmInici.qv")) runScript("nmInici.qv");
}

// Also callable by scripts as AMBIENTE; a call during work puts the bookkeeping back to its
// starting state, with the ABIERTA flags false, but closes no table itself.
void declareAccessBookkeeping() {
    pub::INDICES.set(filled(kAccessAreas, text(" ")));
    pub::ULT_REC.set(Value::array(kAccessAreas));
    pub::ULT_IND.set(Value::array(kAccessAreas));
    pub::ABIERTA.set(filled(kAccessAreas, flag(false)));
    pub::HAYCUR.set(flag(false));
    pub::CTL_MEN.set(filled(6, flag(true)));
    // These three start as true and keep it through declareWorkingGlobals, whose table merely
    // declares them.
    for (const char* n : {"USTR_INC", "USTR_ALT", "USTR_ELI"}) setPublic(n, flag(true));
    pub::TAPE.set(filled(30, blanks(20)));
}

void declareWorkingGlobals() {
    // 1.
    std::string station = pub::ESTACION.text();
    // The fallback repeats the "Z" of the start because PUBLICAR can also be called by itself,
    // with ESTACION empty.
    pub::MASTER.set(Value::string(stateFileName(station.empty() ? "Z" : station)));
    // 2-3. Constants of the text-mode screens, kept for scripts; company and working state.
    declareGlobals(kScreenConstants);
    declareGlobals(kWorkingState);
    // 4.
    pub::G_LIBREP.set(text(""));
    restoreWhenPresent("LIBREP.MEM");
    // 5. Operator strings of the text-mode screens (PUBLIC's .F. unless set) and printing.
    declareGlobals(kOperatorStrings);
    // 6.
    pub::G_REPPATH.set(text(""));
    restoreWhenPresent("CAMREP.MIX");
    // 7.
    declareGlobals(kWindowState);
    // 8. The path variables, filled by NOMBNOM when a company is chosen.
    rt::Memvars& m = rt::runtime().memvars;
    // Declares without assigning, so a path variable not yet set reads as .F. until setTablePaths
    // gives it a text.
    for (const TablePath& p : kCompanyPaths) m.declarePublic(p.var);
    for (const TablePath& p : kProgramPaths) m.declarePublic(p.var);
    // 9.
    declareGlobals(kLinkState);
    // 10. The terminal: its folder name and key.
    std::string user = terminalFolder(setTerminal());
    pub::USER.set(Value::string(user));
    pub::USERTERMIN.set(Value::string(user));
    // Overrides the declaration made in the loop over kCompanyPaths: NMUSERS is nil, not .F.,
    // until setTablePaths fills it.
    pub::NMUSERS.set(Value());
    pub::ESCOGIO_EMPRESA.set(flag(false));
}

// Joins folder and file by plain concatenation, so G_CAMINO must end in a separator: "C:\EMP1\"
// gives "C:\EMP1\NMUSERS.DBF". With an empty G_CAMINO the variables hold bare file names. Needs
// calling again whenever G_CAMINO changes, as the paths are not recomputed by themselves.
void setTablePaths() {
    std::string folder = pub::G_CAMINO.text();
    for (const TablePath& p : kCompanyPaths) setPublic(p.var, Value::string(folder + p.file));
    for (const TablePath& p : kProgramPaths) setPublic(p.var, Value::string(p.file));
}

std::string stateFileName(const std::string& station) { return "MXT_" + station + ".MEM"; }

// A name set in the application state is used exactly as it stands; otherwise the executable's own
// file name serves.
bool claimSingleInstance() {
    std::string name = appState().instanceName;
    if (name.empty()) {
        name = rt::process::executablePath();
        // Cuts the folder off: "C:\APP\NOM.EXE" gives "NOM.EXE". Windows does not accept a
        // backslash inside a mutex name beyond its namespace prefix, and copies of the program in
        // different folders thus count as the same one.
        size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos) name = name.substr(slash + 1);
    }
    return rt::process::claimInstance(name);
}

void loadResourceLibrary(const std::string& name) {
    ui::WindowLibrary* windows = ui::windowLibrary();
    if (!windows) return;   // no window library: no screens to take resources from
    // The old library goes first, so after a failed load there are no resources to return to, and
    // the program has to end.
    windows->freeResources();
    if (windows->setResources(name)) return;
    alert("No se pudo cargar la biblioteca de recursos " + name +
              rt::uiText<u8".;Compruebe que está en la carpeta del programa. El programa terminará.">,
          {kAccept}, kAttention);
    rt::runtime().exitCode = 1;
    throw rt::QuitSignal{};
}

// Makes the steps callable by name from scripts. VERUZ reads an argument and so takes the call
// frame itself; the others have no parameters and are wrapped by defineProcedure. The table is
// static, so it remains valid after this function returns.
void registerStartupFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"VERUZ", fnVeruz}, rt::defineProcedure<declareWindowGlobals>("PUBLICWIN"),
        rt::defineProcedure<declareAccessBookkeeping>("AMBIENTE"),
        rt::defineProcedure<declareWorkingGlobals>("PUBLICAR"), rt::defineProcedure<setTablePaths>("NOMBNOM"),
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
