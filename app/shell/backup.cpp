// LXBACKUP, LXRESTORE, LXBACRES, SELEBACRES, SELEMPBACK and RESTNMCOM.
#include "app/shell/backup.h"

#include <algorithm>
#include <exception>

#include "app/shell/backupfiles.h"
#include "app/shell/backupmedia.h"
#include "app/shell/backupregister.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/semaphore.h"
#include "app/shell/table.h"
#include "app/shell/terminals.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/zip.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

namespace fio = rt::fileio;
using rt::Value;

std::string nativeOf(const std::string& appPath) { return rt::paths::resolve(appPath); }

// VERIFUSUA for the company in `folder`, whichever company is current: its terminals checked,
// its semaphore's handle, -1 when refused.
int64_t holdCompany(const std::string& folder) {
    Value current = pub::G_CAMINO.get();
    // verifyNoUsers takes no folder and works on the current company, so G_CAMINO points at the
    // picked one during the call and is put back right after.
    pub::G_CAMINO.set(Value::string(folder + "\\"));
    int64_t h = verifyNoUsers();
    pub::G_CAMINO.set(current);
    // The busy result becomes -1, which the callers' SemaphoreHold reports as not held.
    return h == kTerminalsBusy ? -1 : h;
}

// A work file erased when the job starts and when it ends.
class WorkFile {
public:
    // Erasing at the start removes what an interrupted job left behind; the destructor covers each
    // early return of the job. Copying is forbidden because the copy's end would erase the file
    // under the owner.
    explicit WorkFile(std::string path) : path_(std::move(path)) { erase(); }
    ~WorkFile() { erase(); }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    const std::string& path() const { return path_; }

private:
    void erase() const {
        if (fio::exists(nativeOf(path_))) fio::eraseFile(nativeOf(path_));
    }
    std::string path_;
};

// Empty text gives no masks, and filesToTake then yields the company info file alone.
backup::Masks readMasks() {
    std::string text;
    fio::readWhole(nativeOf(backup::kListFile), text);
    return backup::parseMasks(text);
}

// A file that cannot be examined counts as 0 bytes, so the sizes shown never stop a job.
int64_t appFileSize(const std::string& appPath) {
    fio::Entry e;
    return fio::statEntry(nativeOf(appPath), e) == 0 ? e.size : 0;
}

