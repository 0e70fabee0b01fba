/*
 * Gets the program's folder from the run-time's process library.
 */
#include "script/program_folder.h"

#include "runtime/lib/process.h"

namespace script {

std::string programFolder() { return rt::process::executableFolder(); }

}  // namespace script
