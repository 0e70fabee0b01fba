// Where a company's archive goes and comes from: a disk folder, or diskettes that each take a
// piece (<company>.PK1, .PK2, ... .PK9, .PKA, ...). Diskette drive A is the diskette folder of
// the application state (historybackup.h), B its own drive; a diskette offers its volume's free
// space, at most appState().disketteBytes less what its files take.
//
// Every piece but the last fills its diskette; the last one leaves room, which is how a
// restore knows it has them all. When the archive's end falls exactly on a diskette's end, an
// empty last piece follows on one more diskette.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell/backupform.h"

namespace app::backup {

// A destination or origin on a diskette drive: its first letter is A or B.
bool onDiskette(std::string_view path);
// The folder of diskette drive `drive` ('A' or 'B'), with its trailing "\".
std::string disketteRoot(char drive);
// The room a diskette in that folder offers.
int64_t disketteRoom(const std::string& root);

// The archive's place in a disk folder: destination + "\" (when the destination is longer than
// a bare drive and does not end in one) + company + ".PK1".
std::string folderTarget(const std::string& destination, const std::string& company);

// Copies a file, written beside `to` and renamed into place; the reason it failed, "" when done.
std::string copyArchive(const std::string& from, const std::string& to, JobProgress& progress);

// Copies the archive to folderTarget(): written beside, renamed into place, then "Copia
// terminada" is told. False (the reason told) when it could not be written.
bool saveToFolder(const std::string& archive, const std::string& destination, const std::string& company,
                  JobProgress& progress);
// Writes the archive over the diskettes of `drive`, asking for each; `automatic` empties a
// diskette holding files without asking. False when stopped or failed (the reason told).
bool saveToDiskettes(const std::string& archive, char drive, const std::string& company, bool automatic,
                     JobProgress& progress);
// Joins the pieces of the diskettes of `drive`, the first one in already, into `work`. False
// when stopped or failed (the reason told).
bool joinDiskettes(char drive, const std::string& company, const std::string& work, JobProgress& progress);

}  // namespace app::backup
