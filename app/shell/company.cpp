// SELEEMPR, QVESCOGE, SELEEMPR2, PUTDATEMPR, SELCOMPA and SELCTL. The payroll's part of an
// activation (its date, constants, last and current periods) comes through the CompanyPayroll
// the payroll attaches.
#include "app/shell/company.h"

#include <filesystem>

#include "app/shell/appstate.h"
#include "app/shell/calendar.h"
#include "app/shell/companyform.h"
#include "app/shell/companytables.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/semaphore.h"
#include "app/shell/startup.h"
#include "app/shell/structurechange.h"
#include "app/shell/terminals.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/memfile.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;

using rt::lib::text;

int64_t today() { return rt::lib::today(); }

// The pick list's word for a company's payroll type ("" while no payroll is attached).
std::string payTypeWord(const std::string& tipoNom) {
    // The pointer is fetched on each call, so a payroll attached later is picked up; with none
    // attached the pick list simply shows an empty type column.
    CompanyPayroll* p = companyPayroll();
    return p ? p->payTypeWord(tipoNom) : std::string();
}

// A visible variable of that name takes the value; otherwise a public is declared.
void keep(std::string_view name, Value v) { setPublic(name, std::move(v)); }

// The company pick list's remembered CAMINO: "prueba\genercla\" + terminal folder + "qvCamino.mem".
std::string rememberedFile() { return "prueba\\genercla\\" + pub::USERTERMIN.text() + "qvCamino.mem"; }

void makeFolders(const std::string& appFolder) {
    // The error_code overload reports a failure instead of throwing, and the result is not looked
    // at: folders already there are no error, and the caller goes on either way.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(rt::paths::resolve(appFolder)), ec);
}

// Restores a variable file when it exists; the variables named must exist beforehand so the
// restore assigns them rather than making privates.
bool restoreIfThere(const std::string& file) {
    // A missing file changes nothing, so whatever the caller assigned beforehand stays in force as
    // the default.
    if (!fileExists(file)) return false;
    return rt::restoreMemFile(rt::paths::resolve(file)) == rt::MemFileStatus::Ok;
}

// This terminal's row of the company's NMUSERS marked "S" (appended when missing).
bool markTerminalActive() {
    std::string users = pub::G_CAMINO.text() + "NMUSERS.DBF";
    if (!fileExists(users) && !createFromTemplate("NMUSERS.INI", users, false)) return false;
    ScopedTable t(users, "Usr", true);
    if (!t.open()) return false;
    // Both sides of the comparison go through upperName, so the spelling stored in TERMINAL need
    // not match the key letter for letter.
    std::string self = rt::upperName(terminalKey());
    bool found = false;
    for (t->goTop(); !t->eof(); t->skip())
        if (rt::upperName(fieldText("TERMINAL")) == self) {
            found = true;
            break;
        }
    // An empty key never adds a row. After the append the new row is the current one, so it falls
    // into the same marking step below as a row that was found.
    if (!found && !self.empty()) {
        t->appendAlone();
        putField("TERMINAL", text(terminalKey()));
        found = true;
    }
    // The key is tested again because an empty one can match a row whose TERMINAL is blank, and
    // that row belongs to nobody. The field is written only under the record lock.
    if (found && !self.empty() && t->lockAlone()) {
        putField("ACTIVO", text("S"));
        t->unlockAll();
    }
    setPublic("LSELEEMPRE", Value::logical(true));
    t->commit();
    return true;
}

// The old company's row of this terminal goes inactive; false when its NMUSERS cannot be opened.
bool leaveCompany(const std::string& oldFolder) {
    std::string users = oldFolder + "NMUSERS.DBF";
    // Frees the alias before the old company's NMUSERS is opened under it; activateCompany later
    // opens the new company's table under the same alias.
    Table::byAlias("usr").close();
    ScopedTable t(users, "Usr", true);
    if (!t.open()) return false;
    std::string self = rt::upperName(terminalKey());
    // Without a terminal key there is no row to mark, and that must not stop the change of
    // company.
    if (self.empty()) return true;
    for (t->goTop(); !t->eof(); t->skip()) {
        // Only the first row of this terminal is changed. A refused lock leaves the row as it was
        // and still returns true, so only a table that cannot be opened makes pickCompany give up.
        if (rt::upperName(fieldText("TERMINAL")) != self) continue;
        if (t->lockAlone()) {
            putField("ACTIVO", text("N"));
            t->unlockAll();
            t->commit();
        }
        break;
    }
    return true;
}

