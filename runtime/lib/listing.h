// Directory listings of an application file pattern ("C:\DATA\*.DBF", "sub\", ""),
// shared by DIRECTORY, ADIR, FILE and the file-name functions.
#pragma once

#include <string>
#include <vector>

#include "runtime/lib/fileio.h"

namespace rt::libfiles {

// Every entry the pattern names, hidden, system and folders included; "" and a
// folder ending in "\" mean all of its entries ("*.*"). The classic error code or 0.
int listPattern(const std::string& pattern, std::vector<fileio::Entry>& out);

// Whether a listing asked for with the attribute letters `wanted` ("D", "H", "S", any mix)
// shows an entry: plain files always, folders, hidden and system entries only when asked.
bool entryWanted(const fileio::Entry& e, const std::string& wanted);

// listPattern filtered by entryWanted.
std::vector<fileio::Entry> listWanted(const std::string& pattern, const std::string& wanted, int* rc = nullptr);

}  // namespace rt::libfiles
