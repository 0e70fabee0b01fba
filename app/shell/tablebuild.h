// Creating and upgrading one table to a wanted structure without ever losing its rows.
//
// An upgrade builds the new table beside the old one ("TEMPORAL.DBF" in the same folder),
// copies every row by field name and checks the count; only then the swap runs:
//   1. the old table and memo are renamed to "<name>.OLD" / "<name>.OFP";
//   2. the new ones take the table's names; the table's stale index bag is dropped;
//   3. the old files are deleted.
// A failure before step 1 leaves the old table as it was (the partial copy is removed); a
// failure in step 2 renames the old files back. A table found missing next to its ".OLD" copy
// (a swap cut short) is put back from that copy before anything else.
#pragma once

#include <optional>
#include <string>

#include "runtime/value.h"

namespace app {

// IGUALEST: same number of fields and, field by field, equal name, type, length and decimals.
bool sameStructure(const rt::Value& a, const rt::Value& b);

// The structure text of NMBASES.INI ({{"CODTRA","C",12,0},...}) read as a literal array; no
// code runs and the reading ends with the text. Nothing when it is not such an array.
std::optional<rt::Value> parseStructureText(std::string_view text);

enum class BuildResult { Unchanged, Created, Upgraded, Failed };

// CREA_FIC with a structure: creates `target` (an application path) or upgrades it keeping
// its rows. Needs the table free (the callers hold the company's semaphore).
BuildResult buildTable(const rt::Value& wanted, const std::string& target);

// CREARDBF: the wanted structure of an optional table made from template `templ`: NMBASES.INI's
// text for it, else the template's own structure; an empty array when there is neither.
rt::Value wantedStructure(const std::string& templ);
// CREA_FIC: `target` made or upgraded to the structure given; false when there is none or the
// build failed.
bool createTable(const rt::Value& wanted, const std::string& target);
// CREA_FIC with a template's name: the structure wantedStructure gives for it.
bool createOptionalTable(const std::string& templ, const std::string& target);

void registerTableBuildFunctions();

}  // namespace app