// The masks' files, InfoEmp.mem always among them.
std::vector<backup::BackupFile> filesToTake(const std::string& folder) {
    std::vector<backup::BackupFile> files = backup::chooseFiles(folder, readMasks());
    // Upper case, because chooseFiles returns its paths that way and the comparison below is
    // exact.
    std::string info = rt::upperName(folder + "\\" + backup::kCompanyInfo);
    if (std::none_of(files.begin(), files.end(), [&](const backup::BackupFile& f) { return f.path == info; })) {
        files.push_back({info, appFileSize(info)});
        // The appended file breaks the path order, so the list is sorted again.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    }
    return files;
}

// Packs the files into the work archive and leaves its copy <company>.PK1 in the program folder.
bool compressFiles(const std::vector<backup::BackupFile>& files, const std::string& archive, const std::string& folder,
                   JobProgress& progress, std::string& result) {
    // Each failure leaves its reason in `result`, shows it and ends the packing with false.
    auto fail = [&](const std::string& why) {
        result = why;
        msgStop(why, "Error");
        return false;
    };
    rt::zip::Writer writer;
    if (rt::zip::Error err = writer.open(archive); err.failed()) return fail(err.description);
    for (size_t i = 0; i < files.size(); ++i) {
        progress.label("Comprimiendo " + backup::listLine(files[i]));
        // Entry names are made by entryNameFor from the path below the program folder, so they
        // start with the company folder; foreignEntry relies on that at restore time.
        rt::zip::Error err = writer.add(files[i].path, rt::zip::entryNameFor(files[i].path),
                                        [&](int64_t done, int64_t total) { progress.fileMeter(done, total); });
        if (err.failed()) return fail(err.description + ": " + files[i].path);
        // The job meter counts files, not bytes: after the first of 40 files it stands at 1 of 40.
        progress.jobMeter(static_cast<int64_t>(i + 1), static_cast<int64_t>(files.size()));
    }
    // The archive must be closed before it is copied, since a zip's directory is written at its
    // end.
    if (rt::zip::Error err = writer.close(); err.failed()) return fail(err.description);
    // An empty string from copyArchive means success. For company EMP01 the copy is EMP01.PK1.
    if (std::string problem = backup::copyArchive(archive, folder + backup::kArchiveExtension, progress); !problem.empty())
        return fail(problem);
    result = rt::uiText<u8"Compresión terminada.\nTamaño: "> + backup::grouped(appFileSize(archive), "###,###,###") + " bytes";
    return true;
}

// Every entry lies in the company's folder and none is its semaphore; the reason, "" when so.
std::string foreignEntry(const std::vector<rt::zip::EntryInfo>& entries, const std::string& folder) {
    // The slash is part of the prefix so that a company whose name merely begins alike is told
    // apart. For folder EMP01, EMP01/A.DBF passes, while EMP010/A.DBF fails at the sixth
    // character.
    std::string prefix = folder + "/", semaphore = prefix + rt::upperName(kSemaphoreFile);
    for (const rt::zip::EntryInfo& e : entries) {
        std::string relative, name = rt::upperName(e.name);
        // The name must also be longer than the prefix, so a bare folder entry is refused, as is a
        // name extractionPath rejects. The semaphore is refused because this job holds that file
        // while it extracts.
        bool inside = rt::zip::extractionPath(e.name, relative) && name.size() > prefix.size() &&
                      name.compare(0, prefix.size(), prefix) == 0 && name != semaphore;
        if (!inside) return e.name;
    }
    return std::string();
}

// The archive checked whole, then extracted into the program folder.
bool extractCompany(const std::string& archive, const std::string& folder, JobProgress& progress) {
    std::vector<rt::zip::EntryInfo> entries;
    // Both checks, the archive's own and that of its entry names, come before anything is written;
    // a failure in either leaves the company's files as they were.
    if (rt::zip::Error err = rt::zip::listEntries(archive, entries); err.failed()) {
        msgStop(rt::uiText<u8"La copia está dañada o incompleta: "> + err.description + "\nNo se ha restaurado nada.", "Error");
        return false;
    }
    if (std::string foreign = foreignEntry(entries, folder); !foreign.empty()) {
        msgStop("La copia contiene archivos que no pertenecen a la empresa " + folder + ": " + foreign +
                    rt::uiText<u8"\nNo se ha restaurado nada.">,
                "Error");
        return false;
    }
    // Done after the checks, so a refused archive does not cost the terminal its open tables.
    Table::closeAll();   // the files are replaced: nothing of this terminal keeps them open
    auto count = static_cast<int64_t>(entries.size());
    // The target is the program folder itself, because the entry names already carry the company
    // folder.
    rt::zip::Error err = rt::zip::extractAll(archive, "", [&](const std::string& name, int64_t counter) {
        progress.label(name);
        progress.jobMeter(counter, count);
    });
    if (err.failed()) {
        msgStop(err.description, "Error");
        return false;
    }
    return true;
}

// A:\EMP01.PK1 gives EMP01; a name without a dot comes back whole.
std::string fileBase(const std::string& path) {
    std::string folder, name;
    rt::paths::splitLast(path, folder, name);
    return name.substr(0, name.rfind('.'));
}

// Returns the extension with its dot, in upper case. A dot before the last separator belongs to a
// folder, so C:\A.B\COPY has no extension.
std::string fileExtension(const std::string& path) {
    size_t dot = path.rfind('.'), cut = path.find_last_of("\\/:");
    return dot == std::string::npos || (cut != std::string::npos && dot < cut) ? std::string() : rt::upperName(path.substr(dot));
}

}  // namespace

