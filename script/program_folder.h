// Folder of the running program, with a trailing separator ("" when it cannot be found).
#pragma once

#include <string>

namespace script {

std::string programFolder();

}  // namespace script
