// The application's error handler: the error block every run-time error reaches.
//
//   zero divisor                                     -> 0, silently
//   open refused (21) by sharing (OS 32) or access (OS 5), default allowed -> NETERR, .F.
//   append lock refused (40), default allowed        -> NETERR, .F.
//   anything else -> the diagnostic text into the error log, then the error dialog:
//     "&Salir"      ends the program (exit code 1) after _FINAL
//     "&Reintentar" (retry allowed) retries while the main window's loop runs, else as Salir
//     "&Omitir"     (default allowed) takes the default
//   an error while the dialog runs ends the program at once (exit code 1, error.log).
#pragma once

#include <string>

#include "runtime/error.h"

namespace app {

inline constexpr const char* kErrorDialogTitle = "LISTA DE ERRORES PRODUCIDOS POR EL PROGAMA";

enum class ErrorRoute { ZeroResult, NetworkFlag, Dialog };
ErrorRoute classifyError(const rt::ErrorInfo& e);

// ERRORSYS: installs the application's error block.
void installErrorHandler();

// Writes one row (date, time, name, text) to Error\Error.Dbf under the current folder, through
// the table engine's functions; false when it could not (a failure is never raised).
bool writeErrorLog(const std::string& name, const std::string& text);

// The folder of the error log: the current drive and folder + "\Error".
std::string errorLogFolder();

void registerErrorHandler();

}  // namespace app