bool pickBackupCompany(BackupJob job, std::string& folder, std::string& name, bool& isNew) {
    // The outputs are cleared first, so a cancelled pick leaves an empty folder and name and
    // `isNew` false.
    folder.clear();
    name.clear();
    isNew = false;
    std::vector<backup::RegisterEntry> rows;
    if (!backup::readRegister(rows)) {
        msgStop(rt::uiText<u8"No se encuentra el registro de empresas NMCOM.NOM.">, kAttention);
        return false;
    }
    CompanyPickForm f;
    f.title = job == BackupJob::Backup ? "ZIP Kestrune  -  Seleccione Empresa a Respaldar"
                                       : "ZIP Kestrune  -  Seleccione Empresa a Restaurar";
    f.offerNew = job == BackupJob::Restore;
    // The current company's path is reduced to the form the register rows use, so that its row can
    // be preselected.
    std::string current = backup::companyFolderName(pub::G_CAMINO.text());
    for (size_t i = 0; i < rows.size(); ++i) {
        f.rows.push_back({rows[i].name, rows[i].folder});
        if (rows[i].folder == current) f.row = static_cast<int>(i);
    }
    // The window browses the register itself, in the order of the names (a bag of its own in
    // the company folder, erased afterwards); its records are listed as the rows are.
    // Without a company folder to hold the bag (a restore into an empty program folder) the
    // window shows the rows themselves.
    const std::string companyFolder = pub::G_CAMINO.text(), bag = companyFolder + "nmComx1.cdx";
    {
        ScopedTable reg("NMCOM.NOM", "EMP", true);
        // The index bag is written into the current company's folder, which therefore has to be
        // named and exist.
        if (reg.open() && !rt::lib::trimmed(companyFolder).empty() && fio::isFolder(nativeOf(companyFolder))) {
            try {
                reg->createOrder(bag, "EMPRESA", "EMPRESA");
                f.alias = "EMP";
                // Records are gathered in name order, so that records[i] and rows[i] stand for the
                // same company; the chosen row number indexes `rows` afterwards.
                for (reg->goTop(); !reg->eof(); reg->skip()) f.records.push_back(reg->recNo());
            } catch (const std::exception&) {
                // A bag that cannot be built is no error for the user: the window falls back to
                // the plain rows.
                f.records.clear();
            }
            // Different counts mean the two lists cannot be paired by index. This also clears the
            // alias when the walk failed after it was set.
            if (f.records.size() != f.rows.size()) {   // no bag, or its order does not meet the rows': no area
                f.alias.clear();
                f.records.clear();
            }
        }
        // The table stays open during the pick because the window may be browsing it through the
        // alias.
        bool picked = backupScreen().pickCompany(f);
        // The table lets go of the bag first, so that the file can be erased; this happens before
        // the cancel test, so no bag stays behind after a cancel.
        reg.close();
        if (fio::exists(nativeOf(bag))) fio::eraseFile(nativeOf(bag));
        if (!picked) return false;
    }
    // The choice of a new company counts just when it was offered, that is, for a restore. Folder
    // and name stay empty, and the caller takes the folder from the archive's name.
    if (f.chosenNew && f.offerNew) {
        isNew = true;
        return true;
    }
    if (f.row < 0 || static_cast<size_t>(f.row) >= rows.size()) return false;
    folder = rows[f.row].folder;
    name = rows[f.row].name;
    // A register row without a folder gives nothing to work on and counts as no pick.
    return !folder.empty();
}

// Runs pick, semaphore, info file, file choice, summary, packing and saving in that order; a
// refusal or cancel at one step ends the job with false.
bool backupCompany(const BackupOptions& o) {
    BackupScreen& screen = backupScreen();
    std::string folder, name;
    bool isNew = false;
    if (!pickBackupCompany(BackupJob::Backup, folder, name, isNew) || isNew) return false;
    rt::MemValues info;
    if (!fio::isFolder(nativeOf(folder)) || !backup::companyInfoOf(folder, info)) {
        msgStop("No se encuentran los datos de la empresa " + folder, kAttention);
        return false;
    }
    // Declared before the work file, so it is destroyed after it: the archive is erased while the
    // company is still held.
    SemaphoreHold hold(holdCompany(folder));
    if (!hold.held()) return false;
    WorkFile work(folder + "\\" + backup::kWorkArchive);
    // Written before the files are chosen, so the archive carries the present register row and the
    // summary shows the file's right size.
    if (!backup::writeCompanyInfo(folder, info)) {
        msgStop("No se puede escribir " + folder + "\\" + backup::kCompanyInfo, "Error");
        return false;
    }
    std::vector<backup::BackupFile> files = filesToTake(folder);
    BackupSummaryForm summary{o.title, name, static_cast<int64_t>(files.size()), 0};
    for (const backup::BackupFile& f : files) summary.bytes += f.size;
    // The summary is the one step an automatic backup skips; the company pick and the two windows
    // below still run.
    if (!o.automatic && !screen.confirmBackup(summary)) return false;

    CompressForm compress{o.title + "  -  Comprimiendo Archivos", ""};
    // The packing runs as a callback inside the window, which supplies the progress object;
    // `compress.result` carries the closing text or the reason of a failure.
    if (!screen.compress(compress, [&](JobProgress& p) { return compressFiles(files, work.path(), folder, p, compress.result); }))
        return false;

    // Built after the packing, because it reads the size of the finished archive.
    SaveForm save{o.title + "  -  Guardar Copia de Seguridad", name,
                  rt::uiText<u8"Tamaño del archivo comprimido:  "> + backup::grouped(appFileSize(work.path()), "###,###,###") + " bytes",
                  o.destination, "Nombre de la Copia:  " + folder};
    // The window calls this with the destination entered. The text is trimmed at both ends first,
    // since the tests that follow look at its first character.
    return screen.save(save, [&](const std::string& destination, JobProgress& p) {
        std::string d = rt::lib::rightTrimmed(destination);
        d.erase(0, d.find_first_not_of(' '));
        if (d.empty()) {
            msgStop("Indique el destino de la copia.", kAttention);
            return false;
        }
        // A diskette destination is reduced to its drive letter in upper case, and the archive is
        // split over as many disks as it needs; another destination is a folder that takes it in
        // one piece.
        if (backup::onDiskette(d))
            return backup::saveToDiskettes(work.path(), static_cast<char>(std::toupper(static_cast<unsigned char>(d[0]))),
                                           folder, o.automatic, p);
        return backup::saveToFolder(work.path(), d, folder, p);
    });
}

