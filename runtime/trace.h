// The trace log: a plain text file where the program notes events while tracing is on (the
// application's error handler notes each error there). Off until a file is set.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Traces into the file at `path` from now on; an empty path turns tracing off.
void setTraceFile(std::string path);
bool tracing();
// Appends "date time text" and CR LF to the trace file when tracing is on.
void traceLog(std::string_view text);

// Local date and time now as "YYYY-MM-DD HH:MM:SS" (headers of the trace and error logs).
std::string timestampText();

// TRACELOG(...) callable by name.
void registerTraceFunctions();

}  // namespace rt
