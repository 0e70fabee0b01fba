/*
 * Maps a RuleSet to its directive text, viewed in place rather than copied.
 */
#include "script/rulesets.h"

#include "script/rules/rule_texts.h"

namespace script {

std::string_view ruleSetSource(RuleSet set) {
    switch (set) {
    case RuleSet::Standard: return rules::kStandard;
    case RuleSet::Class: return rules::kClass;
    case RuleSet::Library: return rules::kLibrary;
    case RuleSet::Dot: return rules::kDot;
    case RuleSet::Run: return rules::kRun;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

}  // namespace script
