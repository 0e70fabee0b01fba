// Compiles the text of #define, #command and #translate directives into rules.
#pragma once

#include <string_view>

#include "script/rules.h"

namespace script {

struct CompiledRule {
    MatchRule match;
    ResultRule result;
};

// "#command"/"#translate" body: "<match> => <result>". Errors: 2059 of "Compile-Rule".
CompiledRule compileRule(std::string_view body, bool exact);
// The match part alone, as "#uncommand" gives it (its canonical text finds the rule).
MatchRule compileMatchOnly(std::string_view body, bool exact);
// "#define" body: "NAME", "NAME value" or "NAME(a, b) value".
CompiledRule compileDefine(std::string_view body);

}  // namespace script
