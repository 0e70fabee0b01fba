// The installation's script files: the sources under app/demo/scripts/, embedded at build
// time (embed_scripts.cmake), laid out in a program folder as the installation has them.
//
//   PRUEBA/    the library and report scripts EJECUTAR runs by name
//   SCRIPTS/   the user scripts compiled on demand (COMPILA) or run by the interpreter
//   nmFuente/  texts imported into the format library (nmFuente.dbf/.dbt), not laid as files
//   the rest   files of the program folder itself (nmInici.qv)
//
// The sources are UTF-8 with LF line ends, readable in the tree; the program folder gets them
// in code page 1252 with CR LF, as the program reads them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app::demo {

struct ScriptFile {
    std::string_view path;   // relative to app/demo/scripts, "/" separated
    std::string_view text;   // as in the source tree
};

// Every file, sorted by path (generated).
std::span<const ScriptFile> scriptFiles();

// The folder whose texts go into the format library.
inline constexpr std::string_view kLibraryFolder = "nmFuente/";

// A source text as the program reads it: code page 1252, CR LF line ends. False when the text
// is no valid UTF-8 or holds a character code page 1252 lacks.
bool installedText(std::string_view source, std::string& out);

// The application path of a file (backslashes), e.g. "PRUEBA\\Alert1.rpu".
std::string installedPath(std::string_view path);

// Lays the one file `path` (as in scriptFiles()) into the current program folder.
bool writeScriptFile(std::string_view path, std::string& error);

// For a folder an older installation left (upgradeProgramFolder, demo.h): the installation's
// script files the current program folder lacks are laid out, a file that is there stays as it
// stands (the user's own changes are kept); the application paths added go to `added`.
bool addMissingScriptFiles(std::vector<std::string>& added, std::string& error);
// The format library's texts the installation has and the library lacks (by name) are appended
// after the library's own, whose rows and bytes stay as they are; a folder without a library
// gets it whole. The names added go to `added`. The library's index is left to its next reader.
bool addMissingLibraryTexts(std::vector<std::string>& added, std::string& error);

// Lays every script into the current program folder: the files in their folders, the
// library's texts into nmFuente.dbf/.dbt (made afresh; its index is built on first use).
// False with the reason in `error`.
bool writeInstalledScripts(std::string& error);

}  // namespace app::demo
