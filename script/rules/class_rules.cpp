#include "script/rules/rule_texts.h"

namespace script::rules {

const char* const kClass = R"CH(
)CH";

}  // namespace script::rules
