#include "script/script_class.h"

namespace script {

void registerScriptClassFunctions() {}

}  // namespace script
