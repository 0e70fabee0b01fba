// The files FOPEN and FCREATE opened, by handle, and the code FERROR reports: the one holder
// of the file functions' process-wide state. Files still open when the process ends are
// closed by the holder's destruction.
#pragma once

#include <map>
#include <string>

#include "runtime/lib/fileio.h"

namespace rt::libfiles {

struct OpenFile {
    fileio::File file;
    fileio::Access access = fileio::Access::ReadWrite;
};

struct FileTable {
    std::map<fileio::Handle, OpenFile> open;
    int lastError = 0;            // FERROR()
    std::string lastTempName;     // CTEMPFILE's previous answer

    fileio::Handle add(fileio::File file, fileio::Access access);
    // The open file of a handle; nullptr (and FERROR 6) when it is not one of ours.
    OpenFile* find(fileio::Handle h);
    // Closes and forgets a handle; false (FERROR 6) when it is not one of ours.
    bool close(fileio::Handle h);
};

FileTable& fileTable();

}  // namespace rt::libfiles
