// DATOSEMPR, PANTAEMPR, GRABAEMPR, RPLEMP, INIARC and MODIEMPR: a company made or modified
// through the company form. A new company's row is appended and written in one locked step,
// so an interrupted save leaves at most a blank row (which deletion refuses).
#include "app/shell/companyregister.h"

#include <chrono>
#include <thread>

#include "app/shell/appstate.h"
#include "app/shell/calendar.h"
#include "app/shell/company.h"
#include "app/shell/companyfilesform.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/reindex.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/terminals.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Value;

using rt::lib::text;
using rt::lib::textOf;
std::string trimmedOf(const Value& v) { return rt::lib::trimmed(textOf(v)); }

// Exactly 11 characters long, which is the length writeCompanyRow cuts from the form's value
// before comparing. Another wording needs that length changed with it.
constexpr const char* kNoIntegration = "NO INTEGRAR";
constexpr const char* kFolderError = rt::uiText<u8"Error en la creación del subdirectorio">;

void beep() { callIfDefined("MSGBEEP"); }

// The payroll frequency's word for a stored first letter.
std::string payTypeChoice(const std::string& stored) {
    // A blank or unknown letter reads as "Catorcenal", and storedPayType turns that word back into
    // "C". A stored "Q" shows as "Quincenal" and is saved as "Q" again.
    switch (stored.empty() ? ' ' : stored[0]) {
    case 'S': return "Semanal";
    case 'Q': return "Quincenal";
    case 'M': return "Mensual";
    case 'D': return "Decanal";
    default: return "Catorcenal";
    }
}

bool folderExists(const std::string& folder) { return rt::fileio::isFolder(rt::paths::resolve(folder)); }

// The register's area: the one open under its alias, else opened for the call.
struct RegisterArea {
    RegisterArea() : opened(kRegisterAlias, kRegisterFile, {}, false) {}
    TableForCall opened;
};

// --- functions callable by name ---

// The mode argument: "I" (the default) or "M".
char modeOf(const Value& v) {
    // Only the first letter counts, in upper case: "mod" gives 'M'. A missing, empty or non-text
    // argument gives 'I'.
    std::string mode = v.isString() ? rt::upperName(v.str()) : std::string();
    return mode.empty() ? 'I' : mode[0];
}

Value fnDatosEmpr(rt::Frame& f) {
    companyData(modeOf(f.arg(1)));
    return Value();
}
Value fnPantaEmpr(rt::Frame& f) {
    CompanyRecord rec = recordFrom(f.arg(1));
    bool saved = editCompany(rec, modeOf(f.arg(2)));
    // The script's own array takes the record as the form left it, saved or not. Its items are
    // replaced as a whole, so a shorter array comes back with all 21 elements.
    if (rt::ArrayData* a = f.arg(1).arr()) a->items = recordValue(rec).arr()->items;
    return Value::logical(saved);
}
Value fnGrabaEmpr(rt::Frame& f) {
    CompanyRecord rec = recordFrom(f.arg(1));
    return Value::logical(saveCompany(rec, modeOf(f.arg(2))));
}
Value fnRplEmp(rt::Frame& f) {
    // The script must have selected the register and locked the row to write, since
    // writeCompanyRow works on the current area and takes no lock before its first write.
    return Value::logical(writeCompanyRow(recordFrom(f.arg(1)), modeOf(f.arg(2))));
}
Value fnIniArc(rt::Frame&) { return Value::logical(buildCompanyFiles()); }
Value fnModiEmpr(rt::Frame&) {
    modifyCompanies();
    return Value();
}

}  // namespace

bool lockRowWithin(const Table& t) {
    for (int i = 0; i < kRowLockTries; ++i) {
        // The pause comes between tries, not before the first: 10 tries have 9 pauses of 100 ms,
        // so a refusal comes after about 0.9 seconds plus the tries themselves.
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kRowLockPauseMs));
        if (t.lockAlone()) return true;
    }
    return false;
}

CompanyRecord newCompanyRecord() {
    CompanyRecord r;
    // One width per slot, in the order of CompanySlot. A zero marks a slot given its own default
    // below: the date, the choices, the id and the accounting fields.
    const size_t widths[kCompanySlots] = {30, 0, 30, 40, 20, 15, 25, 25, 12, 0, 30, 4, 40, 0, 0, 0, 0, 40, 40, 0, 0};
    for (int i = 0; i < kCompanySlots; ++i) r[i] = text(std::string(widths[i], ' '));
    int64_t today = rt::lib::today();
    r[kFechaIni] = Value::date(dayOf(ymdOf(today).y, 1, 1));
    r[kTNit] = text("NIT");
    r[kTipoNom] = text("Quincenal");
    // Left empty here because writeCompanyRow numbers a new company only when its row is written.
    r[kIdEmp] = text("");
    r[kEmpContab] = text(padRight(kNoIntegration, 30));
    r[kPthContab] = text(padRight(kNoIntegration, 15));
    r[kPrgContab] = text(padRight(kNoIntegration, 12));
    r[kTipCt] = text("CC");
    return r;
}

