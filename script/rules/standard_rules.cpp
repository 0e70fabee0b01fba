#include "script/rules/rule_texts.h"

namespace script::rules {

const char* const kStandard = R"CH(
)CH";

}  // namespace script::rules
