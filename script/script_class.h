// Classes declared in scripts: the functions the class-declaration rules produce.
#pragma once

namespace script {

void registerScriptClassFunctions();

}  // namespace script
