// ELIMEMPR, BORRAEMPR and ELISUBDIR: a company's row and folder deleted. Only a plain
// subfolder of the program folder is ever erased: a blank row (an interrupted save) or a
// folder named with a path is refused, so a deletion cannot reach the program folder or
// beyond; what could not be erased is listed.
#include "app/shell/companyregister.h"

#include "app/shell/company.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/terminals.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/classes.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"

// Messages this file sends, each resolved once.
namespace {
const rt::Selector kEnd("End");
}  // namespace

namespace app {

namespace {

using rt::Value;
namespace fio = rt::fileio;

// A folder name a deletion may erase: one plain name below the program folder.
bool plainSubfolder(const std::string& name) {
    // "." and ".." would name the program folder itself or its parent.
    if (name.empty() || name == "." || name == "..") return false;
    // Separators, the drive colon and wildcards are refused: "ACME" passes, while "DATA\ACME",
    // "C:" and "*" do not.
    if (name.find_first_of("\\/:*?\"<>|") != std::string::npos) return false;
    const std::string native = rt::paths::resolve(name);
    // The folder must exist, and a link is refused because erasing through it would reach files
    // stored elsewhere.
    return fio::isFolder(native) && !fio::isLink(native);
}

// Another terminal marked active in the company's nmUsers.dbf.
bool othersWorkIn(const std::string& folder) {
    ScopedTable users(folder + "\\nmUsers.dbf", "tmp", true);
    if (!users.open()) return false;
    // This terminal's own "S" row does not count, so the company in use here can be deleted;
    // deleteCompanies then makes the operator choose another. The marks are those
    // markTerminalActive and leaveCompany write.
    const std::string self = rt::lib::rightTrimmed(terminalKey());
    for (users->goTop(); !users->eof(); users->skip())
        if (users->text("TERMINAL") != self && users->text("ACTIVO") == "S") return true;
    return false;
}

// Erases the files of `folder` (an application path); its sub-folders go to `eachFolder`.
template <class EachFolder>
void eraseFiles(const std::string& folder, std::vector<std::string>& left, EachFolder eachFolder) {
    // The whole listing is taken before the first erasure, so the scan does not run over a folder
    // that is changing.
    std::vector<fio::Entry> entries;
    fio::listFolder(rt::paths::resolve(folder), "*.*", entries);
    for (const fio::Entry& e : entries) {
        // Following these entries would lead back into the folder itself or up to its parent.
        if (e.name == "." || e.name == "..") continue;
        const std::string path = folder + "\\" + e.name;
        if (e.isFolder())
            eachFolder(path);
        else if (fio::eraseFile(rt::paths::resolve(path)) != 0)
            left.push_back(path);
    }
}

void removeFolder(const std::string& folder, std::vector<std::string>& left) {
    // Called once eraseFiles has emptied the folder. A failure is recorded in the same list as the
    // files, so the operator sees everything that remains.
    if (fio::removeFolder(rt::paths::resolve(folder)) != 0) left.push_back(folder);
}

Value fnBorraEmpr(rt::Frame& f) {
    CompanyRow row;
    if (const rt::ArrayData* a = f.arg(1).isArray() ? f.arg(1).arr() : nullptr) {
        // Missing or non-text items become blank. An argument that is not an array leaves the
        // whole row blank, and deleteCompany refuses a row without a folder.
        auto item = [&](size_t i) { return i < a->items.size() && a->items[i].isString() ? a->items[i].str() : std::string(); };
        row = {item(0), item(1), item(2)};
    }
    bool deleted = deleteCompany(row);
    // The object passed second gets End only after a deletion; a refusal leaves it alone.
    if (deleted && f.arg(2).isObject()) kEnd(f.arg(2), {});
    return Value::logical(deleted);
}

Value fnEliSubDir(rt::Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isString()) return Value::logical(false);
    std::vector<std::string> left;
    eraseSubfolder(rt::lib::trimmed(f.arg(1).str()) + "\\" + f.arg(2).str(), left);
    // True means nothing was left over; a single file that could not be erased gives false.
    return Value::logical(left.empty());
}

Value fnElimEmpr(rt::Frame&) {
    deleteCompanies();
    return Value();
}

}  // namespace

void eraseSubfolder(const std::string& folder, std::vector<std::string>& left) {
    // Takes the part after the last backslash: "ACME\.." gives "..", which is refused below.
    // Without a backslash npos + 1 is 0, so the whole text is the name.
    const std::string name = folder.substr(folder.find_last_of('\\') + 1);
    if (name == "." || name == "..") return;
    // Goes no deeper: an inner folder is reported as left over, not entered. From deleteCompany,
    // the files of ACME\X are erased but ACME\X\Y is only listed.
    eraseFiles(folder, left, [&](const std::string& inner) { left.push_back(inner); });
    removeFolder(folder, left);
}

