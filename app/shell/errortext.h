// The text the error handler writes to the error log and shows: the error's one-line name
// and the diagnostic sections (application, calls, system, variables, table drivers, work
// areas, classes, memory).
#pragma once

#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/value.h"

namespace app {

// ERRORMESSAGE: "(DOS Error n) " / "Error " / "Atención ", subsystem/subcode, description,
// then ": " + file name or operation.
std::string errorMessage(const rt::ErrorInfo& e);

struct ErrorReport {
    std::string name;                 // errorMessage()
    std::string application;          // section 1
    std::vector<std::string> calls;   // the call lines of section 2, innermost first
    std::string callsSection;         // section 2 as text
    std::string system;               // section 3
    std::string rest;                 // sections 4 to 8 (filled by completeReport)
    std::string fullText() const { return application + callsSection + system + rest; }
    std::string printText() const { return application + callsSection; }
};

// Sections 1 to 3. `err` is the error object; `stackFrom` the first run-time call level
// that belongs to the failing code (the handler's own frames lie below it).
ErrorReport startReport(const rt::Value& err, int stackFrom);
// Sections 4 to 8. A failure while gathering them ends the section it happened in.
void completeReport(ErrorReport& r, int stackFrom);

}  // namespace app