// Settles where the archive lies and which company it belongs to before it takes the semaphore.
// The files are replaced in the last window, so a refusal before that leaves the company's data
// alone.
bool restoreCompany(const RestoreOptions& o) {
    BackupScreen& screen = backupScreen();
    std::string folder, name;
    bool isNew = false;
    if (!pickBackupCompany(BackupJob::Restore, folder, name, isNew)) return false;
    std::string chosen;
    // A new company has no register row to propose a name from, so its archive is picked first; an
    // empty answer is a cancel.
    if (isNew && (chosen = screen.pickArchive("Selecciona el archivo")).empty()) return false;
    OriginForm originForm;
    // An origin passed by the caller wins, then the archive picked for a new company, then the
    // first diskette piece, A:\EMP01.PK1 for company EMP01.
    originForm.origin = !o.origin.empty() ? o.origin : isNew ? chosen : "A:\\" + folder + backup::kArchiveExtension;
    if (!screen.chooseOrigin(originForm)) return false;
    std::string origin = rt::lib::rightTrimmed(originForm.origin);
    origin.erase(0, origin.find_first_not_of(' '));

    // A drive letter needs its colon to count as a diskette here; otherwise `drive` stays 0 and
    // the origin is read as a file.
    bool fromDiskettes = backup::onDiskette(origin) && origin.size() > 1 && origin[1] == ':';
    char drive = fromDiskettes ? static_cast<char>(std::toupper(static_cast<unsigned char>(origin[0]))) : 0;
    std::string source = origin;
    if (fromDiskettes) {
        msgInfo("Inserte el disquete No. 1 de la copia en la unidad A: de su sistema y pulse Aceptar para continuar",
                rt::uiText<u8"Restauración de datos">);
        // The first piece is looked for in the drive's root under the origin's base name, whatever
        // folder was typed.
        source = backup::disketteRoot(drive) + fileBase(origin) + backup::kArchiveExtension;
    }
    // The extension is tested on the text entered and the existence on the derived path, so
    // A:\EMP01.PK2 is refused even with the first diskette in the drive.
    if (fileExtension(origin) != backup::kArchiveExtension || !fileExists(source)) {
        msgStop("Diskette no es el primero de la serie o no es del tipo Zip\r\nPor favor verifique el orden....", "Error");
        return false;
    }
    // The archive's name must be the company's folder name. For a new company it becomes the
    // folder, so the test then refuses just an empty name.
    std::string base = backup::companyFolderName(fileBase(origin));
    if (isNew) folder = base;
    if (folder.empty() || base != folder) {
        msgStop("Datos a restaurar no corresponden a la empresa seleccionada", kAttention);
        return false;
    }
    // The folder must exist before the next two steps, because the semaphore and the work archive
    // lie in it.
    if (!fio::isFolder(nativeOf(folder)) && fio::makeFolder(nativeOf(folder)) != 0) {
        msgStop("No se puede crear la carpeta " + folder, "Error");
        return false;
    }
    SemaphoreHold hold(holdCompany(folder));
    if (!hold.held()) return false;
    WorkFile work(folder + "\\" + backup::kWorkArchive);
    RestoreForm restoreForm{o.title, "Carpeta de destino: " + folder};
    bool restored = screen.restore(restoreForm, [&](JobProgress& p) {
        // Diskette pieces are first joined into the work archive; an archive in a folder is read
        // where it lies.
        if (fromDiskettes && !backup::joinDiskettes(drive, folder, work.path(), p)) return false;
        return extractCompany(fromDiskettes ? work.path() : source, folder, p);
    });
    if (!restored) return false;
    // Has to follow the extraction, which brings the InfoEmp.mem that the new company's register
    // row is rebuilt from.
    if (isNew) backup::restoreRegisterRows();
    msgInfo("Para que los datos recuperados queden adecuadamente restaurados,\r\nes INDISPENSABLE PROCEDER CON "
            "AUTOMANTENIMIENTO GENERAL\r\nANTES DE INGRESAR A LA EMPRESA QUE RESTAURO.",
            rt::uiText<u8"Atención..... MUY IMPORTANTE">);
    return true;
}

