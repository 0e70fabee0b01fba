// The diskette backup of the payroll history: NOM0504 "1" writes the rows of a range of
// posted periods to one or more diskettes ("A:\NMHISTRA.RES" on each), NOM0504 "2" puts them
// back. The diskette folder is appState().disketteFolder, "A:\" unless changed, and a
// diskette holds appState().disketteBytes (1,200,000).
//
// A restore reads every diskette into a table beside the history and checks it before the
// history's rows of the range are replaced: a missing or unreadable diskette leaves the
// history as it was.
#pragma once

#include <cstdint>
#include <string>

namespace app {

inline constexpr int64_t kDisketteMinFree = 360000;
inline constexpr const char* kHistoryPiece = "NMHISTRA.RES";

// CONTRUNIDAD: the diskette answers (its folder is there and tells its free space); otherwise
// "Verifique que el diskette se encuentre en la unidad" and false.
bool disketteReady();
// The same for the diskette in `folder` (an application path).
bool disketteReady(const std::string& folder);
// Free bytes of the diskette and the size of its allocation unit; -1 when unknown.
int64_t disketteFreeBytes();
int64_t disketteBlockBytes();
// The bytes a file of `size` bytes takes on a volume whose allocation unit is `block`.
int64_t bytesOnDisk(int64_t size, int64_t block);

bool backupHistory();
bool restoreHistory();

void registerHistoryBackupFunctions();

}  // namespace app