const std::vector<RegisterField>& copiedRegisterFields() {
    // Used in both directions: companyRecordOfRow reads these pairs and writeCompanyRow writes
    // them, so a pair added here is loaded and saved alike. The five slots left out (kTNit,
    // kTipoNom, kIdEmp, kPthContab, kPrgContab) are handled by name in both functions.
    static const std::vector<RegisterField> fields = {
        {kEmpresa, "EMPRESA"},   {kFechaIni, "FECHA_INI"}, {kCamino, "CAMINO"},    {kDirEmp1, "DIREMP1"},
        {kTelefono, "TELEFONO"}, {kFax, "FAX"},            {kCiudad, "CIUDAD"},    {kProvinc, "PROVINC"},
        {kNit, "NIT"},           {kActEcon, "ACT_ECON"},   {kCdActv, "CD_ACTV"},   {kAdmRiesg, "ADMRIESG"},
        {kBanco, "BANCO"},       {kCtaCte, "CTACTE"},      {kTipCt, "TIPCT"},      {kEmpContab, "EMP_CONTAB"},
    };
    return fields;
}

std::string storedTaxKind(const std::string& choice) {
    // The first letter decides: "NIT" is stored as "NIT", "Cédula" as "CC", and anything else, an
    // empty choice included, as "PSP".
    char c = choice.empty() ? ' ' : choice[0];
    return c == 'N' ? "NIT" : c == 'C' ? "CC" : "PSP";
}

std::string storedPayType(const std::string& choice) {
    char c = choice.empty() ? ' ' : choice[0];
    return (c == 'S' || c == 'Q' || c == 'M' || c == 'D') ? std::string(1, c) : std::string("C");
}

CompanyRecord companyRecordOfRow() {
    CompanyRecord r;
    // Reads whatever row the current area stands on, so the caller selects the register and goes
    // to the record first, as modifyCompanies does.
    for (const RegisterField& f : copiedRegisterFields()) r[f.slot] = fieldValue(f.field);
    std::string taxKind = textOf(fieldValue("T_NIT"));
    r[kTNit] = text(!taxKind.empty() && taxKind[0] == 'N' ? "NIT" : rt::uiText<u8"Cédula">);
    r[kTipoNom] = text(payTypeChoice(textOf(fieldValue("TIPO_NOM"))));
    r[kIdEmp] = fieldValue("ID_EMP");
    r[kPthContab] = fieldValue("PTH_CONTAB");
    r[kPrgContab] = fieldValue("PRG_CONTAB");
    return r;
}

Value recordValue(const CompanyRecord& rec) {
    std::vector<Value> items(rec.begin(), rec.end());
    return Value::array(std::move(items));
}

CompanyRecord recordFrom(const Value& array) {
    // Starting from the defaults lets a short array through: three elements fill name, date and
    // folder, and the other 18 slots keep their defaults. Elements past the 21st are ignored, and
    // a value that is no array gives a plain new record.
    CompanyRecord r = newCompanyRecord();
    if (const rt::ArrayData* a = array.isArray() ? array.arr() : nullptr)
        for (size_t i = 0; i < a->items.size() && i < r.size(); ++i) r[i] = a->items[i];
    return r;
}

std::string nextCompanyId(const Table& reg) {
    // Blank ids, such as that of a row just appended, and ids with anything but digits are passed
    // over. With "07", "12" and "A3" the highest is 12 and the answer "13"; an empty register
    // gives "01". The walk leaves the area at its end, so a caller that needs its row must go back
    // to it.
    int64_t highest = 0;
    for (reg.goTop(); !reg.eof(); reg.skip()) {
        const std::string id = rt::lib::trimmed(reg.text("ID_EMP"));
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos)
            highest = std::max<int64_t>(highest, std::stoll(id));
    }
    return zeroPadded(highest + 1, 2);
}

