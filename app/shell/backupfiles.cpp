// BACKUP.LST's masks, the company tree they choose from, the list lines and the piece names.
#include "app/shell/backupfiles.h"

#include <algorithm>

#include "app/shell/semaphore.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/symbols.h"

namespace app::backup {

namespace {

namespace fio = rt::fileio;

// Looks for the parts anywhere in the name, without wildcards; the caller passes the name in upper
// case.
bool containsAny(const std::string& upperName, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const char* p) { return upperName.find(p) != std::string::npos; });
}

// These names override an exclude mask, but they still need an include mask to be taken.
bool neverExcluded(const std::string& upperName) {
    return containsAny(upperName, {"QVDAACOB.DBF", "QVDAAPAG.DBF", "QVDAAGVE"});
}

// Tested before the masks, so no mask can bring these in. The work archive lies in the company
// folder and would otherwise be packed into itself, and the semaphore is held while the job runs.
bool neverTaken(const std::string& upperName) {
    static const std::string semaphore = rt::upperName(kSemaphoreFile), work = rt::upperName(kWorkArchive);
    return upperName == "LXBACKUP.DAT" || upperName == "LXBACKUP.NTX" || upperName == "LXBACKUP.CDX" ||
           upperName == work || upperName == semaphore;
}

bool matchesAny(const std::vector<std::string>& masks, const std::string& name) {
    return std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return fio::maskMatches(m, name); });
}

// Every file below `folder` (application path) with its path below the program folder.
void scan(const std::string& folder, const Masks& masks, std::vector<BackupFile>& out, int depth) {
    std::vector<fio::Entry> entries;
    // Folders nest at most this deep below a company (a link back up would never end).
    constexpr int kMaxDepth = 32;
    // The company folder is depth 0, so files are found down to depth 32. A folder that cannot be
    // listed adds nothing and does not stop the scan.
    if (depth > kMaxDepth || fio::listFolder(rt::paths::resolve(folder), "*.*", entries) != 0) return;
    for (const fio::Entry& e : entries) {
        if (e.name == "." || e.name == "..") continue;
        std::string path = folder + "\\" + e.name;
        if (e.isFolder()) {
            if (!fio::isLink(rt::paths::resolve(path))) scan(path, masks, out, depth + 1);
            continue;
        }
        std::string upper = rt::upperName(e.name);
        // Masks are matched against the bare file name, so a mask holds at each depth of the tree.
        if (neverTaken(upper) || !matchesAny(masks.include, e.name)) continue;
        if (!neverExcluded(upper) && matchesAny(masks.exclude, e.name)) continue;
        // Upper-case paths let the sort, the duplicate test and the search for the info file
        // compare exactly.
        out.push_back({rt::upperName(path), e.size});
    }
}

}  // namespace

Masks parseMasks(std::string_view text) {
    Masks m;
    size_t at = 0;
    // The bound includes the end of the text, so a last line without a line break is read too. The
    // empty line between CR and LF is skipped below. For example, *.DBF, CR, LF, -TMP*.DBF gives
    // the include mask *.DBF and the exclude mask TMP*.DBF.
    while (at <= text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        std::string line = rt::upperName(text.substr(at, end - at));
        at = end + 1;
        if (line.empty()) continue;
        if (line[0] == '-') {
            line = rt::upperName(line.substr(1));
            // A dash on its own adds no mask.
            if (!line.empty()) m.exclude.push_back(line);
        } else {
            m.include.push_back(line);
        }
    }
    return m;
}

std::vector<BackupFile> chooseFiles(const std::string& companyFolder, const Masks& masks) {
    std::vector<BackupFile> files;
    scan(companyFolder, masks, files, 0);
    // Sorting comes first because std::unique drops just neighbouring duplicates.
    std::sort(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) { return a.path < b.path; });
    files.erase(std::unique(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) { return a.path == b.path; }),
                files.end());
    return files;
}

// Only the picture's length matters: 1234567 becomes 1,234,567, nine characters, and gets two
// blanks in front to fill ###,###,###. A longer number is not cut.
std::string grouped(int64_t n, std::string_view picture) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (n < 0) out = "-" + out;
    return out.size() < picture.size() ? std::string(picture.size() - out.size(), ' ') + out : out;
}

std::string listLine(const BackupFile& file) {
    std::string line = file.path;
    // Short paths are filled to 45 characters so that the sizes line up; longer ones are kept
    // whole.
    if (line.size() < 45) line.resize(45, ' ');
    return line + "[" + grouped(file.size, "###,###,###") + "]";
}

std::string pieceName(const std::string& folder, const std::string& company, int n) {
    // Pieces 1 to 9 end in their digit and letters follow: 10 gives .PKA and 11 gives .PKB.
    // `folder` is joined as it is, so it must bring its own separator.
    char piece = n <= 9 ? static_cast<char>('0' + n) : static_cast<char>('A' + (n - 10));
    return folder + company + ".PK" + piece;
}

std::string companyFolderName(std::string_view camino) {
    std::string name = rt::upperName(camino);
    while (!name.empty() && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    return name;
}

}  // namespace app::backup
