// Table file names: the default extension and where a bare name is looked for.
#pragma once

#include <string>
#include <string_view>

namespace rt::tables {

// The name with ".dbf" added when its last component has no extension.
std::string withTableExtension(std::string_view appPath);
// The name with `ext` (".txt") added when its last component has no extension.
std::string withDefaultExtension(std::string_view appPath, std::string_view ext);
// The name with its extension replaced (or added): "NOMINA.NOM", ".fpt" -> "NOMINA.fpt".
std::string withExtension(std::string_view appPath, std::string_view ext);
// The file's name without its folder: "EMP1\\NMCTTRX1.CDX" -> "NMCTTRX1.CDX".
std::string fileName(std::string_view appPath);
// The file's base name: no folder, no extension.
std::string baseName(std::string_view appPath);
// Where an existing table is: a name with a folder as it stands; a bare name in the SET
// DEFAULT folder, else in the first folder of SET PATH that has it, else the SET DEFAULT one.
std::string findTable(const std::string& appPath);
// Where a new file goes: a bare name goes to the SET DEFAULT folder.
std::string newFilePath(const std::string& appPath);

}  // namespace rt::tables