bool writeCompanyRow(const CompanyRecord& rec, char mode) {
    // The current area must be the register, standing on the row to write, with that row already
    // locked. saveCompany sees to all three.
    Table reg = Table::current();
    // 1.-2. The fields.
    if (mode == 'I') {
        // nextCompanyId walks the whole register, so the appended row is remembered and returned
        // to. Otherwise the fields below would not be written to it.
        const int64_t row = reg.recNo();
        std::string id = nextCompanyId(reg);
        reg.goTo(row);
        reg.put("ID_EMP", text(id));
    } else {
        reg.put("ID_EMP", rec[kIdEmp]);
    }
    for (const RegisterField& f : copiedRegisterFields()) reg.put(f.field, rec[f.slot]);
    reg.put("T_NIT", text(storedTaxKind(textOf(rec[kTNit]))));
    reg.put("TIPO_NOM", text(storedPayType(textOf(rec[kTipoNom]))));
    // Only the first 11 characters are compared because the form's value is padded with blanks.
    // Without integration the path and product are overwritten with the same words, whatever the
    // record still holds from an earlier choice.
    const bool integrated = textOf(rec[kEmpContab]).substr(0, 11) != kNoIntegration;
    reg.put("PTH_CONTAB", integrated ? rec[kPthContab] : text(kNoIntegration));
    reg.put("PRG_CONTAB", integrated ? rec[kPrgContab] : text(kNoIntegration));
    reg.commit();
    // 3. The row made current; an existing company is complete.
    copyRegisterRow();
    const std::string folder = trimmedOf(rec[kCamino]);
    // The employee table stands for the whole set of files. The test does not look at the mode, so
    // a modified company whose folder lacks that table has its files built too.
    if (fileExists(folder + "\\NMCTATRA.DBF")) return true;
    // 4. A new company's folder and files.
    if (rt::fileio::makeFolder(rt::paths::resolve(folder)) != 0 && !folderExists(folder)) {
        pare(kFolderError);
        // Reached only when the folder could not be made and does not exist either; a failed call
        // is accepted if the folder is there. The row is taken back out of the register and the
        // publics are set to say that no company is current.
        if (reg.lockAlone()) reg.remove();
        reg.unlockAll();
        reg.goBottom();
        pub::G_EMPRESA.set(text(""));
        pub::HAY_EMP.set(Value::logical(false));
        pub::CONTAR.set(Value::integer(-1));
        pub::SALIR.set(Value::logical(true));
        return false;
    }
    // A failure here, unlike one with the folder, keeps the row in the register. The caller only
    // learns that the files were not finished.
    bool built = buildCompanyFiles();
    reg.select();
    return built;
}

namespace {

// The three steps, each told its meter and label; false at the first that fails.
bool buildCompanyFilesIn(const CompanyFilesScreen::ShowPair& showPair, const CompanyFileSteps& steps) {
    // A pair is shown just before its step, and only when the step before it succeeded, so a
    // failure leaves the later pairs hidden and their steps not run.
    MeterPair p = showPair(1);
    bool ok = steps.tables(p.meter, p.label);
    if (ok) {
        p = showPair(2);
        ok = steps.bags(p.meter, p.label);
    }
    std::string failed;
    if (ok) {
        p = showPair(3);
        ok = buildOptionalBags(failed);
    }
    return ok;
}

}  // namespace

bool buildCompanyFiles(const CompanyFileSteps& steps) {
    AreaKeeper keep;
    bool ok = false;
    if (CompanyFilesScreen* s = ui::screen<CompanyFilesScreen>()) {
        // The dialog's run returns nothing, so the result comes out through `ok`. It stays false
        // unless the steps reach their end.
        s->run([&](const CompanyFilesScreen::ShowPair& showPair) { ok = buildCompanyFilesIn(showPair, steps); });
    } else {
        // Without the dialog: the shared meter, a step for each pair.
        ui::port().meterOpen("Creando archivos. Por favor espere.....", "", 3);
        ok = buildCompanyFilesIn(
            [](int pair) {
                // The meter shows the steps already finished: pair 1 sets 0 of 3, pair 2 sets 1
                // and pair 3 sets 2. The empty MeterPair gives the steps no meter or label of
                // their own.
                ui::port().meterSet(pair - 1, 3);
                return MeterPair{};
            },
            steps);
        ui::port().meterSet(3, 3);
        ui::port().meterClose();
    }
    if (!ok)
        alert(rt::uiText<u8"La creación de los ficheros de la empresa se detuvo sin terminar.;"
                         u8"Revise la carpeta de la empresa y ejecute Automantenimiento General.">,
              {kAccept}, kAttention);
    return ok;
}

