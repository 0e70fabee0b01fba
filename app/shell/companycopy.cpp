// DUPLIALL: another company's definitions (fields, concepts, constants, descriptions, employee
// structure, groups, user tables) copied into the current company. The job has the company
// alone (no other terminal, the semaphore held); every file is first copied beside its target
// under a temporary name, and only when all arrived are they put in place through the swap
// list (swaplist.h), so a run cut short leaves them all old or all new; the company's bags are
// then built afresh, since the old ones describe the old rows.
#include <filesystem>

#include "app/shell/companyregister.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/reindex.h"
#include "app/shell/scopedtable.h"
#include "app/shell/semaphore.h"
#include "app/shell/swaplist.h"
#include "app/shell/terminals.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"

namespace app {

namespace {

using rt::Value;
namespace fs = std::filesystem;

constexpr const char* kCopiedFiles[] = {"nmCamTra.dbf", "nmConcep.dbf", "nmConsta.dbf", "nmDescri.dbf", "nmDescri.fpt",
                                        "nmEstTra.dbf", "nmgruTra.dbf", "nmhTabla.dbf", "nmrTabla.dbf", "nmVRetFt.tbl"};
constexpr const char* kBesideSuffix = ".$CP";

// The source company picked from the register, the current one hidden; "" for none.
std::string pickSource(const std::string& current) {
    ScopedTable reg(kRegisterFile, kRegisterAlias, true);
    if (!reg.open()) return std::string();
    rt::tables::current::setFilter("!(UPPER(ALLTRIM(CAMINO))==\"" + rt::upperName(current) + "\")");
    reg->goTop();
    RecordPick p;
    p.expressions = {"Empresa", "Camino"};
    p.titles = {"Empresa", "Path"};
    p.title = "Empresa Origen ";
    p.extraWidth = -60;
    Value picked = browseAux1(p);
    rt::tables::current::clearFilter();
    return picked.isString() ? rt::lib::trimmed(reg->text("CAMINO")) : std::string();
}

// The source's user tables (FILENAME + ".TBL" of its nmhTabla), present and missing.
void userTables(const std::string& source, std::vector<std::string>& present, std::vector<std::string>& missing) {
    ScopedTable head(source + "\\nmhTabla.dbf", "NMHTABLA", true);
    if (!head.open()) return;
    for (head->goTop(); !head->eof(); head->skip()) {
        const std::string name = rt::lib::trimmed(head->text("FILENAME"));
        if (name.empty()) continue;
        const std::string file = name + ".TBL";
        bool listed = false;   // nmVRetFt.tbl is one of them and already copied
        for (const std::string& p : present) listed = listed || rt::upperName(p) == rt::upperName(file);
        if (!listed) (fileExists(source + "\\" + file) ? present : missing).push_back(file);
    }
}

bool copyBeside(const std::string& from, const std::string& to) {
    // A copy left by an interrupted run goes first: copying over an existing file is refused
    // by the Windows build's library even when asked to overwrite.
    const fs::path target(rt::paths::resolve(to + kBesideSuffix));
    std::error_code ec;
    fs::remove(target, ec);
    fs::copy_file(fs::path(rt::paths::resolve(from)), target, ec);
    return !ec;
}

void dropBeside(const std::string& folder, const std::vector<std::string>& files) {
    for (const std::string& f : files) rt::fileio::eraseFile(rt::paths::resolve(folder + f + kBesideSuffix));
}

Value fnDupliAll(rt::Frame&) { return Value::logical(copyDefinitions()); }

}  // namespace

bool copyDefinitions(const SwapStageHook& onStage) {
    callIfDefined("MSGBEEP");
    if (alert(rt::uiText<u8"La importación de tablas sobreescribirá las que tenga en la presente empresa.\r\n"
                         u8"¿Desea continuar ?\r\n\r\n">,
              {kNo, kYes}, rt::uiText<u8"Atención......">) != 2)
        return false;
    const std::string target = pub::G_CAMINO.text();   // ends in "\"
    const std::string targetName = target.substr(0, target.find('\\'));
    if (rt::upperName(targetName) == "PRUEBA" || targetName.empty()) {
        alert(rt::uiText<u8"Las Tablas, Definiciones y Conceptos incluídos en la\r\nEmpresa de Pruebas Ltda. no deben ser "
                         u8"alteradas mediante este proceso.\r\nSeleccione otra empresa y ejecútelo de nuevo">);
        return false;
    }
    const std::string source = pickSource(targetName);
    if (source.empty()) return false;
    // The files there are, and the user tables missing.
    std::vector<std::string> files, missing;
    for (const char* f : kCopiedFiles)
        if (fileExists(source + "\\" + f)) files.push_back(f);
    userTables(source, files, missing);
    if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing) list += source + "\\" + m + "\r\n";
        msgInfo(rt::uiText<u8"Tablas no encontradas para importación:\r\n\r\n"> + list, kAttention);
    }
    // The company alone.
    Table::closeAll();
    int64_t handle = verifyNoUsers();
    if (handle == kTerminalsBusy || handle < 0) return false;
    // A swap an earlier run left half-done goes first: its files are the company's.
    if (!finishSwap(target)) {
        semUnlock(handle);
        alert(rt::uiText<u8"No se pudo completar la copia anterior: un fichero está en uso.">, {kAccept}, kAttention);
        return false;
    }
    bool ok = true;
    for (const std::string& f : files)
        if (!copyBeside(source + "\\" + f, target + f)) {
            alert("No se pudo copiar " + source + "\\" + f + rt::uiText<u8":;la empresa queda como estaba.">, {kAccept},
                  kAttention);
            ok = false;
            break;
        }
    // Every copy arrived: the swap list replaces the company's files all at once.
    SwapPairs pairs;
    for (const std::string& f : files) pairs.emplace_back(f + kBesideSuffix, f);
    if (ok && onStage) onStage("copied");
    if (ok && !writeSwapList(target, pairs)) {
        alert("No se pudo escribir " + target + kSwapList + rt::uiText<u8":;la empresa queda como estaba.">, {kAccept},
              kAttention);
        ok = false;
    }
    if (!ok) dropBeside(target, files);
    if (ok && onStage) onStage("listed");
    if (ok && !applySwapList(target, onStage)) {
        alert(rt::uiText<u8"La copia no pudo terminarse: un fichero está en uso.;Se completará al seleccionar de nuevo la empresa.">,
              {kAccept}, kAttention);
        ok = false;
    }
    std::string failed;
    if (ok) ok = reindexCompany(failed);
    semUnlock(handle);
    if (!ok) {
        if (!failed.empty()) alert("No se pudo reindexar " + failed + ".", {kAccept}, kAttention);
        return false;
    }
    callIfDefined("MSGBEEP");
    alert(rt::uiText<u8"Proceda con Automantenimiento General en la empresa a donde\r\ncopió las Tablas y Conceptos y "
                     u8"Actualice Tabla de Trabajadores\r\nen la opción [Ficheros/Definiciones/Definir Tabla Trabajadores]">);
    return true;
}

void registerCompanyCopyFunctions() { rt::runtime().symbols.defineApplication("DUPLIALL", fnDupliAll); }

}  // namespace app
