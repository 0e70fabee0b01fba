// SELEEMPR, QVESCOGE, SELEEMPR2, PUTDATEMPR, SELCOMPA and SELCTL. The constants (INICONST) and
// the last period (PERIODO) are loaded by the payroll engine's functions.
#include "app/shell/company.h"

#include <filesystem>

#include "app/payroll/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/lastperiod.h"
#include "app/payroll/periods.h"
#include "app/payroll/posting.h"
#include "app/shell/companytables.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/selectors.h"
#include "app/shell/semaphore.h"
#include "app/shell/startup.h"
#include "app/shell/terminals.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/memfile.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;
namespace pay = app::payroll;

Value str(const std::string& s) { return Value::string(s); }

std::string upperTrim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return rt::upperName(s);
}

int64_t today() { return rtCall("DATE").julian(); }

// A visible variable of that name takes the value; otherwise a public is declared.
void keep(std::string_view name, Value v) { setPublic(name, std::move(v)); }

// The company pick list's remembered CAMINO: "prueba\genercla\" + terminal folder + "qvCamino.mem".
std::string rememberedFile() { return "prueba\\genercla\\" + textVar("USERTERMIN") + "qvCamino.mem"; }

void makeFolders(const std::string& appFolder) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(rt::paths::resolve(appFolder)), ec);
}

// Restores a variable file when it exists; the variables named must exist beforehand so the
// restore assigns them rather than making privates.
bool restoreIfThere(const std::string& file) {
    if (!fileExists(file)) return false;
    return rt::restoreMemFile(rt::paths::resolve(file)) == rt::MemFileStatus::Ok;
}

// SELCTL: the register row's identity into the globals.
void copyRegisterRow() {
    keep("G_ID_EMP", str(fieldText("ID_EMP")));
    keep("G_EMPRESA", str(fieldText("EMPRESA")));
    keep("G_CAMINO", str(upperTrim(fieldText("CAMINO")).empty() ? std::string() : fieldText("CAMINO") + "\\"));
    keep("G_FECINI", fieldValue("FECHA_INI"));
    keep("G_EMPRE", Value::integer(rtCall("RECNO").asInt64()));
    keep("G_TIPONOM", str(fieldText("TIPO_NOM")));
}

// The payroll date from the last posted period (the company's start without any).
int64_t payrollDateOf(char type, int64_t companyStart) {
    std::optional<pay::Period> last = pay::lastPeriodSource().lastPosted();
    bool known = type == 'Q' || type == 'M' || type == 'S' || type == 'D' || type == 'C';
    int64_t d;
    if (!last) {
        d = known ? companyStart : today();
    } else {
        int step = type == 'S' ? 7 : type == 'D' ? 10 : type == 'C' ? 14 : (type == 'Q' || type == 'M') ? 1 : 0;
        d = last->end + step;
    }
    if (d <= 0) d = today();
    return pay::cutDate(type, d);
}

// This terminal's row of the company's NMUSERS marked "S" (appended when missing).
bool markTerminalActive() {
    std::string users = textVar("G_CAMINO") + "NMUSERS.DBF";
    if (!fileExists(users) && !createFromTemplate("NMUSERS.INI", users, false)) return false;
    ScopedTable t(users, "Usr", true);
    if (!t.open()) return false;
    std::string self = upperTrim(terminalKey());
    bool found = false;
    for (rtCall("DBGOTOP"); !rtCall("EOF").asLogical(); rtCall("DBSKIP"))
        if (upperTrim(fieldText("TERMINAL")) == self) {
            found = true;
            break;
        }
    if (!found && !self.empty()) {
        rtCall("DBAPPEND");
        putField("TERMINAL", str(terminalKey()));
        found = true;
    }
    if (found && !self.empty() && rtCall("RLOCK").asLogical()) {
        putField("ACTIVO", str("S"));
        rtCall("DBUNLOCK");
    }
    setPublic("LSELEEMPRE", Value::logical(true));
    rtCall("DBCOMMIT");
    return true;
}

