// The table access layer: every screen opens the company's tables through ABRIR and gives
// them back through CERRAR; records are locked with REC_LOCK and appended with ADD_REC.
//
// Bookkeeping (public arrays, indexed by work area 1..15): INDICES the index files set in
// the area, ULT_IND / ULT_REC the order list and record saved when ABRIR found the alias
// already open, ABIERTA true for such a borrowed table (CERRAR then restores it instead of
// closing it). Areas past 15 are never recorded: ABRIR refuses to open there.
//
// Waits are bounded: a table that cannot be opened is tried twice, a second apart, then the
// operator is asked; record locks and appends ("0 tries" included) try in rounds with a pause
// between tries and ask before each new round.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

inline constexpr int kBookkeptAreas = 15;
inline constexpr int kOpenTries = 2;
inline constexpr int kOpenPauseMs = 1000;
inline constexpr int kLockRound = 10;       // tries of a round when "0 tries" asks for no limit
inline constexpr int kLockPauseMs = 100;

// ABRIR: opens `file` under `alias` in the lowest free area (exclusive when mode starts with
// "E"), sets the index files; true with the new area selected.
bool openTable(const std::string& alias, const std::string& file, const std::string& mode,
               const std::vector<std::string>& indexFiles);
// SET_INDEX: the current area's order list becomes the given files (1 to 6), recorded in
// INDICES; true when F_ERROR stayed 0.
bool setIndex(const std::vector<std::string>& indexFiles);
// CERRAR: closes the current area (the alias's when given), or gives a borrowed table back.
void closeTable(const std::string& alias);
// USADA: the alias is open in one of the areas 1..15 (every one of them is looked at).
bool aliasInUse(const std::string& alias);
// REC_LOCK: the current record locked, `tries` tries (default 10; 0: rounds until the
// operator gives up).
bool lockRecord(int tries);
// ADD_REC: a blank record appended (and locked), retried the same way.
bool addRecord(int tries);
// PROTEGER(wait): 0 the record locked alone, 1 the file locked, both asked again after each
// round; 2 or more one try at the file lock. True without a current table.
bool protectCurrent(int64_t wait);
// RESEL: back to the area named by the caller's ULT_ALIAS, selected by name (the script's
// alias, with the letters A..K for areas and the missing-alias error the script expects).
void backToLastAlias();

void registerTableAccessFunctions();

}  // namespace app
