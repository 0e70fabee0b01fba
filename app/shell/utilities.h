// The shell's small public functions: file names of reports and company files, file copies,
// times and contents, the keyboard buffer, text tests, the debugging boxes, and ELIEMP.
#pragma once

#include <string>

namespace app {

// NAME(path): the file name without folder and extension, padded to 8 (never cut).
std::string bareFileName(const std::string& path);
// QUITAR_CAM: the text after the last "\"; QUITAR_EXT: the text before the first ".".
std::string withoutFolder(const std::string& path);
std::string withoutExtension(const std::string& name);
// REPNAME: G_REPPATH + the report's bare file name (trimmed) + "." + `extension`.
std::string reportFileName(const std::string& report, const std::string& extension);

// TOCADO: `newer` was written after `older` (a missing `older` counts as older still; a
// missing `newer` never is).
bool fileIsNewer(const std::string& newer, const std::string& older);

// ELIEMP: the current row deleted (locked first when the table is shared) and, when the table
// is held exclusively, the table packed; false when no row was deleted.
bool deleteCurrentRowAndPack();

void registerUtilityFileFunctions();   // utilfiles.cpp: NAME, REPNAME, QUITAR_CAM, QUITAR_EXT, CE, COPIAR, TOCADO, R_READ
void registerUtilityMiscFunctions();   // utilmisc.cpp: BUFFERKEY, ISDATA, PONDECIM, CHECKALIAS, CHECAEXPRESION, ELIEMP, ...
void registerUtilityFunctions();       // both

}  // namespace app
