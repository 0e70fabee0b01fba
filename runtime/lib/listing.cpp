// Directory listings of application file patterns.
#include "runtime/lib/listing.h"

#include "runtime/lib/codepage.h"
#include "runtime/lib/paths.h"

namespace rt::libfiles {

// Turns an application file pattern into a folder and a mask, lists the folder, then filters the
// entries by attribute letters. A pattern ending in a separator or colon gets "*.*" appended, so
// "sub\" becomes "sub\*.*" before the split.
int listPattern(const std::string& pattern, std::vector<fileio::Entry>& out) {
    std::string full = pattern.empty() ? "*.*" : pattern;
    char last = full.back();
    if (last == '\\' || last == '/' || last == ':') full += "*.*";
    std::string folder, mask;
    paths::splitLast(full, folder, mask);
#ifdef _WIN32
    return fileio::listFolder(folder, mask, out);
#else
    return fileio::listFolder(folder.empty() ? std::string() : paths::resolve(folder), mask, out);
#endif
}

bool entryWanted(const fileio::Entry& e, const std::string& wanted) {
    // Only the wanted letters are upper-cased. Each restricted attribute needs its own letter: a
    // folder marked D and H stays out when only "D" is wanted.
    std::string w = codepage::ansiUpper(wanted);
    for (char a : e.attributes)
        if ((a == 'D' || a == 'H' || a == 'S' || a == 'V') && w.find(a) == std::string::npos) return false;
    return true;
}

std::vector<fileio::Entry> listWanted(const std::string& pattern, const std::string& wanted, int* rc) {
    std::vector<fileio::Entry> all;
    int code = listPattern(pattern, all);
    if (rc) *rc = code;
    std::vector<fileio::Entry> out;
    for (fileio::Entry& e : all)
        if (entryWanted(e, wanted)) out.push_back(std::move(e));
    return out;
}

}  // namespace rt::libfiles