void forgetCompany() {
    // chooseCompany calls this before asking again after a refusal. It resets the XG_ names and
    // the flag; the G_ globals stay as activateCompany left them until another company is
    // activated.
    keep("XG_CAMINO", text(std::string(30, ' ')));
    keep("XG_NUMEMP", Value::integer(1));
    keep("XG_EMPRESA", text(""));
    keep("ESCOGIO_EMPRESA", Value::logical(false));
}

// QVESCOGE's authorisation: an empty (or missing) operators table authorises everybody.
bool authorised() {
    ScopedTable t("SACLAVES.ORG", "CONTROLC", true);
    if (!t.open()) return true;
    t->goTop();
    if (t->eof()) return true;
    Value bag = var("OPSWUS");
    std::string key = bag.isObject() ? rt::upperName(sel::xg_Clave(bag).isString() ? sel::xg_Clave(bag).str() : "")
                                     : std::string();
    // activateCompany has just filled XG_CAMINO from G_CAMINO, closing backslash included, so this
    // check makes sense only after a successful pickCompany. The row must match both the folder
    // and the key.
    std::string folder = rt::upperName(pub::XG_CAMINO.text());
    for (; !t->eof(); t->skip()) {
        if (rt::upperName(fieldText("CAMINO")) != folder || rt::upperName(fieldText("CLAVE")) != key) continue;
        // G_PRIOR becomes one {field name, value} pair for each field of the matching row, in
        // field order; fields count from 1. It is left untouched when access was granted without a
        // row.
        std::vector<Value> rights;
        for (int i = 1, n = t->fieldCount(); i <= n; ++i)
            rights.push_back(Value::array({Value::string(t->fieldName(i)), t->getAt(i)}));
        keep("G_PRIOR", Value::array(std::move(rights)));
        return true;
    }
    return false;
}

// --- functions callable by name ---

Value fnSelCompa(rt::Frame&) {
    // Follows the order of activateCompany: register row, table paths, then the NMCTATRA test. The
    // caller must have the register current and on the wanted row.
    copyRegisterRow();
    setTablePaths();
    if (fileExists(textVar("NMCTATRA"))) {
        if (CompanyPayroll* p = companyPayroll()) p->loadCompanyData();
    } else {
        alert("Ficheros no encontrados", {kAccept}, kAlertTitle);
    }
    return Value();
}
// Callers by name cannot tell an abandoned pick from a failed one: both come back as false.
Value fnSeleEmpr2(rt::Frame&) { return Value::logical(pickCompany() == PickResult::Chosen); }
Value fnQvEscoge(rt::Frame&) { return Value::logical(chooseCompany()); }
Value fnSeleEmpr(rt::Frame&) { return Value::logical(selectCompany()); }
Value fnEmptyEmpr(rt::Frame& f) {
    // Despite the name, true means that a company was given; a blank text or a value that is not
    // text brings the message and false.
    if (f.arg(1).isString() && !rt::upperName(f.arg(1).str()).empty()) return Value::logical(true);
    msgAlert("Debe seleccionar una empresa para continuar", rt::uiText<u8"Atención...!!!">);
    return Value::logical(false);
}

}  // namespace

// SELCTL: the register row's identity into the globals.
void copyRegisterRow() {
    // Reads whatever table is current, so the register must be selected and on its row before the
    // call.
    keep("G_ID_EMP", text(fieldText("ID_EMP")));
    keep("G_EMPRESA", text(fieldText("EMPRESA")));
    // The folder gains its closing backslash here, "ACME" becoming "ACME\", so file names can be
    // appended directly. A blank CAMINO stays empty, otherwise those paths would start with a lone
    // backslash.
    keep("G_CAMINO", text(rt::upperName(fieldText("CAMINO")).empty() ? std::string() : fieldText("CAMINO") + "\\"));
    keep("G_FECINI", fieldValue("FECHA_INI"));
    // The record number, not a field of the row.
    keep("G_EMPRE", Value::integer(Table::current().recNo()));
    keep("G_TIPONOM", text(fieldText("TIPO_NOM")));
}