bool saveCompany(CompanyRecord& rec, char mode) {
    // 1. The three fields every company needs.
    const bool noDate = !rec[kFechaIni].isDate() || rec[kFechaIni].julian() == 0;
    // Text counts as given only if something is left after trimming, since the form's fields start
    // full of blanks. A date value with day number 0 is an empty date and is refused like a
    // missing one.
    if (trimmedOf(rec[kEmpresa]).empty() || noDate || trimmedOf(rec[kCamino]).empty()) {
        beep();
        alert(rt::uiText<u8"Debe indicar, por lo menos, Nombre, Fecha y Ubicación de los Datos">, {kAccept},
              rt::uiText<u8"Atención">);
        return false;
    }
    // The folder is a plain name below the program folder (the field takes letters only).
    const std::string folder = trimmedOf(rec[kCamino]);
    // Letters, digits and the underscore pass, up to 8 characters: "ACME_01" is accepted, while
    // "DATOS.1" and "A\B" are refused. The rule holds for modifications as well as for new
    // companies.
    if (folder.size() > 8 || folder.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                                 std::string::npos) {
        beep();
        alert(rt::uiText<u8"La Ubicación de los Datos es el nombre de una carpeta:;hasta 8 letras, sin rutas ni signos.">,
              {kAccept}, rt::uiText<u8"Atención">);
        return false;
    }
    RegisterArea area;
    const Table& reg = *area.opened;
    if (!reg.isOpen()) return false;
    reg.select();
    if (mode == 'I') {
        // 2. A new company's folder may not exist yet.
        if (folderExists(folder)) {
            beep();
            pare(kFolderError);
            return false;
        }
        // The row is appended only after the field and folder checks, so a refusal by any of them
        // leaves the register without a blank row.
        if (!reg.appendAlone()) {
            alert(rt::uiText<u8"No se pudo añadir la empresa: el registro de empresas está en uso.;Intente de nuevo más tarde.">,
                  {kAccept}, kAttention);
            return false;
        }
        // 3. This terminal leaves the company it had: the new one becomes current below.
        markTerminalInactive();
        // The register is selected again because writeCompanyRow writes to whatever area is
        // current, and the call above works on the terminal's own record.
        reg.select();
    } else if (!lockRowWithin(reg)) {
        alert(rt::uiText<u8"Otro terminal está modificando esta empresa.;Intente de nuevo más tarde.">, {kAccept},
              kAttention);
        return false;
    }
    // 4.
    bool written = writeCompanyRow(rec, mode);
    // The locks are given up whether or not the write succeeded, so a failed build of the files
    // does not keep other terminals out of the register.
    reg.unlockAll();
    reg.commit();
    if (!written) return false;
    // 5.
    if (mode == 'I') {
        // Only a new company is activated here, with the register selected for it. The two publics
        // are set after that call, so that they hold these values when the save ends.
        reg.select();
        activateCompany();
        pub::G_REDONDEO.set(Value::logical(true));
        pub::LDESCQUINC.set(Value::logical(false));
    }
    return true;
}

bool editCompany(CompanyRecord& rec, char mode) {
    CompanyFormScreen* screen = ui::screen<CompanyFormScreen>();
    if (!screen) return false;
    CompanyForm form;
    form.rec = rec;
    form.mode = mode;
    form.accountingEditable = fileExists(siblingPath("\\ksr\\qvctl.org"));
    // If the table cannot be opened the button does nothing and the record keeps its insurer. The
    // bank's button follows the same rule.
    form.pickInsurer = [](CompanyRecord& r) {
        ScopedTable aux(pub::G_CAMINO.text() + "nmAuxAR", "NMAUXAR", true);
        if (!aux.open()) return;
        RecordPick p;
        p.current = r[kAdmRiesg];
        p.expressions = {"Nombre"};
        p.titles = {rt::uiText<u8"Opción">};
        p.title = "Administradora de Riesgos Profesionales";
        r[kAdmRiesg] = browseAux1(p);
    };
    form.pickBank = [](CompanyRecord& r) {
        // The last argument names the index that the seek below needs. A bank that is not found
        // would leave the area at its end, so the list then starts from the top.
        ScopedTable aux(pub::G_CAMINO.text() + "nmAuxBC", "NMAUXBC", true, {pub::G_CAMINO.text() + "nmAuxBc"});
        if (!aux.open()) return;
        if (!aux->seek(r[kBanco])) aux->goTop();
        RecordPick p;
        p.current = r[kBanco];
        p.expressions = {"Nombre"};
        p.titles = {"Banco"};
        p.title = "Banco - Entidad Financiera";
        r[kBanco] = browseAux1(p);
    };
    form.pickAccounting = [](CompanyRecord& r) {
        AccountingChoice c;
        // Each answer replaces its slot only when it is not blank, so a partly filled choice
        // leaves the other accounting fields as they were.
        if (!chooseAccountingCompany(r, c)) return;
        if (!rt::lib::trimmed(c.empresa).empty()) r[kEmpContab] = text(c.empresa);
        if (!rt::lib::trimmed(c.path).empty()) r[kPthContab] = text(c.path);
        if (!rt::lib::trimmed(c.product).empty()) r[kPrgContab] = text(c.product);
    };
    // False keeps the form open with the operator's entries, so every refusal in saveCompany leads
    // back to the form.
    form.save = [mode](CompanyRecord& r) { return saveCompany(r, mode); };
    bool saved = screen->edit(form);
    // The buttons and the operator change the form's own copy. It is handed back even when the
    // form was left without saving, so the return value alone tells whether the register was
    // written.
    rec = form.rec;
    return saved;
}

