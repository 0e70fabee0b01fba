// DISCOBANCO and its dialog DLGMEDIOFN: the bank transfer file written by the script
// "MBc001z.rpo".
#include "app/reports/bankfile.h"

#include <optional>

#include "app/payroll/lastperiod.h"
#include "app/reports/scriptrunner.h"
#include "app/shell/appstate.h"
#include "app/shell/backupfiles.h"
#include "app/shell/backupmedia.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/historybackup.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/lib/fileobjects.h"

namespace app::reports {

namespace {

using rt::Value;
using rt::lib::trimmed;

constexpr const char* kNoHistory = rt::uiText<u8"Informe no puede ser procesado por no haber información en el Histórico">;
// This text only goes out as the private I_CRITERIO. The loops of writeBankFile test each record
// with selected() instead, so a change to the conditions has to be made in both places.
constexpr const char* kCriterion =
    "FECHA_ING<=CTOD(G_FECHA).AND.COND_EMP=[A].and.UPPER(alltrim(BANCO))=UPPER(alltrim(cBanco)).and.FORMA_PAG==[D]";
constexpr const char* kTemporaryIndex = "nmCtfcx5.ntt";
constexpr int kRefreshEvery = 20;


std::string upperTrim(const std::string& s) { return rt::upperName(trimmed(s)); }

// An order number is a position in the list openTables builds with addOrders, so the sequence of
// the bags there and these numbers depend on each other. An unknown word falls back to order 1.
int orderOf(const std::string& word) {
    if (word == "Apellido") return 2;
    if (word == rt::uiText<u8"Cédula">) return 3;
    if (word == "Departamento") return 4;
    return 1;
}

// The company's row of the register: the one whose CAMINO names the company folder.
struct CompanyBank {
    // The texts are stored trimmed. nitType is "N" when T_NIT reads NIT in either case, and "C"
    // for anything else, a blank included.
    std::string bank, account, accountType, nit, nitType;
};
std::optional<CompanyBank> companyBank() {
    ScopedTable reg("NMCOM.NOM", "NMCOMBC", true);
    if (!reg.open()) return std::nullopt;
    // Both sides go through companyFolderName, so the comparison is between folder names in one
    // form and not between the paths as typed. The first matching row wins.
    const std::string wanted = backup::companyFolderName(rt::lib::trimmed(pub::G_CAMINO.text()));
    for (reg->goTop(); !reg->eof(); reg->skip()) {
        if (backup::companyFolderName(rt::lib::trimmed(reg->text("CAMINO"))) != wanted) continue;
        return CompanyBank{trimmed(reg->text("BANCO")), trimmed(reg->text("CTACTE")), trimmed(reg->text("TIPCT")),
                           trimmed(reg->text("NIT")), upperTrim(reg->text("T_NIT")) == "NIT" ? "N" : "C"};
    }
    return std::nullopt;
}

// The selection of I_CRITERIO, compared as values: hired on or before the payroll date,
// active, at the company's bank, paid by deposit.
bool selected(const Table& t, int64_t payDate, const std::string& companyBankUpper) {
    int64_t hired = t.date("FECHA_ING");
    // The caller passes the company's bank already trimmed and in upper case; only the employee's
    // side is converted here. A BANCO of " Andino " therefore matches "ANDINO".
    return hired <= payDate && t.text("COND_EMP") == "A" && upperTrim(t.text("BANCO")) == companyBankUpper &&
           t.text("FORMA_PAG") == "D";
}

// The entries "." and ".." do not count as content, and a listing that yields no entries counts as
// empty.
bool folderEmpty(const std::string& folder) {
    std::vector<rt::fileio::Entry> entries;
    rt::fileio::listFolder(rt::paths::resolve(folder), "*.*", entries);
    for (const rt::fileio::Entry& e : entries)
        if (e.name != "." && e.name != "..") return false;
    return true;
}

// Everything DISCOBANCO opens or makes, given back on every way out (a script error that ends
// the run included): the text file closed and its temporary name removed when it was not
// renamed into place, every table closed, the temporary index deleted.
class BankRun {
public:
    // The order matters: the text file is closed before its temporary name is erased, and the
    // tables are closed before the index file they use is deleted. Empty members are skipped, so
    // this also works for a run that stopped halfway through openTables.
    ~BankRun() {
        if (textFile_.isObject()) app::sel::End.sendIf(textFile_);
        if (!temporary_.empty()) rt::fileio::eraseFile(rt::paths::resolve(temporary_));
        Table::closeAll();
        if (!indexFile_.empty()) rt::fileio::eraseFile(rt::paths::resolve(indexFile_));
    }
    std::string indexFile_;
    std::string temporary_;   // cleared once renamed into place
    Value textFile_;
};

// False as soon as one required table does not open. Nothing is undone here: the destructor of
// `run` closes what was already open, so the caller only has to return. Tables opened before the
// call are closed as well.
bool openTables(BankRun& run) {
    Table::closeAll();
    const std::string company = pub::G_CAMINO.text();
    // Recorded before anything is created, so that the index is deleted even when a later step
    // fails.
    run.indexFile_ = company + pub::USERTERMIN.text() + kTemporaryIndex;
    std::vector<std::string> employeeBags;
    for (const char* v : {"NMCTTRX1", "NMCTTRX2", "NMCTTRX3", "NMCTTRX4"}) employeeBags.push_back(textVar(v));
    employeeBags.push_back(run.indexFile_);
    if (!Table::open(pub::NMCTATRA.text(), "NMCTATRA", true, Table::OpenIn::FreeArea)) return false;
    Table employees = Table::current();
    // The index path begins with this folder, so the folder is made before createOrder writes
    // there.
    rt::fileio::makeFolder(rt::paths::resolve(company + pub::USERTERMIN.text()));
    employees.createOrder(run.indexFile_, "NMCTFCX5", "DEPTO");
    // The orders are cleared and added again from the list, which puts the temporary index after
    // the four permanent bags instead of first.
    employees.clearOrders();
    for (const std::string& bag : employeeBags) employees.addOrders(bag);
    // The bank entity table is made by its maintenance screen: a company that never kept it
    // has none, and the file is written all the same.
    if (fileExists(company + "nmAuxBC.dbf")) {
        if (!Table::open(company + "nmAuxBC", "NMAUXBC", true, Table::OpenIn::FreeArea)) return false;
        Table::current().addOrders(company + "nmAuxBc");
    }
    if (!Table::open(pub::NMHISTRA.text(), "NMHISTRA", true, Table::OpenIn::FreeArea)) return false;
    for (const char* v : {"NMHITRX1", "NMHITRX2"}) Table::current().addOrders(textVar(v));
    return Table::open(pub::NMFECNOM.text(), "NMFECNOM", true, Table::OpenIn::FreeArea);
}

void declare(const char* name, Value v) { rt::runtime().memvars.declarePrivate(name, std::move(v)); }

// The privates one generation declares, released when it ends: a second "&Generar" in the same
// dialog declares them afresh instead of finding the first run's closed file and its flags.
class GenerationPrivates {
public:
    // Remembers how far the stack of privates reaches now; the destructor pops everything declared
    // after that point, on early returns too.
    GenerationPrivates() : mark_(rt::runtime().memvars.privateMark()) {}
    ~GenerationPrivates() { rt::runtime().memvars.popTo(mark_); }
    GenerationPrivates(const GenerationPrivates&) = delete;
    GenerationPrivates& operator=(const GenerationPrivates&) = delete;
private:
    size_t mark_;
};

}  // namespace

// A letter C anywhere in the text, in either case, means the company folder and is tested first.
// Otherwise a leading A gives the diskette root, and other text gets a closing backslash if it
// lacks one: "D:" becomes "D:\". Empty text stays empty.
std::string bankFileFolder(const std::string& drive) {
    if (drive.find('C') != std::string::npos || drive.find('c') != std::string::npos) return pub::G_CAMINO.text();
    std::string root = drive;
    if (!root.empty() && (root[0] == 'A' || root[0] == 'a')) return backup::disketteRoot('A');
    if (!root.empty() && root.back() != '\\') root += '\\';
    return root;
}

// True only after the finished file has its final name; every earlier exit returns false and
// leaves the cleaning up to `run`. `meter` may be null.
bool writeBankFile(const BankFileRequest& request, BankFileMeter* meter) {
    // Declared before `run` and so destroyed after it: the text file is closed while the privates
    // still exist.
    GenerationPrivates privates;
    BankRun run;
    if (!openTables(run)) {
        alert(rt::uiText<u8"No se pudieron abrir las tablas de la empresa.">, {kAccept}, kAttention);
        return false;
    }
    Table employees = Table::byAlias("NMCTATRA"), history = Table::byAlias("NMHISTRA");
    history.goTop();
    if (history.eof()) {
        alert(kNoHistory, {kAccept}, kAttention);
        return false;
    }
    // A missing company row does not stop the run here. The bank text then stays empty, no
    // employee is counted, and the run ends at the message about accounts that do not match.
    std::optional<CompanyBank> bank = companyBank();
    if (bank) {
        declare("CBANCO", Value::string(bank->bank));
        declare("CCTACTE", Value::string(bank->account));
        declare("CTIPCT", Value::string(bank->accountType));
        declare("CNITEMP", Value::string(bank->nit));
        declare("CTIPNIT", Value::string(bank->nitType));
    }
    if (!payroll::lastPostedPeriod(Table::byAlias("NMFECNOM"))) {
        alert(rt::uiText<u8"No hay nóminas procesadas">, {kAccept}, kAttention);
        return false;
    }
    employees.order(orderOf(request.order));
    declare("I_CRITERIO", Value::string(kCriterion));
    employees.goTop();
    if (employees.eof()) {
        alert("No hay informacion que cumpla con el criterio", {kAccept}, kAttention);
        return false;
    }
    const int64_t payDate = rt::lib::dateFromText(pub::G_FECHA.text());
    const std::string companyBankUpper = bank ? rt::upperName(bank->bank) : std::string();
    int total = 0;
    // With an empty company bank the count is skipped, because employees with a blank BANCO would
    // otherwise match it.
    if (!companyBankUpper.empty())
        for (employees.goTop(); !employees.eof(); employees.skip())
            if (selected(employees, payDate, companyBankUpper)) ++total;
    if (total == 0) {
        alert("No hay Cuentas de Trabajadores que coincidan con la de la Empresa", {kAccept}, kAttention);
        return false;
    }
    if (meter) meter->start(total);

    const std::string folder = bankFileFolder(request.drive);
    if (backup::onDiskette(request.drive) && (request.drive[0] == 'A' || request.drive[0] == 'a')) {
        if (!disketteReady(folder)) return false;
        if (!folderEmpty(folder)) {
            alert(rt::uiText<u8"Diskette contiene datos.....\r\nPor favor inserte uno vacío y reintente.">, {kAccept},
                  kAttention);
            return false;
        }
    }
    const std::string target = folder + request.fileName;
    // The file grows under a temporary name, "PAGOS.TXT" as "~PAGOS.TXT.tmp", so an interrupted
    // run never leaves a partial file under the requested name. A leftover of the same name is
    // erased first.
    run.temporary_ = folder + "~" + request.fileName + ".tmp";
    rt::fileio::eraseFile(rt::paths::resolve(run.temporary_));
    run.textFile_ = rt::fileobj::newTxtFile(Value::string(run.temporary_));
    if (!app::sel::Open.sendIf(run.textFile_).asLogical()) {
        alert(std::string(rt::uiText<u8"No se pudo crear el archivo ">) + target, {kAccept}, kAttention);
        return false;
    }
    declare("OTEXTFILE", run.textFile_);
    declare("LFIRSTLINE", Value::logical(true));
    // The script runs once before the employees with LFIRSTLINE true, then once per selected
    // employee with it false: 45 employees make 46 runs.
    executeScript(kBankScript);
    rt::runtime().memvars.assign("LFIRSTLINE", Value::logical(false));
    int done = 0;
    for (employees.goTop(); !employees.eof(); employees.skip()) {
        if (!selected(employees, payDate, companyBankUpper)) continue;
        ++done;
        // LHACEFILE is declared only for the last selected employee, which is why the total is
        // counted beforehand with the same test.
        if (done == total) declare("LHACEFILE", Value::logical(true));
        AreaKeeper keep;
        employees.select();
        executeScript(kBankScript);
        if (meter) {
            meter->step(done);
            // With 45 employees the meter steps 45 times and refreshes at 20 and 40.
            if (done % kRefreshEvery == 0) meter->refresh();
        }
    }
    app::sel::End.sendIf(run.textFile_);
    // Emptied so that the destructor does not send End a second time. The file has to be closed
    // before the rename.
    run.textFile_ = Value();
    const std::string nativeTarget = rt::paths::resolve(target);
    // Zero means success. On failure temporary_ is still set, so the destructor erases the
    // temporary file.
    if (rt::fileio::renameOver(rt::paths::resolve(run.temporary_), nativeTarget) != 0) {
        alert(std::string(rt::uiText<u8"No se pudo escribir el archivo ">) + target, {kAccept}, kAttention);
        return false;
    }
    run.temporary_.clear();
    msgInfo(rt::uiText<u8"Proceso finalizado con éxito">, kAttention);
    return true;
}

}  // namespace app::reports
