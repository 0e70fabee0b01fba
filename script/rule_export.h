// The rule tables written back as directives (a header file another run can load).
#pragma once

#include <string>

#include "script/rules.h"

namespace script {

// One directive per line: the defines, then the translates, then the commands.
std::string exportRules(const RuleTables& tables);

}  // namespace script
