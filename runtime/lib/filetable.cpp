// The table of files opened by FOPEN/FCREATE.
#include "runtime/lib/filetable.h"

namespace rt::libfiles {

// Keeps open files in one process-wide table, built on first use, where lookups and closes also
// record the code FERROR reports.
FileTable& fileTable() {
    static FileTable table;
    return table;
}

fileio::Handle FileTable::add(fileio::File file, fileio::Access access) {
    // Taken before the move, after which `file` may no longer hold it.
    fileio::Handle h = file.handle();
    OpenFile& entry = open[h];
    entry.file = std::move(file);
    entry.access = access;
    return h;
}

OpenFile* FileTable::find(fileio::Handle h) {
    auto it = open.find(h);
    if (it == open.end()) {
        lastError = fileio::err::InvalidHandle;
        return nullptr;
    }
    return &it->second;
}

bool FileTable::close(fileio::Handle h) {
    auto it = open.find(h);
    if (it == open.end()) {
        lastError = fileio::err::InvalidHandle;
        return false;
    }
    // The entry goes even when its close fails.
    lastError = it->second.file.close();
    open.erase(it);
    return lastError == 0;
}

}  // namespace rt::libfiles
