// The format library: the table nmFuente.dbf (NOMBRE, BEGIN, LENGTH) whose rows point into the
// raw text file nmFuente.dbt, texts back to back in row order, and its index nmFuente.cdx on
// NOMBRE, built when missing. All in the program folder (the current folder).
//
// A rewrite (INCLUIR, VACIAR) never touches the library in place: the new text goes to
// "formato.dbt" and the new table to "formato.dbf" beside the old pair while the old table is
// held exclusively; then the text is renamed over nmFuente.dbt and the table over
// nmFuente.dbf. Stopped before the first rename, the old pair stands (the leftovers are
// rewritten by the next rewrite); stopped between the two renames, "formato.dbf" is left alone
// without "formato.dbt", and the next access to the library finishes the swap. A source file
// is deleted only after the library holding its text is complete.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::reports {

inline constexpr const char* kLibraryTable = "nmFuente.dbf";
inline constexpr const char* kLibraryText = "nmFuente.dbt";
inline constexpr const char* kLibraryIndex = "nmFuente.cdx";
inline constexpr const char* kNewTable = "formato.dbf";
inline constexpr const char* kNewText = "formato.dbt";
inline constexpr const char* kScriptFolder = "PRUEBA";
inline constexpr int kNameWidth = 12;
// Building a missing index waits for the exclusive open this many times, this far apart,
// before asking the operator whether to go on waiting.
inline constexpr int kIndexTries = 5;
inline constexpr int kIndexPauseMs = 200;

struct LibraryRow {
    std::string name;    // NOMBRE, trimmed
    int64_t begin = 0;
    int64_t length = 0;
};

// Called between the steps of a rewrite with the step's name ("text", "table", "swap-text",
// "swap-table", "index", "source"); tests throw from it to interrupt a rewrite.
using StepHook = std::function<void(std::string_view step)>;

// An empty library: nmFuente.dbf (NOMBRE C 12, BEGIN N 10, LENGTH N 10) and an empty
// nmFuente.dbt. Existing files are replaced.
void createLibrary();

// Finishes a rewrite stopped between its two renames; nothing otherwise.
void finishPendingRewrite();

// Builds nmFuente.cdx when it is missing. The exclusive open is tried kIndexTries times with a
// pause between tries; then the operator is asked whether to try again. False when the
// operator gave up.
bool ensureLibraryIndex();

// The text stored under `key` (sought padded to 12 characters); empty when the library or
// the row is missing. nullopt when the operator gave up waiting for a library in use.
std::optional<std::string> libraryText(const std::string& key);

// The rows in record order (for tests and the pick-list).
std::vector<LibraryRow> libraryRows();

// INCLUIR: the text of "PRUEBA\" + name into the library (replacing the text of that name
// in its place, or appended last), then the source deleted. False when nothing was done.
bool includeFormat(const std::string& name, const StepHook& hook = {});
// EXTRAER: the text of the name written to "PRUEBA\" + name. False when it is not there.
bool extractFormat(const std::string& name);
// VACIAR without its question: every text written to "prueba\" + its name, cleaned, then
// the library emptied. False when nothing was done.
bool emptyLibrary(const StepHook& hook = {});

// The cleaning of a text written out by VACIAR.
std::string cleanedText(std::string text);

// MAKEQVFTE's dialog "Dlg_nmFuente" (the name 101, the action 102 .. 106, "&Aceptar" 400 and
// "&Salir" 402) as the window side shows it; the logic uses the UI port's when none is
// installed.
struct FormatManagerScreen {
    virtual ~FormatManagerScreen() = default;
    // True on "&Aceptar" with the name and the action (1 to 5) as left; false on "&Salir".
    virtual bool ask(std::string& name, int& action) = 0;
};

}  // namespace app::reports