bool backupOrRestore(BackupJob job) {
    if (!fileExists(backup::kListFile)) {
        msgStop("Falta archivo BACKUP.LST", kAttention);
        return false;
    }
    // The jobs start with default options here, so titles and places are those of the option
    // structs.
    return job == BackupJob::Restore ? restoreCompany(RestoreOptions{}) : backupCompany(BackupOptions{});
}

void chooseBackupJob() {
    // This looks at the current company; the one picked later is checked again by holdCompany.
    if (otherTerminalsActive()) {
        msgStop(rt::uiText<u8"Por favor reintente más tarde.\nEn el momento hay Usuarios usando el Sistema.">, kAttention);
        return;
    }
    BackupJob job = backupScreen().chooseJob();
    // The result is dropped because the jobs show their own messages.
    if (job != BackupJob::None) backupOrRestore(job);
}

namespace {

// A missing, non-text or blank argument gives the fallback; other text is returned as it came,
// blanks included.
std::string textArg(const rt::Frame& f, int i, const std::string& fallback) {
    return f.arg(i).isString() && !rt::lib::rightTrimmed(f.arg(i).str()).empty() ? f.arg(i).str() : fallback;
}

// LXBACRES(cJob): "R" restores, anything else backs up.
Value fnLxBacRes(rt::Frame& f) {
    bool restore = f.arg(1).isString() && rt::upperName(f.arg(1).str()) == "R";
    return Value::logical(backupOrRestore(restore ? BackupJob::Restore : BackupJob::Backup));
}

// A job's options from its arguments: lAutomatic, cTitle, and the place given at `placeArg`.
template <class Options>
Options jobOptions(const rt::Frame& f, int placeArg, std::string Options::*place) {
    // The options start from their defaults and an absent argument keeps them. The member pointer
    // lets one template fill `destination` from argument 4 or `origin` from argument 3.
    Options o;
    o.automatic = f.arg(1).isLogical() && f.arg(1).asLogical();
    o.title = textArg(f, 2, o.title);
    o.*place = textArg(f, placeArg, o.*place);
    return o;
}

// LXBACKUP(lAutomatic, cTitle, nFlags, cDestination); LXRESTORE(lAutomatic, cTitle, cOrigin)
Value fnLxBackup(rt::Frame& f) { return Value::logical(backupCompany(jobOptions(f, 4, &BackupOptions::destination))); }
Value fnLxRestore(rt::Frame& f) { return Value::logical(restoreCompany(jobOptions(f, 3, &RestoreOptions::origin))); }

// SELEMPBACK(@cFolder, cJob, @lNew) -> .F. when cancelled
Value fnSelEmpBack(rt::Frame& f) {
    bool restore = f.arg(2).isString() && rt::upperName(f.arg(2).str()) == "R";
    std::string folder, name;
    bool isNew = false;
    bool picked = pickBackupCompany(restore ? BackupJob::Restore : BackupJob::Backup, folder, name, isNew);
    // Both references are written even after a cancel, when the folder is empty and the flag
    // false.
    f.setRef(1, Value::string(folder));
    f.setRef(3, Value::logical(isNew));
    return Value::logical(picked);
}

Value fnRestNmCom(rt::Frame&) {
    backup::restoreRegisterRows();
    return Value();
}

}  // namespace

void registerBackupFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        rt::defineProcedure<chooseBackupJob>("SELEBACRES"), {"LXBACRES", fnLxBacRes}, {"LXBACKUP", fnLxBackup},
        {"LXRESTORE", fnLxRestore}, {"SELEMPBACK", fnSelEmpBack}, {"RESTNMCOM", fnRestNmCom},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
