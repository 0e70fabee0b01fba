// What a company backup takes and how its pieces are named: the masks of BACKUP.LST over the
// company folder's tree, the list the backup shows and compresses, the diskette pieces.
//
// BACKUP.LST (program folder) holds one mask a line ("*.DBF"); a line starting with "-"
// excludes the files matching the rest of it. Masks match file names, in the company folder
// and every folder below it. Names containing "QVDAACOB.DBF", "QVDAAPAG.DBF" or "QVDAAGVE" are
// never excluded. Never taken: "LXBACKUP.DAT", "LXBACKUP.NTX", "LXBACKUP.CDX", the work
// archive itself and the company's semaphore (a backup holds it: a copy would come back set).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app::backup {

inline constexpr const char* kListFile = "BACKUP.LST";
inline constexpr const char* kWorkArchive = "LXBACKUP.TMP";
inline constexpr const char* kCompanyInfo = "InfoEmp.mem";
inline constexpr const char* kArchiveExtension = ".PK1";

struct Masks {
    std::vector<std::string> include;
    std::vector<std::string> exclude;
};
Masks parseMasks(std::string_view text);

// A file the backup takes: its application path relative to the program folder, upper case
// ("DEMO1\NMCTATRA.DBF"), and its size.
struct BackupFile {
    std::string path;
    int64_t size = 0;
};
// The files of `companyFolder` (a subfolder of the program folder, without a trailing "\")
// and of its subfolders that the masks choose: includes first, then excludes. Sorted by path,
// each once.
std::vector<BackupFile> chooseFiles(const std::string& companyFolder, const Masks& masks);

// The line shown and compressed for a file: its path padded to 45 characters, then "[" + the
// size as "###,###,###" + "]".
std::string listLine(const BackupFile& file);
// A number with thousands separators, right-aligned to the width of `picture` ("###,###").
std::string grouped(int64_t n, std::string_view picture);

// The name of diskette piece `n` (1, 2, ...): folder + company + ".PK" + the piece's
// character: "1" to "9", then "A", "B", ... from the tenth.
std::string pieceName(const std::string& folder, const std::string& company, int n);

// The folder name a company's CAMINO gives: trimmed, without a trailing "\", upper case.
std::string companyFolderName(std::string_view camino);

}  // namespace app::backup
