// The help file of the installation: DarOziDi.chm (app/help), copied from beside the program
// into the program folder, where the help (HELPINDEX) opens it.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/demo/demo.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/process.h"

namespace app::demo {

bool writeHelpFile(std::string& error) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(rt::process::executableFolder()) / kHelpFile;
    std::error_code ec;
    fs::copy_file(built, rt::paths::resolve(kHelpFile), fs::copy_options::overwrite_existing, ec);
    if (ec) error = std::string("no se pudo copiar el archivo de ayuda ") + kHelpFile + " desde " + built.string();
    return !ec;
}

}  // namespace app::demo