// The register's fields are read only in step 1, while its row is current; the later steps work
// from the globals and locals filled there. Keep any new field read above setTablePaths.
void activateCompany() {
    // 1. The company's globals.
    copyRegisterRow();
    Value start = fieldValue("FECHA_INI");
    // A start that is not a date counts as day 0, the empty date, and the lines below handle that
    // case one by one.
    int64_t startDay = start.isDate() ? start.julian() : 0;
    // Keeps the field as stored, even when empty, whereas G_FECHAINI below falls back to today.
    keep("G_FECHA_INI", start);
    keep("G_CIUDAD", text(fieldText("CIUDAD")));
    keep("G_HAY_EMP", Value::logical(true));
    Ymd ymd = ymdOf(startDay);
    // A start of 15-03-2024 gives "03" here, and PER becomes the Spanish name of month 3 followed
    // by " 2024". With no start date ymdOf is all zero, so this is "00" and PER is empty.
    keep("G_PERIODO", text(zeroPadded(ymd.m, 2)));
    keep("G_FECHAINI", Value::date(startDay > 0 ? startDay : today()));
    keep("PER", text(startDay > 0 ? std::string(spanishMonth(ymd.m)) + " " + std::to_string(ymd.y) : std::string()));
    keep("G_PRG_CONTAB", text(fieldText("PTH_CONTAB")));
    keep("G_PATHCONTA", text(fieldText("PTH_CONTAB")));
    keep("G_EMPRCONTA", text(fieldText("EMP_CONTAB")));
    setTablePaths();
    // 2. The payroll date.
    CompanyPayroll* payroll = companyPayroll();
    const std::string payType = pub::G_TIPONOM.text();
    // Worked out once and used twice: as text in G_FECHA now, and as the end of the current period
    // in step 6. With no payroll attached it is 0 and G_FECHA is not touched.
    int64_t payDate = payroll ? payroll->payrollDate(payType, startDay) : 0;
    if (payroll) keep("G_FECHA", text(payDateText(payDate)));
    // 3.
    if (payroll) keep("CELTIPNOM", text(payroll->payTypeWord(payType)));
    if (payroll) payroll->showPayType();
    ui::port().refreshBars();
    // 4. The terminal's folder in the company.
    std::string terminal = pub::USERTERMIN.text().substr(0, 12);
    // With an empty terminal name the path would point at the company's own folder, so nothing is
    // created.
    if (!terminal.empty()) {
        std::string folder = pub::G_CAMINO.text() + terminal + "\\";
        makeFolders(folder);
        // Written empty only when absent, so the contents an earlier session left in it survive a
        // new activation.
        if (!fileExists(folder + "ContTrm.ini")) rt::fileio::replaceFile(rt::paths::resolve(folder + "ContTrm.ini"), "");
    }
    // 5. SELCOMPA: paths, constants and the last period.
    if (fileExists(textVar("NMCTATRA"))) {
        if (payroll) payroll->loadCompanyData();
    } else {
        // The activation continues after this message; HAY_EMP in step 7 records that the file was
        // not there.
        alert("Ficheros no encontrados", {kAccept}, kAlertTitle);
    }
    // 6. The current period.
    if (payroll) payroll->setCurrentPeriod(payType, payDate);
    // 7. Parameter files.
    std::string company = pub::G_CAMINO.text();
    // Until this line XG_CAMINO still names the company being left, which pickCompany reads before
    // activating. From here on it names the new one, which authorised reads.
    keep("XG_CAMINO", text(company));
    // The variable must exist before it can be saved or restored. A logical value already there is
    // kept, so a company without TarvelParm.mem gets its first file from the value in force.
    if (!var("LWKSABADO").isLogical()) keep("LWKSABADO", Value::logical(false));
    if (!fileExists(company + "TarvelParm.mem")) rt::saveMemFile(rt::paths::resolve(company + "TarvelParm.mem"), "LWKSABADO");
    restoreIfThere(company + "TarvelParm.mem");
    // Set before the restore so that a company without REDONDO.MEM gets this default rather than
    // the previous company's value; LDESCQUINC is handled the same way.
    keep("G_REDONDEO", Value::logical(true));
    restoreIfThere(company + "REDONDO.MEM");
    keep("LDESCQUINC", Value::logical(false));
    restoreIfThere(company + "DescQuin.mem");
    // Differs from G_HAY_EMP, which is true after any activation: this one also needs the NMCTATRA
    // file to exist.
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
    CompanyPickList pick{{"Seleccione una empresa", {"EMPRESA", "PATH", "TIPO_NOM"}, {}, 0}, "Control", {}};
    ui::PickList& list = pick.list;
    std::vector<int64_t>& records = pick.records;
    // Runs parallel to records and list.rows: one loop fills all three, so the row index the
    // dialog returns addresses each of them. Skipping an entry in one would activate the wrong
    // company.
    std::vector<std::string> folders;
    for (reg->goTop(); !reg->eof(); reg->skip()) {
        records.push_back(reg->recNo());
        folders.push_back(fieldText("CAMINO"));
        list.rows.push_back({fieldText("EMPRESA"), fieldText("CAMINO"),
                             payTypeWord(fieldText("TIPO_NOM"))});
    }
    rt::Memvars& m = rt::runtime().memvars;
    if (!m.exists("CMEMCAM")) m.declarePrivate("CMEMCAM");
    // The first company's folder is the default; with no remembered file the list opens on the
    // first row. A remembered folder no longer in the register also leaves list.start at 0.
    m.assign("CMEMCAM", text(folders.empty() ? std::string() : folders.front()));
    restoreIfThere(rememberedFile());
    std::string remembered = rt::upperName(textVar("CMEMCAM"));
    for (size_t i = 0; i < folders.size(); ++i)
        if (rt::upperName(folders[i]) == remembered) {
            list.start = static_cast<int>(i);
            break;
        }
    // The dialog closes only on a row: an answer without one is told so and asked again.
    int row = -1;
    // Three answers without a valid row, each followed by the message, end the pick as Abandoned.
    for (int asked = 0; asked < 3 && row < 0; ++asked) {
        CompanyPickScreen* screen = ui::screen<CompanyPickScreen>();
        row = screen ? screen->pick(pick) : ui::port().pickCompany(list);
        // An index past the end is turned into -1 as well, so the loop asks again and no later
        // line uses it.
        if (row < 0 || row >= static_cast<int>(records.size())) {
            row = -1;
            msgAlert("Debe seleccionar una empresa para continuar", rt::uiText<u8"Atención...!!!">);
        }
    }
    if (row < 0) return PickResult::Abandoned;
    m.assign("CMEMCAM", text(folders[static_cast<size_t>(row)]));
    // The folder has to exist before the variable file can be written into it.
    makeFolders("prueba\\genercla\\" + pub::USERTERMIN.text());
    rt::saveMemFile(rt::paths::resolve(rememberedFile()), "CMEMCAM");
    // The old company loses this terminal.
    std::string old = pub::XG_CAMINO.text();
    // Given the closing backslash so that it compares with XG_CAMINO, which carries one.
    std::string chosen = folders[static_cast<size_t>(row)] + "\\";
    // Nothing is left behind when no company was in use, when the same one is picked again, or
    // when the old folder no longer exists.
    if (!rt::upperName(old).empty() && rt::upperName(old) != rt::upperName(chosen) &&
        rt::fileio::isFolder(rt::paths::resolve(rt::upperName(old)))) {
        // Trailing blanks are cut because a file name is appended to the folder. A failure returns
        // before activateCompany, so the globals still describe the old company.
        if (!leaveCompany(old.substr(0, old.find_last_not_of(' ') + 1))) return PickResult::Failed;
    }
    // The dialog and leaveCompany may have changed the current table or row, and activateCompany
    // reads the current one.
    reg.select();
    reg->goTo(records[static_cast<size_t>(row)]);
    activateCompany();
    return PickResult::Chosen;
}

