// Where the checked-in sources are, for tests that read test data from the repository.
#pragma once

#include <filesystem>

namespace testsupport {

// The repository root as seen by the test program. Under wine a path such as /work/x
// resolves through drive Z:, so the same path works for the Windows tests.
std::filesystem::path sourceDir();

}  // namespace testsupport
