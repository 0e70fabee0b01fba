// Start-up: the entry procedure VERUZ and the declarations of the global state.
#pragma once

#include <string>

namespace app {

// The settings of the first start-up step: printer, bell, console and the break key off,
// deleted records hidden, century on, date format "dd-mm-yyyy", epoch 1950, wrap on, tables
// shared unless asked, arrow keys leave an entry screen, insert off, no automatic index opening.
void applyStartSettings();

// PUBLICWIN, AMBIENTE and PUBLICAR: the global holders, the table access layer's
// bookkeeping and the working variables with their initial values.
void declareWindowGlobals();
void declareAccessBookkeeping();
void declareWorkingGlobals();

// NOMBNOM: the path variables of the company's tables and index files from G_CAMINO.
void setTablePaths();

// The state file of a station: "MXT_" + station + ".MEM".
std::string stateFileName(const std::string& station);

// Single instance (Windows): false when another process of this executable holds the named
// mutex; the process keeps its own mutex open until it ends. Always true elsewhere.
bool claimSingleInstance();

// The resource library of the screens' dialogs, bitmaps and brushes.
inline constexpr const char* kResourceLibrary = "RORER.DLL";

// Unloads any resource library and makes `name` the current resource module, where the window
// library is present. When it cannot be loaded the user is told and the program ends with
// exit code 1 (throws rt::QuitSignal).
void loadResourceLibrary(const std::string& name = kResourceLibrary);

void registerStartupFunctions();

}  // namespace app
