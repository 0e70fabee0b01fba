// Where the checked-in sources are (the path is set by the build).
#include "tests/support/source_dir.h"

namespace testsupport {

std::filesystem::path sourceDir() { return NOMINA_SOURCE_DIR; }

}  // namespace testsupport
