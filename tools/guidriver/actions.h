// The driver's commands: each takes one parsed command line and gives one answer line.
#pragma once

#include <string>

#include "tools/guidriver/command.h"

namespace guidriver {

struct Answer {
    bool ok = true;
    std::string text;   // after "ok " or "fail "
};

Answer run(const Command& cmd);
// The command list, for "help" and for a misspelt verb.
std::string verbs();

}  // namespace guidriver