bool chooseCompany() {
    for (;;) {
        // Failed ends the loop just as Abandoned does; only the two refusals below lead to another
        // pick.
        if (pickCompany() != PickResult::Chosen) return false;
        if (!authorised()) {
            msgAlert("Usuario NO autorizado para esta Empresa", kAttention);
            forgetCompany();
            continue;
        }
        // Closes what the activation and the authorisation left open before the semaphore is
        // tested and an interrupted rebuild is completed.
        Table::closeAll();
        if (!semStatus()) {
            msgAlert(rt::uiText<u8"Por favor reintente más tarde.\nEl Sistema se encuentra en Mantenimiento.\nSeleccione otra empresa">,
                     rt::uiText<u8"Atención">);
            forgetCompany();
            continue;
        }
        finishStructureChange();   // an employee-table rebuild cut short is completed first
        keep("ESCOGIO_EMPRESA", Value::logical(true));
        return true;
    }
}

bool selectCompany() {
    // The flag is down during the whole choice, so code running meanwhile sees no company chosen,
    // and it stays down if the choice fails.
    keep("ESCOGIO_EMPRESA", Value::logical(false));
    bool chosen = chooseCompany();
    keep("ESCOGIO_EMPRESA", Value::logical(chosen));
    return chosen;
}

// appState owns the object. Attaching another destroys the previous one, so a pointer obtained
// from companyPayroll must not be kept across this call.
void attachCompanyPayroll(std::unique_ptr<CompanyPayroll> payroll) { appState().companyPayroll = std::move(payroll); }

CompanyPayroll* companyPayroll() { return appState().companyPayroll.get(); }

void registerCompanyFunctions() {
    // The two functions that return nothing are wrapped by defineProcedure; the rest go through fn
    // wrappers that turn their result into a Value.
    static constexpr rt::NamedFunction kFunctions[] = {
        rt::defineProcedure<activateCompany>("PUTDATEMPR"), rt::defineProcedure<copyRegisterRow>("SELCTL"),
        {"SELCOMPA", fnSelCompa}, {"SELEEMPR2", fnSeleEmpr2}, {"QVESCOGE", fnQvEscoge}, {"SELEEMPR", fnSeleEmpr},
        {"EMPTY_EMPR", fnEmptyEmpr},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
