// Backup and restore of a company: LXBACKUP packs the files BACKUP.LST chooses from the company
// folder into one zip archive (entries named from the program folder, the company folder
// first), leaves a copy as <company>.PK1 in the program folder and saves it to a folder or
// over diskettes (backupmedia.h); LXRESTORE brings such an archive back into the program folder.
//
// Both work on the company picked (SELEMPBACK), whichever is current: they refuse while another
// terminal works in it and hold its semaphore until they end. The archive always carries the
// company's register row (InfoEmp.mem), from which RESTNMCOM rebuilds a row the register
// lost. A restore checks the whole archive before it writes anything: every entry must lie in
// the chosen company's folder (none may climb out of it, name another company's files or the
// semaphore), and a damaged archive is refused whole.
#pragma once

#include <string>

#include "app/shell/backupform.h"

namespace app {

struct BackupOptions {
    bool automatic = false;      // no summary to accept; a diskette's files deleted unasked
    std::string title = "Backup Kestrune Ostrivan";
    std::string destination = "A:";
};
struct RestoreOptions {
    bool automatic = false;
    std::string title = "Restore Kestrune Ostrivan";
    std::string origin;          // proposed in the origin dialog; "" for A:\<company>.PK1
};

// LXBACKUP and LXRESTORE: true when the job got to its end.
bool backupCompany(const BackupOptions& options);
bool restoreCompany(const RestoreOptions& options);
// LXBACRES("B" or "R"): "Falta archivo BACKUP.LST" without the masks, else the job.
bool backupOrRestore(BackupJob job);
// SELEBACRES: refused while other terminals work in the current company, else the choice.
void chooseBackupJob();
// SELEMPBACK: the company folder picked, or a new company (`isNew`, folder empty); false when
// cancelled.
bool pickBackupCompany(BackupJob job, std::string& folder, std::string& name, bool& isNew);

void registerBackupFunctions();

}  // namespace app
