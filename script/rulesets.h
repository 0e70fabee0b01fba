// The rule sets built into the interpreter, kept as directive text compiled when loaded.
#pragma once

#include <string_view>

namespace script {

enum class RuleSet { Standard, Class, Library, Dot, Run };

// The directive text of a built-in set.
std::string_view ruleSetSource(RuleSet set);

// Names defined by initStandard() besides the standard set.
inline constexpr std::string_view kPreprocessorName = "__PP__";
inline constexpr std::string_view kRuntimeName = "__NOMINA_RT__";
inline constexpr std::string_view kRuntimeExtName = "__NOMINA_RT_EXT__";

// File in the current folder that replaces the built-in statement set.
inline constexpr std::string_view kRunRulesFile = "rp_run.ch";

}  // namespace script