// The old company's row of this terminal goes inactive; false when its NMUSERS cannot be opened.
bool leaveCompany(const std::string& oldFolder) {
    std::string users = oldFolder + "NMUSERS.DBF";
    if (rtCall("SELECT", {str("usr")}).asInt64() > 0) {
        Value previous = rtCall("SELECT");
        rtCall("DBSELECTAREA", {str("usr")});
        rtCall("DBCLOSEAREA");
        rtCall("DBSELECTAREA", {previous});
    }
    ScopedTable t(users, "Usr", true);
    if (!t.open()) return false;
    std::string self = upperTrim(terminalKey());
    if (self.empty()) return true;
    for (rtCall("DBGOTOP"); !rtCall("EOF").asLogical(); rtCall("DBSKIP")) {
        if (upperTrim(fieldText("TERMINAL")) != self) continue;
        if (rtCall("RLOCK").asLogical()) {
            putField("ACTIVO", str("N"));
            rtCall("DBUNLOCK");
            rtCall("DBCOMMIT");
        }
        break;
    }
    return true;
}

void forgetCompany() {
    keep("XG_CAMINO", str(std::string(30, ' ')));
    keep("XG_NUMEMP", Value::integer(1));
    keep("XG_EMPRESA", str(""));
    keep("ESCOGIO_EMPRESA", Value::logical(false));
}

// QVESCOGE's authorisation: an empty (or missing) operators table authorises everybody.
bool authorised() {
    ScopedTable t("SACLAVES.ORG", "CONTROLC", true);
    if (!t.open()) return true;
    rtCall("DBGOTOP");
    if (rtCall("EOF").asLogical()) return true;
    Value bag = getVar("OPSWUS");
    std::string key = bag.isObject() ? upperTrim(sel::xg_Clave(bag).isString() ? sel::xg_Clave(bag).str() : "")
                                     : std::string();
    std::string folder = upperTrim(textVar("XG_CAMINO"));
    for (; !rtCall("EOF").asLogical(); rtCall("DBSKIP")) {
        if (upperTrim(fieldText("CAMINO")) != folder || upperTrim(fieldText("CLAVE")) != key) continue;
        std::vector<Value> rights;
        int64_t n = rtCall("FCOUNT").asInt64();
        for (int64_t i = 1; i <= n; ++i)
            rights.push_back(Value::array({rtCall("FIELDNAME", {Value::integer(i)}), rtCall("FIELDGET", {Value::integer(i)})}));
        keep("G_PRIOR", Value::array(std::move(rights)));
        return true;
    }
    return false;
}

// --- the last posted period from the table ---

class TablePeriodSource final : public pay::LastPeriodSource {
public:
    std::optional<pay::Period> lastPosted() override {
        ScopedTable t(tableFile(), "nmFecNom_", true);
        if (!t.open()) return std::nullopt;
        std::optional<pay::PostedPeriod> last = pay::lastPostedPeriod(pay::Table::byAlias("nmFecNom_"));
        if (!last) return std::nullopt;
        return last->period;
    }
    // A copy of the posted periods with `next` after them, left open as "nmFecNom" for the
    // pick-list; the company's table itself is not touched.
    bool offerNext(const pay::Period& next) override {
        std::string file = tableFile();
        Value structure;
        {
            ScopedTable t(file, "nmFecNom_", true);
            if (!t.open()) return false;
            structure = rtCall("DBSTRUCT");
        }
        if (rtCall("SELECT", {str("nmFecNom")}).asInt64() > 0) {
            rtCall("DBSELECTAREA", {str("nmFecNom")});
            rtCall("DBCLOSEAREA");
        }
        std::string copy = textVar("G_CAMINO") + "FECNOM_" + textVar("ESTACION") + ".DBF";
        if (fileExists(copy)) rtCall("FERASE", {str(copy)});
        rtCall("DBCREATE", {str(copy), structure});
        if (!rtCall("DBUSEAREA", {Value::logical(true), Value(), str(copy), str("nmFecNom"), Value::logical(false)})
                 .asLogical())
            return false;
        rtCall("__DBAPP", {str(file)});
        rtCall("DBAPPEND");
        putField("FECHA_DES", Value::date(next.start));
        putField("FECHA_HAS", Value::date(next.end));
        rtCall("DBGOTOP");
        return true;
    }

private:
    static std::string tableFile() {
        std::string file = textVar("NMFECNOM");
        return file.empty() ? textVar("G_CAMINO") + "NMFECNOM.DBF" : file;
    }
};

// --- functions callable by name ---