void companyData(char mode) {
    // Kept open for the whole call: the RegisterArea in modifyCompanies and saveCompany finds this
    // area under the alias instead of opening the file again.
    ScopedTable reg(kRegisterFile, kRegisterAlias, true);
    if (!reg.open()) return;
    if (mode == 'M') {
        modifyCompanies();
        return;
    }
    CompanyRecord rec = newCompanyRecord();
    editCompany(rec, 'I');
    msgInfo(rt::uiText<u8"Antes de efectuar ninguna operación o ingreso de Fichas ó Datos,\r\n"
                     u8"por favor proceda con \"Duplicar Tablas/Conceptos\" por el menú \"Empresas\",\"Editar\".">,
            kAttention);
}

void modifyCompanies() {
    RegisterArea area;
    const Table& reg = *area.opened;
    if (!reg.isOpen()) return;
    CompanyListForm form;
    // Every call refills form.records along with the rows, so after a reload a row's index still
    // leads to its own record number.
    auto rows = [&] { return registerRows(reg, form.records); };
    form.kind = CompanyListForm::Kind::Modify;
    form.alias = kRegisterAlias;
    form.rows = rows();
    form.reload = rows;
    form.act = [&](int row) {
        // A row outside the list is ignored, and true keeps the list open.
        if (row < 0 || row >= static_cast<int>(form.records.size())) return true;
        reg.select();
        // The row is found by its record number because browsing may have moved the area. The
        // record must stay current while the form is open, since saveCompany locks and writes the
        // current row.
        reg.goTo(form.records[static_cast<size_t>(row)]);
        CompanyRecord rec = companyRecordOfRow();
        editCompany(rec, 'M');
        return true;
    };
    showCompanyList(form, "Modificar una Empresa");
}

std::vector<CompanyRow> registerRows(const Table& reg, std::vector<int64_t>& records) {
    std::vector<CompanyRow> out;
    // Row i of the result and records[i] always belong together. Clearing first keeps the numbers
    // of an earlier call from shifting the pairs.
    records.clear();
    for (reg.goTop(); !reg.eof(); reg.skip()) {
        records.push_back(reg.recNo());
        out.push_back({reg.text("EMPRESA"), reg.text("CAMINO"), reg.text("NIT")});
    }
    reg.goTop();
    return out;
}

void showCompanyList(CompanyListForm& form, const std::string& title) {
    if (CompanyListScreen* screen = ui::screen<CompanyListScreen>()) {
        screen->run(form);
        return;
    }
    // Without the window: the rows through the port's pick-list, one action.
    ui::PickList list{title, {"EMPRESA", "PATH"}, {}, 0};
    for (const CompanyRow& r : form.rows) list.rows.push_back({r.empresa, r.camino});
    int chosen = ui::port().pickRow(list);
    // A negative answer means that no row was taken. The action's result is not needed, as there
    // is no list to keep open.
    if (chosen >= 0) form.act(chosen);
}

std::string siblingPath(const std::string& rootedName) {
    // Leading separators are dropped so that the name can be joined to the root: "\ksr\qvctl.org"
    // under "D:\APPS" gives "D:\APPS\ksr\qvctl.org". With an empty root the result is the relative
    // path "ksr\qvctl.org".
    std::string name = rootedName;
    while (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.erase(0, 1);
    std::string root = appState().siblingRoot;
    if (!root.empty() && root.back() != '\\' && root.back() != '/') root += '\\';
    return root + name;
}

void registerCompanyRegisterFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DATOSEMPR", fnDatosEmpr}, {"PANTAEMPR", fnPantaEmpr}, {"GRABAEMPR", fnGrabaEmpr},
        {"RPLEMP", fnRplEmp},       {"INIARC", fnIniArc},       {"MODIEMPR", fnModiEmpr},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
