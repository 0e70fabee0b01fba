/*
 * Turns application paths into host paths for the run-time's file layer, and counts a file that is
 * absent as already erased.
 */
#include "app/shell/appfiles.h"

#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"

namespace app::appfiles {

namespace fio = rt::fileio;

std::string native(const std::string& appPath) { return rt::paths::resolve(appPath); }
bool exists(const std::string& appPath) { return fio::exists(native(appPath)); }
bool eraseIfThere(const std::string& appPath) { return !exists(appPath) || fio::eraseFile(native(appPath)) == 0; }

}  // namespace app::appfiles