Value fnPutDatEmpr(rt::Frame&) {
    activateCompany();
    return Value();
}
Value fnSelCtl(rt::Frame&) {
    copyRegisterRow();
    return Value();
}
Value fnSelCompa(rt::Frame&) {
    copyRegisterRow();
    setTablePaths();
    if (fileExists(textVar("NMCTATRA"))) {
        payroll::loadConstants();
        payroll::loadLastPeriod();
    } else {
        alert("Ficheros no encontrados", {kAccept}, kAlertTitle);
    }
    return Value();
}
Value fnSeleEmpr2(rt::Frame&) { return Value::logical(pickCompany() == PickResult::Chosen); }
Value fnQvEscoge(rt::Frame&) { return Value::logical(chooseCompany()); }
Value fnSeleEmpr(rt::Frame&) { return Value::logical(selectCompany()); }
Value fnEmptyEmpr(rt::Frame& f) {
    if (f.arg(1).isString() && !upperTrim(f.arg(1).str()).empty()) return Value::logical(true);
    msgAlert("Debe seleccionar una empresa para continuar", "Atenci\xf3n...!!!");
    return Value::logical(false);
}

}  // namespace


void activateCompany() {
    // 1. The company's globals.
    copyRegisterRow();
    Value start = fieldValue("FECHA_INI");
    int64_t startDay = start.isDate() ? start.julian() : 0;
    keep("G_FECHA_INI", start);
    keep("G_CIUDAD", str(fieldText("CIUDAD")));
    keep("G_HAY_EMP", Value::logical(true));
    pay::Ymd ymd = pay::ymdOf(startDay);
    keep("G_PERIODO", str(pay::zeroPadded(ymd.m, 2)));
    keep("G_FECHAINI", Value::date(startDay > 0 ? startDay : today()));
    keep("PER", str(startDay > 0 ? std::string(pay::spanishMonth(ymd.m)) + " " + std::to_string(ymd.y) : std::string()));
    keep("G_PRG_CONTAB", str(fieldText("PTH_CONTAB")));
    keep("G_PATHCONTA", str(fieldText("PTH_CONTAB")));
    keep("G_EMPRCONTA", str(fieldText("EMP_CONTAB")));
    setTablePaths();
    // 2. The payroll date.
    char type = pay::payTypeLetter(textVar("G_TIPONOM"));
    int64_t payDate = payrollDateOf(type, startDay);
    keep("G_FECHA", str(pay::payDateText(payDate)));
    // 3.
    keep("CELTIPNOM", str(pay::payTypeWord(type)));
    callIfDefined("ACTFECHBAR");
    ui::port().refreshBars();
    // 4. The terminal's folder in the company.
    std::string terminal = textVar("USERTERMIN").substr(0, 12);
    if (!terminal.empty()) {
        std::string folder = textVar("G_CAMINO") + terminal + "\\";
        makeFolders(folder);
        if (!fileExists(folder + "ContTrm.ini")) rt::fileio::replaceFile(rt::paths::resolve(folder + "ContTrm.ini"), "");
    }
    // 5. SELCOMPA: paths, constants and the last period.
    if (fileExists(textVar("NMCTATRA"))) {
        payroll::loadConstants();
        payroll::loadLastPeriod();
    } else {
        alert("Ficheros no encontrados", {kAccept}, kAlertTitle);
    }
    // 6. The current period.
    pay::Period current = pay::periodEndingOn(type, payDate);
    setPublic("DFECINIPER", Value::date(current.start));
    if (type != 'O') setPublic("DFECFINPER", Value::date(current.end));
    // 7. Parameter files.
    std::string company = textVar("G_CAMINO");
    keep("XG_CAMINO", str(company));
    if (!getVar("LWKSABADO").isLogical()) keep("LWKSABADO", Value::logical(false));
    if (!fileExists(company + "TarvelParm.mem")) rt::saveMemFile(rt::paths::resolve(company + "TarvelParm.mem"), "LWKSABADO");
    restoreIfThere(company + "TarvelParm.mem");
    keep("G_REDONDEO", Value::logical(true));
    restoreIfThere(company + "REDONDO.MEM");
    keep("LDESCQUINC", Value::logical(false));
    restoreIfThere(company + "DescQuin.mem");
    keep("HAY_EMP", Value::logical(fileExists(textVar("NMCTATRA"))));
    // 8. This terminal active in the company.
    markTerminalActive();
}