// The register must be the current table, on the record to delete: row supplies only the names,
// while the record removed is the current one. Every refusal comes before the first change.
bool deleteCompany(const CompanyRow& row) {
    const std::string folder = rt::lib::trimmed(row.camino);
    // G_CAMINO up to its first backslash, "ACME\" giving "ACME", to compare with the register's
    // folder name.
    const std::string current = pub::G_CAMINO.text().substr(0, pub::G_CAMINO.text().find('\\'));
    // The sample company stays.
    if (rt::upperName(folder) == "PRUEBA") {
        callIfDefined("MSGBEEP");
        alert("Empresa de Pruebas no puede ser borrada.", {kAccept}, rt::uiText<u8"Atención.....!!!">);
        return false;
    }
    if (folder.empty()) {
        alert(rt::uiText<u8"Esta fila del registro de empresas está en blanco (una grabación interrumpida):;"
                         u8"no tiene carpeta de datos que borrar.">,
              {kAccept}, kAttention);
        return false;
    }
    if (!plainSubfolder(folder)) {
        alert("La carpeta \"" + folder +
                  rt::uiText<u8"\" no es una subcarpeta de la del programa:;no se borra la empresa.">,
              {kAccept}, kAttention);
        return false;
    }
    if (othersWorkIn(folder)) {
        msgStop(rt::uiText<u8"Por favor reintente más tarde.\r\nEn el momento hay Usuarios usando el Sistema.">, kAttention);
        return false;
    }
    // The answer is the button's position counted from 1, so with Yes listed first only 1 goes
    // ahead; any other answer cancels.
    if (alert("Seguro desea eliminar la empresa  \"" + rt::lib::trimmed(row.empresa) + "\" ?", {kYes, kNo},
              rt::uiText<u8"Atención">) != 1)
        return false;
    // The row, then the folder.
    Table reg = Table::current();
    // The row goes before the files, so if the erasing stops halfway no register entry points at a
    // half-empty folder. Packing renumbers the records after it, so record numbers read earlier
    // are no longer valid.
    reg.remove();
    reg.pack();
    std::vector<std::string> left;
    eraseFiles(folder, left, [&](const std::string& inner) { eraseSubfolder(inner, left); });
    removeFolder(folder, left);
    // Leftovers are reported but do not undo anything: the row is already gone and the result is
    // still true.
    if (!left.empty()) {
        std::string list;
        for (const std::string& p : left) list += "\r\n" + p;
        msgInfo("No se pudieron borrar:" + list, kAttention);
    }
    // Only tells the operator; the new selection itself is started by deleteCompanies, so a call
    // through BORRAEMPR ends with this message.
    if (rt::upperName(folder) == rt::upperName(current)) {
        callIfDefined("MSGBEEP");
        alert("Debe seleccionar una empresa", {kAccept}, rt::uiText<u8"Atención">);
    }
    return true;
}

void deleteCompanies() {
    bool forceSelection = false;
    {
        // Opened with false, unlike the pick list, because packing needs the register to itself; a
        // refused open is reported as in use at another terminal.
        ScopedTable reg(kRegisterFile, kRegisterAlias, false);
        if (!reg.open()) {
            alert(rt::uiText<u8"El registro de empresas está en uso en otro terminal.;Intente de nuevo más tarde.">,
                  {kAccept}, kAttention);
            return;
        }
        CompanyListForm form;
        // Rows and form.records are refilled together, since both are addressed by the same index.
        // After deleting record 2 of 3, the old record 3 is number 2, so the list must be
        // reloaded.
        auto rows = [&] { return registerRows(*reg, form.records); };
        form.kind = CompanyListForm::Kind::Delete;
        form.alias = kRegisterAlias;
        form.rows = rows();
        form.reload = rows;
        // Returns false only when the company in use was deleted; a bad index, a refusal or the
        // deletion of another company returns true.
        form.act = [&](int row) {
            if (row < 0 || row >= static_cast<int>(form.rows.size())) return true;
            reg.select();
            reg->goTo(form.records[static_cast<size_t>(row)]);
            const std::string current = pub::G_CAMINO.text().substr(0, pub::G_CAMINO.text().find('\\'));
            // Decided before the deletion, while the row and the globals still describe the
            // company.
            const bool wasCurrent = rt::upperName(form.rows[static_cast<size_t>(row)].camino) == rt::upperName(current);
            if (!deleteCompany(form.rows[static_cast<size_t>(row)])) return true;
            forceSelection = wasCurrent;
            return !wasCurrent;
        };
        showCompanyList(form, "Borrar una Empresa");
    }
    // Runs after the block has ended and released the register, because pickCompany opens the
    // company register again.
    if (forceSelection) selectCompany();
}

void registerCompanyDeleteFunctions() {
    // ELIMEMPR opens the register itself, while BORRAEMPR relies on the caller having it current
    // and on the right record.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ELIMEMPR", fnElimEmpr}, {"BORRAEMPR", fnBorraEmpr}, {"ELISUBDIR", fnEliSubDir},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
