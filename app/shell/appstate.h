// The one holder of the application's process-wide C++ state (what is not a public variable):
// the UI port, the installed screens, the error handler's re-entry flag and the payroll attached
// to company activation, the modules' table lists. Everything the scripts and formulas see
// lives in public variables instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/shell/reporthooks.h"
#include "app/shell/uiport.h"
#include "runtime/value.h"

namespace app {

class CompanyPayroll;
namespace tables {
struct TableCatalog;
}

struct AppState {
    std::unique_ptr<ui::Port> port;    // null: the built-in console port
    bool inErrorHandler = false;       // set while the error dialog runs
    bool messageLoopRunning = false;   // set by the main frame while its loop runs
    std::string disketteFolder = "A:\\";  // the diskette of the history backup
    int64_t disketteBytes = 1200000;        // and what one diskette holds
    int diskettePauseMs = 2000;             // the company backup's pause after each block it writes there
    std::string instanceName;          // the single-instance mutex; empty: the program's file name
    std::vector<std::pair<std::string, rt::Value>> scriptStatics;   // ESTATICA's {NAME, value} pairs
    std::unique_ptr<CompanyPayroll> companyPayroll;   // company.h; null: no payroll attached
    std::shared_ptr<tables::TableCatalog> tableCatalog;   // tabledefs.h: the modules' table lists
    std::unordered_map<std::type_index, std::shared_ptr<void>> screens;   // screens.h: installed window sides
    int lastPickStatus = 1;            // BROWSAUX1's status choice of its last call
    ReportHooks reportHooks;           // reporthooks.h: what the reports lend the shell and the payroll
    std::string siblingRoot = "\\";   // companyregister.h: the root the sibling products' folders lie under
};

AppState& appState();

}  // namespace app