PickResult pickCompany() {
    ScopedTable reg("NMCOM.NOM", "Control", true);
    if (!reg.open()) {
        msgStop("No se encuentra el registro de empresas NMCOM.NOM.", kAttention);
        return PickResult::Failed;
    }
    // The list and the company chosen last at this terminal.
    ui::PickList list{"Seleccione una empresa", {"EMPRESA", "PATH", "TIPO_NOM"}, {}, 0};
    std::vector<int64_t> records;
    std::vector<std::string> folders;
    for (rtCall("DBGOTOP"); !rtCall("EOF").asLogical(); rtCall("DBSKIP")) {
        records.push_back(rtCall("RECNO").asInt64());
        folders.push_back(fieldText("CAMINO"));
        list.rows.push_back({fieldText("EMPRESA"), fieldText("CAMINO"),
                             pay::payTypeWord(pay::payTypeLetter(fieldText("TIPO_NOM")))});
    }
    rt::Memvars& m = rt::runtime().memvars;
    if (!m.exists("CMEMCAM")) m.declarePrivate("CMEMCAM");
    m.assign("CMEMCAM", str(folders.empty() ? std::string() : folders.front()));
    restoreIfThere(rememberedFile());
    std::string remembered = upperTrim(textVar("CMEMCAM"));
    for (size_t i = 0; i < folders.size(); ++i)
        if (upperTrim(folders[i]) == remembered) {
            list.start = static_cast<int>(i);
            break;
        }
    // The dialog closes only on a row: an answer without one is told so and asked again.
    int row = -1;
    for (int asked = 0; asked < 3 && row < 0; ++asked) {
        row = ui::port().pickCompany(list);
        if (row < 0 || row >= static_cast<int>(records.size())) {
            row = -1;
            msgAlert("Debe seleccionar una empresa para continuar", "Atenci\xf3n...!!!");
        }
    }
    if (row < 0) return PickResult::Abandoned;
    m.assign("CMEMCAM", str(folders[static_cast<size_t>(row)]));
    makeFolders("prueba\\genercla\\" + textVar("USERTERMIN"));
    rt::saveMemFile(rt::paths::resolve(rememberedFile()), "CMEMCAM");
    // The old company loses this terminal.
    std::string old = textVar("XG_CAMINO");
    std::string chosen = folders[static_cast<size_t>(row)] + "\\";
    if (!upperTrim(old).empty() && upperTrim(old) != upperTrim(chosen) &&
        rt::fileio::isFolder(rt::paths::resolve(upperTrim(old)))) {
        if (!leaveCompany(old.substr(0, old.find_last_not_of(' ') + 1))) return PickResult::Failed;
    }
    reg.select();
    rtCall("DBGOTO", {Value::integer(records[static_cast<size_t>(row)])});
    activateCompany();
    return PickResult::Chosen;
}

bool chooseCompany() {
    for (;;) {
        if (pickCompany() != PickResult::Chosen) return false;
        if (!authorised()) {
            msgAlert("Usuario NO autorizado para esta Empresa", kAttention);
            forgetCompany();
            continue;
        }
        rtCall("DBCLOSEALL");
        if (!semStatus()) {
            msgAlert("Por favor reintente m\xe1s tarde.\nEl Sistema se encuentra en Mantenimiento.\nSeleccione otra empresa",
                     "Atenci\xf3n");
            forgetCompany();
            continue;
        }
        keep("ESCOGIO_EMPRESA", Value::logical(true));
        return true;
    }
}

bool selectCompany() {
    keep("ESCOGIO_EMPRESA", Value::logical(false));
    bool chosen = chooseCompany();
    keep("ESCOGIO_EMPRESA", Value::logical(chosen));
    return chosen;
}

std::unique_ptr<payroll::LastPeriodSource> makeTablePeriodSource() { return std::make_unique<TablePeriodSource>(); }

void registerCompanyFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineApplication("PUTDATEMPR", fnPutDatEmpr);
    s.defineApplication("SELCTL", fnSelCtl);
    s.defineApplication("SELCOMPA", fnSelCompa);
    s.defineApplication("SELEEMPR2", fnSeleEmpr2);
    s.defineApplication("QVESCOGE", fnQvEscoge);
    s.defineApplication("SELEEMPR", fnSeleEmpr);
    s.defineApplication("EMPTY_EMPR", fnEmptyEmpr);
    if (!payroll::periodSources().lastPeriod) payroll::periodSources().lastPeriod = makeTablePeriodSource();
}

}  // namespace app
