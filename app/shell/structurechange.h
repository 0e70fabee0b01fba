// Rebuilding the employee table NMCTATRA when its extra fields change (MODISTRU); the checks
// of the extra-field forms are in extrafieldchecks.h.
//
// A rebuild never touches the live files until the new ones are whole:
//   1. only with no other terminal active and the company's semaphore held;
//   2. the new structure is the first NCAMPCTATRB rows of NMESTTRA (the standard fields, never
//      changed) followed by one field per NMCAMTRA row;
//   3. the bridge PUENTE.DBF is built beside with that structure and every employee row is
//      copied into it by field name (a field renamed in this edit takes its values from its
//      old name, SALVACAM); the copy is read back and compared with the old table (row count
//      and every copied value); its index bags are built beside (PUENTEX1..4.CDX) and the new
//      NMESTTRA beside (PUENTEES.DBF);
//   4. the swap list (swaplist.h; NMESTTRA last) is written and applied: from then on the new
//      files are the table.
// A run cut short before step 4 leaves the old files untouched (the staged ones are dropped by
// the next run); one cut short after it is finished by finishStructureChange(), which the next
// rebuild and the company selection run first. Either way the table, its bags and NMESTTRA are
// all old or all new.
#pragma once

#include <functional>
#include <string>

#include "app/shell/swaplist.h"

namespace app {

// The files of a rebuild in the company folder.
inline constexpr const char* kBridgeTable = "PUENTE.DBF";
inline constexpr const char* kBridgeStructure = "PUENTEES.DBF";

// Test hook: hears the name of each stage as it is reached ("bridge", "verified", "bags",
// "structure", "listed", then "swapped <file>" for each file replaced, "done").
using StructureStageHook = std::function<void(const std::string& stage)>;

// MODISTRU: true when the employee table has the new structure. Messages go to the operator.
bool changeEmployeeStructure(const StructureStageHook& onStage = {});

// Completes a swap a rebuild (or a copy of definitions) left half-done in the current company
// (G_CAMINO); nothing when there is none. True when there was none or it was completed.
bool finishStructureChange();

void registerStructureChangeFunctions();

}  // namespace app
